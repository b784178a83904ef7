#pragma once
#include <string>

namespace varnel {

// The main frame's rules that need no window: the action bar's centring
// offset, the relabelling of an Action-menu item, the placement's "Show"
// value and the command strings' two halves.
class CFrameRules {
public:
    enum : int { SHOW_MINIMIZED = 2, SHOW_MAXIMIZED = 3, SHOW_NORMAL = 5 };

    // How far the action bar's controls sit right of their template place:
    // half of what the client area is wider than the minimum, rounded
    // toward zero.
    static int BarOffset(int clientWidth, int minWidth);
    // The new text of a relabelled menu item: the label followed by the old
    // text's accelerator part (from its first tab on; nothing without a tab).
    static std::string RelabelMenuText(const std::string& oldText, const std::string& label);
    // The profile's "Show" value for a frame in that state.
    static int ShowState(bool bMinimized, bool bMaximized);
    // A command string's status-bar prompt (before the line break) and its
    // tooltip (after it); empty when the command has no string.
    static std::string Prompt(int id);
    static std::string Tooltip(int id);
    // Opens the manual, [61296] "Varnel.pdf" beside the program, with the
    // desktop's viewer; when there is no manual or no viewer takes it, the
    // user reads [61297] and the result is false.
    static bool OpenManual();
};

} // namespace varnel
