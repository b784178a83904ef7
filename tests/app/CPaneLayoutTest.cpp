/*
 * Checks how the pane area is split between the output and input panes. Shared width gives the
 * output pane the lower half; a maximised pane covers the whole area and hides its sibling.
 */
#include "app/CPaneLayout.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// A hidden pane's rectangle is not compared, since only visible places are laid out.
void ExpectPlace(const CPanePlace& p, int x, int cx, int cy, bool bVisible, const char* what)
{
    EXPECT_EQ(p.bVisible, bVisible) << what;
    if (!bVisible)
        return;
    EXPECT_EQ(p.rc, (ViewRect{x, 0, x + cx, cy})) << what;
}

TEST(CPaneLayout, TwoPanesShareTheWidthAndTheOddPixelGoesToTheInputPane)
{
    // With 801 pixels the output pane gets 801 / 2 = 400 and the input pane the remaining 401.
    // Both run from y 0 to the full height.
    const CPaneLayout odd = CPaneLayout::Compute(801, 500, false, true, true, true);
    ExpectPlace(odd.output, 0, 400, 500, true, "output, 801");
    ExpectPlace(odd.input, 400, 401, 500, true, "input, 801");
    const CPaneLayout even = CPaneLayout::Compute(800, 300, false, false, true, true);
    ExpectPlace(even.output, 0, 400, 300, true, "output, 800");
    ExpectPlace(even.input, 400, 400, 300, true, "input, 800");
}

TEST(CPaneLayout, OnePaneCoversTheAreaAndItsSiblingHides)
{
    // With the third argument set, the pane picked by the fourth argument takes the full area.
    // This holds even when both show flags are set, as the second case shows.
    const CPaneLayout output = CPaneLayout::Compute(801, 500, true, true, true, false);
    ExpectPlace(output.output, 0, 801, 500, true, "active output");
    ExpectPlace(output.input, 0, 0, 0, false, "input");
    // A maximised pane covers the area although both show flags are set.
    const CPaneLayout input = CPaneLayout::Compute(640, 480, true, false, true, true);
    ExpectPlace(input.input, 0, 640, 480, true, "active input");
    ExpectPlace(input.output, 0, 0, 0, false, "output");
}

} // namespace
} // namespace varnel
