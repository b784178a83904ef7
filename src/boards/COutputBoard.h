#pragma once
#include <memory>

#include "boards/CBoard.h"
#include "boards/CDriverRecord.h"

namespace varnel {

class CPtxDriver;
class CSignalFile;
class CSignalHeader;

// One entry of the output clock table.
struct COutputClock {
    int nRate;
    int nUnit;      // 1 Hz, 2 kHz, 3 MHz, 5 external
    double dPeriod; // nanoseconds; 0 for External
    unsigned nMask; // board-type codes that offer the entry
    const char* szName;
};

// The digital pattern generator.
class COutputBoard : public CBoard {
public:
    // Settings record fields (byte offsets).
    enum : size_t {
        RecMode = 12,
        RecLoop = 18,
        RecMemory = 20,
        RecType = 24,
        RecControl1 = 26,
        RecControl2 = 28,
        RecTrigSource = 30,
        RecTrigSlope = 32,
        RecTrigOption = 34,
        RecTrigLevel = 36,
        RecClockImped = 38,
        RecClockLevel = 40,
        RecTrigImped = 42,
        RecSyncOut = 48,
        RecWidth = 50
    };
    static constexpr int ClockCount = 28;
    static const COutputClock s_aClocks[ClockCount];

    // driver: the bound library (outlives the board); selected: the /indout= value.
    COutputBoard(CPtxDriver* driver, int board, COutputBoard* prev, int slave, int selected);
    ~COutputBoard() override;

    // The virtual operations.
    int GetBoardMode() const override;
    void SetBoardMode(int mode) override;
    int GetLoop() const override;
    void SetLoop(int loop) override;
    // Replaces the current pattern by a signal file read at the board's
    // width (no path: asks for the file); warns when it exceeds the memory.
    bool LoadPatternFile(const char* path) override;
    // Saves the current pattern to a signal file with the board's settings
    // in the header, or to a text file.
    bool SavePatternFile(bool saveAs) override;
    void Trigger() override;
    bool IsExternalClock() const override;
    double GetSamplePeriod() const override;
    std::string GetClockName(int index) const override;

    // Runs.
    bool Generate(bool loadPatterns);
    void Stop();
    void Configure();
    void LoadPatterns();
    // Bytes the board memory takes by the pending record.
    int64_t Capacity() const;
    // FALSE when the settings records could not be obtained.
    bool HasRecords() const { return m_pSettings && m_pSettingsSet; }

    // Settings: getters read the record in force, setters the pending one.
    int GetTriggerSource() const { return Field(RecTrigSource); }
    void SetTriggerSource(int v) { SetField(RecTrigSource, v); }
    int GetTriggerSlope() const { return Field(RecTrigSlope); }
    void SetTriggerSlope(int v) { SetField(RecTrigSlope, v); }
    int GetTriggerImpedance() const { return Field(RecTrigImped); }
    void SetTriggerImpedance(int v) { SetField(RecTrigImped, v); }
    int GetTriggerLevel() const { return Field(RecTrigLevel); }
    void SetTriggerLevel(int v) { SetField(RecTrigLevel, v); }
    int GetClockImpedance() const { return Field(RecClockImped); }
    void SetClockImpedance(int v) { SetField(RecClockImped, v); }
    int GetClockLevel() const { return m_pSettings ? m_pSettings->GetU16(RecClockLevel) : 0; }
    void SetClockLevel(int v) { SetField(RecClockLevel, v); }
    int GetSyncOut() const { return Field(RecSyncOut); }
    void SetSyncOut(int v) { SetField(RecSyncOut, v); }

    static int OutputDefaultClock(int type);
    static int OutputClockPosition(int type, int index);

    std::unique_ptr<CDriverRecord> m_pSettings;
    std::unique_ptr<CDriverRecord> m_pSettingsSet;

private:
    void Init();
    void FillHeader(CSignalHeader& header, const CPatternItem& item) const;
    static bool WritePattern(CSignalFile& file, CPatternItem& item);
    void Select();
    int Field(size_t offset) const { return m_pSettings ? m_pSettings->GetI16(offset) : 0; }
    void SetField(size_t offset, int v)
    {
        if (m_pSettingsSet)
            m_pSettingsSet->SetI16(offset, v);
        m_bModified = 1;
    }
    static const COutputClock* Clock(int index);

    CPtxDriver* m_pDriver;
};

} // namespace varnel
