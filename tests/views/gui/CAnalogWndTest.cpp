#include "views/gui/CAnalogWnd.h"

#include "support/CRecordingViewFrame.h"
#include "support/CVectorPods.h"
#include "support/ViewTestHelpers.h"

#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::CRecordingViewFrame;
using test::CVectorPods;
using test::PixelAt;

constexpr unsigned kGrid = Rgb(128, 128, 128);
constexpr unsigned kBlack = Rgb(0, 0, 0);
constexpr unsigned kTrace = Rgb(255, 255, 0);
constexpr unsigned kZero = Rgb(0, 160, 255);
constexpr unsigned kWhite = Rgb(255, 255, 255);

QImage Render(CAnalogWnd& view)
{
    QImage image(view.m_rcClient.size(), QImage::Format_RGB32);
    view.RenderTo(image);
    return image;
}

TEST(CAnalogWnd, GraticuleCrossesAndTicksAt600By400)
{
    CAnalogWnd view(nullptr);
    test::ShowWithClient(view, 600, 400);
    ASSERT_EQ(view.m_rcClient.size(), QSize(600, 400));
    view.m_bAxis = false;
    QImage image = Render(view);
    // crosses every 50 pixels from (0, 0) to (550, 350)
    for (int x = 50; x <= 550; x += 50)
        for (int y = 50; y <= 350; y += 50) {
            EXPECT_EQ(PixelAt(image, x, y), kGrid);
            EXPECT_EQ(PixelAt(image, x - 1, y), kGrid);
            EXPECT_EQ(PixelAt(image, x, y + 1), kGrid);
            EXPECT_EQ(PixelAt(image, x + 1, y + 1), kBlack);
        }
    EXPECT_EQ(PixelAt(image, 0, 0), kGrid);
    EXPECT_EQ(PixelAt(image, 10, 50), kGrid);    // subdivision dot on a division line
    EXPECT_EQ(PixelAt(image, 10, 10), kBlack);   // between division lines
    EXPECT_EQ(PixelAt(image, 599, 200), kBlack); // no dots on the right edge
    EXPECT_EQ(PixelAt(image, 300, 399), kBlack); // nor on the bottom edge

    // axis on, grid off: ticks only, 8 pixels every 50, 4 between
    view.OnCommand(CAnalogWnd::ID_AXIS);
    view.OnCommand(CAnalogWnd::ID_GRID);
    image = Render(view);
    for (int y = 196; y <= 203; ++y)
        EXPECT_EQ(PixelAt(image, 50, y), kGrid) << y; // major tick on the centre line
    EXPECT_EQ(PixelAt(image, 50, 195), kBlack);
    EXPECT_EQ(PixelAt(image, 50, 204), kBlack);
    EXPECT_EQ(PixelAt(image, 60, 198), kGrid);
    EXPECT_EQ(PixelAt(image, 60, 197), kBlack); // minor tick is 4 long
    EXPECT_EQ(PixelAt(image, 300, 3), kGrid);   // tick on the top edge
    EXPECT_EQ(PixelAt(image, 55, 200), kBlack); // no continuous line
    EXPECT_EQ(PixelAt(image, 50, 50), kBlack);  // no grid

    // At twice the scale the same pixels double; VARNEL_VIEW_PNG_DIR keeps the picture.
    view.OnCommand(CAnalogWnd::ID_GRID);
    QImage twice(view.m_rcClient.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    view.RenderTo(twice);
    for (const QPoint& pt : {QPoint(100, 100), QPoint(101, 101), QPoint(98, 100), QPoint(100, 403)})
        EXPECT_EQ(PixelAt(twice, pt.x(), pt.y()), kGrid) << pt.x() << "," << pt.y();
    EXPECT_EQ(PixelAt(twice, 102, 102), kBlack);
    if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty())
        twice.save(dir + "/analog-2x.png");
}

