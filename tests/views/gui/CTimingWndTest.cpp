#include "views/gui/CTimingWnd.h"

#include "support/CFakePlatform.h"
#include "support/CRecordingViewFrame.h"
#include "support/CVectorPods.h"
#include "support/ViewTestHelpers.h"
#include "views/CBusCommands.h"
#include "views/CChannelTable.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::CRecordingViewFrame;
using test::CVectorPods;
using test::PixelAt;

constexpr unsigned kBlack = Rgb(0, 0, 0);
constexpr unsigned kGrid = Rgb(128, 128, 128);
constexpr unsigned kNoData = Rgb(96, 96, 96);
constexpr unsigned kDiff = TimingPaintParams::DiffColor;
constexpr unsigned kWhite = Rgb(255, 255, 255);

// One view over a pod source, with a client area of 600 x 400 pixels
// (40 cells of 15 pixels, 20 rows of 20 pixels).
struct TimingFixture : ::testing::Test {
    CVectorPods pods;
    CRecordingViewFrame frame;
    std::unique_ptr<CTimingWnd> view;

    void Open(int w = 600, int h = 400)
    {
        frame.SetPods(&pods);
        view = std::make_unique<CTimingWnd>(&frame);
        test::ShowWithClient(*view, w, h);
        view->Recalc();
    }

