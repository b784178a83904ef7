#include <gtest/gtest.h>

#include "views/CBarGeometry.h"

using namespace varnel;

TEST(CBarGeometry, TriggerMarkerOrArrows)
{
    using M = CBarGeometry::Marker;
    struct Case {
        int offset, x, width;
        M kind;
        int left;
    };
    const Case cases[] = {
        {0, 150, 600, M::None, 0},      // no pre-trigger samples: nothing
        {10, 0, 600, M::LeftArrow, 74}, // trigger left of (or at) the view's edge
        {10, -300, 600, M::LeftArrow, 74}, {10, 150, 600, M::Trigger, 74 + 150 - 6},
        {10, 526, 600, M::Trigger, 594},   {10, 527, 600, M::RightArrow, 587}, // beyond the bar's right edge
    };
    for (const Case& c : cases) {
        const auto p = CBarGeometry::TriggerMarker(c.offset, c.x, c.width);
        EXPECT_EQ(p.kind, c.kind) << c.x;
        EXPECT_EQ(p.x, c.left) << c.x;
    }
}

TEST(CBarGeometry, PodHeadersNumberFromTheRight)
{
    // Three 8-character pod columns, 7-pixel characters.
    const auto first = CBarGeometry::PodColumn(0, 3, 8, 7, 0);
    EXPECT_EQ(first.nLeft, 78);
    EXPECT_EQ(first.nRight, 78 + 56);
    EXPECT_EQ(first.nNumber, 3);
    const auto last = CBarGeometry::PodColumn(2, 3, 8, 7, 14);
    EXPECT_EQ(last.nLeft, 78 + 2 * 10 * 7 - 14);
    EXPECT_EQ(last.nNumber, 1);
}
