/*
 * Window-free geometry for the timing view. Horizontal positions count cells of m_nSamplesPerCell
 * samples from the trigger sample, and pixels follow from m_nCellWidth and m_nRowHeight. Recalc
 * derives page sizes and ranges and clamps the positions. SetZoom calls it itself, while
 * PlaceSample clamps against the ranges of the last Recalc. ZoomAt and ZoomToFit change samples
 * per cell along the 1-2-5 steps, whereas ZoomIn, ZoomOut and ZoomInOn change the pixel size of
 * cells and rows. The remaining methods turn positions into top-bar texts and mouse points into
 * samples and rectangles.
 */
#include "views/CTimingGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace varnel {

namespace {

// Reduces t (nanoseconds) by thousands; returns the unit level, 4 for
// nanoseconds down to 1 for seconds, below 1 when no unit fits.
int ReduceTime(double& t)
{
    // Level 4 is nanoseconds, and each division by 1000 moves to the next larger unit: 2500 ns
    // becomes 2.5 at level 3. 5e12 ns reaches level 0, for which callers print nothing. Negative
    // times are never divided, so they stay in nanoseconds.
    int level = 4;
    while (t >= 1000.0) {
        t *= 0.001;
        --level;
    }
    return level;
}

const char* UnitName(int level)
{
    static const char* const kUnits[] = {"S", "mS", "uS", "nS"};
    // Valid only for levels 1 to 4; each caller returns before this when the level is below 1.
    return kUnits[level - 1];
}

// v = m x p with m in [1, 10) and p a power of ten.
void Normalise(double v, double& m, double& p)
{
    // For example, 50 gives m 5 and p 10.
    m = v;
    p = 1.0;
    while (m >= 10.0) {
        m *= 0.1;
        p *= 10.0;
    }
    while (m < 1.0) {
        m *= 10.0;
        p *= 0.1;
    }
}

} // namespace

int CTimingGeometry::EndSample() const
{
    // E covers the page plus one cell past it, plus one sample. With 10 samples per cell, a page
    // of 20 and position 3, E is 10 * 24 + 1 = 241. The product is formed in long long before the
    // cap.
    const long long e =
        static_cast<long long>(m_nSamplesPerCell) * (static_cast<long long>(m_nPageH) + m_nPosH + 1) + 1;
    return static_cast<int>(std::min<long long>(e, INT32_MAX));
}

int CTimingGeometry::SampleX(long long o) const
{
    // In integers, so that a page moved by whole cells puts every sample
    // exactly that many cells over; a sample left of the page lands left of
    // x 0 (rounded down).
    const long long n = o * m_nCellWidth;
    const long long d = std::max(1, m_nSamplesPerCell);
    // Floor division: offset -1 with width 15 and 2 samples per cell gives n -15 and x -8, where
    // truncation would give -7.
    const long long x = n >= 0 ? n / d : -((-n + d - 1) / d);
    return static_cast<int>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
}

CTimingGeometry::Moves CTimingGeometry::Recalc(int clientWidth, int clientHeight, const TimingExtent& extent)
{
    Moves moves;
    m_extent = extent;
    // Pages count whole cells and rows only; a partly visible one is not counted.
    m_nPageH = std::max(0, clientWidth) / m_nCellWidth;
    m_nPageV = std::max(0, clientHeight) / m_nRowHeight;
    // The minimum counts whole pre-trigger cells: 25 pre-trigger samples at 10 per cell give -2.
    m_nMinH = -(std::max(0, extent.nPretrigger) / m_nSamplesPerCell);
    m_nMaxH = std::max(0, extent.nEnd) / m_nSamplesPerCell;
    m_nMinV = 0;
    m_nMaxV = std::max(0, extent.nRows);

    const int oldH = m_nPosH;
    // When the whole range is narrower than a page, the page shrinks to the range and the position
    // goes to its start. This keeps max minus page at or above min for ClampPosH.
    if (m_nMaxH - m_nMinH < m_nPageH) {
        m_nPageH = m_nMaxH - m_nMinH;
        m_nPosH = m_nMinH;
    } else {
        m_nPosH = ClampPosH(m_nPosH);
    }
    // The flags tell the caller which scroll positions have to be pushed to the window.
    moves.bPosH = m_nPosH != oldH;

    const int oldV = m_nPosV;
    if (m_nMaxV - m_nMinV < m_nPageV) {
        m_nPageV = m_nMaxV - m_nMinV;
        m_nPosV = m_nMinV;
    } else {
        m_nPosV = ClampPosV(m_nPosV);
    }
    moves.bPosV = m_nPosV != oldV;
    return moves;
}

