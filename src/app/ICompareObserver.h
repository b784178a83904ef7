#pragma once

namespace varnel {

// Follows a full compare or a Move Input to Output while it runs: each
// differing position as it is found (in increasing order), and whether the
// user asked to stop (the progress window's Close button, a signal). Both
// default to doing nothing.
class ICompareObserver {
public:
    virtual ~ICompareObserver() = default;
    virtual void OnDifference(int /*position*/) {}
    // Asked once per window (or block of samples moved); TRUE ends the work.
    virtual bool IsCancelled() { return false; }
};

} // namespace varnel
