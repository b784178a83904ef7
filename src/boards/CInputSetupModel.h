#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

class CInputBoard;

// The settings of one input board as the Setup Digital Input dialog edits
// them: filled from the board when the dialog opens, written back only by OK.
struct CInputSetupRecord {
    std::string strModel;
    int nType = 0;
    bool bSlave = false;
    int nIoIndex = 0;
    int nSegment = 0;
    int nBits = 8;
    int nBytes = 1;
    int nMemory = 0; // bytes
    int nSignalType = 0;
    int nTransfer = 1;
    int nWidthCode = 1;
    int nMultiCap = 0;
    int nRecordCount = 1;
    int nLoop = 0;
    int nInputRange = 1;
    int nTriggerSource = 4;
    int nTriggerSlope = 1;
    unsigned nPostTrigger = 2048;
    int nGranularity = 1;
    int nPretrigger = 512;
    int nTimeout = 10;
    int nClock = 0;
    int nClockEdge = 0;
    unsigned nExtRate = 0;
    unsigned nExtDelay = 0;
};

// One item of a drop-down list: its text and the value it stands for.
struct CSetupChoice {
    std::string strText;
    int nValue = 0;
    bool operator==(const CSetupChoice&) const = default;
};

// What the controls of the shown board hold when they are taken into its
// record. A list without a selection gives no value; number fields give
// their text as typed.
struct CInputSetupEntry {
    std::optional<int> nInputRange;
    std::optional<int> nTransfer;
    std::optional<int> nWidthCode;
    bool bMultipleRecord = false;
    std::string strNumber;
    bool bContinuous = true;
    std::optional<int> nTriggerSource;
    bool bPositive = true;
    std::string strPretrigger;
    std::string strPostTrigger;
    std::string strTimeout;
    std::optional<int> nClock;
    bool bRising = true;
    std::string strExtDelay;
    std::string strExtRate;
};

// The rules of the Setup Digital Input dialog, without a window: one working
// record per board of the input chain, the lists and texts the controls
// show, the cutting and stepping of the number fields, taking the controls
// into a record (the first board's settings go to every board of the chain;
// clock and input range stay per board) and writing the records back
// through the boards' setters.
class CInputSetupModel {
public:
    // first: the first board of the input chain, or null (nothing to edit).
    explicit CInputSetupModel(CInputBoard* first);

    int Count() const { return static_cast<int>(m_aRecords.size()); }
    // The record of board n of the chain (0 = the first); n must be below Count().
    CInputSetupRecord& Record(int n) { return m_aRecords.at(static_cast<size_t>(n)); }
    const CInputSetupRecord& Record(int n) const { return m_aRecords.at(static_cast<size_t>(n)); }

    // --- the lists (texts from the string table, values stored in the records)
    static std::vector<CSetupChoice> Boards(int count);
    static std::vector<CSetupChoice> Transfers();
    // "32 bit mode" only when the first board is of type 258.
    std::vector<CSetupChoice> BoardModes() const;
    static std::vector<CSetupChoice> InputRanges(int signalType);
    static std::vector<CSetupChoice> TriggerSources();
    // The clocks the first board offers (its type shares a bit with the
    // clock's mask), in table order, each with its index.
    std::vector<CSetupChoice> ClockSources() const;
    // Width code 1 is the first item, 2 the second, anything else the third.
    static int BoardModeItem(int widthCode);

    // --- the texts of the board's figures
    static std::string RoleText(bool bSlave);
    // Index and segment in hexadecimal; both "PCI" when either is 0.
    static std::pair<std::string, std::string> IndexTexts(int index, int segment);
    // A sample count in K, M or G samples.
    static std::string MemoryText(long long samples);
    static std::string SignalTypeText(int signalType);
    // A timeout in ms; 0 or less is "No Timeout".
    static std::string TimeoutText(int timeout);

    // --- the rules of the controls
    // Samples the board memory holds at the record's bytes per sample.
    static int MaxSamples(const CInputSetupRecord& record);
    // Bits and bytes per sample of a width code (1, 2, 3); other codes leave them.
    static void ApplyBoardMode(CInputSetupRecord& record, int widthCode);
    // Records of post samples each that the memory holds (0 samples count as 4).
    static int TotalRecords(int maxSamples, unsigned post);
    static unsigned StepPretrigger(unsigned value, int steps, int maxSamples);
    static unsigned StepPostTrigger(unsigned value, int steps, int granularity, int maxSamples);
    static int StepNumber(int value, int steps, int total);
    static int StepTimeout(int value, int steps);
    // The post-trigger samples a pretrigger leaves in the memory when they
    // are fewer than post asks for (OK then cuts the post trigger); nothing
    // while both fit.
    static std::optional<unsigned> PostTriggerLeft(unsigned pre, unsigned post, int maxSamples);
    // Ext Rate and Ext Delay are used only with the external clock.
    static bool ExtClockEnabled(int clock);
    // The settings that follow the first board are edited on the first board only.
    bool MasterControlsEnabled(int n) const { return n == 0 || Count() == 1; }
    // The clock edge exists on type 258; a slave takes the first board's.
    bool EdgeEnabled(int n) const;

    // Number fields: decimal text as typed; anything else reads as 0.
    // Unsigned: negative numbers read as 0, too large ones as the largest.
    static unsigned ReadUnsigned(std::string_view text);
    static int ReadSigned(std::string_view text);

    // Takes the controls into record n. On the first board the Pre Trigger
    // text is cut to the memory (entry.strPretrigger shows the cut value)
    // and the first board's settings are copied into every other record.
    void Take(int n, CInputSetupEntry& entry);
    // Writes every record back to its board, in chain order, and marks each
    // board for reconfiguration.
    void WriteBack();

private:
    static CInputSetupRecord ReadBoard(const CInputBoard& board);
    static void WriteBoard(const CInputSetupRecord& record, CInputBoard& board);
    void TakeMaster(CInputSetupRecord& record, CInputSetupEntry& entry);
    void CopyToOthers();

    std::vector<CInputBoard*> m_aBoards;
    std::vector<CInputSetupRecord> m_aRecords;
};

} // namespace varnel
