/*
 * Fills lists of same-coloured rectangles, either by writing 32-bit pixels straight into the
 * painter's image or by passing them to CDrawWnd::FillPixels. The constructor makes that choice
 * once. Only when every check passes does it record the image's bits, stride and ratio, and narrow
 * the columns and height to the image and the clip. Fill then clips each rectangle to those bounds
 * and multiplies it by the ratio into runs on device rows.
 */
#include "views/gui/CPixelFill.h"

#include "views/gui/CDrawWnd.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace varnel {

namespace {

// Sets n pixels from p on: short runs (lines, dots) in a loop, long ones
// (bands) with the C library's vectorised wide-character fill where a wide
// character is a 32-bit word.
void FillRun(uint32_t* p, int n, uint32_t pixel)
{
    // The wide fill is taken only where wchar_t has 32 bits and the run has at least 16 pixels;
    // every other case uses std::fill_n.
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        if (n >= 16) {
            std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), static_cast<size_t>(n));
            return;
        }
    }
    std::fill_n(p, n, pixel);
}

} // namespace

CPixelFill::CPixelFill(QPainter& p, int x0, int x1, int height) : m_p(p), m_nX0(x0), m_nX1(x1), m_nHeight(height)
{
    QPaintDevice* device = p.device();
    // Any check that fails returns with m_pImage still null, so Fill goes through the painter.
    if (!device || device->devType() != QInternal::Image || !p.worldTransform().isIdentity() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() < 1.0)
        return;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return;
    const qreal ratio = image->devicePixelRatio();
    const int n = static_cast<int>(std::lround(ratio));
    // A ratio of 2.0 gives n 2, but 1.5 also rounds to 2 and differs by 0.5, so it keeps the
    // painter path.
    if (n < 1 || std::abs(ratio - n) > 1e-9)
        return;
    int left = std::max(0, x0);
    // The image's width in client pixels: 2000 device pixels at ratio 2 allow columns up to 1000.
    int right = std::min(x1, image->width() / n);
    if (p.hasClipping()) {
        const QRegion clip = p.clipRegion();
        const QRect r = clip.boundingRect();
        // Only a single clip rectangle that covers every row 0 .. height - 1 reduces to a column
        // range.
        if (clip.rectCount() > 1 || r.top() > 0 || r.bottom() < height - 1)
            return;
        left = std::max(left, r.left());
        right = std::min(right, r.right() + 1);
    }
    m_pImage = image;
    m_pBits = image->bits();
    m_nStride = image->bytesPerLine();
    m_nRatio = n;
    m_nX0 = left;
    // Keeps m_nX1 no less than m_nX0, so a clip outside the image leaves an empty range.
    m_nX1 = std::max(left, right);
    m_nHeight = std::clamp(height, 0, image->height() / n);
}

void CPixelFill::Fill(const std::vector<QRect>& rects, ViewColor color)
{
    if (!IsDirect()) {
        CDrawWnd::FillPixels(m_p, rects, color);
        return;
    }
    // The top byte is forced to 0xFF, and the low bytes come from color.
    const uint32_t pixel = 0xFF000000u | color;
    for (const QRect& r : rects)
        FillDirect(r, pixel);
}

void CPixelFill::FillDirect(const QRect& r, uint32_t pixel)
{
    // Normalising lets inverted rectangles fill too, and adding 1 to right and bottom turns
    // QRect's inclusive corners into exclusive bounds.
    const QRect n = r.normalized();
    const int x0 = std::max(n.left(), m_nX0);
    const int x1 = std::min(n.right() + 1, m_nX1);
    const int y0 = std::max(n.top(), 0);
    const int y1 = std::min(n.bottom() + 1, m_nHeight);
    if (x1 <= x0 || y1 <= y0)
        return;
    const int k = m_nRatio;
    // At ratio 2, client columns 3 .. 4 become device columns 6 .. 9, and every client row becomes
    // two device rows.
    for (int y = y0 * k; y < y1 * k; ++y) {
        FillRun(Line(y) + x0 * k, (x1 - x0) * k, pixel);
    }
}

} // namespace varnel
