// What a board-less pane's pod adds to the shared pod cases
// (tests/data/PodSourceContractTest.cpp): it follows the list's current item,
// an empty list is a pod with no data, and a mapped item stays in its window.
#include <gtest/gtest.h>

#include "data/CPatternItem.h"
#include "patterns/CPatternList.h"
#include "patterns/CPatternPods.h"
#include "support/CFakePlatform.h"
#include "support/SampleWords.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

TEST(CPatternPods, AnEmptyListIsOnePodWithNoData)
{
    // The fake platform collects messages, and the last check expects none, even after
    // MarkModified.
    CFakePlatform platform;
    CPatternList list;
    CPatternPods pods(list);
    // An empty list is still one pod, with zero bits and zero length. Reads return nothing and set
    // ok to false, and writes are refused.
    EXPECT_EQ(pods.GetPodCount(), 1);
    EXPECT_EQ(pods.GetBits(0), 0);
    EXPECT_EQ(pods.GetLength(0), 0);
    EXPECT_TRUE(pods.GetRun(0, 0, 10).empty());
    bool ok = true;
    EXPECT_EQ(pods.GetSample(0, 0, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(pods.IsWritable(0));
    EXPECT_FALSE(pods.SetLength(0, 10));
    EXPECT_EQ(pods.DeleteSamples(0, 0, 1), 0);
    pods.MarkModified();
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CPatternPods, FollowsTheCurrentItemOfTheList)
{
    CFakePlatform platform;
    CPatternList list;
    list.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, 40, 8));
    list.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, 70, 16));
    CPatternPods pods(list);
    EXPECT_EQ(pods.GetBits(0), 8);
    EXPECT_EQ(pods.GetLength(0), 40);
    // The pod looks through the list on each call, so changing current switches it to the
    // 70-sample, 16-bit item without making a new CPatternPods.
    list.SetCurrent(1);
    EXPECT_EQ(pods.GetBits(0), 16);
    EXPECT_EQ(pods.GetLength(0), 70);
    // A 16-bit counter starts at 0, so sample 69 holds 69.
    EXPECT_EQ(pods.GetSample(0, 69), 69u);
    list.GetAt(0)->m_bModified = 0;
    list.GetAt(1)->m_bModified = 0;
    // Only the current item, index 1, is marked modified.
    pods.MarkModified();
    EXPECT_EQ(list.GetAt(0)->m_bModified, 0);
    EXPECT_EQ(list.GetAt(1)->m_bModified, 1);
}

TEST(CPatternPods, AMappedItemHandsOutNoMoreThanAskedAndTakesNewLengths)
{
    CFakePlatform platform;
    CTempDir dir;
    // The count is 1000 samples more than fits in memory, so LoadFile maps the file instead of
    // reading it in.
    const int count = int(CPatternItem::MaxInMemoryBytes / 4) + 1000;
    CSignalHeader h = MakeHeader(32, count);
    std::vector<uint8_t> data(size_t(count) * 4);
    for (int k = 0; k < count; ++k)
        StoreWord(&data[size_t(k) * 4], 4, uint32_t(k));
    const std::string path = dir.File("big.sig");
    WriteSignalFile(path, h, data);
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    ASSERT_TRUE(item.IsMapped());

    CPatternPods pods(item);
    // Three 32-bit samples starting at 10 make 12 bytes, and the last word is sample 12.
    const auto run = pods.GetRun(0, 10, 3);
    ASSERT_EQ(run.size(), 12u);
    EXPECT_EQ(LoadWord(run.data() + 8, 4), 12u);
    EXPECT_EQ(pods.GetSample(0, count - 1), uint32_t(count - 1));

    // New lengths and deletes go through a working copy; the answer is the
    // length afterwards.
    EXPECT_TRUE(pods.SetLength(0, 10));
    // After SetLength(0, 10), deleting 5 samples from the start returns the 5 that are left, and
    // sample 0 now holds what was sample 5.
    EXPECT_EQ(pods.DeleteSamples(0, 0, 5), 5);
    EXPECT_EQ(pods.GetSample(0, 0), 5u);
    EXPECT_EQ(pods.GetSample(0, 4), 9u);
    EXPECT_TRUE(platform.Texts().empty());
}
