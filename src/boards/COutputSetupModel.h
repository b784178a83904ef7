#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class COutputBoard;

// The editable settings of one output board while Setup Digital Output is
// open: taken from the board's pending settings when the dialog opens,
// written back through the board's setters on OK.
struct COutputBoardCopy {
    std::string strModel;
    int nType = 0;
    bool bSlave = false;
    int nIndex = 0;      // word 0 of the settings in force
    int nSegment = 0;    // word 2 of the settings in force
    int64_t nMemory = 0; // samples
    int nLoop = 0;       // 0 = endless
    int nSyncOut = 1;    // 1-based
    int nTrigSource = 1; // 1 software, 0 external, 0x1001 manual
    int nTrigSlope = 0;  // 0 positive
    int nTrigImped = 0;  // 1 = 50 Ohm
    int nTrigLevel = 128;
    int nClock = 0;
    int nClockImped = 0;
    int nClockLevel = 0;
};

// What the controls of Setup Digital Output hold for the board shown.
struct COutputSetupForm {
    int nSyncOut = 0;      // selection of the sync-out list, 0-based
    std::string strLoop;   // the outer-loop field
    int nClock = -1;       // clock index of the selected clock; -1 none
    bool bClock50 = false; // "50 Ohm" of the clock
    std::string strClockLevel;
    int nTrigSource = -1;  // value of the selected trigger source; -1 none
    bool bTrig50 = false;  // "50 Ohm" of the trigger
    bool bPositive = true; // "Positive" slope checked
    std::string strTrigLevel;
};

// The rules of Setup Digital Output without a window: the settings copies of
// every board of the chain, what the controls offer and show, how typed and
// stepped values read, and writing the copies back.
class COutputSetupModel {
public:
    struct CChoice {
        std::string strText;
        int nValue;
    };
    // How the level fields show a level for a board type.
    enum class ELevel { Volts, Ttl, Empty };
    static constexpr int MaxLoop = 65535;

    // Takes a copy of the settings of every board of the chain from first.
    explicit COutputSetupModel(COutputBoard& first);

    int GetCount() const { return static_cast<int>(m_aCopies.size()); }
    const COutputBoardCopy& Copy(int board) const { return m_aCopies.at(static_cast<size_t>(board)); }
    COutputBoard& Board(int board) const { return *m_aBoards.at(static_cast<size_t>(board)); }
    // Trigger, clock and loop controls are for the master of a chain only.
    bool IsEditable(int board) const { return GetCount() == 1 || !Copy(board).bSlave; }

    // Stores the controls shown for board into its copy; the master's
    // trigger, clock and loop settings then reach every other copy.
    void Store(int board, const COutputSetupForm& form);
    // Writes every copy into its board through the board's setters.
    void WriteBack() const;

    // What the lists offer.
    static std::vector<CChoice> TriggerSources();
    static std::vector<CChoice> ClockSources(int type);
    static std::vector<std::string> SyncOutItems(int type);
    static bool IsExternalClock(int clock);
    static bool HasTriggerImpedance(int source) { return source == 0; }
    static ELevel LevelShown(int type);

    // Texts shown.
    static std::string LevelText(int code);
    static std::string LoopText(int loop);
    static std::string HexText(int value);
    static std::string MemoryText(int64_t samples);

    // Reading and stepping what the user typed.
    static int LevelCode(const std::string& text);
    static std::string StepLevel(const std::string& text, int steps);
    static std::string StepLoop(const std::string& text, int steps);
    // The loop count the field holds; nullopt for a negative number.
    static std::optional<int> ReadLoop(const std::string& text);

private:
    static COutputBoardCopy TakeCopy(const COutputBoard& board);
    void StoreMaster(COutputBoardCopy& copy, const COutputSetupForm& form);

    std::vector<COutputBoard*> m_aBoards;
    std::vector<COutputBoardCopy> m_aCopies;
};

} // namespace varnel
