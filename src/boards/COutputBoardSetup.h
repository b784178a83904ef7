#pragma once
#include "data/ISetupOutputBoard.h"

namespace varnel {

class COutputBoard;

// The first output board as a setup-file participant (section "output
// board"). Getters read the settings in force; setters check the value
// against the setting's range and change the pending setting through the
// board's setters, which mark the board for reconfiguration (the loop count
// also reaches the slaves). The ranges: the board's trigger sources and
// slopes, impedances 0/1, level codes 0..256, the clock table, outer loop
// 0..65535, sync out 1..2. A value outside the range, or a board without
// settings records, leaves everything unchanged.
class COutputBoardSetup : public ISetupOutputBoard {
public:
    // Level codes: 128 is 0 V; 0 .. 256 is what the output setup's level
    // entry produces for -5 V .. +5 V.
    static constexpr int MaxLevelCode = 256;

    explicit COutputBoardSetup(COutputBoard& board) : m_board(board) {}

    int GetTriggerSource() const override;
    bool SetTriggerSource(int value) override;
    int GetTriggerSlope() const override;
    bool SetTriggerSlope(int value) override;
    int GetTriggerImpedance() const override;
    bool SetTriggerImpedance(int value) override;
    int GetTriggerLevel() const override;
    bool SetTriggerLevel(int value) override;
    int GetClockIndex() const override;
    std::string GetClockName() const override;
    bool SetClockIndex(int value) override;
    int GetClockImpedance() const override;
    bool SetClockImpedance(int value) override;
    int GetClockLevel() const override;
    bool SetClockLevel(int value) override;
    int GetLoop() const override;
    bool SetLoop(int value) override;
    int GetSyncOut() const override;
    bool SetSyncOut(int value) override;

private:
    // Calls the board's setter when the condition holds and the board has
    // its records; TRUE when it was called.
    bool Apply(bool inRange, void (COutputBoard::*setter)(int), int value);

    COutputBoard& m_board;
};

} // namespace varnel
