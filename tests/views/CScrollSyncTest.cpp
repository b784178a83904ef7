#include <gtest/gtest.h>

#include "views/CScrollSync.h"

using namespace varnel;

TEST(CScrollSync, ClampKeepsAFullPageInRange)
{
    struct Case {
        int pos, min, max, page, want;
    };
    const Case cases[] = {
        {5, 0, 100, 10, 5},    {95, 0, 100, 10, 90},     // last page starts at max - page
        {-3, 0, 100, 10, 0},   {-20, -10, 100, 10, -10}, // pre-trigger cells are a valid range
        {50, 0, 8, 10, 0},                               // range shorter than a page: always its start
        {7, -10, -5, 10, -10}, {0x7fffffff, -0x7fffffff, 0x7fffffff, 1, 0x7ffffffe},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScrollSync::Clamp(c.pos, c.min, c.max, c.page), c.want)
            << c.pos << " in [" << c.min << ", " << c.max << ") page " << c.page;
}

// Output at 10 and Input at 50 when Sync Scroll is switched on: the user
// scrolling Output to 15 moves Input to 55; Input's move is not sent back, so
// Output keeps 15.
TEST(CScrollSync, PartnerFollowsWithBothOffsets)
{
    const int outOffset = CScrollSync::SyncOffset(true, 10);
    const int inOffset = CScrollSync::SyncOffset(true, 50);
    EXPECT_EQ(CScrollSync::SyncOffset(false, 50), 0);

    const int request = CScrollSync::PartnerRequest(15, outOffset);
    EXPECT_EQ(request, 5);
    EXPECT_EQ(CScrollSync::PartnerTarget(request, inOffset, 0, 1000, 10), 55);
    // Back the other way: Input at 40 moves Output to 0, clamped at its start.
    EXPECT_EQ(CScrollSync::PartnerTarget(CScrollSync::PartnerRequest(40, inOffset), outOffset, 0, 1000, 10), 0);
    // The partner's own range limits where it goes.
    EXPECT_EQ(CScrollSync::PartnerTarget(request, inOffset, 0, 60, 10), 50);
    // Extreme offsets do not overflow.
    EXPECT_EQ(CScrollSync::PartnerRequest(-0x7fffffff, 0x7fffffff), -0x7fffffff);
    EXPECT_EQ(CScrollSync::PartnerTarget(0x7fffffff, 0x7fffffff, 0, 0x7fffffff, 0), 0x7fffffff);
}

TEST(CScrollSync, ListRowToTimingCell)
{
    struct Case {
        int sample, perCell, want;
    };
    const Case cases[] = {
        {40, 1, 40}, {40, 5, 8}, {44, 5, 8}, {-1, 5, -1}, {-5, 5, -1}, {-6, 5, -2}, {0, 100, 0}, {7, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScrollSync::CellForSample(c.sample, c.perCell), c.want) << c.sample << " / " << c.perCell;
}
