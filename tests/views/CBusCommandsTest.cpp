/*
 * Tests the bus display commands on a channel table of two pods: menu commands that set one pod's
 * or group's mode and radix and report which items are checked, the key cycle and radix toggle,
 * labels and descriptions, and creating and removing channel groups.
 */
#include "views/CBusCommands.h"

#include "support/CVectorPods.h"
#include "views/CChannelTable.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// The channel table of two pods of bits bits each.
CChannelTable TwoPods(int bits)
{
    test::CVectorPods pods;
    pods.AddPod(bits, 4);
    pods.AddPod(bits, 4);
    CChannelTable t;
    t.Rebuild(&pods);
    return t;
}

TEST(CBusCommands, CommandsSetOnePodsDisplayAndCheckTheirItems)
{
    CChannelTable t = TwoPods(8);
    using C = CBusCommands;
    struct Step {
        int id;
        bool changed;
        BusMode mode;
        bool hex;
    };
    // Steps run in order on pod 1, each expecting the state it leaves: repeating ID_BUS reports no
    // change, DEC and HEX change only the radix, and an unknown id changes nothing.
    const Step steps[] = {
        {C::ID_BUS, true, BusMode::Bus, true},  {C::ID_BUS, false, BusMode::Bus, true},
        {C::ID_DEC, true, BusMode::Bus, false}, {C::ID_BOTH, true, BusMode::Both, false},
        {C::ID_HEX, true, BusMode::Both, true}, {C::ID_BITS, true, BusMode::Bits, true},
        {41004, false, BusMode::Bits, true}, // not a bus command
    };
    for (const Step& s : steps) {
        EXPECT_EQ(C::Apply(t, BusRef::Pod(1), s.id), s.changed) << s.id;
        EXPECT_EQ(t.GetPodDisplay(1).eMode, s.mode) << s.id;
        EXPECT_EQ(t.GetPodDisplay(1).bHex, s.hex) << s.id;
        // The item just applied reads as checked exactly when it is a bus command, so the unknown
        // id reads unchecked.
        EXPECT_EQ(C::IsChecked(t, BusRef::Pod(1), s.id), C::IsBusCommand(s.id)) << s.id;
    }
    EXPECT_EQ(t.GetPodDisplay(0), PodDisplay{});          // the other pod is left alone
    EXPECT_FALSE(C::Apply(t, BusRef::Pod(5), C::ID_BUS)); // no such pod
    EXPECT_FALSE(C::Apply(t, BusRef::Pod(-1), C::ID_BUS));

    // the keys' cycle and radix switch
    const BusMode cycle[] = {BusMode::Bus, BusMode::Both, BusMode::Bits, BusMode::Bus};
    // Pod 0 is still at its default display, so four cycles visit Bus, Both, Bits and Bus again,
    // and the toggle after them turns hex off.
    for (BusMode m : cycle) {
        EXPECT_TRUE(C::Cycle(t, BusRef::Pod(0)));
        EXPECT_EQ(t.GetPodDisplay(0).eMode, m);
    }
    EXPECT_TRUE(C::ToggleRadix(t, BusRef::Pod(0)));
    EXPECT_FALSE(t.GetPodDisplay(0).bHex);
    EXPECT_TRUE(C::IsChecked(t, BusRef::Pod(0), C::ID_DEC));
    EXPECT_FALSE(C::IsChecked(t, BusRef::Pod(0), C::ID_HEX));
    EXPECT_TRUE(C::IsChecked(t, BusRef::Pod(0), C::ID_BUS));
    EXPECT_FALSE(C::IsChecked(t, BusRef::Pod(0), C::ID_BOTH));
}

TEST(CBusCommands, AGroupSwitchesBetweenBusAndBothAndIsRemovedOnlyOnPurpose)
{
    CChannelTable t = TwoPods(4);
    // AddGroup returns the new group's index, 0 for the first group.
    ASSERT_EQ(t.AddGroup("G", {2, 5}), 0);
    using C = CBusCommands;
    const BusRef g = BusRef::Group(0);
    EXPECT_TRUE(C::IsChecked(t, g, C::ID_BUS));
    EXPECT_FALSE(C::IsChecked(t, g, C::ID_BITS)); // "Remove Group" is no state
    EXPECT_TRUE(C::Cycle(t, g));
    EXPECT_EQ(t.GetBusDisplay(g).eMode, BusMode::Both);
    EXPECT_TRUE(C::Cycle(t, g));
    EXPECT_EQ(t.GetBusDisplay(g).eMode, BusMode::Bus); // the keys never remove it
    EXPECT_TRUE(C::ToggleRadix(t, g));
    EXPECT_FALSE(t.GetBusDisplay(g).bHex);
    EXPECT_EQ(t.GetPodDisplay(0), PodDisplay{}); // the pods are left alone
    EXPECT_EQ(t.GetPodDisplay(1), PodDisplay{});
    // Items(true) ends in ID_BITS, the item that, applied to a group, removes it, as done below.
    EXPECT_EQ(C::Items(true).back().id, C::ID_BITS);
    EXPECT_EQ(C::Label(t, g), "G dec");
    EXPECT_EQ(C::Describe(t, g), "Bus G shown as a bus in decimal");
    EXPECT_EQ(C::Label(t, BusRef::Pod(1)), "Pod 1 hex");
    EXPECT_EQ(C::Describe(t, BusRef::Pod(1)), "Pod 1 shown as its bits");
    // ID_BITS deletes the group instead of setting a mode; the reference then names nothing, so
    // Apply fails and Describe is empty.
    EXPECT_TRUE(C::Apply(t, g, C::ID_BITS));
    EXPECT_EQ(t.GetGroupCount(), 0);
    EXPECT_FALSE(C::Apply(t, g, C::ID_BUS)); // gone
    EXPECT_EQ(C::Describe(t, g), "");
}

TEST(CBusCommands, NewGroupsTakeTheChosenOrderModeAndRadix)
{
    CChannelTable t = TwoPods(4);
    using C = CBusCommands;
    struct Case {
        bool highestFirst, beside, hex;
        std::vector<int> channels; // lowest bit first
        BusMode mode;
    };
    // Each case gets channels 1, 6, 2; highestFirst reverses them into lowest-bit-first order,
    // beside gives Both instead of Bus, and hex sets the radix.
    const Case cases[] = {
        {false, false, true, {1, 6, 2}, BusMode::Bus},
        {true, true, false, {2, 6, 1}, BusMode::Both},
    };
    for (const Case& c : cases) {
        const int g = C::NewGroup(t, "", {1, 6, 2}, c.highestFirst, c.beside, c.hex);
        ASSERT_GE(g, 0);
        EXPECT_EQ(t.GetGroup(g)->aChannels, c.channels);
        EXPECT_EQ(t.GetBusDisplay(BusRef::Group(g)).eMode, c.mode);
        EXPECT_EQ(t.GetBusDisplay(BusRef::Group(g)).bHex, c.hex);
    }
    // The second group, made with an empty name, is described as G2.
    EXPECT_EQ(C::Describe(t, BusRef::Group(1)), "Bus G2 shown beside its channels in decimal");
    // An empty channel list or a repeated channel gives -1 and adds no group, so the count stays
    // at the two made above.
    EXPECT_EQ(C::NewGroup(t, "x", {}, false, false, true), -1);
    EXPECT_EQ(C::NewGroup(t, "x", {3, 3}, false, false, true), -1);
    EXPECT_EQ(t.GetGroupCount(), 2);
}

} // namespace
} // namespace varnel
