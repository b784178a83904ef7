#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include <string>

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
    // The marker follows a scroll at once, without waiting for the view to
    // paint: the bar alone shows it in its new place.
    frame.GetTimingView()->horizontalScrollBar()->setValue(-5);
    EXPECT_EQ(bar->m_nTriggerX, 5 * cell);
    QImage image = bar->grab().toImage();
    const QRect marker(74 + 5 * cell - 6, 24 - 8, 13, 8);
    EXPECT_TRUE(HasColour(image, marker, kYellow));
    EXPECT_FALSE(HasColour(image, QRect(74, 16, 13, 8), kYellow));
    EXPECT_EQ(bar->GetPositionText(), "Pos: -5 Pts");
    EXPECT_EQ(bar->GetScaleText(), "1 Pts/Div");

    // Trigger scrolled off to the left: the left arrow at the view's edge.
    frame.GetTimingView()->horizontalScrollBar()->setValue(20);
    image = bar->grab().toImage();
    EXPECT_TRUE(HasColour(image, QRect(74, 16, 13, 8), kYellow));
    EXPECT_FALSE(HasColour(image, marker, kYellow));

    // Beyond the right edge (as a view reports it): the right arrow.
    frame.SetTriggerX(1000);
    image = bar->grab().toImage();
    EXPECT_TRUE(HasColour(image, QRect(600 - 13, 16, 13, 8), kYellow));
}

// 100 samples per cell of 25 ns: the scale is exact, not rounded.
TEST_F(Bar, ScaleTextIsExact)
{
    pods.SetSamplePeriod(25e-9);
    Show(0);
    CTimingWnd* view = frame.GetTimingView();
    view->SetStateMode(0);
    for (int i = 0; i < 6; ++i)
        view->TimeDec(); // 2, 5, 10, 20, 50, 100
    ASSERT_EQ(view->m_nSamplesPerCell, 100);
    EXPECT_EQ(bar->GetScaleText(), "2.5 uS/Div");
}

// The position, scale and cursor texts never overlap: a long text pushes
// the next one right, and what finds no room is shortened; nothing is drawn
// outside the three places or under the size button.
TEST_F(Bar, TextsNeverOverlap)
{
    Show(0);
    struct Case {
        const char* position;
        const char* scale;
        const char* cursor;
        int width;
    };
    const Case cases[] = {
        {"Pos: 0 Pts", "1 Pts/Div", "", 600},
        {"Pos:-123456789.00 nS", "2.5 uS/Div", "", 600},
        {"Pos: -2147483648 Pts", "100 Pts/Div", "A 0  B 99  \xCE\x94 99  2.475 us  1/\xCE\x94t 404.0 kHz", 600},
        {"Pos:-123456789.00 nS", "12.5 nS/Div", "A 0  B 1", 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position + std::string(" / ") + std::to_string(c.width));
        frame.resize(c.width, 300);
        QCoreApplication::processEvents();
        ASSERT_EQ(bar->width(), c.width);
        bar->SetPositionText(c.position);
        bar->SetScaleText(c.scale);
        bar->SetCursorText(c.cursor);
        const QImage image = bar->grab().toImage();
        const QRect* r = bar->m_arcText;
        EXPECT_TRUE(HasColour(image, r[0], kYellow));
        EXPECT_TRUE(HasColour(image, r[1], kYellow) || r[1].width() == 0);
        EXPECT_LE(r[0].right(), r[1].left());
        EXPECT_LE(r[1].right(), r[2].left());
        EXPECT_LE(r[2].right(), bar->width() - 16);
        // Yellow only inside the text places along the text row.
        for (int x = 77; x < bar->width() - 16; ++x) {
            if (r[0].contains(x, 5) || r[1].contains(x, 5) || r[2].contains(x, 5))
                continue;
            ASSERT_FALSE(HasColour(image, QRect(x, 0, 1, bar->m_cyChar - 2), kYellow)) << x;
        }
    }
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

    // Analog mode: no headers; the analog view's position and scale texts,
    // without the trigger marker.
    frame.SetViewType(2);
    const QImage analog = bar->grab().toImage();
    EXPECT_NE(analog.pixelColor(78 + 10 * cx - 2 * cx, 17), kYellow);
    EXPECT_TRUE(HasColour(analog, QRect(77, 0, 60, 15), kYellow));
    EXPECT_FALSE(HasColour(analog, QRect(74, 16, 500, 8), kYellow));
    EXPECT_EQ(bar->GetPositionText(), QStringLiteral("Pos: 0 Pts"));
}
