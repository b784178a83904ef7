#pragma once
#include <string>

namespace varnel {

// The settings of the first input board kept in a setup file (section
// "input board"). Getters read the settings in force; every setter changes
// the pending setting and marks the board's settings as changed, so that it
// is reconfigured before its next acquisition.
//
// Setters take the value read from the file and must check it against the
// setting's range themselves (a transfer mode outside 0..3, a clock index
// outside the clock table): a value outside it leaves the setting unchanged
// and the setter returns FALSE.
class ISetupInputBoard {
public:
    virtual ~ISetupInputBoard() = default;
    virtual int GetTransfer() const = 0; // "data transfer": 0..3
    virtual bool SetTransfer(int value) = 0;
    virtual int GetBoardMode() const = 0;      // "board mode": width code
    virtual bool SetBoardMode(int value) = 0;  // rescales the depth granularity
    virtual int GetMultipleRecord() const = 0; // "multiple record"
    virtual bool SetMultipleRecord(int value) = 0;
    virtual int GetInputRange() const = 0; // "input range"
    virtual bool SetInputRange(int value) = 0;
    virtual int GetTriggerSource() const = 0; // "trigger source"
    virtual bool SetTriggerSource(int value) = 0;
    virtual int GetTriggerSlope() const = 0; // "trigger slope"
    virtual bool SetTriggerSlope(int value) = 0;
    virtual int GetTriggerLevel() const = 0; // "trigger level"
    virtual bool SetTriggerLevel(int value) = 0;
    virtual int GetTriggerDepth() const = 0; // "trigger depth": post-trigger samples
    virtual bool SetTriggerDepth(int value) = 0;
    virtual int GetTriggerTimeout() const = 0; // "trigger timeout": milliseconds
    virtual bool SetTriggerTimeout(int value) = 0;
    virtual int GetPretrigger() const = 0; // "pretrigger"
    virtual bool SetPretrigger(int value) = 0;
    virtual int GetClockIndex() const = 0;        // "clock index": the clock in force
    virtual std::string GetClockName() const = 0; // its comment
    virtual bool SetClockIndex(int value) = 0;    // sets the clock of the next configuration
    virtual int GetClockEdge() const = 0;         // "clock edge": 0 or 128
    virtual bool SetClockEdge(int value) = 0;     // receives 0 or 128 only
    virtual int GetExtClockDelay() const = 0;     // "ext clock delay"
    virtual bool SetExtClockDelay(int value) = 0;
    virtual int GetExtClockRate() const = 0;     // "ext clock rate": integer part of the rate
    virtual bool SetExtClockRate(int value) = 0; // stored as a real number
    virtual int GetLoop() const = 0;             // "loop": 0 continuous
    virtual bool SetLoop(int value) = 0;
};

} // namespace varnel
