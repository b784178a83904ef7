#include "views/gui/CGridDots.h"

#include "views/TimingPaintParams.h"
#include "views/gui/CDrawWnd.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnel {

namespace {

// The first multiple of step at or after x (x >= 0).
int FirstMultiple(int x, int step)
{
    return (x + step - 1) / step * step;
}

} // namespace

void CGridDots::Paint(QPainter& p, const TimingPaintParams& params, int x0, int x1)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, params.nWidth);
    if (x1 <= x0 || params.nHeight <= 0 || params.geo.m_nCellWidth <= 0 || params.geo.m_nRowHeight <= 0)
        return;
    if (!WriteToImage(p, params, x0, x1))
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

bool CGridDots::WriteToImage(QPainter& p, const TimingPaintParams& params, int x0, int x1)
{
    // Only where a client pixel is a square of whole device pixels and
    // nothing but the columns' own clip applies.
    QPaintDevice* device = p.device();
    if (!device || device->devType() != QInternal::Image || !p.worldTransform().isIdentity() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const qreal ratio = image->devicePixelRatio();
    const int n = static_cast<int>(std::lround(ratio));
    if (n < 1 || std::abs(ratio - n) > 1e-9)
        return false;
    if (p.hasClipping()) {
        const QRegion clip = p.clipRegion();
        if (clip.rectCount() > 1)
            return false;
        const QRect r = clip.boundingRect();
        if (r.top() > 0 || r.bottom() < params.nHeight - 1)
            return false;
        x0 = std::max(x0, r.left());
        x1 = std::min(x1, r.right() + 1);
    }
    x1 = std::min(x1, image->width() / n);
    const int h = std::min(params.nHeight, image->height() / n);
    if (x1 <= x0 || h <= 0)
        return true;
    const uint32_t color = 0xFF000000u | params.crGrid;
    const int cell = params.geo.m_nCellWidth;
    const int row = params.geo.m_nRowHeight;
    const int cellFrom = FirstMultiple(x0, cell);
    const int rowFrom = FirstMultiple(x0, 5);
    for (int y = 0; y < h; ++y) {
        const bool cellDots = y % 5 == 0;
        const bool rowDots = y % row == 0;
        if (!cellDots && !rowDots)
            continue;
        for (int k = 0; k < n; ++k) {
            auto* line = reinterpret_cast<uint32_t*>(image->scanLine(y * n + k));
            const auto dot = [line, n, color](int x) { std::fill_n(line + x * n, n, color); };
            if (rowDots)
                for (int x = rowFrom; x < x1; x += 5)
                    dot(x);
            if (cellDots)
                for (int x = cellFrom; x < x1; x += cell)
                    dot(x);
        }
    }
    return true;
}

} // namespace varnel