    QImage Render(unsigned layers = TimingPaintParams::All)
    {
        QImage image(view->m_rcClient.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        view->RenderLayers(image, layers);
        return image;
    }
};

TEST_F(TimingFixture, WaveformLevelsGridAndBackground)
{
    // bit 0 high on samples 2, 3 and 6; bit 1 always low
    pods.AddPod(8, {0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Open();
    ASSERT_EQ(view->m_rcClient.size(), QSize(600, 400));
    const QImage image = Render();
    const unsigned b0 = CChannelTable::CycleColor(0);
    const unsigned b1 = CChannelTable::CycleColor(1);
    // channel 0: low line y 20, high line y 20 - 14 = 6
    EXPECT_EQ(PixelAt(image, 7, 20), b0); // sample 0 low
    EXPECT_EQ(PixelAt(image, 7, 6), kBlack);
    EXPECT_EQ(PixelAt(image, 37, 6), b0); // sample 2 high
    EXPECT_EQ(PixelAt(image, 37, 20), kBlack);
    EXPECT_EQ(PixelAt(image, 30, 13), b0); // rising edge at x 30
    EXPECT_EQ(PixelAt(image, 60, 13), b0); // falling edge at x 60
    EXPECT_EQ(PixelAt(image, 97, 6), b0);  // sample 6 high
    // channel 1 low all along y 40
    EXPECT_EQ(PixelAt(image, 37, 40), b1);
    EXPECT_EQ(PixelAt(image, 37, 26), kBlack);
    // grid dots every cell on every fifth pixel, every row on every fifth
    EXPECT_EQ(PixelAt(image, 15, 5), kGrid);
    EXPECT_EQ(PixelAt(image, 300, 395), kGrid);
    EXPECT_EQ(PixelAt(image, 15, 7), kBlack);
    EXPECT_EQ(PixelAt(image, 200, 180), kGrid);
    EXPECT_EQ(PixelAt(image, 202, 180), kBlack);
    // eight channels only: no waveform below row 8
    EXPECT_EQ(PixelAt(image, 37, 186), kBlack);
    // the grid toggles off
    view->OnCommand(CTimingWnd::ID_GRID);
    EXPECT_EQ(PixelAt(Render(), 15, 5), kBlack);
}

TEST_F(TimingFixture, WindowShowsTheRenderedImage)
{
    pods.AddPod(16, 500);
    for (int i = 0; i < 500; ++i)
        pods.SetSample(0, i, static_cast<uint32_t>(i));
    Open();
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, Render());
}

TEST_F(TimingFixture, LayersPaintAlone)
{
    pods.AddPod(8, {1, 1, 1, 1});
    Open();
    const QImage mid = Render(TimingPaintParams::Mid);
    EXPECT_EQ(PixelAt(mid, 7, 6), CChannelTable::CycleColor(0));
    EXPECT_EQ(PixelAt(mid, 7, 12), Rgb(255, 0, 255)); // untouched
    const QImage back = Render(TimingPaintParams::Back);
    EXPECT_EQ(PixelAt(back, 7, 6), kBlack);
}

TEST_F(TimingFixture, TriggerLineAtTheTriggerSample)
{
    pods.AddPod(8, 200, -10);
    Open();
    EXPECT_EQ(frame.m_nTriggerOffset, 10);
    EXPECT_EQ(view->m_nMinH, -10);
    view->SetPosH(-10);
    QImage image = Render();
    for (int y : {0, 3, 199, 399})
        EXPECT_EQ(PixelAt(image, 150, y), kWhite) << y;
    EXPECT_NE(PixelAt(image, 149, 3), kWhite);
    EXPECT_NE(PixelAt(image, 151, 3), kWhite);
    view->SetPosH(5);
    image = Render();
    for (int x = 0; x < 600; ++x)
        ASSERT_NE(PixelAt(image, x, 3), kWhite) << x; // the trigger is left of the view
}

TEST_F(TimingFixture, NoDataAndDifferenceBackgrounds)
{
    pods.AddPod(8, 30);
    pods.AddHole(0, 5, 5); // samples 5..9 not ready
    Open();
    QImage image = Render();
    EXPECT_EQ(PixelAt(image, 77, 12), kNoData);
    EXPECT_EQ(PixelAt(image, 147, 12), kNoData);
    EXPECT_EQ(PixelAt(image, 152, 12), kBlack);
    EXPECT_EQ(PixelAt(image, 72, 12), kBlack);
    EXPECT_EQ(PixelAt(image, 457, 12), kNoData); // past the end of pod 0

    pods.ClearHoles(0);
    frame.m_aDifferent = {{13, 15}};
    view->SetCompare(true, 10); // sample i compares as i - 10
    image = Render();
    EXPECT_EQ(PixelAt(image, 347, 12), kDiff); // sample 23
    EXPECT_EQ(PixelAt(image, 362, 12), kDiff); // sample 24
    EXPECT_EQ(PixelAt(image, 377, 12), kBlack);
    EXPECT_EQ(PixelAt(image, 332, 12), kBlack);
}

// The difference background asked as runs: at fine and coarse zooms every
// column that shows a differing sample, and only those, gets the difference
// colour (a difference inside a pixel takes that whole pixel).
TEST_F(TimingFixture, DifferenceRunsMarkEveryColumnHoldingADifference)
{
    pods.AddPod(8, 20000);
    Open();
    view->OnCommand(CTimingWnd::ID_GRID); // the background alone
    frame.m_aDifferent = {{3, 4}, {13, 15}, {40, 41}, {41, 47}, {300, 301}, {302, 303}, {1000, 5000}, {7001, 7002}};
    constexpr int kOffset = 10;
    view->SetCompare(true, kOffset);        // sample i compares as i - 10
    for (const int spc : {1, 10, 100, 0}) { // 0: the whole data, 500 per cell
        while (spc > 0 && view->m_nSamplesPerCell < spc)
            view->TimeDec();
        if (spc == 0)
            view->ZoomToFit();
        const int runsBefore = frame.m_nRunQueries;
        const QImage image = Render(TimingPaintParams::Back);
        const CTimingGeometry& geo = view->Geometry();
        std::vector<bool> expected(600, false);
        for (long long o = 0; o < geo.EndSample() - geo.FirstSample(); ++o) {
            if (frame.IsSame(static_cast<int>(geo.FirstSample() + o - kOffset)))
                continue;
            const int x0 = geo.SampleX(o);
            for (int x = x0; x < std::max(geo.SampleX(o + 1), x0 + 1) && x < 600; ++x)
                expected[size_t(std::max(x, 0))] = true;
        }
        for (int x = 0; x < 600; ++x)
            ASSERT_EQ(PixelAt(image, x, 12) == kDiff, expected[size_t(x)]) << spc << " at x " << x;
        // One question per run, not per sample.
        EXPECT_LE(frame.m_nRunQueries - runsBefore, 2 * int(frame.m_aDifferent.size()) + 2) << spc;
    }
}

// How far apart two colours look: the RGB distance weighted for the eye
// (red and blue count more where the pair is redder or bluer).
double Apart(unsigned a, unsigned b)
{
    const QColor ca = QColor::fromRgb(a), cb = QColor::fromRgb(b);
    const double r = (ca.red() + cb.red()) / 2.0;
    const double dr = ca.red() - cb.red(), dg = ca.green() - cb.green(), db = ca.blue() - cb.blue();
    return std::sqrt((2 + r / 256) * dr * dr + 4 * dg * dg + (2 + (255 - r) / 256) * db * db);
}

// Every channel colour stays readable where samples differ: each row's
// waveform, drawn over the difference background, stands clearly apart
// from it (the old dark red did not: B4's line vanished).
TEST_F(TimingFixture, EveryChannelColourShowsOnTheDifferenceBackground)
{
    std::vector<uint32_t> values(40);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i % 4 < 2 ? 0xFFFF : 0;
    pods.AddPod(16, values);
    Open();
    frame.m_aDifferent = {{0, 40}};
    view->SetCompare(true, 0);
    const QImage image = Render(TimingPaintParams::Back | TimingPaintParams::Mid);
    EXPECT_GE(Apart(kDiff, kBlack), 150);
    EXPECT_GE(Apart(kDiff, Rgb(0, 0, 64)), 150); // the selection fill
    for (int row = 0; row < 12; ++row) {
        const ViewColor colour = CChannelTable::CycleColor(row);
        SCOPED_TRACE(row);
        const QRect band(0, row * 20, 600, 20);
        EXPECT_TRUE(test::HasColour(image, band, QColor::fromRgb(colour)));
        EXPECT_TRUE(test::HasColour(image, band, QColor::fromRgb(kDiff)));
        EXPECT_GE(Apart(colour, kDiff), 150);
    }
}

TEST_F(TimingFixture, BadInputDrawsNoDataAndNeverCrashes)
{
    struct Case {
        const char* name;
        void (*setup)(CVectorPods&);
        unsigned background;
    };
    const Case cases[] = {
        {"zero pods", [](CVectorPods&) {}, kNoData},
        {"zero-length pod", [](CVectorPods& p) { p.AddPod(32, 0); }, kNoData},
        {"width 14", [](CVectorPods& p) { p.AddPod(14, 100); }, kBlack},
        {"no data ready",
         [](CVectorPods& p) {
             p.AddPod(16, 100);
             p.AddHole(0, 0, 100);
         },
         kNoData},
        {"empty pod", [](CVectorPods& p) { p.AddPod(0, 0); }, kNoData},
    };
    for (const Case& c : cases) {
        pods = CVectorPods();
        c.setup(pods);
        Open();
        view->TimeDec();
        view->ZoomIn();
        view->ZoomOut();
        view->SetPosH(100);
        view->SetPosV(3);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 18));
        const QImage image = Render();
        EXPECT_EQ(PixelAt(image, 2, 12), c.background) << c.name;
    }
    // Without a frame at all.
    CTimingWnd bare(nullptr);
    test::ShowWithClient(bare, 14, 14);
    bare.Recalc();
    QImage image(bare.m_rcClient.size(), QImage::Format_RGB32);
    bare.RenderTo(image);
    EXPECT_EQ(PixelAt(image, 2, 2), kNoData);
}