TEST(CAnalogWnd, ContextMenu136WithCheckedLines)
{
    CAnalogWnd view(nullptr);
    std::unique_ptr<QMenu> menu(view.CreateContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text() + "=" + a->data().toString() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(texts.join(","),
              "&BkColor...=40088,&Grid=40086*,&Axis=40087*,&Zero line=40089,&Trig line=40090,Zoom &In=40091,"
              "Zoom &Out=40092,&Save Signal=40113");
    view.OnCommand(CAnalogWnd::ID_ZERO_LINE);
    view.OnCommand(CAnalogWnd::ID_TRIG_LINE);
    menu.reset(view.CreateContextMenu());
    EXPECT_TRUE(menu->actions()[3]->isChecked());
    EXPECT_TRUE(menu->actions()[4]->isChecked());
    // Without data nothing moves.
    EXPECT_FALSE(view.SetPosH(10));
}

// One view over a pod source with a client area of 600 x 400 pixels (40
// cells of 15 pixels; values 0 .. full scale on rows 399 .. 0).
struct AnalogFixture : ::testing::Test {
    CVectorPods pods;
    CRecordingViewFrame frame;
    std::unique_ptr<CAnalogWnd> view;

    void Open()
    {
        frame.SetPods(&pods);
        view = std::make_unique<CAnalogWnd>(&frame);
        test::ShowWithClient(*view, 600, 400);
        view->Recalc();
    }
};

// An 8-bit counter zoomed to fit: 4000 samples at 100 per cell, so a column
// shows six or seven counts as a short rising band, joined to the column
// before, and the column where the counter wraps spans the whole height.
TEST_F(AnalogFixture, CounterDrawsARisingLineAndAFullBandWhereItWraps)
{
    std::vector<uint32_t> counter(4000);
    for (size_t i = 0; i < counter.size(); ++i)
        counter[i] = static_cast<uint32_t>(i % 256);
    pods.AddPod(8, counter);
    Open();
    ASSERT_EQ(view->m_rcClient.size(), QSize(600, 400));
    view->OnCommand(CAnalogWnd::ID_ZOOM_FIT);
    ASSERT_EQ(view->m_nSamplesPerCell, 100);
    EXPECT_EQ(frame.m_szScale.empty(), false);
    QImage image = Render(*view);
    // column 20 holds samples 134..139 (rows 189..182), joined down to
    // column 19's top (row 191)
    for (int y = 182; y <= 191; ++y)
        EXPECT_EQ(PixelAt(image, 20, y), kTrace) << y;
    EXPECT_EQ(PixelAt(image, 20, 181), kBlack);
    EXPECT_EQ(PixelAt(image, 20, 192), kBlack);
    // column 38 holds samples 254..259: the wrap from 255 to 0
    for (int y : {0, 1, 100, 200, 300, 398, 399})
        EXPECT_EQ(PixelAt(image, 38, y), kTrace) << y;
    EXPECT_EQ(PixelAt(image, 37, 0), kBlack); // column 37 reaches 253 (row 3)
    // the first column starts at 0 on the bottom row
    EXPECT_EQ(PixelAt(image, 0, 399), kTrace);
    // the whole data on the page
    EXPECT_EQ(view->m_nPageH, 40);

    // At twice the scale every pixel doubles.
    QImage twice(view->m_rcClient.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    view->RenderTo(twice);
    EXPECT_EQ(PixelAt(twice, 41, 2 * 182 + 1), kTrace);
    EXPECT_EQ(PixelAt(twice, 41, 2 * 181), kBlack);
    if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty())
        twice.save(dir + "/analog-counter-2x.png");

    // One sample per cell: a step of 15 pixels per count.
    view->TakeZoom(15, 1, 0);
    image = Render(*view);
    EXPECT_EQ(PixelAt(image, 7, 399), kTrace);  // sample 0
    EXPECT_EQ(PixelAt(image, 22, 397), kTrace); // sample 1
    EXPECT_EQ(PixelAt(image, 22, 399), kBlack);
    EXPECT_EQ(PixelAt(image, 15, 398), kTrace); // the step joins the levels
}

// The zero line on the bottom row, the trigger line at sample 0 where the
// pod has pretrigger data; both off by default and toggled by the menu.
TEST_F(AnalogFixture, ZeroLineAndTriggerLine)
{
    pods.AddPod(8, std::vector<uint32_t>(200, 128), -10);
    Open();
    view->SetPosH(-10); // the trigger sample at x 150
    QImage image = Render(*view);
    EXPECT_EQ(PixelAt(image, 100, 199), kTrace);
    EXPECT_EQ(PixelAt(image, 305, 399), kBlack);
    EXPECT_EQ(PixelAt(image, 150, 55), kBlack);
    view->OnCommand(CAnalogWnd::ID_ZERO_LINE);
    view->OnCommand(CAnalogWnd::ID_TRIG_LINE);
    image = Render(*view);
    for (int x : {0, 305, 599})
        EXPECT_EQ(PixelAt(image, x, 399), kZero) << x;
    for (int y : {0, 55, 398})
        EXPECT_EQ(PixelAt(image, 150, y), kWhite) << y;
    EXPECT_EQ(PixelAt(image, 149, 55), kBlack);
    EXPECT_EQ(PixelAt(image, 150, 199), kTrace); // the trace stays on top
    view->SetPosH(5);
    image = Render(*view);
    for (int x = 0; x < 600; ++x)
        ASSERT_NE(PixelAt(image, x, 55), kWhite) << x; // the trigger is left of the view
}

// VOLT_INC magnifies the middle half of the scale; the vertical scroll bar
// moves the window a division at a time; VOLT_DEC shows the whole scale.
TEST_F(AnalogFixture, VoltStepsMagnifyAWindowOfTheScale)
{
    std::vector<uint32_t> ramp(256);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint32_t>(i);
    pods.AddPod(8, ramp);
    Open();
    view->TakeZoom(15, 1, 60); // sample 64 in columns 60 .. 74
    view->VoltInc();
    EXPECT_EQ(view->GetGain(), 1);
    EXPECT_EQ(view->WindowLow(), 64u);
    EXPECT_EQ(view->m_szStatus, "16 values per division");
    ASSERT_EQ(view->m_rcClient.height(), 400);
    QImage image = Render(*view);
    EXPECT_EQ(PixelAt(image, 67, 399), kTrace); // 64 on the bottom row
    EXPECT_EQ(PixelAt(image, 7, 399), kBlack);  // 60 is below the window
    EXPECT_EQ(PixelAt(image, 82, 396), kTrace); // 65: three rows up
    // The top of the scale: 128 .. 255.
    view->verticalScrollBar()->setValue(0);
    EXPECT_EQ(view->WindowLow(), 128u);
    EXPECT_EQ(PixelAt(Render(*view), 67, 399), kBlack);
    view->VoltDec();
    EXPECT_EQ(view->GetGain(), 0);
    EXPECT_EQ(view->WindowLow(), 0u);
    EXPECT_EQ(PixelAt(Render(*view), 67, 399 - 100), kTrace);
    view->VoltDec();
    EXPECT_EQ(view->m_szStatus, "The whole scale is shown");
}

// The TIME steps, the zooms and the scroll moves act as in the timing view:
// user moves report to the frame and the partner, moves from the partner
// do not echo.
TEST_F(AnalogFixture, ScrollsAndZoomsLikeTheTimingView)
{
    pods.AddPod(16, 5000);
    Open();
    view->TimeDec();
    EXPECT_EQ(view->m_nSamplesPerCell, 2);
    view->TimeInc();
    EXPECT_EQ(view->m_nSamplesPerCell, 1);
    view->OnCommand(CAnalogWnd::ID_ZOOM_IN);
    EXPECT_EQ(view->Geometry().m_nCellWidth, 18);
    view->OnCommand(CAnalogWnd::ID_ZOOM_OUT);
    EXPECT_EQ(view->Geometry().m_nCellWidth, 15);

    view->SetSync(true, 0);
    frame.m_aScrolled.clear();
    EXPECT_TRUE(view->SetPosH(7));
    ASSERT_EQ(frame.m_aPartner, std::vector<int>{7});
    ASSERT_EQ(frame.m_aScrolled.size(), 1u);
    EXPECT_EQ(frame.m_aScrolled[0].pos, 7);
    EXPECT_NE(frame.m_szPosition.find('7'), std::string::npos) << frame.m_szPosition;
    view->ScrollFromPartner(30);
    EXPECT_EQ(view->GetPosition(), 30);
    EXPECT_EQ(frame.m_aPartner.size(), 1u);
    // Moves clamp to the data.
    view->SetPosH(100000);
    EXPECT_EQ(view->GetPosition(), view->m_nMaxH - view->m_nPageH);
    // Ctrl+wheel zooms out around the mouse.
    QWheelEvent wheel(QPointF(300, 200), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->m_nSamplesPerCell, 2);
}

// The pod is chosen from the menu; its value is drawn and the probe text
// names it.
TEST_F(AnalogFixture, ThePodIsChosenFromTheMenu)
{
    pods.AddPod(8, std::vector<uint32_t>(100, 0));
    pods.AddPod(4, std::vector<uint32_t>(100, 15));
    Open();
    std::unique_ptr<QMenu> menu(view->CreateContextMenu());
    QMenu* sub = menu->actions().back()->menu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_EQ(sub->actions()[1]->text(), QStringLiteral("Pod &2 (4 bits)"));
    EXPECT_TRUE(sub->actions()[0]->isChecked());
    EXPECT_EQ(PixelAt(Render(*view), 105, 399), kTrace);
    view->OnCommand(sub->actions()[1]->data().toInt());
    EXPECT_EQ(view->GetPod(), 1);
    const QImage image = Render(*view);
    EXPECT_EQ(PixelAt(image, 105, 0), kTrace); // 15 is the full scale of 4 bits
    EXPECT_EQ(PixelAt(image, 105, 399), kBlack);
    EXPECT_EQ(view->ProbeText(100), "Pod 2, sample 6: 0xF (15)");
    EXPECT_EQ(view->ProbeText(599 + 1000), "");
}

} // namespace
} // namespace varnel
