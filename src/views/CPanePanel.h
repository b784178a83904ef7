#pragma once

namespace varnel {

// The rules of a pane's control panel that need no window: which controls
// each draw mode shows and enables, which controls the panel hides, and the
// context-help topic of each control.
class CPanePanel {
public:
    // Draw modes (the frame's view types) and time modes.
    enum : int { DRAW_DIGITAL = 0, DRAW_LIST = 1, DRAW_ANALOG = 2 };
    enum : int { TIME_TIMING = 0, TIME_STATE = 1 };

    // What a draw mode shows of the mode-dependent controls.
    struct CModeControls {
        bool bListFormat = false;      // list format combo (1050)
        bool bTimeButtons = false;     // TIME_DEC and TIME_INC (1051, 1052)
        bool bVoltButtons = false;     // VOLT_DEC and VOLT_INC (1053, 1054)
        bool bTimeModeEnabled = false; // time mode combo (1036)
    };
    // bTimeBase: the pane has boards on an internal clock, so its data can
    // be shown against time.
    static CModeControls ForDrawMode(int nDrawMode, bool bTimeBase);

    // The controls the panel shows and hides as a whole (1035 to 1049); the
    // mode-dependent ones follow ForDrawMode.
    static bool IsPanelControl(int id) { return id >= 1035 && id <= 1049; }

    // The help topic of the control with the focus; 0 asks for the contents.
    static int HelpTopic(int controlId);
};

} // namespace varnel