TEST_F(TimingFixture, UserMovesReportAndSyncQuietMovesDoNot)
{
    pods.AddPod(8, 1000);
    Open();
    frame.m_aScrolled.clear();
    // Output was at 10 when Sync Scroll came on
    view->SetPosH(10);
    view->SetSync(true, 10);
    EXPECT_TRUE(view->SetPosH(15));
    ASSERT_EQ(frame.m_aPartner.size(), 1u);
    EXPECT_EQ(frame.m_aPartner[0], 5);
    EXPECT_EQ(frame.m_aScrolled.back().pos, 15);
    EXPECT_EQ(frame.m_szPosition, "Pos: 15 Pts");
    EXPECT_EQ(view->horizontalScrollBar()->value(), 15);

    // The partner (offset 50) moves to 55 and does not echo.
    CRecordingViewFrame partnerFrame(&pods);
    CTimingWnd partner(&partnerFrame);
    test::ShowWithClient(partner, 600, 400);
    partner.Recalc();
    partner.SetSync(true, 50);
    partner.ScrollFromPartner(frame.m_aPartner[0]);
    EXPECT_EQ(partner.GetPosition(), 55);
    EXPECT_TRUE(partnerFrame.m_aPartner.empty());
    EXPECT_EQ(partnerFrame.m_aScrolled.back().pos, 55);

    // A quiet move hands the position back and reports nothing.
    const size_t reports = frame.m_aScrolled.size();
    int out = 0;
    EXPECT_TRUE(view->SetPosH(20, &out));
    EXPECT_EQ(out, 20);
    EXPECT_EQ(frame.m_aScrolled.size(), reports);
    EXPECT_FALSE(view->SetPosH(20));  // no move
    EXPECT_TRUE(view->SetPosH(5000)); // clamped to the end
    EXPECT_EQ(view->GetPosition(), 1000 - 40);

    // The scroll bar moves the view as the user.
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view->GetPosition(), 959);
    EXPECT_EQ(frame.m_aPartner.back(), 949);

    // Vertical moves go to the left bar through the frame.
    pods.AddPod(32, 1000);
    frame.Rebuild();
    view->Recalc();
    EXPECT_TRUE(view->SetPosV(3));
    EXPECT_EQ(frame.m_aScrolled.back().axis, 1);
    EXPECT_EQ(frame.m_aScrolled.back().pos, 3);
    EXPECT_EQ(view->SetPosV(100), true);
    EXPECT_EQ(view->m_nPosV, 40 - 20);
}

TEST_F(TimingFixture, TimeStepsRefreshTexts)
{
    pods.AddPod(8, 1000);
    pods.SetSamplePeriod(10e-9);
    Open();
    view->SetStateMode(0);
    for (int i = 0; i < 3; ++i)
        view->TimeDec(); // 2, 5, 10
    view->TimeDec();     // 20
    EXPECT_EQ(frame.m_szScale, "200 nS/Div");
    EXPECT_EQ(view->m_nMaxH, 50);
    view->SetPosH(3);
    EXPECT_EQ(frame.m_szPosition, "Pos:600.00 nS");
    view->SetStateMode(1);
    EXPECT_EQ(frame.m_szScale, "20 Pts/Div");
    EXPECT_EQ(frame.m_szPosition, "Pos: 60 Pts");
}

TEST_F(TimingFixture, RubberBandSelectionZoomAndBack)
{
    pods.AddPod(32, 4000);
    Open();
    view->SetPosH(100);
    view->SetPosV(2);
    QWidget* vp = view->viewport();
    // less than a cell and a row: no selection
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(vp, QPoint(50, 55));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(50, 55));
    EXPECT_EQ(view->m_nSelState, 0);

    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 140));
    QTest::mouseMove(vp, QPoint(200, 100));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(150, 40));
    ASSERT_EQ(view->m_nSelState, 1);
    EXPECT_EQ(view->m_rcSel, (ViewRect{150, 40, 300, 140}));
    QImage image = Render();
    EXPECT_EQ(PixelAt(image, 150, 50), kWhite); // dotted outline
    EXPECT_EQ(PixelAt(image, 150, 51), Rgb(0, 0, 64));
    EXPECT_EQ(PixelAt(image, 299, 52), kWhite);
    EXPECT_EQ(PixelAt(image, 203, 53), Rgb(0, 0, 64)); // fill

    // scrolling keeps the selection on the same data
    view->SetPosH(101);
    EXPECT_EQ(view->m_rcSel.left, 135);
    view->SetPosH(100);

    view->ZoomIn();
    EXPECT_EQ(view->m_nSelState, -1);
    EXPECT_EQ(view->Geometry().m_nCellWidth, 60);
    EXPECT_EQ(view->GetPosition(), 110);
    EXPECT_EQ(view->m_nPosV, 4);
    EXPECT_EQ(frame.m_nLeftFirstRow, 4);
    view->ZoomOut();
    EXPECT_EQ(view->m_nSelState, 0);
    EXPECT_EQ(view->Geometry().m_nCellWidth, 15);
    EXPECT_EQ(view->Geometry().m_nRowHeight, 20);
    EXPECT_EQ(view->GetPosition(), 100);
    EXPECT_EQ(view->m_nPosV, 2);

    // a press removes a shown selection
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 140));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(150, 40));
    ASSERT_EQ(view->m_nSelState, 1);
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(view->m_nSelState, 0);
}

TEST_F(TimingFixture, DoubleClickTogglesOneBit)
{
    pods.AddPod(16, 100);
    Open();
    view->TimeDec(); // 2 samples per cell
    QWidget* vp = view->viewport();
    // row 9 is bit 9; y 195 is in its level band, x 40 is sample 40 * 2 / 15 = 5
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(40, 195));
    EXPECT_EQ(pods.GetSample(0, 5), 0x200u);
    EXPECT_EQ(frame.m_nModified, 1);
    EXPECT_TRUE(view->m_bModified);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(40, 195));
    EXPECT_EQ(pods.GetSample(0, 5), 0u);
    // above the high level of the row: nothing
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(40, 182));
    EXPECT_EQ(pods.GetSample(0, 5), 0u);
    EXPECT_EQ(frame.m_nModified, 2);
    // compare marking ends with an edit
    view->SetCompare(true, 0);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(0, 19));
    EXPECT_EQ(pods.GetSample(0, 0), 1u);
    EXPECT_EQ(frame.m_nEndCompare, 1);
    // a row without a channel and a read-only pod change nothing
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(40, 395));
    pods.SetWritable(0, false);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(40, 195));
    EXPECT_EQ(pods.GetSample(0, 5), 0u);
    EXPECT_EQ(frame.m_nModified, 3);
}

