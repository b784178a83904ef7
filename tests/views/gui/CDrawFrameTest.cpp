#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "support/CTestPaneHost.h"
#include "support/CVectorPods.h"
#include "views/CChannelTable.h"
#include "views/gui/CAnalogWnd.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CTimingWnd.h"
#include "views/gui/CLabelBar.h"
#include "views/gui/CListWnd.h"
#include "views/gui/CSizeBar.h"

using namespace varnel;

namespace {

// A shown frame over pods of the given widths and length.
struct Pane {
    test::CVectorPods pods;
    test::CTestPaneHost host;
    CDrawFrame frame;

    explicit Pane(std::initializer_list<int> widths, int length = 4000, int first = 0)
    {
        for (int bits : widths)
            pods.AddPod(bits, length, first);
        frame.SetPods(&pods);
        frame.SetHost(&host);
        frame.resize(600, 400);
        frame.RebuildChannels();
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
};

std::vector<CDrawWnd*> Views(const CDrawFrame& f)
{
    return {f.GetTimingView(), f.GetListView(), f.GetAnalogView()};
}

} // namespace

TEST(CDrawFrame, LaysOutTheBarsAndShowsOneView)
{
    Pane pane({8});
    CDrawFrame& f = pane.frame;
    EXPECT_EQ(f.GetSizeBar()->geometry(), QRect(0, 0, 600, 24));
    EXPECT_EQ(f.GetLabelBar()->geometry(), QRect(0, 24, 75, 376));
    for (CDrawWnd* view : Views(f))
        EXPECT_EQ(view->geometry(), QRect(75, 24, 525, 376));

    struct Case {
        int type;
        CDrawWnd* shown;
    };
    const Case cases[] = {{1, f.GetListView()}, {2, f.GetAnalogView()}, {0, f.GetTimingView()}};
    for (const Case& c : cases) {
        f.SetViewType(c.type);
        EXPECT_EQ(f.GetCurrentView(), c.shown);
        for (CDrawWnd* view : Views(f))
            EXPECT_EQ(view->isVisible(), view == c.shown) << c.type;
        EXPECT_EQ(f.GetSizeBar()->GetMode(), c.type);
        EXPECT_EQ(f.GetLabelBar()->GetMode(), c.type);
    }
    // An unknown type changes no window but reaches the bars.
    f.SetViewType(7);
    EXPECT_EQ(f.GetCurrentView(), f.GetTimingView());
    EXPECT_TRUE(f.GetTimingView()->isVisible());
    EXPECT_EQ(f.GetLabelBar()->GetMode(), 7);
}

TEST(CDrawFrame, ChannelTableFollowsThePods)
{
    Pane pane({16, 16});
    EXPECT_EQ(pane.frame.GetChannelCount(), 32);
    EXPECT_STREQ(pane.frame.GetChannels()[31].szLabel, "B31:");
    EXPECT_EQ(pane.frame.GetChannels()[12].crColor, pane.frame.GetChannels()[0].crColor);
    pane.pods.AddPod(8, 100);
    pane.frame.RebuildChannels();
    EXPECT_EQ(pane.frame.GetChannelCount(), 40);
}

// Output at 10 and Input at 50 when Sync Scroll is switched on: the user
// scrolling Output to 15 moves Input to 55. Input's range ends at 60 here,
// so where it is clamped an echo of its move would pull Output back.
TEST(CDrawFrame, SyncScrollKeepsTheOffsetsAndNeverEchoes)
{
    Pane out({8}, 4000);
    Pane in({8}, 4000);
    CDrawWnd* outView = out.frame.GetTimingView();
    CDrawWnd* inView = in.frame.GetTimingView();
    in.pods.SetLength(0, 60 + inView->m_nPageH);
    in.frame.RebuildChannels();
    ASSERT_EQ(inView->m_nMaxH - inView->m_nPageH, 60);
    out.frame.SetPartner(&in.frame);
    in.frame.SetPartner(&out.frame);

    outView->horizontalScrollBar()->setValue(10);
    inView->horizontalScrollBar()->setValue(50);
    ASSERT_EQ(outView->m_nPosH, 10);
    ASSERT_EQ(inView->m_nPosH, 50); // not synchronised yet: nothing followed
    out.frame.SetSyncScroll(true);
    in.frame.SetSyncScroll(true);
    EXPECT_EQ(outView->m_nSyncOffset, 10);
    EXPECT_EQ(in.frame.GetListView()->m_nSyncOffset, 50);

    outView->horizontalScrollBar()->setValue(14);
    // One step right, as a click on the scroll bar's arrow does.
    outView->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(outView->m_nPosH, 15);
    EXPECT_EQ(inView->m_nPosH, 55);

    // Input stops at 60; Output keeps the 25 the user chose.
    outView->horizontalScrollBar()->setValue(25);
    EXPECT_EQ(inView->m_nPosH, 60);
    EXPECT_EQ(outView->m_nPosH, 25) << "the partner's move came back";

    // Scrolling Input moves Output by the same offsets.
    inView->horizontalScrollBar()->setValue(45);
    EXPECT_EQ(outView->m_nPosH, 5);
    EXPECT_EQ(inView->m_nPosH, 45);

    // Sync off: each view scrolls alone again.
    out.frame.SetSyncScroll(false);
    in.frame.SetSyncScroll(false);
    outView->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(inView->m_nPosH, 45);
}

// The analog view opens at the timing view's zoom and place, moves with the
// partner's scrolling and shows its own position in the top bar.
TEST(CDrawFrame, TheAnalogViewTakesTheTimingViewsPlaceAndScrollsWithThePartner)
{
    Pane out({8}, 4000);
    Pane in({8}, 4000);
    out.frame.SetPartner(&in.frame);
    in.frame.SetPartner(&out.frame);
    CTimingWnd* timing = out.frame.GetTimingView();
    timing->TimeDec();
    timing->SetPosH(12);
    out.frame.SetViewType(2);
    CAnalogWnd* analog = out.frame.GetAnalogView();
    EXPECT_EQ(analog->m_nSamplesPerCell, 2);
    EXPECT_EQ(analog->GetPosition(), 12);
    EXPECT_EQ(out.frame.GetSizeBar()->GetPositionText(), QStringLiteral("Pos: 24 Pts"));

    out.frame.SetSyncScroll(true);
    in.frame.SetSyncScroll(true);
    analog->horizontalScrollBar()->setValue(20);
    EXPECT_EQ(in.frame.GetTimingView()->m_nPosH, 8);
    in.frame.GetTimingView()->horizontalScrollBar()->setValue(10);
    EXPECT_EQ(analog->GetPosition(), 22);
}

TEST(CDrawFrame, CompareMarkingSetsTheOffsetAndAsksTheHost)
{
    Pane pane({8});
    pane.host.ShowDifferences({3});
    pane.frame.SetCompareMarking(true, 7);
    for (CDrawWnd* view : Views(pane.frame)) {
        EXPECT_TRUE(view->m_bCompare);
        EXPECT_EQ(view->m_nSyncOffset, 7);
    }
    EXPECT_FALSE(pane.frame.IsSame(3));
    EXPECT_TRUE(pane.frame.IsSame(4));
    EXPECT_TRUE(pane.frame.IsSame(-1));
    pane.frame.EndCompareMarking();
    EXPECT_EQ(pane.host.m_nEndCompareCalls, 1);
    pane.frame.SetCompareMarking(false, 99);
    EXPECT_FALSE(pane.frame.GetTimingView()->m_bCompare);
    EXPECT_EQ(pane.frame.GetTimingView()->m_nSyncOffset, 7);
}

TEST(CDrawFrame, DoubleClickAndSizeButtonToggleMaximised)
{
    Pane pane({8});
    QSignalSpy spy(&pane.frame, &CDrawFrame::MaximizeToggled);
    QTest::mouseDClick(pane.frame.GetSizeBar(), Qt::LeftButton, {}, QPoint(300, 12));
    EXPECT_TRUE(pane.frame.IsMaximized());
    QToolButton* button = pane.frame.GetSizeBar()->GetSizeButton();
    EXPECT_EQ(button->geometry(), QRect(600 - 2 - 12, 2, 12, 12));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(pane.frame.IsMaximized());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toBool(), true);
    EXPECT_EQ(spy[1][0].toBool(), false);
}