int CTimingGeometry::ClampPosH(int pos) const
{
    // The max is applied last, so min wins if max minus page is below it.
    return std::max(m_nMinH, std::min(pos, m_nMaxH - m_nPageH));
}

int CTimingGeometry::ClampPosV(int pos) const
{
    return std::max(m_nMinV, std::min(pos, m_nMaxV - m_nPageV));
}

int CTimingGeometry::NextLarger(int v)
{
    double m = 0, p = 0;
    Normalise(v, m, p);
    // Doubling the mantissa 1, 2 or 5 gives 2, 4 or 10, and 4 is replaced by 5: 20 gives 50 and 50
    // gives 100. The 1e-9 keeps truncation from turning 49.999... into 49.
    const double next = (2 * m == 4.0 ? 5.0 : 2 * m) * p;
    return static_cast<int>(next + 1e-9);
}

int CTimingGeometry::NextSmaller(int v)
{
    double m = 0, p = 0;
    Normalise(v, m, p);
    // Halving 1, 2 or 5 gives 0.5, 1 or 2.5, and 2.5 is replaced by 2: 50 gives 20. NextSmaller(1)
    // gives 0, so callers hold the result at 1.
    const double next = (m / 2 == 2.5 ? 2.0 : m / 2) * p;
    return static_cast<int>(next + 1e-9);
}

bool CTimingGeometry::TimeInc()
{
    // TimeInc stops at 1 sample per cell and TimeDec at 100. Neither calls Recalc, so the ranges
    // are stale until the next Recalc.
    if (m_nSamplesPerCell <= 1)
        return false;
    m_nSamplesPerCell = std::max(1, NextSmaller(m_nSamplesPerCell));
    return true;
}

bool CTimingGeometry::TimeDec()
{
    if (m_nSamplesPerCell >= 100)
        return false;
    m_nSamplesPerCell = std::min(100, NextLarger(m_nSamplesPerCell));
    return true;
}

int CTimingGeometry::FitSamplesPerCell(const TimingExtent& extent, int pageCells)
{
    const long long pre = std::max(0, extent.nPretrigger);
    const long long end = std::max(0, extent.nEnd);
    const long long cells = std::max(1, pageCells);
    // The pre-trigger and post-trigger samples are rounded up to cells separately: 25 and 100
    // samples at 10 per cell need 3 + 10 = 13 cells.
    int spc = 1;
    // The steps stop at 10^9 samples per cell, which fits any int extent on
    // three cells.
    while (spc < 1000000000 && (pre + spc - 1) / spc + (end + spc - 1) / spc > cells)
        spc = NextLarger(spc);
    return spc;
}

long long CTimingGeometry::SampleAt(int x) const
{
    // With 10 samples per cell and cells 15 pixels wide, x 22 gives the first visible sample plus
    // 22 * 10 / 15 = 14.
    return static_cast<long long>(FirstSample()) + static_cast<long long>(x) * m_nSamplesPerCell / m_nCellWidth;
}

CTimingGeometry::ZoomResult CTimingGeometry::SetZoom(int samplesPerCell, long long m, int x, int clientWidth,
                                                     int clientHeight)
{
    ZoomResult result;
    result.bChanged = true;
    m_nSamplesPerCell = samplesPerCell;
    // left is the first sample of a page that puts m at x. Its floor division by the new step
    // gives the cell position.
    const long long left = m - static_cast<long long>(x) * samplesPerCell / m_nCellWidth;
    // Cells are counted from sample 0; floor towards minus infinity.
    long long wanted = left >= 0 ? left / samplesPerCell : -((-left + samplesPerCell - 1) / samplesPerCell);
    // Half the int range leaves room for the page width and cell products that are added to it
    // later.
    wanted = std::clamp<long long>(wanted, INT32_MIN / 2, INT32_MAX / 2);
    m_nPosH = static_cast<int>(wanted);
    Recalc(clientWidth, clientHeight, m_extent);
    // Recalc clamped the position. A position moved right means the request started before the
    // data; one moved left means it ran past the end.
    if (m_nPosH > wanted)
        result.clamp = Clamp::Start;
    else if (m_nPosH < wanted)
        result.clamp = Clamp::End;
    return result;
}

