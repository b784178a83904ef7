#pragma once
#include <string>

namespace varnel {

// The settings of the first output board kept in a setup file (section
// "output board"). Getters read the settings in force; setters change the
// pending settings and mark the board for reconfiguration.
//
// Setters take the value read from the file and must check it against the
// setting's range themselves (a clock index outside the clock table, a
// trigger source the board does not have): a value outside it leaves the
// setting unchanged and the setter returns FALSE.
class ISetupOutputBoard {
public:
    virtual ~ISetupOutputBoard() = default;
    virtual int GetTriggerSource() const = 0; // "trigger source"
    virtual bool SetTriggerSource(int value) = 0;
    virtual int GetTriggerSlope() const = 0; // "trigger slope"
    virtual bool SetTriggerSlope(int value) = 0;
    virtual int GetTriggerImpedance() const = 0; // "trigger imped"
    virtual bool SetTriggerImpedance(int value) = 0;
    virtual int GetTriggerLevel() const = 0; // "trigger level"
    virtual bool SetTriggerLevel(int value) = 0;
    virtual int GetClockIndex() const = 0;        // "clock index": the clock in force
    virtual std::string GetClockName() const = 0; // its comment
    virtual bool SetClockIndex(int value) = 0;    // sets the clock of the next configuration
    virtual int GetClockImpedance() const = 0;    // "clock imped"
    virtual bool SetClockImpedance(int value) = 0;
    virtual int GetClockLevel() const = 0; // "clock level"
    virtual bool SetClockLevel(int value) = 0;
    virtual int GetLoop() const = 0;     // "loop": outer loop count, 0 endless
    virtual bool SetLoop(int value) = 0; // passed on to the slave boards
    virtual int GetSyncOut() const = 0;  // "sync out"
    virtual bool SetSyncOut(int value) = 0;
};

} // namespace varnel
