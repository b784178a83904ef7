#pragma once

#include "views/ViewRect.h"

namespace varnel {

// Where a pane goes in the controller's client area, and whether it shows.
struct CPanePlace {
    ViewRect rc;
    bool bVisible = false;
};

// The two panes' places for a client area of cx by cy pixels. With one pane
// the active pane covers the area and the other is hidden; with two, the
// Output pane takes the left half (rounded down) and the Input pane the
// rest, so an odd pixel goes to the Input pane.
struct CPaneLayout {
    CPanePlace output;
    CPanePlace input;

    static CPaneLayout Compute(int cx, int cy, bool bSinglePane, bool bOutputActive, bool bShowOutput, bool bShowInput);
};

} // namespace varnel
