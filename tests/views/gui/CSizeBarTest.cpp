#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "support/CVectorPods.h"
#include "support/ViewTestHelpers.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CTimingWnd.h"
#include "views/gui/CSizeBar.h"

using namespace varnel;
using test::HasColour;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

struct Bar : testing::Test {
    test::CVectorPods pods;
    CDrawFrame frame;
    CSizeBar* bar = nullptr;

    void Show(int first)
    {
        pods.AddPod(8, 1000, first);
        pods.AddPod(8, 1000, first);
        pods.AddPod(16, 1000, first);
        frame.SetPods(&pods);
        frame.resize(600, 300);
        frame.RebuildChannels();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        bar = frame.GetSizeBar();
    }
    // The bar as painted after the views reported their state.
    QImage Image()
    {
        frame.grab();
        return bar->grab().toImage();
    }
};

} // namespace

// Ten pre-trigger samples: the marker follows the trigger sample, arrows
// point to it when it lies outside the view.
TEST_F(Bar, TriggerMarkerAndArrows)
{
    Show(-10);
    ASSERT_EQ(bar->m_nTriggerOffset, 10);
    const int cell = 15;
    frame.GetTimingView()->horizontalScrollBar()->setValue(-5);
    QImage image = Image();
    EXPECT_EQ(bar->m_nTriggerX, 5 * cell);
    const QRect marker(74 + 5 * cell - 6, 24 - 8, 13, 8);
    EXPECT_TRUE(HasColour(image, marker, kYellow));
    EXPECT_FALSE(HasColour(image, QRect(74, 16, 13, 8), kYellow));
    EXPECT_EQ(bar->GetPositionText(), "Pos: -5 Pts");
    EXPECT_EQ(bar->GetScaleText(), "1 Pts/Div");

    // Trigger scrolled off to the left: the left arrow at the view's edge.
    frame.GetTimingView()->horizontalScrollBar()->setValue(20);
    image = Image();
    EXPECT_TRUE(HasColour(image, QRect(74, 16, 13, 8), kYellow));
    EXPECT_FALSE(HasColour(image, marker, kYellow));

    // Beyond the right edge (as a view reports it): the right arrow.
    frame.SetTriggerX(1000);
    image = bar->grab().toImage();
    EXPECT_TRUE(HasColour(image, QRect(600 - 13, 16, 13, 8), kYellow));
}

TEST_F(Bar, NoPretriggerNoMarker)
{
    Show(0);
    const QImage image = Image();
    EXPECT_EQ(bar->m_nTriggerOffset, 0);
    EXPECT_FALSE(HasColour(image, QRect(74, 16, 500, 8), kYellow));
    EXPECT_TRUE(HasColour(image, QRect(77, 0, 60, 15), kYellow)); // the position text
    EXPECT_EQ(image.pixelColor(400, 12), kGrey);
}

// List mode: headers "Pod3", "Pod2", "Pod1" left to right over 8-character
// columns, and the location caption in the left 78 pixels.
TEST_F(Bar, PodHeadersAndLocationCaptionInListMode)
{
    Show(0);
    frame.SetViewType(1);
    bar->SetListLayout(8, 0);
    const int cx = bar->m_cxChar;
    QImage dec = bar->grab().toImage();
    for (int k = 0; k < 3; ++k) {
        const int left = 78 + k * 10 * cx;
        SCOPED_TRACE(k);
        // The bracket's ends, and its line either side of the caption.
        EXPECT_EQ(dec.pixelColor(left, 17), kYellow);
        EXPECT_EQ(dec.pixelColor(left + 8 * cx, 17), kYellow);
        EXPECT_EQ(dec.pixelColor(left + 6, 12), kYellow);
        EXPECT_TRUE(HasColour(dec, QRect(left + 2 * cx, 0, 4 * cx, 11), kYellow));
    }
    EXPECT_TRUE(HasColour(dec, QRect(1, 1, 76, 20), kYellow));
    EXPECT_FALSE(HasColour(dec, QRect(1, 22, 76, 1), kYellow));

    bar->SetRadix(true);
    const QImage hex = bar->grab().toImage();
    EXPECT_NE(hex.copy(0, 0, 78, 24), dec.copy(0, 0, 78, 24)); // "Location(H)"
    EXPECT_EQ(hex.copy(78, 0, 300, 24), dec.copy(78, 0, 300, 24));

    // Scrolled two columns: the headers move left by two characters.
    bar->SetListLayout(8, 2);
    const QImage scrolled = bar->grab().toImage();
    EXPECT_EQ(scrolled.pixelColor(78 + 10 * cx - 2 * cx, 17), kYellow);

    frame.SetViewType(2);
    EXPECT_FALSE(HasColour(bar->grab().toImage(), QRect(1, 1, 560, 22), kYellow));
}
