#include "app/CWindowPlacement.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CWindowPlacement, FirstStartTakesThreeQuartersOfTheScreenCentred)
{
    struct Case {
        CPlaceRect area;
        CPlaceRect expected;
    };
    const Case cases[] = {
        {{0, 0, 2560, 1440}, {320, 180, 1920, 1080}},
        {{0, 30, 1600, 970}, {200, 151, 1200, 727}},
        // Small screens: the minimum wins, never off the area's top-left.
        {{0, 0, 700, 450}, {50, 0, 600, 450}},
        {{0, 0, 500, 400}, {0, 0, 600, 450}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWindowPlacement::FirstStart(c.area, 600, 450), c.expected) << c.area.cx << "x" << c.area.cy;
}

TEST(CWindowPlacement, ARememberedPlacementIsBroughtInsideTheScreen)
{
    const CPlaceRect area{0, 0, 800, 500}; // 1600x1000 at twice the scale
    struct Case {
        CPlaceRect stored;
        CPlaceRect expected;
    };
    const Case cases[] = {
        {{50, 10, 700, 480}, {50, 10, 700, 480}},      // fits: unchanged
        {{50, 50, 1200, 900}, {0, 0, 800, 500}},       // larger than the screen
        {{600, 300, 700, 480}, {100, 20, 700, 480}},   // hangs off right and bottom
        {{-300, -40, 700, 480}, {0, 0, 700, 480}},     // off left and top
        {{5000, 5000, 100, 100}, {200, 50, 600, 450}}, // too small, far away
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWindowPlacement::Fit(c.stored, area, 600, 450), c.expected) << c.stored.x << "," << c.stored.y;
    // A second screen to the left (negative coordinates) is an area like any other.
    EXPECT_EQ(CWindowPlacement::Fit({-1500, 10, 700, 480}, {-1920, 0, 1920, 1080}, 600, 450),
              (CPlaceRect{-1500, 10, 700, 480}));
}

} // namespace
} // namespace varnel
