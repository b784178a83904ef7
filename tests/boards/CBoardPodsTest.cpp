// What a board chain's pods add to the shared pod cases
// (tests/data/PodSourceContractTest.cpp): several boards, the current
// pattern, captures in progress and the captured pretrigger.
#include <gtest/gtest.h>

#include "boards/CBoardPods.h"
#include "resources/CStringTable.h"
#include "support/CSimRig.h"

using namespace varnel;
using namespace varnel::test;

TEST(CBoardPods, EachBoardOfTheChainIsAPodShowingTheCurrentPattern)
{
    CSimRig::COptions o;
    o.strPtxIni = DefaultPtxIni("", 2);
    CSimRig rig(o);
    COutputBoard* first = rig.Discover().Output();
    ASSERT_NE(first, nullptr);
    CBoard* second = first->m_pNext;
    ASSERT_NE(second, nullptr);
    for (CBoard* b : {static_cast<CBoard*>(first), second}) {
        b->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, 100 + b->m_nBoard, 32));
        for (int i = 0; i < 2; ++i)
            b->m_aPatterns.GetAt(i)->m_bModified = 0;
    }

    CBoardPods pods(first);
    ASSERT_EQ(pods.GetPodCount(), 2);
    EXPECT_EQ(pods.Board(1), second);
    EXPECT_EQ(pods.Board(2), nullptr);
    EXPECT_EQ(pods.GetLength(0), 2048);
    EXPECT_EQ(pods.GetLength(1), 2048);

    // Selecting a pattern moves every board to it.
    pods.SelectPattern(1);
    EXPECT_EQ(pods.GetPattern(), 1);
    EXPECT_EQ(second->m_nPattern, 1);
    EXPECT_EQ(pods.GetLength(0), 100 + first->m_nBoard);
    EXPECT_EQ(pods.GetLength(1), 100 + second->m_nBoard);
    bool ok = false;
    EXPECT_EQ(pods.GetSample(1, 5, &ok), 5u);
    EXPECT_TRUE(ok);

    // A write into the second pod marks its pattern too, so that it is
    // written back and generated again.
    pods.MarkModified();
    EXPECT_EQ(first->m_aPatterns.GetAt(1)->m_bModified, 1);
    EXPECT_EQ(second->m_aPatterns.GetAt(1)->m_bModified, 1);
    EXPECT_EQ(first->m_aPatterns.GetAt(0)->m_bModified, 0);

    // A pattern the boards do not have is no data.
    pods.SelectPattern(5);
    EXPECT_EQ(pods.GetLength(0), 0);
    EXPECT_TRUE(pods.GetRun(0, 0, 10).empty());
    EXPECT_FALSE(pods.IsWritable(0));
    EXPECT_FALSE(pods.SetLength(0, 10));
}

TEST(CBoardPods, NoChainHasNoPods)
{
    CBoardPods pods(nullptr);
    EXPECT_EQ(pods.GetPodCount(), 0);
    EXPECT_EQ(pods.GetSamplePeriod(), 0.0);
    EXPECT_TRUE(pods.GetRun(0, 0, 1).empty());
    pods.MarkModified();
    pods.SelectPattern(1);
}

TEST(CBoardPods, TheSamplePeriodIsTheFirstBoardsInSeconds)
{
    CSimRig rig;
    rig.Discover();
    ASSERT_NE(rig.In(), nullptr);
    EXPECT_DOUBLE_EQ(CBoardPods(rig.Out()).GetSamplePeriod(), rig.Out()->GetSamplePeriod() * 1e-9);
    EXPECT_DOUBLE_EQ(CBoardPods(rig.In()).GetSamplePeriod(), rig.In()->GetSamplePeriod() * 1e-9);
    EXPECT_GT(CBoardPods(rig.In()).GetSamplePeriod(), 0.0);
}

TEST(CBoardPods, ACaptureInProgressHasNoDataUntilItEnds)
{
    CSimRig::COptions o;
    o.strSorelIni = DefaultSorelIni("[Faults]\nCaptureNeverEnds=1\n");
    CSimRig rig(o);
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 5); // software: triggers at once
    rig.m_platform.UseManualClock();
    ASSERT_EQ(in->Poll(), CInputBoard::StatusBusy);

    // Pages the cache holds from before stay readable; no other page can be
    // read while the board captures.
    in->m_pCache->Invalidate(-1);
    CBoardPods pods(in);
    ASSERT_GT(pods.GetLength(0), 0);
    for (int index : {pods.GetFirstIndex(0), 0, 100}) {
        EXPECT_TRUE(pods.GetRun(0, index, 10).empty()) << index;
        bool ok = true;
        EXPECT_EQ(pods.GetSample(0, index, &ok), 0u) << index;
        EXPECT_FALSE(ok) << index;
    }

    in->Finish();
    EXPECT_EQ(pods.GetRun(0, 0, 10).size(), 10u);
    bool ok = false;
    pods.GetSample(0, 100, &ok);
    EXPECT_TRUE(ok);
}

// An input board holding a capture of 512 + 1024 samples of the output
// board's pattern.
class CBoardPodsCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_rig.Discover();
        m_pIn = m_rig.In();
        ASSERT_NE(m_pIn, nullptr);
        Capture(m_rig, 1, 512, 1024);
    }
    CSimRig m_rig;
    CInputBoard* m_pIn = nullptr;
};

TEST_F(CBoardPodsCapture, StartsAtItsOwnPretriggerNotTheSetting)
{
    m_pIn->SetPretrigger(1024);
    m_pIn->Prepare(); // the new setting is in force, the capture is the old one
    ASSERT_EQ(m_pIn->GetPretrigger(), 1024);

    CBoardPods pods(m_pIn);
    EXPECT_EQ(pods.GetFirstIndex(0), -512);
    EXPECT_EQ(pods.GetLength(0), 512 + 1024);
    for (int i : {-512, 0, 1023}) {
        bool ok = false;
        EXPECT_EQ(pods.GetSample(0, i, &ok), Played(*m_rig.Out(), i) & 0xFF) << i;
        EXPECT_TRUE(ok) << i;
    }
}

TEST_F(CBoardPodsCapture, DeletingIsRefusedWithTheBoardsMessage)
{
    CBoardPods pods(m_pIn);
    EXPECT_EQ(pods.DeleteSamples(0, 0, 10), 1536);
    EXPECT_EQ(m_rig.m_platform.Texts(), std::vector<std::string>{CStringTable::Load(61277)});
    EXPECT_FALSE(pods.IsWritable(0));
}
