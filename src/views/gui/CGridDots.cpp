/*
 * Paints the timing view's grid dots for one column range of the client area. Paint clamps the
 * range to the client, then CPixelFill decides the path. Write stores 32-bit pixels line by line
 * where the painter's image can be written directly; otherwise FillRects builds one 1 by 1
 * rectangle per dot. Both paths place dots at multiples measured from column 0, so painting a part
 * of the client gives the same dots as painting all of it.
 */
#include "views/gui/CGridDots.h"

#include "views/TimingPaintParams.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CPixelFill.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

// The first multiple of step at or after x (x >= 0).
int FirstMultiple(int x, int step)
{
    // E.g. x 7 with step 5 gives 10; x 10 stays 10; x 0 gives 0.
    return (x + step - 1) / step * step;
}

} // namespace

void CGridDots::Paint(QPainter& p, const TimingPaintParams& params, int x0, int x1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, params.nWidth);
    // An empty range or a zero cell width or row height would loop forever in the dot loops, so
    // nothing is painted.
    if (x1 <= x0 || params.nHeight <= 0 || params.geo.m_nCellWidth <= 0 || params.geo.m_nRowHeight <= 0)
        return;
    const CPixelFill fill(p, x0, x1, params.nHeight);
    if (fill.IsDirect())
        Write(fill, params);
    else
        FillRects(p, params, x0, x1);
}

void CGridDots::FillRects(QPainter& p, const TimingPaintParams& params, int x0, int x1)
{
    std::vector<QRect> dots;
    const int h = params.nHeight;
    for (int x = FirstMultiple(x0, params.geo.m_nCellWidth); x < x1; x += params.geo.m_nCellWidth)
        for (int y = 0; y < h; y += 5)
            dots.emplace_back(x, y, 1, 1);
    for (int y = 0; y < h; y += params.geo.m_nRowHeight)
        for (int x = FirstMultiple(x0, 5); x < x1; x += 5)
            dots.emplace_back(x, y, 1, 1);
    CDrawWnd::FillPixels(p, dots, params.crGrid);
}

void CGridDots::Write(const CPixelFill& fill, const TimingPaintParams& params)
{
    const int x0 = fill.GetX0();
    const int x1 = fill.GetX1();
    const int n = fill.GetRatio();
    if (x1 <= x0)
        return;
    // The grid colour with a full alpha byte set, as a 32-bit pixel.
    const uint32_t color = 0xFF000000u | params.crGrid;
    const int cell = params.geo.m_nCellWidth;
    const int row = params.geo.m_nRowHeight;
    const int cellFrom = FirstMultiple(x0, cell);
    const int rowFrom = FirstMultiple(x0, 5);
    for (int y = 0; y < fill.GetHeight(); ++y) {
        // Client row y gets the cell-border dots when y is a multiple of 5, and the row-border
        // dots when y is a multiple of the row height; other rows are left as they are.
        const bool cellDots = y % 5 == 0;
        const bool rowDots = y % row == 0;
        if (!cellDots && !rowDots)
            continue;
        for (int k = 0; k < n; ++k) {
            uint32_t* line = fill.Line(y * n + k);
            const auto dot = [line, n, color](int x) { std::fill_n(line + x * n, n, color); };
            if (rowDots)
                for (int x = rowFrom; x < x1; x += 5)
                    dot(x);
            if (cellDots)
                for (int x = cellFrom; x < x1; x += cell)
                    dot(x);
        }
    }
}

} // namespace varnel