TEST(CDrawFrame, FocusGoesToTheCurrentView)
{
    Pane pane({8});
    pane.frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane.frame));
    QTest::mouseClick(pane.frame.GetLabelBar(), Qt::LeftButton, {}, QPoint(30, 300));
    EXPECT_TRUE(pane.frame.GetTimingView()->hasFocus());
    pane.frame.SetViewType(2);
    pane.frame.setFocus();
    EXPECT_TRUE(pane.frame.GetAnalogView()->hasFocus());
}

TEST(CDrawFrame, SelectionAndEditsReachThePane)
{
    Pane pane({8});
    QSignalSpy selection(&pane.frame, &CDrawFrame::SelectionReported);
    QSignalSpy modified(&pane.frame, &CDrawFrame::Modified);
    QSignalSpy save(&pane.frame, &CDrawFrame::SavePodRequested);
    pane.frame.ReportSelection(3, 42);
    pane.frame.MarkModified();
    pane.frame.SavePod(-1);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection[0][0].toInt(), 3);
    EXPECT_EQ(selection[0][1].toInt(), 42);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(pane.pods.m_nModified, 1);
    ASSERT_EQ(save.count(), 1);
    EXPECT_EQ(save[0][0].toInt(), -1);
}

// No pods, an empty source, a pod of width 14, a zero-length pod and a pod
// whose data is not ready: each frame paints (bars and views) without a crash.
TEST(CDrawFrame, BadPodsPaintWithoutCrashing)
{
    test::CVectorPods empty;
    test::CVectorPods odd;
    odd.AddPod(14, 100, -3);
    odd.AddPod(8, 0);
    odd.AddPod(8, 50);
    odd.AddHole(2, 0, 50);
    for (IPodSource* pods :
         {static_cast<IPodSource*>(nullptr), static_cast<IPodSource*>(&empty), static_cast<IPodSource*>(&odd)}) {
        CDrawFrame frame;
        frame.SetPods(pods);
        frame.resize(300, 200);
        frame.RebuildChannels();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        for (int type : {0, 1, 2}) {
            frame.SetViewType(type);
            EXPECT_FALSE(frame.grab().isNull());
        }
        EXPECT_EQ(frame.GetVisibleChannel(0), pods == &odd ? 0 : -1);
    }
}
