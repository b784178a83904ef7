#pragma once

namespace varnel {

// The controller's options kept in a setup file (section "option").
//
// Setters take the value read from the file and must check it against the
// setting's range themselves: a value outside it leaves the setting
// unchanged and the setter returns FALSE. The setup-file reader passes
// values on as they are.
class ISetupOptions {
public:
    virtual ~ISetupOptions() = default;
    virtual int GetSyncScroll() const = 0; // "sync scroll": 0 or 1
    virtual bool SetSyncScroll(int value) = 0;
    virtual int GetCompareMode() const = 0; // "compare mode": 1..3
    virtual bool SetCompareMode(int value) = 0;
};

} // namespace varnel
