#pragma once
#include <string>

namespace varnel {

// A progress report for a long operation running on the user-interface thread.
// The window behind it (or the console line, or the test recorder) lives until
// Close is called; the creator drops its pointer after closing.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetTitle(const std::string& text) = 0;
    virtual void SetMessage(const std::string& text, bool bAppend) = 0;
    // Shows the bar and sets its range; the position starts at lo.
    virtual void SetRange(int lo, int hi) = 0;
    virtual void SetPos(int pos) = 0;
    // -1 closes at once; otherwise closes after that many seconds.
    virtual void Close(int seconds) = 0;
    // Offers a Cancel button for an operation that can stop between steps;
    // IsCancelled, asked after each step, tells whether it was pressed. A
    // report without a window is never cancelled.
    virtual void AllowCancel() {}
    virtual bool IsCancelled() { return false; }
};

} // namespace varnel
