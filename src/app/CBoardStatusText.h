#pragma once

#include <optional>
#include <string>

namespace varnel {

// The status bar's board-status pane: the text of a board status code, and
// the hand-over that rewrites the pane only when its text changes (a poll
// every 200 ms mostly repeats the same state).
class CBoardStatusText {
public:
    // "Ready", "Auto", "Triggered", "Waiting", "Busy" or "Saving..."; empty
    // for a code the boards do not report.
    static std::string Text(int code);

    // True when the pane must show text now: the code has a text and it
    // differs from the one shown last. An unknown code leaves the pane as it is.
    bool Change(int code, std::string& text);
    // The pane was cleared elsewhere: the next code is shown again.
    void Forget() { m_strShown.reset(); }

private:
    std::optional<std::string> m_strShown;
};

} // namespace varnel
