/*
 * Checks the timing view's geometry. Recalc turns a window size and data extent (end, pretrigger,
 * rows) into scroll ranges, pages and clamped positions. Samples per cell step 1-2-5 and set the
 * sample span shown. The view zooms by step, by selection with a way back, to fit, and around a
 * point. Also checked: position and scale texts, the trigger line, rubber-band clipping and
 * double-click hits. A default geometry has 15-pixel cells and 20-pixel rows.
 */
#include "views/CTimingGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace varnel {
namespace {

// Samples per cell are set before Recalc because the horizontal range is counted in cells of that
// many samples.
CTimingGeometry Recalced(int w, int h, TimingExtent extent, int spc = 1)
{
    CTimingGeometry g;
    g.m_nSamplesPerCell = spc;
    g.Recalc(w, h, extent);
    return g;
}

TEST(CTimingGeometry, RecalcRangesFromDataAndPretrigger)
{
    struct Case {
        int w, h, end, pre, rows, spc;
        int minH, maxH, pageH, pageV, maxV;
    };
    // Pages: 300/15 gives 20 cells and 200/20 gives 10 rows. At 5 per cell, the pretrigger of 12
    // gives a minimum of -(12/5) = -2 and the end gives 2048/5 = 409. With less data than a page,
    // the page shrinks to the data. A window 14 wide holds no whole cell.
    const Case cases[] = {
        {300, 200, 2048, 0, 32, 1, 0, 2048, 20, 10, 32},
        {300, 200, 2048, 10, 32, 1, -10, 2048, 20, 10, 32},
        {300, 200, 2048, 12, 32, 5, -2, 409, 20, 10, 32}, // integer division of the pretrigger
        {300, 200, 10, 0, 3, 1, 0, 10, 10, 3, 3},         // less data than the page
        {300, 200, 0, 0, 0, 1, 0, 0, 0, 0, 0},            // no data at all
        {14, 14, 100, 0, 8, 1, 0, 100, 0, 0, 8},          // narrower than one cell
    };
    for (const Case& c : cases) {
        const CTimingGeometry g = Recalced(c.w, c.h, {c.end, c.pre, c.rows}, c.spc);
        EXPECT_EQ(g.m_nMinH, c.minH) << c.end << "/" << c.pre;
        EXPECT_EQ(g.m_nMaxH, c.maxH) << c.end << "/" << c.pre;
        EXPECT_EQ(g.m_nPageH, c.pageH) << c.end << "/" << c.pre;
        EXPECT_EQ(g.m_nPageV, c.pageV) << c.end << "/" << c.pre;
        EXPECT_EQ(g.m_nMaxV, c.maxV);
        EXPECT_GE(g.m_nPosH, g.m_nMinH);
    }
}

TEST(CTimingGeometry, SampleRangeOfTheViewNearTheLargestIndex)
{
    // At 100 per cell a page is 600/15 = 40 cells. The last page starts 40 cells before the last
    // whole cell and ends at INT32_MAX without overflow. At 5 per cell and position 3, the first
    // sample is 15.
    CTimingGeometry g = Recalced(600, 400, {INT32_MAX, 0, 8}, 100);
    g.m_nPosH = g.ClampPosH(INT32_MAX);
    EXPECT_EQ(g.FirstSample(), 100 * (INT32_MAX / 100 - 40));
    EXPECT_EQ(g.EndSample(), INT32_MAX);
    CTimingGeometry small = Recalced(600, 400, {1000, 0, 8}, 5);
    small.m_nPosH = 3;
    EXPECT_EQ(small.FirstSample(), 15);
    EXPECT_EQ(small.EndSample(), 5 * (40 + 3 + 1) + 1);
}

TEST(CTimingGeometry, RecalcClampsPositionsAndReportsMoves)
{
    // Positions past the ranges are clamped: horizontal to 2048 - 20 and vertical to 32 - 10 = 22,
    // and both moves are reported. A second identical Recalc moves nothing.
    CTimingGeometry g;
    g.m_nPosH = 5000;
    g.m_nPosV = 30;
    const auto moves = g.Recalc(300, 200, {2048, 0, 32});
    EXPECT_TRUE(moves.bPosH);
    EXPECT_TRUE(moves.bPosV);
    EXPECT_EQ(g.m_nPosH, 2048 - 20);
    EXPECT_EQ(g.m_nPosV, 22);
    const auto again = g.Recalc(300, 200, {2048, 0, 32});
    EXPECT_FALSE(again.bPosH);
    EXPECT_FALSE(again.bPosV);
    EXPECT_EQ(g.ClampPosH(-4), 0);
    EXPECT_EQ(g.ClampPosV(-1), 0);
}

TEST(CTimingGeometry, SamplesPerCellStepThroughOneTwoFive)
{
    CTimingGeometry g;
    std::vector<int> up;
    // TimeDec raises samples per cell through 2, 5, 10, 20, 50, 100 and returns false at 100.
    // TimeInc walks back down to 1.
    while (g.TimeDec())
        up.push_back(g.m_nSamplesPerCell);
    EXPECT_EQ(up, (std::vector<int>{2, 5, 10, 20, 50, 100}));
    EXPECT_EQ(g.m_nSamplesPerCell, 100);
    std::vector<int> down;
    while (g.TimeInc())
        down.push_back(g.m_nSamplesPerCell);
    EXPECT_EQ(down, (std::vector<int>{50, 20, 10, 5, 2, 1}));
}

TEST(CTimingGeometry, PositionAndScaleTexts)
{
    struct Case {
        bool state;
        double period;
        int spc, posH;
        const char* pos;
        const char* scale;
    };
    // State mode counts points as position times samples per cell. In time mode the period is read
    // in nanoseconds: 10 ns at 20 per cell gives 200 nS/Div, and 40 x 50 = 2000 nS becomes 2 uS.
    // Position 15 at 10 ns is 150 nS with no padding space. Positions before the trigger stay in
    // nS, and past seconds the text is empty.
    const Case cases[] = {
        {true, 10, 1, 0, "Pos: 0 Pts", "1 Pts/Div"},
        {true, 10, 5, -2, "Pos: -10 Pts", "5 Pts/Div"},
        {false, 10, 20, 0, "Pos: 0.00 nS", "200 nS/Div"},
        {false, 40, 50, 0, "Pos: 0.00 nS", "2 uS/Div"},
        {false, 10, 1, 15, "Pos:150.00 nS", "10 nS/Div"},
        {false, 10, 100, 1000, "Pos: 1.00 mS", "1 uS/Div"},
        {false, 1e3, 100, 20000, "Pos: 2.00 S", "100 uS/Div"},
        {false, 1e9, 100, 20000, "", "100 S/Div"},          // beyond seconds: no position text
        {false, 10, 1, -10, "Pos:-100.00 nS", "10 nS/Div"}, // before the trigger: nanoseconds
        {false, 0, 1, 50, "Pos: 0.00 nS", "0 nS/Div"},      // no time base
        {false, 25, 100, 0, "Pos: 0.00 nS", "2.5 uS/Div"},  // not rounded to "3 uS"
        {false, 12.5, 1, 0, "Pos: 0.00 nS", "12.5 nS/Div"},
        {false, 1.0 / 3, 2, 0, "Pos: 0.00 nS", "0.667 nS/Div"},
    };
    for (const Case& c : cases) {
        CTimingGeometry g;
        g.m_nSamplesPerCell = c.spc;
        g.m_nPosH = c.posH;
        EXPECT_EQ(g.PositionText(c.state, c.period), c.pos);
        EXPECT_EQ(g.ScaleText(c.state, c.period), c.scale);
    }
}

TEST(CTimingGeometry, ZoomStepsAndLimits)
{
    CTimingGeometry g;
    // Two steps in from 15 by 20 give 21 by 28. Stepping out goes 12 by 16, then 9 by 12, and
    // refuses to go below a 9-pixel cell.
    g.ZoomIn();
    g.ZoomIn();
    EXPECT_EQ(g.m_nCellWidth, 21);
    EXPECT_EQ(g.m_nRowHeight, 28);
    EXPECT_EQ(g.m_nHigh, 19);

    CTimingGeometry h;
    EXPECT_TRUE(h.ZoomOut(false));
    EXPECT_EQ(h.m_nCellWidth, 12);
    EXPECT_EQ(h.m_nRowHeight, 16);
    EXPECT_TRUE(h.ZoomOut(false));
    EXPECT_EQ(h.m_nCellWidth, 9);
    EXPECT_EQ(h.m_nRowHeight, 12);
    EXPECT_EQ(h.m_nHigh, 8);
    EXPECT_FALSE(h.ZoomOut(false));
    EXPECT_EQ(h.m_nCellWidth, 9);
}

TEST(CTimingGeometry, SelectionZoomAndBackRestoresEverything)
{
    CTimingGeometry g;
    g.Recalc(600, 400, {4096, 0, 32});
    g.m_nPosH = 100;
    g.m_nPosV = 3;
    // The selection is 150 by 100 pixels, so the position moves 150/15 = 10 cells to 110 and 40/20
    // = 2 rows to 5. ZoomOut(true) then restores the earlier cell sizes and positions.
    g.ZoomInOn({150, 40, 300, 140}, 600, 400);
    EXPECT_EQ(g.m_nPosH, 110);
    EXPECT_EQ(g.m_nPosV, 5);
    // factor min(600 / 150, 400 / 100) = 4
    EXPECT_EQ(g.m_nCellWidth, 60);
    EXPECT_EQ(g.m_nRowHeight, 80);
    EXPECT_EQ(g.m_nHigh, 56);
    EXPECT_TRUE(g.ZoomOut(true));
    EXPECT_EQ(g.m_nCellWidth, 15);
    EXPECT_EQ(g.m_nRowHeight, 20);
    EXPECT_EQ(g.m_nPosH, 100);
    EXPECT_EQ(g.m_nPosV, 3);
    EXPECT_EQ(g.m_nHigh, 14);

    // A selection larger than the window shrinks to the smallest cell.
    CTimingGeometry big;
    // A selection larger than the window gives a factor below one, and the cell stops at its
    // 9-pixel minimum.
    big.ZoomInOn({0, 0, 1200, 800}, 600, 400);
    EXPECT_EQ(big.m_nCellWidth, 9);
    EXPECT_EQ(big.m_nRowHeight, 16);
}

TEST(CTimingGeometry, TriggerLineOnlyWithPretrigger)
{
    // At position -10 the trigger is 10 cells in, at x = 10 x 15 = 150. At position 4 it has
    // scrolled off to the left, at -60.
    CTimingGeometry g = Recalced(300, 200, {2048, 10, 8});
    g.m_nPosH = -10;
    ASSERT_TRUE(g.TriggerX().has_value());
    EXPECT_EQ(*g.TriggerX(), 150);
    g.m_nPosH = 4;
    EXPECT_EQ(*g.TriggerX(), -60);
    EXPECT_FALSE(Recalced(300, 200, {2048, 0, 8}).TriggerX().has_value());
}

TEST(CTimingGeometry, RubberBandClipping)
{
    // Thirty cells end at x 30 x 15 = 450, and four rows end at y 80. A band is normalised to
    // top-left first and clipped to the data. A band neither a cell wide nor a row high is
    // refused, as is an empty one. A band 30 wide but only 5 high passes.
    CTimingGeometry g = Recalced(600, 400, {30, 0, 4}); // data ends at x 450, rows at y 80
    struct Case {
        ViewRect band;
        bool ok;
        ViewRect clipped;
    };
    const Case cases[] = {
        {{10, 10, 20, 25}, false, {}},              // smaller than a cell and a row
        {{10, 10, 10, 300}, false, {}},             // empty
        {{10, 10, 40, 15}, true, {10, 10, 40, 15}}, // wide enough
        {{40, 15, 10, 10}, true, {10, 10, 40, 15}}, // dragged up and left
        {{10, 90, 100, 300}, false, {}},            // below the last row
        {{460, 10, 500, 100}, false, {}},           // beyond the data
        {{300, 10, 590, 390}, true, {300, 10, 450, 80}},
    };
    for (const Case& c : cases) {
        const auto r = g.ClipSelection(c.band);
        ASSERT_EQ(r.has_value(), c.ok) << c.band.left << "," << c.band.top;
        if (r) {
            EXPECT_EQ(*r, c.clipped);
        }
    }
}

TEST(CTimingGeometry, DoubleClickHitsOnlyTheLevelBand)
{
    // A hit counts only below the top 6 pixels of a row. Pixel 31 at 5 per cell is offset 31 x 5 /
    // 15 = 10. Adding position 2 x 5 gives sample 20.
    CTimingGeometry g;
    g.m_nSamplesPerCell = 5;
    g.m_nPosH = 2;
    EXPECT_FALSE(g.HitBit(30, 5).has_value());  // top 6 pixels of row 0
    EXPECT_FALSE(g.HitBit(30, 25).has_value()); // top of row 1
    const auto hit = g.HitBit(31, 26);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->nRow, 1);
    EXPECT_EQ(hit->nOffset, 10); // 31 x 5 / 15
    EXPECT_EQ(hit->nSample, 20);
    EXPECT_EQ(g.BitCell(*hit), (ViewRect{30, 20, 34, 41}));
    EXPECT_FALSE(g.HitBit(-1, 26).has_value());
}

