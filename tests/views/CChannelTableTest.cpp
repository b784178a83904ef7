#include "views/CChannelTable.h"

#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

using test::CVectorPods;

CChannelTable TableFor(std::initializer_list<int> widths)
{
    CVectorPods pods;
    for (int bits : widths)
        pods.AddPod(bits, 4);
    CChannelTable table;
    table.Rebuild(&pods);
    return table;
}

std::string Labels(const CChannelTable& t)
{
    std::string s;
    for (int i = 0; i < t.GetChannelCount(); ++i)
        s += t.GetChannel(i)->szLabel;
    return s;
}

TEST(CChannelTable, OneEntryPerBitOfEveryPodWithCycleColours)
{
    const CChannelTable t = TableFor({8, 12, 16});
    ASSERT_EQ(t.GetChannelCount(), 36);
    struct Row {
        int n, pod, bit;
        const char* label;
        ViewColor color;
    };
    const Row rows[] = {
        {0, 0, 0, "B0:", Rgb(192, 192, 192)},   {7, 0, 7, "B7:", Rgb(255, 0, 255)},
        {8, 1, 0, "B8:", Rgb(0, 128, 0)},       {11, 1, 3, "B11:", Rgb(255, 255, 255)},
        {12, 1, 4, "B12:", Rgb(192, 192, 192)}, {19, 1, 11, "B19:", Rgb(255, 0, 255)},
        {20, 2, 0, "B20:", Rgb(0, 128, 0)},     {35, 2, 15, "B35:", Rgb(255, 255, 255)},
    };
    for (const Row& r : rows) {
        const ChannelInfo* c = t.GetChannel(r.n);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->nIndex, r.n);
        EXPECT_EQ(c->nPod, r.pod) << r.n;
        EXPECT_EQ(c->nBit, r.bit) << r.n;
        EXPECT_STREQ(c->szLabel, r.label);
        EXPECT_EQ(c->crColor, r.color) << r.n;
        EXPECT_FALSE(c->bHidden);
    }
    EXPECT_EQ(t.GetChannel(36), nullptr);
    EXPECT_EQ(t.GetChannel(-1), nullptr);
}

TEST(CChannelTable, NoPodsOrEmptyPodsGiveNoChannels)
{
    CChannelTable t;
    t.Rebuild(nullptr);
    EXPECT_EQ(t.GetChannelCount(), 0);
    EXPECT_EQ(t.GetVisibleChannel(0), -1);
    EXPECT_EQ(TableFor({0, 0}).GetChannelCount(), 0);
    EXPECT_EQ(TableFor({14}).GetChannelCount(), 14);
}

TEST(CChannelTable, VisibleRowsSkipHiddenEntries)
{
    CChannelTable t = TableFor({8});
    t.SetHidden(0, true);
    t.SetHidden(3, true);
    t.SetHidden(4, true);
    EXPECT_EQ(t.GetVisibleChannelCount(), 5);
    const int expected[] = {1, 2, 5, 6, 7, -1};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(t.GetVisibleChannel(n), expected[n]) << n;
    EXPECT_EQ(t.GetVisibleChannel(-1), -1);
    t.ShowAll();
    EXPECT_EQ(t.GetVisibleChannelCount(), 8);
    for (int i = 0; i < 8; ++i)
        t.SetHidden(i, true);
    EXPECT_EQ(t.GetVisibleChannel(0), -1);
}

TEST(CChannelTable, RebuildKeepsHiddenFlagsOfItsChannelsAndResetsTheRest)
{
    CVectorPods pods;
    pods.AddPod(16, 4);
    pods.AddPod(16, 4);
    CChannelTable t;
    t.Rebuild(&pods);
    t.SetHidden(5, true);
    t.SetLabel(2, "B2:CLK");
    t.GetChannel(2)->crColor = Rgb(1, 2, 3);
    t.MoveByVisible(5, -3); // channel 5 now sits at position 2
    t.Rebuild(&pods);
    EXPECT_TRUE(t.GetChannel(5)->bHidden);
    EXPECT_FALSE(t.GetChannel(2)->bHidden);
    EXPECT_STREQ(t.GetChannel(2)->szLabel, "B2:");
    EXPECT_EQ(t.GetChannel(2)->crColor, CChannelTable::CycleColor(2));

    // A changed total shows everything again.
    CVectorPods wider;
    wider.AddPod(32, 4);
    wider.AddPod(8, 4);
    t.Rebuild(&wider);
    EXPECT_EQ(t.GetChannelCount(), 40);
    EXPECT_EQ(t.GetVisibleChannelCount(), 40);
}

