/*
 * Checks the analog graticule's geometry for a 600 x 400 area: the subdivision spacing, which grid
 * dots exist, the axis ticks and their lengths, and that empty, negative and tiny sizes do not
 * throw.
 */
#include "views/CAnalogGraticule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel {
namespace {

bool Has(const std::vector<GraticulePoint>& dots, int x, int y)
{
    return std::find(dots.begin(), dots.end(), GraticulePoint{x, y}) != dots.end();
}

TEST(CAnalogGraticule, SubdivisionsAndGridDots)
{
    const CAnalogGraticule g(600, 400);
    // 600 x 400 gives 10-pixel subdivisions on both axes, which makes the 60 x 40 points the count
    // below starts from.
    EXPECT_FLOAT_EQ(g.SubX(), 10.0f);
    EXPECT_FLOAT_EQ(g.SubY(), 10.0f);
    const auto dots = g.GridDots();
    EXPECT_TRUE(Has(dots, 550, 350));
    EXPECT_TRUE(Has(dots, 549, 350));
    EXPECT_TRUE(Has(dots, 550, 351));
    EXPECT_TRUE(Has(dots, 20, 100));
    EXPECT_FALSE(Has(dots, 20, 30));
    // Points on the far edges, x 600 or y 400, carry no dot.
    EXPECT_FALSE(Has(dots, 600, 0));
    EXPECT_FALSE(Has(dots, 0, 400));
    // 60 x 40 subdivision points on division lines, 12 x 8 crosses with 4 arms
    EXPECT_EQ(dots.size(), size_t(60 * 40 - 48 * 32 + 12 * 8 * 4));
}

TEST(CAnalogGraticule, TicksOnSixLines)
{
    const auto ticks = CAnalogGraticule(600, 400).AxisTicks();
    EXPECT_EQ(ticks.size(), size_t(3 * 59 + 3 * 39)); // edges and centre lines
    const GraticuleTick& major = ticks[4];            // i = 5 on the top edge
    EXPECT_EQ(major.x0, 50);
    EXPECT_EQ(major.y0, -4);
    EXPECT_EQ(major.y1, 3);
    const GraticuleTick& minor = ticks[0];
    EXPECT_EQ(minor.y0, -2);
    EXPECT_EQ(minor.y1, 1);
}

TEST(CAnalogGraticule, TinyAndEmptyAreas)
{
    // These degenerate sizes need only yield their lists without throwing; the contents are not
    // checked.
    EXPECT_NO_THROW(CAnalogGraticule(0, 0).GridDots());
    EXPECT_NO_THROW(CAnalogGraticule(-5, 3).AxisTicks());
    EXPECT_NO_THROW(CAnalogGraticule(14, 14, 0, 0).GridDots());
}

} // namespace
} // namespace varnel
