#include "views/CBusCommands.h"

#include "support/CVectorPods.h"
#include "views/CChannelTable.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CBusCommands, CommandsSetOnePodsDisplayAndCheckTheirItems)
{
    test::CVectorPods pods;
    pods.AddPod(8, 4);
    pods.AddPod(8, 4);
    CChannelTable t;
    t.Rebuild(&pods);
    using C = CBusCommands;
    struct Step {
        int id;
        bool changed;
        BusMode mode;
        bool hex;
    };
    const Step steps[] = {
        {C::ID_BUS, true, BusMode::Bus, true},  {C::ID_BUS, false, BusMode::Bus, true},
        {C::ID_DEC, true, BusMode::Bus, false}, {C::ID_BOTH, true, BusMode::Both, false},
        {C::ID_HEX, true, BusMode::Both, true}, {C::ID_BITS, true, BusMode::Bits, true},
        {41004, false, BusMode::Bits, true}, // not a bus command
    };
    for (const Step& s : steps) {
        EXPECT_EQ(C::Apply(t, 1, s.id), s.changed) << s.id;
        EXPECT_EQ(t.GetPodDisplay(1).eMode, s.mode) << s.id;
        EXPECT_EQ(t.GetPodDisplay(1).bHex, s.hex) << s.id;
        EXPECT_EQ(C::IsChecked(t, 1, s.id), C::IsBusCommand(s.id)) << s.id;
    }
    EXPECT_EQ(t.GetPodDisplay(0), PodDisplay{}); // the other pod is left alone
    EXPECT_FALSE(C::Apply(t, 5, C::ID_BUS));     // no such pod
    EXPECT_FALSE(C::Apply(t, -1, C::ID_BUS));

    // the keys' cycle and radix switch
    const BusMode cycle[] = {BusMode::Bus, BusMode::Both, BusMode::Bits, BusMode::Bus};
    for (BusMode m : cycle) {
        EXPECT_TRUE(C::Cycle(t, 0));
        EXPECT_EQ(t.GetPodDisplay(0).eMode, m);
    }
    EXPECT_TRUE(C::ToggleRadix(t, 0));
    EXPECT_FALSE(t.GetPodDisplay(0).bHex);
    EXPECT_TRUE(C::IsChecked(t, 0, C::ID_DEC));
    EXPECT_FALSE(C::IsChecked(t, 0, C::ID_HEX));
    EXPECT_TRUE(C::IsChecked(t, 0, C::ID_BUS));
    EXPECT_FALSE(C::IsChecked(t, 0, C::ID_BOTH));
}

} // namespace
} // namespace varnel