TEST_F(TimingFixture, ContextMenu134)
{
    pods.AddPod(8, 100);
    Open();
    std::unique_ptr<QMenu> menu(view->CreateContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text() + "=" + a->data().toString();
    EXPECT_EQ(texts.join(","),
              "&BkColor...=40088,&Grid=40086,Zoom &In=40091,Zoom &Out=40092,Zoom to &Fit=40093,"
              "Set Cursor &A Here=41001,Set Cursor &B Here=41002,&Clear Cursors=41003,&Go To...=41004,=,"
              "Pod as Bi&ts=41010,Pod as B&us=41011,Pod as Bus a&nd Bits=41012,Bus in He&x=41013,"
              "Bus in &Decimal=41014,Bus from &Channels...=41017");
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // the pod under the mouse shows its bits, a bus row would be hexadecimal
    EXPECT_TRUE(menu->actions()[10]->isChecked());
    EXPECT_FALSE(menu->actions()[11]->isChecked());
    EXPECT_TRUE(menu->actions()[13]->isChecked());
    view->OnCommand(CTimingWnd::ID_ZOOM_IN);
    EXPECT_EQ(view->Geometry().m_nCellWidth, 18);
    EXPECT_EQ(frame.m_top.first, 18);
    EXPECT_EQ(frame.m_left.first, 24);
    view->OnCommand(CTimingWnd::ID_ZOOM_OUT);
    view->OnCommand(CTimingWnd::ID_ZOOM_OUT);
    view->OnCommand(CTimingWnd::ID_ZOOM_OUT);
    view->OnCommand(CTimingWnd::ID_ZOOM_OUT);
    EXPECT_EQ(view->Geometry().m_nCellWidth, 9);
}

} // namespace
} // namespace varnel

