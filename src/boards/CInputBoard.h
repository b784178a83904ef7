#pragma once
#include <memory>
#include <vector>

#include "boards/CBoard.h"
#include "data/CDmbBuffer.h"
#include "boards/CDriverRecord.h"

namespace varnel {

class CSignalFile;
class CSignalHeader;
struct CSignalSaveInfo;
class CSorelDriver;

// One entry of the input clock table.
struct CInputClock {
    int nRate;
    int nUnit; // 1 Hz, 2 kHz, 3 MHz, 4 GHz, 5 external
    uint32_t nMask;
    float fPeriod; // nanoseconds; 1.0 for External
    const char* szName;
};

// The digital input (capture) board. Poll steps the capture through the
// Status states; Finish forces a capture still waiting for its trigger and
// aborts one that does not end within the capture timeout, then locates the
// trigger. Samples are served page by page through the CDmbBuffer, read in
// the transfer mode the user chose.
class CInputBoard : public CBoard {
public:
    // Information record fields (byte offsets).
    enum : size_t {
        RecIoIndex = 0,
        RecSegment = 2,
        RecType = 4,
        RecMemory = 12,
        RecWidthCode = 18,
        RecInput2 = 20,
        RecOption22 = 22,
        RecOption24 = 24,
        RecOption26 = 26,
        RecInput3 = 28,
        RecOption30 = 30,
        RecTrig2 = 32,
        RecRange = 34,
        RecTrig3 = 38,
        RecDepth = 40,
        RecTrigLevel = 44,
        RecTrigSlope = 46,
        RecTrigSource = 48,
        RecGranularity = 50,
        RecMultiCap = 52,
        RecSampleWidth = 58,
        RecExtDelay = 60,
        RecExtRate = 64,
        RecRangeFlag = 82,
        RecHeader84 = 84,
        RecOption86 = 86,
        RecHeader90 = 90,
        RecFlags = 92,
        RecRecordCount = 112
    };
    // The smallest record that holds every field the application uses.
    static constexpr int MinInfoSize = 116;
    static constexpr int MaxInfoSize = 65536;
    static constexpr int ClockCount = 48;
    static constexpr int ExternalClock = 47;
    static const CInputClock s_aClocks[ClockCount];

    enum : int {
        StatusReady = 0,
        StatusAuto = 2,
        StatusTriggered = 4,
        StatusWaiting = 8,
        StatusBusy = 16,
        StatusSaving = 0x40,
        StatusComplete = 0x1000
    };

    // driver: the bound library (outlives the board); selected: the /indin= value.
    CInputBoard(CSorelDriver* driver, int board, CInputBoard* prev, int slave, int selected);
    ~CInputBoard() override;

    // The virtual operations.
    int GetBoardMode() const override;
    void SetBoardMode(int mode) override;
    int GetLoop() const override { return m_nLoop; }
    void SetLoop(int loop) override { m_nLoop = loop; }
    bool LoadPatternFile(const char* path) override;
    // Saves the whole capture (-P .. D-1) to a signal or text file, streamed
    // from board memory through the page cache's block.
    bool SavePatternFile(bool saveAs) override;
    void Trigger() override;
    bool IsExternalClock() const override;
    double GetSamplePeriod() const override;
    std::string GetClockName(int index) const override;
    int GetPretrigger() const override { return m_nPretrigger; }
    void SelectPattern(int index) override { m_nRecord = index + 1; }
    int DeleteSamples(int pattern, int start, int count) override;
    int GetPatternCount() const override;
    int GetPatternLength(int pattern) const override;
    uint8_t* GetSamples(int start, int* count) override;
    uint32_t GetSample(int index, bool* ok) override;

    // Capture.
    int Poll();
    void Finish();
    // The user stops a run. An acquisition that completed and was not armed
    // again stays as it is; one still waiting is given up to waitMs to meet
    // the trigger it was armed for, so that its data keep their phase,
    // before Finish forces one.
    void StopRun(int waitMs);
    void Prepare();
    void Configure();
    // Data access.
    void ReadTrigger();
    // TRUE when the page was filled (nothing is read while the board is busy).
    bool LoadPage(int k);

    // Settings.
    int GetTriggerLevel() const;
    void SetTriggerLevel(int level);
    unsigned GetDepth() const;
    void SetDepth(unsigned depth);
    void SetPretrigger(int pretrigger);
    static int DefaultClockIndex(int type, int widthCode, int external);
    // FALSE when the driver says the board cannot sample at clock index
    // (a sigrok device's rates); TRUE when the driver does not say.
    bool SupportsClock(int index) const;
    // FALSE when the driver says the board has no external (edge) trigger.
    bool SupportsEdgeTrigger() const;
    // TRUE when the driver reports that the device failed during the last
    // acquisition (a sigrok device unplugged): the samples that arrived are
    // kept, the rest read 0.
    bool DeviceFailed() const;
    // FALSE when the information records could not be obtained.
    bool HasRecords() const { return m_pInfo && m_pInfoSet; }

    int m_nLoop = 0;
    int m_nTransfer = 1;
    int m_nPretrigger = 512;
    int m_nPretriggerSet = 512;
    int m_nCapturedPretrigger = 512;
    int m_nTriggerAddress = 0;
    int m_nRecord = -1;
    int m_nClockEdge = 0;
    int m_nSignalType = 0;
    int m_nTriggerTimeout = 10;
    int m_nCaptureTimeout = 1;
    std::unique_ptr<CDriverRecord> m_pInfo;
    std::unique_ptr<CDriverRecord> m_pInfoSet;
    std::unique_ptr<CDmbBuffer> m_pCache;
    int m_nViewPos = 0;
    uint32_t m_dwStartTick = 0;
    std::vector<uint8_t> m_pBounce;

private:
    void Init();
    void Select();
    bool PerBoard() const { return m_nSelectedBoard != 0; }
    bool DriverBusy() const;
    bool DriverTriggered() const;
    void ForceCapture(int source);
    void AbortCapture();
    int Depth() const;         // D, from the record in force
    int CaptureLength() const; // P + D
    // Fills one page (4096 bytes) with the samples from board address on,
    // by the transfer mode.
    void FillPage(int64_t address, uint8_t* page);
    // Reads count capture samples from capture sample first on into dst
    // (whole pages; at most a cache block).
    void ReadCapture(int64_t first, int count, uint8_t* dst);
    void FillHeader(CSignalHeader& header) const;
    bool SaveSignal(CSignalFile& file);
    bool SaveText(CSignalFile& file, CSignalSaveInfo& info);
    static const CInputClock* Clock(int index);
    static int CaptureTimeout(double period, int64_t samples);

    CSorelDriver* m_pDriver;
};

} // namespace varnel
