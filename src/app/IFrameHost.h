#pragma once

#include <string>

namespace varnel {

// What the controller asks of the main frame without knowing its widgets:
// the status bar's panes, the window title, the action bar's run labels and
// a refresh of every command's enabled and checked state.
class IFrameHost {
public:
    virtual ~IFrameHost() = default;
    // The status bar's message pane; an empty text restores the idle prompt.
    virtual void SetMessageText(const std::string& text) = 0;
    // The status bar's board-status pane.
    virtual void SetBoardStatus(const std::string& text) = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    // Relabel the action bar's run buttons and their Action-menu items:
    // "Stop" while on, the command's own label while off.
    virtual void SetGenerateState(bool bOn) = 0;
    virtual void SetCaptureState(bool bOn) = 0;
    virtual void SetCompareState(bool bOn) = 0;
    virtual void SetGenCapState(bool bOn) = 0;
    // Asks every command's state again (menus, action bar, check marks).
    virtual void RefreshCommandStates() = 0;
};

} // namespace varnel