TEST(CChannelTable, MovePassesHiddenEntriesWithoutCountingThem)
{
    struct Case {
        std::vector<int> hidden;
        int from, d, to;
        const char* order;
    };
    const Case cases[] = {
        // two rows down past one hidden channel: three table entries
        {{1}, 0, 2, 3, "B1:B2:B3:B0:B4:B5:"},     {{}, 1, 1, 2, "B0:B2:B1:B3:B4:B5:"},
        {{}, 5, 3, 5, "B0:B1:B2:B3:B4:B5:"},  // the last stays last
        {{}, 0, -2, 0, "B0:B1:B2:B3:B4:B5:"}, // the first stays first
        {{3, 4}, 5, -1, 2, "B0:B1:B5:B2:B3:B4:"}, {{}, 4, -10, 0, "B4:B0:B1:B2:B3:B5:"},
    };
    for (const Case& c : cases) {
        CVectorPods pods;
        pods.AddPod(6, 1);
        CChannelTable t;
        t.Rebuild(&pods);
        for (int h : c.hidden)
            t.SetHidden(h, true);
        EXPECT_EQ(t.MoveByVisible(c.from, c.d), c.to) << c.from << " by " << c.d;
        EXPECT_EQ(Labels(t), c.order) << c.from << " by " << c.d;
    }
}

TEST(CChannelTable, ReorderAllRestoresOrderButKeepsLabelsAndColours)
{
    CChannelTable t = TableFor({8});
    t.SetLabel(6, "B6:DATA");
    t.GetChannel(6)->crColor = Rgb(10, 20, 30);
    t.MoveByVisible(6, -6);
    t.MoveByVisible(3, 2);
    t.ReorderAll();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.GetChannel(i)->nIndex, i);
    EXPECT_STREQ(t.GetChannel(6)->szLabel, "B6:DATA");
    EXPECT_EQ(t.GetChannel(6)->crColor, Rgb(10, 20, 30));
}

TEST(CChannelTable, LabelsAreCutToTheirField)
{
    CChannelTable t = TableFor({8});
    t.SetLabel(1, "B1:ABCDEFGHIJKLMN");
    EXPECT_STREQ(t.GetChannel(1)->szLabel, "B1:ABCDEFGH");
    t.SetLabel(99, "x"); // outside the table: ignored
}

} // namespace
} // namespace varnel

