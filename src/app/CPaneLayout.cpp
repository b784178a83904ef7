/*
 * Splits the client area between the Output and Input panes, or gives all of it to the active
 * pane.
 */
#include "app/CPaneLayout.h"

namespace varnel {

CPaneLayout CPaneLayout::Compute(int cx, int cy, bool bSinglePane, bool bOutputActive, bool bShowOutput,
                                 bool bShowInput)
{
    CPaneLayout layout;
    if (bSinglePane) {
        CPanePlace& active = bOutputActive ? layout.output : layout.input;
        active = {{0, 0, cx, cy}, true};
        // The hidden sibling keeps no place of its own.
        return layout;
    }
    // With cx 801, half is 400, so the split falls at 400 and the Input pane gets the odd pixel.
    const int half = cx / 2;
    layout.output = {{0, 0, half, cy}, bShowOutput};
    layout.input = {{half, 0, cx, cy}, bShowInput};
    return layout;
}

} // namespace varnel
