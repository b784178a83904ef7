/*
 * Checks base-class board behaviour on chains of output boards: the pattern count and selection
 * shared across a master and its slave, sample and length access that forwards to the selected
 * pattern, and deletion of whole chains through release.
 */
#include <gtest/gtest.h>

#include "support/CSimRig.h"

using namespace varnel;
using namespace varnel::test;

// The base-class behaviours, on a chain of output boards.

TEST(CBoard, PatternCountIsTheLongestListOfTheChain)
{
    CSimRig::COptions o;
    o.strPtxIni = DefaultPtxIni("", 2);
    CSimRig rig(o);
    COutputBoard* master = rig.Discover().Output();
    ASSERT_NE(master, nullptr);
    CBoard* slave = master->m_pNext;
    ASSERT_NE(slave, nullptr);
    // Only the slave gets two extra patterns, so it holds three while the master keeps one; both
    // boards report the longest list in the chain, 3.
    slave->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindSine, 64, 32));
    slave->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindSine, 64, 32));
    EXPECT_EQ(master->m_aPatterns.GetCount(), 1);
    EXPECT_EQ(master->GetPatternCount(), 3);
    EXPECT_EQ(slave->GetPatternCount(), 3);
    // Selecting on the master moves the slave to the same pattern.
    master->SelectPattern(2);
    EXPECT_EQ(master->m_nPattern, 2);
    EXPECT_EQ(slave->m_nPattern, 2);
    int count = 10;
    // The count goes in and out, so it is reset before each call; the master has no pattern 2 and
    // returns null, while the slave does.
    EXPECT_EQ(master->GetSamples(0, &count), nullptr); // m_nPattern beyond its own list
    count = 10;
    EXPECT_NE(slave->GetSamples(0, &count), nullptr);
    // A pattern index the board lacks has length -1; the default pattern 0 is 2048 samples long.
    EXPECT_EQ(master->GetPatternLength(1), -1);
    EXPECT_EQ(master->GetPatternLength(0), 2048);
    EXPECT_EQ(master->GetPretrigger(), 0);
}

TEST(CBoard, DataAccessForwardsToThePattern)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    bool ok = false;
    EXPECT_EQ(out->GetSample(7, &ok), 7u);
    EXPECT_FALSE(ok); // left untouched by the base class
    EXPECT_TRUE(out->SetPatternLength(0, 100));
    EXPECT_EQ(out->GetPatternLength(0), 100);
    // Deleting 10 samples from the 100-sample pattern 0 leaves 90; a missing pattern 5 gives -1,
    // and resizing it fails.
    EXPECT_EQ(out->DeleteSamples(0, 0, 10), 90);
    EXPECT_EQ(out->DeleteSamples(5, 0, 10), -1);
    EXPECT_FALSE(out->SetPatternLength(5, 10));
}

TEST(CBoard, DeletingTheFirstBoardDeletesTheChain)
{
    CSimRig::COptions o;
    o.strPtxIni = DefaultPtxIni("", 3);
    o.strSorelIni = DefaultSorelIni("", 3);
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    ASSERT_EQ(d.Output()->ChainLength(), 3);
    ASSERT_EQ(d.Input()->ChainLength(), 3);
    // Release deletes both first boards, which delete their chains (the
    // sanitizer build reports any leak or double deletion).
    d.Release();
    EXPECT_EQ(d.Output(), nullptr);
    EXPECT_EQ(d.Input(), nullptr);
}