namespace varnel {
namespace {

// The view at 2x device pixel ratio draws the same picture twice as fine;
// with VARNEL_VIEW_PNG_DIR set the pictures are also written out to look at.
TEST_F(TimingFixture, RendersAtSeveralZoomsAndTwiceTheScale)
{
    pods.AddPod(16, 3000, -40);
    for (int i = 0; i < 3000; ++i)
        pods.SetSample(0, i - 40, static_cast<uint32_t>(i * 7 + (i >> 3)));
    pods.AddHole(0, 200, 30);
    Open(600, 400);
    view->SetPosH(-10);
    const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR");
    const auto save = [&](const QImage& image, const char* name) {
        if (!dir.isEmpty())
            image.save(dir + "/" + name + ".png");
    };
    for (int scale : {1, 2}) {
        QImage image(view->m_rcClient.size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        view->RenderTo(image);
        for (int d = 0; d < scale; ++d)
            EXPECT_EQ(PixelAt(image, 150 * scale + d, 3 * scale), kWhite) << scale;
        EXPECT_EQ(PixelAt(image, 149 * scale + scale - 1, 3 * scale), kBlack) << scale;
        save(image, scale == 1 ? "timing-1x" : "timing-2x");
    }
    const std::pair<int, const char*> steps[] = {{2, "timing-spc2"}, {10, "timing-spc10"}, {100, "timing-spc100"}};
    for (const auto& [spc, name] : steps) {
        while (view->m_nSamplesPerCell < spc)
            view->TimeDec();
        save(Render(), name);
    }
    view->ZoomIn();
    view->ZoomIn();
    save(Render(), "timing-zoomed");
}

// A wheel event at client x with modifiers; angle in eighths of a degree.
void Wheel(CTimingWnd& view, int x, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(x, 50), view.viewport()->mapToGlobal(QPointF(x, 50)), QPoint(), angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

TEST_F(TimingFixture, CtrlWheelZoomsAroundTheMouseAndShiftWheelPans)
{
    pods.AddPod(8, 1 << 20);
    Open();
    view->SetPosH(5000);
    const long long under = view->Geometry().SampleAt(300);
    Wheel(*view, 300, {0, -120}, Qt::ControlModifier); // out: 2 per cell
    EXPECT_EQ(view->m_nSamplesPerCell, 2);
    EXPECT_LE(std::llabs(view->Geometry().SampleAt(300) - under), 2);
    EXPECT_EQ(frame.m_szScale, "2 Pts/Div");
    Wheel(*view, 300, {0, 240}, Qt::ControlModifier); // in twice: stops at 1
    EXPECT_EQ(view->m_nSamplesPerCell, 1);
    EXPECT_EQ(view->m_szStatus, "Zoomed in to one sample per cell");
    EXPECT_EQ(view->Geometry().SampleAt(300), under);

    // Shift+wheel and the horizontal wheel pan a tenth of a page per notch.
    const int pos = view->GetPosition();
    Wheel(*view, 300, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(view->GetPosition(), pos + 4);
    Wheel(*view, 300, {120, 0}, Qt::NoModifier);
    EXPECT_EQ(view->GetPosition(), pos);
    view->SetPosH(0);
    Wheel(*view, 300, {120, 0}, Qt::NoModifier);
    EXPECT_EQ(view->m_szStatus, "At the start of the data");
    // The plain wheel still scrolls the rows.
    pods.AddPod(32, 1 << 20);
    frame.Rebuild();
    view->Recalc();
    Wheel(*view, 300, {0, -120}, Qt::NoModifier);
    EXPECT_GT(view->m_nPosV, 0);
    EXPECT_EQ(view->m_nSamplesPerCell, 1);
}

TEST_F(TimingFixture, ZoomToFitDrawsBandsWhereChannelsToggleAndLevelsWhereSteady)
{
    // Bit 0 toggles every sample in the first half only; bit 1 is high from
    // the middle on; 2M samples on 40 cells: 50000 samples per cell.
    const int n = 2 << 20;
    pods.AddPod(8, n);
    for (int i = 0; i < n; ++i)
        pods.SetSample(0, i, (i < n / 2 ? (i & 1) : 0) | (i >= n / 2 ? 2 : 0));
    Open();
    view->OnCommand(CTimingWnd::ID_ZOOM_FIT);
    EXPECT_EQ(view->m_nSamplesPerCell, 100000);
    EXPECT_EQ(view->GetPosition(), 0);
    ASSERT_NE(view->PaintSummary(), nullptr);
    const QImage image = Render(TimingPaintParams::Mid);
    const unsigned b0 = CChannelTable::CycleColor(0);
    const unsigned b1 = CChannelTable::CycleColor(1);
    const int mid = view->Geometry().SampleX(n / 2);
    // channel 0: a solid band from the low to the high line, then low
    for (int y = 6; y <= 20; ++y)
        EXPECT_EQ(PixelAt(image, mid / 2, y), b0) << y;
    EXPECT_EQ(PixelAt(image, mid + 20, 20), b0);
    EXPECT_NE(PixelAt(image, mid + 20, 13), b0);
    // channel 1: low, one edge, high
    EXPECT_EQ(PixelAt(image, mid / 2, 40), b1);
    EXPECT_NE(PixelAt(image, mid / 2, 33), b1);
    EXPECT_EQ(PixelAt(image, mid + 20, 26), b1);
    EXPECT_EQ(PixelAt(image, mid, 33), b1);
    // A reported edit reaches the picture: its spans are made anew.
    pods.SetSample(0, n - 10, 3);
    view->UpdateSummary(n - 10, n - 9);
    const QImage after = Render(TimingPaintParams::Mid);
    EXPECT_EQ(PixelAt(after, view->Geometry().SampleX(n - 10), 13), b0);
    EXPECT_NE(PixelAt(image, view->Geometry().SampleX(n - 10), 13), b0);

    // For a look: the whole capture with two cursors, at 1x and 2x.
    if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty()) {
        view->SetCursor(0, n / 4);
        view->SetCursor(1, n / 2);
        for (int scale : {1, 2}) {
            QImage shot(view->m_rcClient.size() * scale, QImage::Format_RGB32);
            shot.setDevicePixelRatio(scale);
            view->RenderTo(shot);
            shot.save(dir + (scale == 1 ? "/timing-fit-1x.png" : "/timing-fit-2x.png"));
        }
    }
}

TEST_F(TimingFixture, CursorsMeasureAndTheReadoutGoesToTheTopBar)
{
    pods.AddPod(8, 1000);
    pods.SetSamplePeriod(1e-6);
    Open();
    view->SetStateMode(0);
    view->SetCursor(0, 10);
    EXPECT_EQ(frame.m_szCursor, "A 10");
    view->SetCursor(1, 30);
    EXPECT_EQ(frame.m_szCursor, "A 10  B 30  \xCE\x94 20  20.00 us  1/\xCE\x94t 50.00 kHz");
    const QImage image = Render(TimingPaintParams::Front);
    EXPECT_EQ(PixelAt(image, 150, 100), Rgb(255, 255, 0));
    EXPECT_EQ(PixelAt(image, 450, 100), Rgb(0, 255, 255));
    // A cursor line drags.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(451, 100));
    QTest::mouseMove(view->viewport(), QPoint(300, 100));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(view->GetCursor(1), 20);
    EXPECT_EQ(view->m_nSelState, 0); // no rubber band
    view->ClearCursors();
    EXPECT_EQ(frame.m_szCursor, "");
}

TEST_F(TimingFixture, GoToClampsAndTheValueUnderTheMouseShows)
{
    pods.AddPod(8, 1000, -100);
    for (int i = -100; i < 900; ++i)
        pods.SetSample(0, i, static_cast<uint32_t>(i & 0xff));
    Open();
    view->GoTo(500);
    EXPECT_EQ(view->Geometry().FirstSample(), 480);
    view->GoTo(5000);
    EXPECT_EQ(view->Geometry().FirstSample(), 900 - 40);
    EXPECT_EQ(view->m_szStatus, "Beyond the data: moved to its last sample");
    view->GoTo(-5000);
    EXPECT_EQ(view->Geometry().FirstSample(), -100);
    EXPECT_EQ(view->m_szStatus, "Before the data: moved to its first sample");
    // Row 2 is bit 2; x 30 is sample -98 (0x9E).
    EXPECT_EQ(view->ProbeText(QPoint(30, 45)), "Sample -98  B2: 1  Pod 0 = 0x9E (158)");
    QTest::mouseMove(view->viewport(), QPoint(30, 45));
    EXPECT_EQ(view->m_szStatus, "Sample -98  B2: 1  Pod 0 = 0x9E (158)");
}

TEST_F(TimingFixture, FindJumpsToAValueAndToEdges)
{
    pods.AddPod(16, 100000);
    for (int i = 0; i < 100000; ++i)
        pods.SetSample(0, i, static_cast<uint32_t>(i / 4));
    Open();
    CFindDlg::Request r;
    r.query = {0, 0xffff, 20000};
    ASSERT_TRUE(view->Find(r));
    EXPECT_EQ(view->GetFound(), 80000);
    EXPECT_LE(view->Geometry().FirstSample(), 80000);
    EXPECT_GT(view->Geometry().EndSample(), 80000);
    EXPECT_EQ(view->m_szStatus, "Found at sample 80000");
    ASSERT_TRUE(view->Find(r)); // samples 80000 .. 80003 hold 20000
    EXPECT_EQ(view->GetFound(), 80001);
    r.bForward = false;
    ASSERT_TRUE(view->Find(r));
    EXPECT_EQ(view->GetFound(), 80000);
    EXPECT_FALSE(view->Find(r));
    EXPECT_EQ(view->m_szStatus, "Not found back to the start of the data");
    // Bit 3 of the count changes every 32 samples.
    r.bEdge = true;
    r.bForward = true;
    r.query = {0, 1u << 3, 0};
    ASSERT_TRUE(view->Find(r));
    EXPECT_EQ(view->GetFound(), 80032);
}

// A counter pod shown as a bus: one row with each count between slanted
// changes, its digits written where they fit, a band where they cannot be.
TEST_F(TimingFixture, ABusRowShowsACountersValues)
{
    // 8-bit count stepping every 4 samples: 60 pixels per value at 1 sample
    // per cell, from 0x08 on
    pods.AddPod(8, 400);
    for (int i = 0; i < 400; ++i)
        pods.SetSample(0, i, static_cast<uint32_t>(8 + i / 4));
    Open();
    frame.Rebuild();
    view->Recalc();
    const QImage bits = Render(TimingPaintParams::Mid);
    QTest::keyClick(view.get(), Qt::Key_U); // the pod under the mouse (row 0) as a bus
    EXPECT_EQ(frame.m_table.GetPodDisplay(0).eMode, BusMode::Bus);
    EXPECT_EQ(view->Geometry().m_nMaxV, 1); // one row for the whole pod
    EXPECT_EQ(view->m_szStatus, "Pod 0 shown as a bus in hexadecimal");
    const QImage hex = Render(TimingPaintParams::Mid);
    constexpr unsigned kBus = PodDisplay{}.crColor;
    // The text pixels inside value k's box, as a string of 0 and 1.
    const auto textOf = [](const QImage& image, int k) {
        std::string s;
        for (int y = 8; y <= 18; ++y)
            for (int x = 60 * k + 5; x < 60 * k + 55; ++x)
                s += PixelAt(image, x, y) == kBus ? '1' : '0';
        return s;
    };
    for (int k = 1; k < 9; ++k) {
        EXPECT_EQ(PixelAt(hex, 60 * k + 30, 6), kBus) << k;  // top line
        EXPECT_EQ(PixelAt(hex, 60 * k + 30, 20), kBus) << k; // bottom line
        EXPECT_EQ(PixelAt(hex, 60 * k, 13), kBus) << k;      // the change's crossing
        EXPECT_NE(PixelAt(hex, 60 * k + 30, 13), kBus) << k; // no trace through the value
        EXPECT_NE(textOf(hex, k).find('1'), std::string::npos) << k;
        EXPECT_NE(textOf(hex, k), textOf(hex, k + 1)) << k; // each count its own digits
    }
    // 0x09 in decimal is 9: other digits, the same shape around them
    view->OnCommand(CTimingWnd::ID_BUS_RADIX);
    const QImage dec = Render(TimingPaintParams::Mid);
    EXPECT_NE(textOf(hex, 1), textOf(dec, 1));
    EXPECT_EQ(PixelAt(dec, 90, 6), kBus);
    // the status bar gives the pod's value on the bus row
    EXPECT_EQ(view->ProbeText(QPoint(70, 10)), "Sample 4  Pod 0 = 0x09 (9)");

    // Bus and bits: the bus row above the eight traces; bit 0 of the count
    // is high on samples 4..7 (x 60..119), its high line at y 40 - 14
    view->OnCommand(CBusCommands::ID_BOTH);
    EXPECT_EQ(view->Geometry().m_nMaxV, 9);
    const QImage both = Render(TimingPaintParams::Mid);
    EXPECT_EQ(PixelAt(both, 90, 6), kBus);
    EXPECT_EQ(PixelAt(both, 90, 26), CChannelTable::CycleColor(0));

    // 20 samples per cell: a value is 3 pixels wide, the row one band
    for (int k = 0; k < 4; ++k)
        view->TimeDec();
    ASSERT_EQ(view->m_nSamplesPerCell, 20);
    const QImage band = Render(TimingPaintParams::Mid);
    for (int x : {30, 150, 280}) {
        EXPECT_EQ(PixelAt(band, x, 6), kBus) << x;
        EXPECT_EQ(PixelAt(band, x, 20), kBus) << x;
    }
    std::string hatch;
    for (int x = 100; x < 110; ++x)
        hatch += PixelAt(band, x, 13) == kBus ? '1' : '0';
    EXPECT_NE(hatch.find('1'), std::string::npos) << hatch; // hatched, not empty
    EXPECT_NE(hatch.find('0'), std::string::npos) << hatch; // and not solid

    // Back to bits: the picture of before
    view->OnCommand(CBusCommands::ID_BITS);
    for (int k = 0; k < 4; ++k)
        view->TimeInc();
    EXPECT_EQ(Render(TimingPaintParams::Mid), bits);

    if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty()) {
        view->OnCommand(CBusCommands::ID_BOTH);
        view->OnCommand(CBusCommands::ID_HEX);
        for (int scale : {1, 2}) {
            QImage shot(view->m_rcClient.size() * scale, QImage::Format_RGB32);
            shot.setDevicePixelRatio(scale);
            view->RenderTo(shot);
            shot.save(dir + (scale == 1 ? "/timing-bus-1x.png" : "/timing-bus-2x.png"));
        }
    }
}

// Four channels from two pods as one bus row: the count's bits 2 to 5, with
// the value under the mouse, the keys and the menu, kept across a rebuild.
TEST_F(TimingFixture, AGroupOfChannelsFromTwoPodsShowsItsValue)
{
    // pod 0 holds the count's low nibble, pod 1 its high one; the count
    // steps every 4 samples (60 pixels) from 0x30
    pods.AddPod(4, 400);
    pods.AddPod(4, 400);
    for (int i = 0; i < 400; ++i) {
        const uint32_t count = static_cast<uint32_t>(0x30 + i / 4);
        pods.SetSample(0, i, count & 0xF);
        pods.SetSample(1, i, count >> 4);
    }
    Open();
    frame.Rebuild();
    ASSERT_EQ(CBusCommands::NewGroup(frame.m_table, "MID", {2, 3, 4, 5}, false, false, true), 0);
    view->Recalc();
    EXPECT_EQ(view->Geometry().m_nMaxV, 5); // B0 B1 MID B6 B7
    // row 2: count 0x31 at sample 4, bits 2..5 = 0xC
    EXPECT_EQ(view->ProbeText(QPoint(70, 45)), "Sample 4  Bus MID = 0xC (12)");
    EXPECT_EQ(view->ProbeText(QPoint(250, 45)), "Sample 16  Bus MID = 0xD (13)");

    // the row's lines from x 0, its value changing every 16 samples (240
    // pixels): other digits in the second run than in the first
    constexpr unsigned kBus = PodDisplay{}.crColor;
    const QImage image = Render(TimingPaintParams::Mid);
    // yellowish pixels, the glyphs' smoothed edges too
    const auto textOf = [&image](int x0) {
        std::string s;
        for (int y = 48; y <= 58; ++y) {
            for (int x = x0; x < x0 + 120; ++x) {
                const QColor c = QColor::fromRgb(PixelAt(image, x, y));
                s += c.red() > 96 && c.green() > 96 && c.blue() < 64 ? '1' : '0';
            }
        }
        return s;
    };
    for (int x : {30, 200, 300, 470}) {
        EXPECT_EQ(PixelAt(image, x, 46), kBus) << x; // top line
        EXPECT_EQ(PixelAt(image, x, 60), kBus) << x; // bottom line
    }
    EXPECT_EQ(PixelAt(image, 240, 53), kBus); // the change's crossing
    EXPECT_NE(textOf(60).find('1'), std::string::npos);
    EXPECT_NE(textOf(60), textOf(300));

    // a redraw and a rebuild after a capture keep the group
    view->Redraw(true);
    frame.Rebuild();
    view->Recalc();
    EXPECT_EQ(view->Geometry().m_nMaxV, 5);
    EXPECT_EQ(Render(TimingPaintParams::Mid), image);

    // U over the group's row shows the channels too; the menu offers the
    // group's items and a new group
    QTest::mouseMove(view->viewport(), QPoint(70, 45));
    QTest::keyClick(view.get(), Qt::Key_U);
    EXPECT_EQ(view->m_szStatus, "Bus MID shown beside its channels in hexadecimal");
    EXPECT_EQ(view->Geometry().m_nMaxV, 9);
    std::unique_ptr<QMenu> menu(view->CreateContextMenu());
    QStringList items;
    for (QAction* a : menu->actions())
        items << a->text();
    EXPECT_TRUE(items.join(',').endsWith("Group as B&us,Group as Bus a&nd Bits,Bus in He&x,Bus in &Decimal,"
                                         "&Remove Group,Bus from &Channels..."))
        << items.join(',').toStdString();
    // below the last row the keys say what they need
    QTest::mouseMove(view->viewport(), QPoint(70, 300));
    QTest::keyClick(view.get(), Qt::Key_X);
    EXPECT_EQ(view->m_szStatus, "Point at a channel's or a bus's row to change how it is shown");
    EXPECT_TRUE(frame.m_table.GetBusDisplay(BusRef::Group(0)).bHex);
    QTest::mouseMove(view->viewport(), QPoint(70, 45));
    view->OnCommand(CBusCommands::ID_BITS);
    EXPECT_EQ(view->m_szStatus, "Bus MID removed");
    EXPECT_EQ(view->Geometry().m_nMaxV, 8);

    if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty()) {
        CBusCommands::NewGroup(frame.m_table, "MID", {2, 3, 4, 5}, false, true, true);
        view->Recalc();
        for (int scale : {1, 2}) {
            QImage shot(view->m_rcClient.size() * scale, QImage::Format_RGB32);
            shot.setDevicePixelRatio(scale);
            view->RenderTo(shot);
            shot.save(dir + (scale == 1 ? "/timing-group-1x.png" : "/timing-group-2x.png"));
        }
    }
}

// The summaries outlive a redraw that leaves the data alone, follow reported
// edits span by span, and are dropped when the data is replaced.
TEST_F(TimingFixture, SummaryOutlivesRedrawsAndFollowsEdits)
{
    const int n = 1 << 21; // about 3500 samples per pixel when fitted
    pods.AddPod(8, n);
    Open();
    view->ZoomToFit();
    ASSERT_NE(view->PaintSummary(), nullptr);
    const unsigned b0 = CChannelTable::CycleColor(0);
    const QRect high(0, 6, 600, 1); // the high level of bit 0
    EXPECT_FALSE(test::HasColour(Render(TimingPaintParams::Mid), high, QColor::fromRgb(b0)));
    // Samples toggled in the middle of aligned spans, without telling the
    // view: a redraw keeps the summary, so the steady picture stays.
    for (int i = 1 << 20; i < (1 << 20) + 4096; i += 2)
        pods.SetSample(0, i, 1);
    view->Redraw(false);
    view->Redraw(true);
    EXPECT_FALSE(test::HasColour(Render(TimingPaintParams::Mid), high, QColor::fromRgb(b0)));
    // Reported as an edit: the spans there are rebuilt and the band shows.
    view->UpdateSummary(1 << 20, (1 << 20) + 4096);
    const int x = view->Geometry().SampleX(1 << 20);
    EXPECT_TRUE(test::HasColour(Render(TimingPaintParams::Mid), QRect(x - 1, 6, 3, 1), QColor::fromRgb(b0)));
    // Replaced data: built anew.
    for (int i = 0; i < 4096; i += 2)
        pods.SetSample(0, i, 1);
    view->InvalidateSummary();
    EXPECT_TRUE(test::HasColour(Render(TimingPaintParams::Mid), QRect(0, 6, 3, 1), QColor::fromRgb(b0)));
}

// Large data builds its summaries behind a progress window with Cancel;
// cancelled, the view stays at zooms it can draw from the samples and says
// so.
TEST_F(TimingFixture, ACancelledSummaryBuildKeepsTheViewAtReadableZooms)
{
    test::CFakePlatform platform;
    pods.AddPod(8, 1 << 22);
    Open();
    view->m_nProgressSamples = 1 << 21;
    view->ZoomToFit();
    ASSERT_EQ(platform.m_aProgress.size(), 1u);
    EXPECT_TRUE(platform.m_aProgress[0].bCancel);
    EXPECT_EQ(platform.m_aProgress[0].nCloseSeconds, -1);
    EXPECT_NE(view->PaintSummary(), nullptr);

    view->InvalidateSummary();
    platform.CancelProgressAt(50);
    view->Redraw(false);
    ASSERT_EQ(platform.m_aProgress.size(), 2u);
    EXPECT_EQ(view->m_szStatus, "The overview was cancelled: zoom out stops at 5000 samples per cell");
    EXPECT_EQ(view->m_nSamplesPerCell, 5000);
    EXPECT_EQ(view->PaintSummary(), nullptr);
    view->ZoomToFit();
    EXPECT_EQ(view->m_nSamplesPerCell, 5000);
    EXPECT_EQ(platform.m_aProgress.size(), 2u); // not asked again
    // New data may have a summary again.
    view->InvalidateSummary();
    platform.CancelProgressAt(-1);
    view->ZoomAt(300, false);
    EXPECT_GT(view->m_nSamplesPerCell, 5000);
}

// The first pixel where two images of one size differ; (-1, -1) when none.
QPoint FirstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return {x, y};
    return {-1, -1};
}

// A horizontal move of a few cells moves the old image over and paints only
// the uncovered columns, and the frame is pixel for pixel the full repaint:
// at 1 to 10,000 samples per cell and zoomed to fit (drawn from the
// summaries), at 1x and 2x, with a hole, the trigger, cursors and compare
// marks.
TEST_F(TimingFixture, AScrolledFrameEqualsAFullRepaint)
{
    const int n = 1 << 21;
    pods.AddPod(16, n, -300);
    uint32_t seed = 1;
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Bit k changes about once in 2^k samples.
        for (int k = 0; k < 16; ++k)
            if (((seed >> 8) & ((2u << k) - 1)) == 0)
                v ^= 1u << k;
        pods.SetSample(0, i - 300, v);
    }
    pods.AddHole(0, 5000, 700);
    Open();
    frame.m_aDifferent = {{40, 41}, {900, 1300}, {70000, 70002}};
    view->SetCompare(true, 0);
    view->SetCursor(0, 77);
    view->SetCursor(1, 250000);
    for (const int scale : {1, 2}) {
        const auto full = [&] {
            QImage image(view->m_rcClient.size() * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            view->RenderTo(image);
            return image;
        };
        for (const int spc : {1, 10, 100, 10000, 0}) {
            SCOPED_TRACE(testing::Message() << scale << "x, " << spc << " samples per cell");
            view->ZoomToFit();
            if (spc == 0) {
                view->ZoomToFit(); // then two steps in, to have room to move
                view->ZoomAt(300, true);
                view->ZoomAt(300, true);
                view->SetPosH(view->m_nMinH + 3);
                ASSERT_NE(view->PaintSummary(), nullptr);
            } else {
                while (view->m_nSamplesPerCell > spc)
                    view->ZoomAt(0, true);
                ASSERT_EQ(view->m_nSamplesPerCell, spc);
                view->SetPosH(view->m_nMinH + 3);
            }
            QImage image = full();
            view->UpdateBitmap(image, true);
            for (const int cells : {1, 3, -2, -1, 1}) {
                ASSERT_TRUE(view->SetPosH(view->GetPosition() + cells));
                view->UpdateBitmap(image, false);
                const QImage expected = full();
                ASSERT_EQ(FirstDifference(image, expected), QPoint(-1, -1)) << "after " << cells;
            }
            // The move really shifted the old image: a mark one cell in
            // lands at the left edge.
            image.setPixel(15 * scale, 0, qRgb(1, 2, 3));
            ASSERT_TRUE(view->SetPosH(view->GetPosition() + 1));
            view->UpdateBitmap(image, false);
            EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
            // Anything else paints all.
            view->Redraw(false);
            view->UpdateBitmap(image, false);
            EXPECT_EQ(image, full());
        }
    }
}

// A bus row writes each value in the middle of the run's visible part, so a
// scroll with one on the page gives what a full paint gives.
TEST_F(TimingFixture, AScrollWithABusRowShownEqualsAFullRepaint)
{
    pods.AddPod(8, 4000);
    for (int i = 0; i < 4000; ++i)
        pods.SetSample(0, i, static_cast<uint32_t>(i / 7));
    Open();
    frame.Rebuild();
    view->Recalc();
    view->OnCommand(CBusCommands::ID_BOTH);
    const auto full = [&] {
        QImage image(view->m_rcClient.size(), QImage::Format_RGB32);
        view->RenderTo(image);
        return image;
    };
    QImage image = full();
    view->UpdateBitmap(image, true);
    for (const int cells : {1, 3, -2}) {
        ASSERT_TRUE(view->SetPosH(view->GetPosition() + cells));
        view->UpdateBitmap(image, false);
        ASSERT_EQ(FirstDifference(image, full()), QPoint(-1, -1)) << "after " << cells;
    }
}

} // namespace
} // namespace varnel