namespace varnel {
namespace {

// The rows as "b<pod>" for bus rows and "<table position>" for channels.
std::string Rows(const CChannelTable& t)
{
    std::string s;
    for (int n = 0; n < t.GetRowCount(); ++n) {
        const ChannelRow r = t.GetRow(n);
        s += (r.nBusPod >= 0     ? "b" + std::to_string(r.nBusPod)
              : r.nBusGroup >= 0 ? "g" + std::to_string(r.nBusGroup)
                                 : std::to_string(r.nChannel)) +
             " ";
    }
    return s;
}

TEST(CChannelTable, BusRowsStandWhereTheirPodsFirstEntryStands)
{
    CVectorPods pods;
    pods.AddPod(3, 4);
    pods.AddPod(2, 4);
    CChannelTable t;
    t.Rebuild(&pods);
    EXPECT_EQ(Rows(t), "0 1 2 3 4 ");
    t.SetPodDisplay(1, {BusMode::Both, true});
    EXPECT_EQ(Rows(t), "0 1 2 b1 3 4 ");
    t.SetPodDisplay(0, {BusMode::Bus, false});
    EXPECT_EQ(Rows(t), "b0 b1 3 4 ");
    EXPECT_EQ(t.GetRowOfChannel(4), 3);
    EXPECT_EQ(t.GetRowOfChannel(1), -1); // a bus-only pod's bits have no rows
    EXPECT_EQ(t.GetRow(4).nChannel, -1);
    EXPECT_EQ(t.GetRow(4).nBusPod, -1);
    // hidden channels keep their flags under the bus and lose their rows
    // beside it; the bus row stays with its pod's first entry
    t.SetHidden(3, true);
    t.SetHidden(0, true);
    EXPECT_EQ(Rows(t), "b0 b1 4 ");
    t.SetPodDisplay(0, {BusMode::Bits, true});
    EXPECT_EQ(Rows(t), "1 2 b1 4 ");
    // one row up passes the hidden entry, and the bus row follows its pod's
    // new first entry
    EXPECT_EQ(t.MoveByVisible(4, -1), 2);
    EXPECT_EQ(Rows(t), "1 b1 2 3 ");
    // the way a pod is shown lasts across rebuilds of the same pods; an
    // unknown pod is left alone
    t.Rebuild(&pods);
    EXPECT_EQ(t.GetPodDisplay(1), (PodDisplay{BusMode::Both, true}));
    t.SetPodDisplay(7, {BusMode::Bus, true});
    EXPECT_EQ(t.GetPodDisplay(7), PodDisplay{});
}

TEST(CChannelTable, GroupsOfChannelsMakeBusRowsThatOutliveRebuilds)
{
    CChannelTable t = TableFor({3, 2});
    // what a group may hold
    const std::vector<int> refused[] = {{}, {0, 0}, {5}, {-1}, std::vector<int>(33, 0)};
    for (const auto& channels : refused)
        EXPECT_EQ(t.AddGroup("x", channels), -1) << channels.size();
    EXPECT_EQ(t.AddGroup("x", {1}, BusMode::Bits), -1);
    EXPECT_EQ(t.GetGroupCount(), 0);

    // channels from both pods, highest first: the row stands at the first
    // member in the table, and the members lose their rows in Bus mode
    ASSERT_EQ(t.AddGroup("", {4, 1}), 0);
    EXPECT_EQ(t.GetGroup(0)->szName, "G1");
    EXPECT_EQ(Rows(t), "0 g0 2 3 ");
    ASSERT_EQ(t.GetGroupBits(0).size(), 2u);
    EXPECT_EQ(t.GetGroupBits(0)[0].nPod, 1);
    EXPECT_EQ(t.GetGroupBits(0)[0].nBit, 1);
    EXPECT_EQ(t.GetGroupBits(0)[1].nPod, 0);
    EXPECT_EQ(t.GetGroupBits(0)[1].nBit, 1);
    ASSERT_EQ(t.AddGroup("ADDR", {3}, BusMode::Both), 1);
    EXPECT_EQ(Rows(t), "0 g0 2 g1 3 ");
    t.SetPodDisplay(1, {BusMode::Bus, true});
    EXPECT_EQ(Rows(t), "0 g0 2 b1 g1 ");
    t.SetPodDisplay(1, {BusMode::Bits, true});

    // moving the first member moves the row; the pod's bits keep theirs
    EXPECT_EQ(t.MoveByVisible(0, 1), 2);
    EXPECT_EQ(Rows(t), "g0 1 2 g1 3 ");
    EXPECT_EQ(t.GetGroupBits(0)[1].nBit, 1); // channel numbers, not positions

    // a group takes no Bits mode; its display changes like a pod's
    t.SetBusDisplay(BusRef::Group(0), {BusMode::Bits, true});
    EXPECT_EQ(t.GetBusDisplay(BusRef::Group(0)).eMode, BusMode::Bus);
    t.SetBusDisplay(BusRef::Group(0), {BusMode::Both, false});
    EXPECT_EQ(t.GetBusDisplay(BusRef::Group(0)), (PodDisplay{BusMode::Both, false}));

    // a rebuild of the same pods keeps the groups; pods too narrow for a
    // member drop that group only
    CVectorPods same;
    same.AddPod(3, 4);
    same.AddPod(2, 4);
    t.Rebuild(&same);
    EXPECT_EQ(t.GetGroupCount(), 2);
    EXPECT_EQ(t.GetBusDisplay(BusRef::Group(0)), (PodDisplay{BusMode::Both, false}));
    CVectorPods narrow;
    narrow.AddPod(3, 4);
    narrow.AddPod(1, 4);
    t.Rebuild(&narrow);
    ASSERT_EQ(t.GetGroupCount(), 1);
    EXPECT_EQ(t.GetGroup(0)->szName, "ADDR");
    t.RemoveGroup(0);
    t.RemoveGroup(3); // no such group
    EXPECT_EQ(Rows(t), "0 1 2 3 ");

    // an unnamed group takes the first default name no group has
    ASSERT_EQ(t.AddGroup("", {0}), 0);
    ASSERT_EQ(t.AddGroup("", {1}), 1);
    t.RemoveGroup(0);
    ASSERT_EQ(t.AddGroup("", {2}), 1);
    EXPECT_EQ(t.GetGroup(0)->szName, "G2");
    EXPECT_EQ(t.GetGroup(1)->szName, "G1");
    EXPECT_EQ(t.NextGroupName(), "G3");
}

} // namespace
} // namespace varnel
