/*
 * Tests the bar's layout helpers: whether the trigger shows as a marker or an edge arrow, where
 * pod header columns sit and how they are numbered from the right, and how a row of texts is
 * packed so that none overlaps another.
 */
#include <gtest/gtest.h>

#include "views/CBarGeometry.h"

#include <vector>

using namespace varnel;

TEST(CBarGeometry, TriggerMarkerOrArrows)
{
    using M = CBarGeometry::Marker;
    struct Case {
        int offset, x, width;
        M kind;
        int left;
    };
    // A visible trigger is drawn at 74 + x - 6, so x 150 gives 218 and x 526 gives 594; one pixel
    // further, x 527, switches to the right arrow at 587.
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
    // The first column starts at 78 and spans 8 characters of 7 pixels, 56 pixels; with three pods
    // it carries the highest number, 3.
    EXPECT_EQ(first.nLeft, 78);
    EXPECT_EQ(first.nRight, 78 + 56);
    EXPECT_EQ(first.nNumber, 3);
    const auto last = CBarGeometry::PodColumn(2, 3, 8, 7, 14);
    // Columns step by 10 characters, 70 pixels, and the last argument is taken off the left edge:
    // 78 + 140 - 14.
    EXPECT_EQ(last.nLeft, 78 + 2 * 10 * 7 - 14);
    EXPECT_EQ(last.nNumber, 1);
}

// Position, scale and cursor texts from x 77 to 500, 8 pixels apart.
TEST(CBarGeometry, TextRowNeverOverlaps)
{
    using T = CBarGeometry::TextSize;
    struct Case {
        const char* what;
        std::vector<T> texts;
        std::vector<int> lefts, widths;
    };
    // The first size is the text's width, the second its slot: a text starts 8 pixels after the
    // previous one's slot (77 + 100 + 8 = 185) or its text when wider (77 + 150 + 8 = 235); the
    // last is cut to 500 - 273 = 227.
    const Case cases[] = {
        {"short texts keep their slots", {{60, 100}, {50, 80}, {90, 0}}, {77, 185, 273}, {60, 50, 90}},
        {"a long position pushes the rest", {{150, 100}, {50, 80}, {90, 0}}, {77, 235, 323}, {150, 50, 90}},
        {"the last is cut at the right end", {{60, 100}, {50, 80}, {400, 0}}, {77, 185, 273}, {60, 50, 227}},
        {"no room left: hidden", {{430, 100}, {50, 80}, {90, 0}}, {77, 500, 500}, {423, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto places = CBarGeometry::TextRow(c.texts, 77, 500, 8);
        ASSERT_EQ(places.size(), c.texts.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].nLeft, c.lefts[i]) << i;
            EXPECT_EQ(places[i].nWidth, c.widths[i]) << i;
            if (i > 0) {
                EXPECT_GE(places[i].nLeft, places[i - 1].nLeft + places[i - 1].nWidth) << i;
            }
        }
    }
}