CTimingGeometry::Clamp CTimingGeometry::PlaceSample(long long sample)
{
    // A sample outside the data goes to the data's first or last sample.
    const long long first = -static_cast<long long>(std::max(0, m_extent.nPretrigger));
    // An empty extent still gives a range of one sample.
    const long long last = std::max(first, static_cast<long long>(m_extent.nEnd) - 1);
    const Clamp clamp = sample < first ? Clamp::Start : sample > last ? Clamp::End : Clamp::None;
    sample = std::clamp(sample, first, last);
    const long long spc = m_nSamplesPerCell;
    // left puts the sample half a page from the left edge: a page of 40 cells at 5 samples per
    // cell gives left = sample - 100.
    const long long left = sample - static_cast<long long>(m_nPageH / 2) * spc;
    const long long wanted = left >= 0 ? left / spc : -((-left + spc - 1) / spc);
    m_nPosH = ClampPosH(static_cast<int>(std::clamp<long long>(wanted, INT32_MIN / 2, INT32_MAX / 2)));
    return clamp;
}

int CTimingGeometry::FitOnPage(int clientWidth) const
{
    const int fit = FitSamplesPerCell(m_extent, std::max(0, clientWidth) / m_nCellWidth);
    // A cap of 0 means no cap.
    return m_nMaxSamplesPerCell > 0 ? std::min(fit, m_nMaxSamplesPerCell) : fit;
}

CTimingGeometry::ZoomResult CTimingGeometry::ZoomToFit(int clientWidth, int clientHeight)
{
    const int spc = FitOnPage(clientWidth);
    const int minH = -(std::max(0, m_extent.nPretrigger) / spc);
    // Already fitted and at the start: the default result reports bChanged false.
    if (spc == m_nSamplesPerCell && m_nPosH == minH)
        return {};
    // Placing sample minH * spc at x 0 puts the first pre-trigger cell at the left edge. A fit
    // never reports a clamp.
    ZoomResult result = SetZoom(spc, static_cast<long long>(minH) * spc, 0, clientWidth, clientHeight);
    result.clamp = Clamp::None;
    return result;
}

CTimingGeometry::ZoomResult CTimingGeometry::ZoomAt(int x, bool in, int clientWidth, int clientHeight)
{
    const int fit = FitOnPage(clientWidth);
    // Zooming out is refused once the step reaches the fit, so a capped fit also stops it.
    if (in ? m_nSamplesPerCell <= 1 : m_nSamplesPerCell >= fit)
        return {};
    const int spc = in ? std::max(1, NextSmaller(m_nSamplesPerCell)) : std::min(fit, NextLarger(m_nSamplesPerCell));
    // SampleAt reads x under the old step, before SetZoom changes it, so the same sample stays
    // under x.
    return SetZoom(spc, SampleAt(x), x, clientWidth, clientHeight);
}

void CTimingGeometry::ZoomInOn(const ViewRect& sel, int clientWidth, int clientHeight)
{
    // Saved so that ZoomOut(true) can return to the view before this zoom.
    m_nSavedCellWidth = m_nCellWidth;
    m_nSavedRowHeight = m_nRowHeight;
    m_nSavedPosH = m_nPosH;
    m_nSavedPosV = m_nPosV;
    // The selection's top-left corner, in whole cells and rows, becomes the new first cell and
    // row.
    m_nPosH += sel.left / m_nCellWidth;
    m_nPosV += sel.top / m_nRowHeight;
    const double fx = double(clientWidth) / std::max(1, sel.Width());
    const float fy = float(clientHeight) / float(std::max(1, sel.Height()));
    // The smaller factor lets both sides of the selection fit: a 600x400 client and a 150x200
    // selection give 4 and 2, so the factor is 2.
    const double factor = std::min(fx, double(fy));
    m_nCellWidth = static_cast<int>(m_nCellWidth * factor);
    m_nRowHeight = static_cast<int>(m_nRowHeight * factor);
    // If either size falls to its minimum or below, both are reset together to 9 by 16.
    if (m_nCellWidth <= 9 || m_nRowHeight <= 16) {
        m_nCellWidth = 9;
        m_nRowHeight = 16;
    }
    // The level band is 70% of the row: a row of 20 pixels gives 14.
    m_nHigh = static_cast<int>(m_nRowHeight * 0.7);
}

void CTimingGeometry::ZoomIn()
{
    m_nCellWidth += 3;
    m_nRowHeight += 4;
    m_nHigh = static_cast<int>(m_nRowHeight * 0.7);
}

bool CTimingGeometry::ZoomOut(bool restoreSaved)
{
    // A width of 9 is the minimum. restoreSaved brings back the values saved by the last ZoomInOn.
    if (m_nCellWidth <= 9)
        return false;
    if (restoreSaved) {
        m_nCellWidth = m_nSavedCellWidth;
        m_nRowHeight = m_nSavedRowHeight;
        m_nPosH = m_nSavedPosH;
        m_nPosV = m_nSavedPosV;
    } else {
        m_nCellWidth -= 3;
        m_nRowHeight -= 4;
    }
    m_nHigh = static_cast<int>(m_nRowHeight * 0.7);
    return true;
}

