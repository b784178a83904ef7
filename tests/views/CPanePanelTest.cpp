/*
 * Checks two lookup tables of the pane panel: which controls each draw mode shows, given whether
 * boards run on an internal clock, and which help topic each control id maps to.
 */
#include <gtest/gtest.h>

#include "views/CPanePanel.h"

using namespace varnel;

// What each draw mode shows, and when the time mode can be chosen: only in
// Digital mode with boards on an internal clock.
TEST(CPanePanelTest, DrawModeControls)
{
    // Each row gives a mode and the clock flag, then the four expected flags in the order the loop
    // compares them. The unknown mode -1 shows nothing.
    const struct {
        int mode;
        bool bTimeBase;
        bool list, time, volt, timeMode;
    } cases[] = {
        {CPanePanel::DRAW_DIGITAL, true, false, true, false, true},
        {CPanePanel::DRAW_DIGITAL, false, false, true, false, false},
        {CPanePanel::DRAW_LIST, true, true, false, false, false},
        {CPanePanel::DRAW_ANALOG, true, false, true, true, false},
        {-1, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The trace encodes mode and flag as mode*10 + flag, so a failing row can be told apart,
        // e.g. 11 for Digital with the flag set.
        SCOPED_TRACE(c.mode * 10 + c.bTimeBase);
        const auto shown = CPanePanel::ForDrawMode(c.mode, c.bTimeBase);
        EXPECT_EQ(shown.bListFormat, c.list);
        EXPECT_EQ(shown.bTimeButtons, c.time);
        EXPECT_EQ(shown.bVoltButtons, c.volt);
        EXPECT_EQ(shown.bTimeModeEnabled, c.timeMode);
    }
}

TEST(CPanePanelTest, HelpTopicOfTheFocusedControl)
{
    // Some ids share a topic: 1030 to 1032, then 1037, 1038 and 1044, then 1040 and 1042, and
    // 1045, 1047 and 1049. Ids 1039, 1060 and 0 have no topic and give 0.
    const struct {
        int id;
        int topic;
    } cases[] = {
        {1030, 0x50406}, {1031, 0x50406}, {1032, 0x50406}, {1035, 0x5040B}, {1036, 0x5040C},
        {1050, 0x5041A}, {1055, 0x5041F}, {1059, 0x50423}, {1061, 0x50425}, {1037, 0x5040D},
        {1038, 0x5040D}, {1044, 0x5040D}, {1040, 0x50410}, {1042, 0x50410}, {1045, 0x50416},
        {1047, 0x50416}, {1049, 0x50416}, {1039, 0},       {1060, 0},       {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CPanePanel::HelpTopic(c.id), c.topic);
    }
}
