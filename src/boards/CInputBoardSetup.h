#pragma once
#include "data/ISetupInputBoard.h"

namespace varnel {

class CInputBoard;

// The first input board as a setup-file participant (section "input board").
// Getters read the settings in force; setters check the value against the
// setting's range, change the pending setting through the board's own rules
// (width-code granularity, trigger-level scaling, depth and pretrigger
// rounding) and mark the board for reconfiguration; fields without a board
// setter (transfer mode, clock index, clock edge, record fields) are written
// directly into the pending settings and mark the board the same way. The
// ranges: transfer 0..3, width code 1..3 (3 only on type 258), input range
// 3/1/4, the board's trigger sources and slopes, clock edge 0/128, the clock
// table, the 16-bit fields as stored, and depth, pretrigger and record count
// up to the samples the memory holds at the pending width code. A value
// outside the range, or a board without information records, leaves
// everything unchanged. The clock index is saved with its clock's name.
class CInputBoardSetup : public ISetupInputBoard {
public:
    explicit CInputBoardSetup(CInputBoard& board) : m_board(board) {}

    int GetTransfer() const override;
    bool SetTransfer(int value) override;
    int GetBoardMode() const override;
    bool SetBoardMode(int value) override;
    int GetMultipleRecord() const override;
    bool SetMultipleRecord(int value) override;
    int GetInputRange() const override;
    bool SetInputRange(int value) override;
    int GetTriggerSource() const override;
    bool SetTriggerSource(int value) override;
    int GetTriggerSlope() const override;
    bool SetTriggerSlope(int value) override;
    int GetTriggerLevel() const override;
    bool SetTriggerLevel(int value) override;
    int GetTriggerDepth() const override;
    bool SetTriggerDepth(int value) override;
    int GetTriggerTimeout() const override;
    bool SetTriggerTimeout(int value) override;
    int GetPretrigger() const override;
    bool SetPretrigger(int value) override;
    int GetClockIndex() const override;
    std::string GetClockName() const override;
    bool SetClockIndex(int value) override;
    int GetClockEdge() const override;
    bool SetClockEdge(int value) override;
    int GetExtClockDelay() const override;
    bool SetExtClockDelay(int value) override;
    int GetExtClockRate() const override;
    bool SetExtClockRate(int value) override;
    int GetLoop() const override;
    bool SetLoop(int value) override;

    // Samples the board memory holds at the pending width code: the upper
    // limit of the depth and the pretrigger.
    int MaxSamples() const;
    // The trigger levels the pending record stores and reads back unchanged
    // (levels of boards wider than 8 bits are stored times 16).
    int MinTriggerLevel() const;
    int MaxTriggerLevel() const;

private:
    // Reads a 16-bit field of the record in force; 0 without records.
    int InForce(size_t offset) const;
    // Writes a 16-bit field of the pending record.
    void SetPending(size_t offset, int value);
    // Marks the board for reconfiguration; always TRUE.
    bool Changed();
    bool Usable() const;

    CInputBoard& m_board;
};

} // namespace varnel