std::optional<int> CTimingGeometry::TriggerX() const
{
    // A minimum of 0 means no pre-trigger cells. Otherwise, position -2 with 15-pixel cells puts
    // the trigger at x 30.
    if (m_nMinH == 0)
        return std::nullopt;
    return -(m_nCellWidth * m_nPosH);
}

std::string CTimingGeometry::PositionText(bool stateMode, double periodNs) const
{
    const int n = FirstSample();
    char text[64];
    if (stateMode) {
        std::snprintf(text, sizeof text, "Pos: %d Pts", n);
        return text;
    }
    // Stays in nanoseconds for a negative position, because ReduceTime only divides values of 1000
    // and above.
    double t = periodNs * n;
    const int level = ReduceTime(t);
    if (level < 1)
        return {};
    std::snprintf(text, sizeof text, "Pos:%5.2f %s", t, UnitName(level));
    return text;
}

std::string CTimingGeometry::ScaleText(bool stateMode, double periodNs) const
{
    char text[64];
    if (stateMode) {
        std::snprintf(text, sizeof text, "%d Pts/Div", m_nSamplesPerCell);
        return text;
    }
    double t = periodNs * m_nSamplesPerCell;
    const int level = ReduceTime(t);
    if (level < 1)
        return {};
    // Exact to a thousandth of the unit, without trailing zeros: "2.5 uS/Div".
    std::snprintf(text, sizeof text, "%.3f", t);
    std::string number = text;
    while (number.back() == '0')
        number.pop_back();
    if (number.back() == '.')
        number.pop_back();
    return number + " " + UnitName(level) + "/Div";
}

std::optional<ViewRect> CTimingGeometry::ClipSelection(const ViewRect& band) const
{
    // The band is normalised so that a drag in any direction gives the same rectangle.
    ViewRect r{std::min(band.left, band.right), std::min(band.top, band.bottom), std::max(band.left, band.right),
               std::max(band.top, band.bottom)};
    if (r.IsEmpty())
        return std::nullopt;
    // Pixel offsets from the view's top-left corner to the data's last row bottom and right edge.
    const int lastRowBottom = (m_nMaxV - m_nPosV) * m_nRowHeight;
    const int dataRight = (m_nMaxH - m_nPosH) * m_nCellWidth;
    // A drag smaller than both a cell and a row is a click, not a selection.
    if ((r.Width() < m_nCellWidth && r.Height() < m_nRowHeight) || r.top > lastRowBottom || r.left > dataRight)
        return std::nullopt;
    r.bottom = std::min(r.bottom, lastRowBottom);
    // Top and left are clipped to row 0 and to the first pre-trigger cell.
    r.top = std::max(r.top, -(m_nPosV * m_nRowHeight));
    r.right = std::min(r.right, dataRight);
    r.left = std::max(r.left, (m_nMinH - m_nPosH) * m_nCellWidth);
    if (r.IsEmpty())
        return std::nullopt;
    return r;
}

std::optional<CTimingGeometry::BitHit> CTimingGeometry::HitBit(int x, int y) const
{
    if (x < 0 || y < 0 || m_nRowHeight <= 0)
        return std::nullopt;
    // Only the lower m_nHigh pixels of a row are hits: with a 20-pixel row and a band of 14, y %
    // 20 below 6 misses.
    if (y % m_nRowHeight < m_nRowHeight - m_nHigh)
        return std::nullopt;
    BitHit hit;
    hit.nRow = y / m_nRowHeight;
    // With 2 samples per cell and 15-pixel cells, x 22 gives offset 2.
    hit.nOffset = static_cast<int>(static_cast<long long>(x) * m_nSamplesPerCell / m_nCellWidth);
    hit.nSample = FirstSample() + hit.nOffset;
    return hit;
}

ViewRect CTimingGeometry::BitCell(const BitHit& hit) const
{
    // Right and bottom get one extra pixel to include the edge. Offset 3 with 2 samples per cell
    // and 15-pixel cells spans x 22 to 31.
    return ViewRect{m_nCellWidth * hit.nOffset / m_nSamplesPerCell, hit.nRow * m_nRowHeight,
                    m_nCellWidth * (hit.nOffset + 1) / m_nSamplesPerCell + 1, (hit.nRow + 1) * m_nRowHeight + 1};
}

} // namespace varnel