TEST(CTimingGeometry, FitSamplesPerCellShowsTheWholeExtent)
{
    struct Case {
        int end, pre, cells, spc;
    };
    // The smallest step whose cells cover both sides of the trigger is chosen. For 1000 after and
    // 5 before in 100 cells, 10 per cell needs 100 + 1 cells, too many, while 20 needs 50 + 1.
    const Case cases[] = {
        {100, 0, 128, 1},               // already fits
        {129, 0, 128, 2},               //
        {1000, 100, 128, 10},           // pretrigger counts: 1100 samples
        {1000, 5, 100, 20},             // 50 + 1 cells at 20 (ceil of both sides)
        {1 << 30, 1000, 128, 10000000}, // a gigasample capture
        {INT32_MAX, 0, 3, 1000000000},  // the steps end
        {0, 0, 0, 1},                   // no data, no page
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTimingGeometry::FitSamplesPerCell({c.end, c.pre, 1}, c.cells), c.spc) << c.end << "/" << c.cells;
}

TEST(CTimingGeometry, ZoomToFitAndZoomAroundAPoint)
{
    // 1920 pixels of 15-pixel cells: 128 cells.
    CTimingGeometry g = Recalced(1920, 400, {1 << 30, 1000, 8}, 1);
    // Fit picks 10000000 per cell and moves to the range start. Once everything shows, fitting
    // again or zooming out changes nothing.
    g.m_nPosH = 5000;
    auto r = g.ZoomToFit(1920, 400);
    EXPECT_TRUE(r.bChanged);
    EXPECT_EQ(g.m_nSamplesPerCell, 10000000);
    EXPECT_EQ(g.m_nPosH, g.m_nMinH);
    EXPECT_FALSE(g.ZoomToFit(1920, 400).bChanged);
    EXPECT_FALSE(g.ZoomAt(600, false, 1920, 400).bChanged); // nothing more to show

    // Zooming in keeps the sample under the mouse under it.
    const long long m = g.SampleAt(600);
    // Zooming in steps down one 1-2-5 step and keeps the sample under pixel 600 within one cell.
    // The loop runs until 1 per cell.
    r = g.ZoomAt(600, true, 1920, 400);
    EXPECT_TRUE(r.bChanged);
    EXPECT_EQ(r.clamp, CTimingGeometry::Clamp::None);
    EXPECT_EQ(g.m_nSamplesPerCell, 5000000);
    EXPECT_LE(std::llabs(g.SampleAt(600) - m), g.m_nSamplesPerCell);
    while (g.ZoomAt(600, true, 1920, 400).bChanged) {
    }
    EXPECT_EQ(g.m_nSamplesPerCell, 1);
    EXPECT_LE(std::llabs(g.SampleAt(600) - m), 1);

    // Near the start the zoom clamps, and says so.
    CTimingGeometry s = Recalced(1920, 400, {100000, 0, 8}, 100);
    // Zooming out near the start clamps the position to 0 and reports Start. At the end it reports
    // End with the last page shown. At 1 per cell, zooming in changes nothing.
    r = s.ZoomAt(1900, false, 1920, 400);
    EXPECT_TRUE(r.bChanged);
    EXPECT_EQ(r.clamp, CTimingGeometry::Clamp::Start);
    EXPECT_EQ(s.m_nPosH, 0);
    s.m_nPosH = s.ClampPosH(INT32_MAX);
    s.ZoomAt(1900, true, 1920, 400); // 50 per cell, at the end
    r = s.ZoomAt(0, false, 1920, 400);
    EXPECT_EQ(r.clamp, CTimingGeometry::Clamp::End);
    EXPECT_EQ(s.m_nPosH, s.m_nMaxH - s.m_nPageH);
    EXPECT_FALSE(Recalced(1920, 400, {100000, 0, 8}, 1).ZoomAt(5, true, 1920, 400).bChanged);
}

TEST(CTimingGeometry, PlaceSampleCentresItOrSaysWhereItStopped)
{
    struct Case {
        long long sample;
        int firstSample;
        CTimingGeometry::Clamp clamp;
    };
    // 20 cells of 10 samples over samples -100 .. 9999.
    const Case cases[] = {
        {5000, 4900, CTimingGeometry::Clamp::None},     {-95, -100, CTimingGeometry::Clamp::None},
        {-500, -100, CTimingGeometry::Clamp::Start},    {9999, 9800, CTimingGeometry::Clamp::None},
        {1LL << 40, 9800, CTimingGeometry::Clamp::End},
    };
    for (const Case& c : cases) {
        // A page is 20 cells of 10, or 200 samples, and the sample is centred by starting 100
        // earlier. A sample inside the data reports None even when the page is clamped (-95 and
        // 9999). Only samples outside the data report Start or End.
        CTimingGeometry g = Recalced(300, 200, {10000, 100, 4}, 10);
        EXPECT_EQ(g.PlaceSample(c.sample), c.clamp) << c.sample;
        EXPECT_EQ(g.FirstSample(), c.firstSample) << c.sample;
    }
}

} // namespace
} // namespace varnel
