#pragma once
#include <string>
#include <vector>

namespace varnel {

// Notices (message boxes with only an OK button) raised while the main
// window is not yet on the screen: they are held back, each text once, and
// shown after the window's first frame, so that nothing modal keeps the
// window from painting. Questions are never held: their answer is needed.
class CNoticeQueue {
public:
    struct CNotice {
        std::string strText;
        unsigned nStyle = 0;
    };

    // From now on notices are held (until TakeHeld).
    void Hold() { m_bHolding = true; }
    bool IsHolding() const { return m_bHolding; }
    // Holds the notice when holding and it asks nothing (OK only): TRUE then,
    // also for a text already held. FALSE: show it now.
    bool Offer(const std::string& text, unsigned style);
    // The held notices in the order they came; holding ends.
    std::vector<CNotice> TakeHeld();

private:
    bool m_bHolding = false;
    std::vector<CNotice> m_aHeld;
};

} // namespace varnel
