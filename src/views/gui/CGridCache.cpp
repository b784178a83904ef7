/*
 * Keeps background images for the timing grid: each is one background colour with the grid dots
 * painted over it. All of them share one client size, cell width, row height, grid colour and
 * device pixel ratio. Get throws the whole list away when any of these change. It returns the
 * stored image for a colour when there is one, and otherwise paints a new image and keeps it,
 * dropping the oldest past six.
 */
#include "views/gui/CGridCache.h"

#include "views/TimingPaintParams.h"
#include "views/gui/CDrawWnd.h"

#include <QPainter>

namespace varnel {

void CGridCache::PaintDots(QPainter& p, const TimingPaintParams& params)
{
    std::vector<QRect> dots;
    const int w = params.nWidth;
    const int h = params.nHeight;
    // Dots every 5 pixels down each cell border, then every 5 pixels along each row border; both
    // start at column and row 0.
    for (int x = 0; x < w; x += params.geo.m_nCellWidth)
        for (int y = 0; y < h; y += 5)
            dots.emplace_back(x, y, 1, 1);
    for (int y = 0; y < h; y += params.geo.m_nRowHeight)
        for (int x = 0; x < w; x += 5)
            dots.emplace_back(x, y, 1, 1);
    CDrawWnd::FillPixels(p, dots, params.crGrid);
}

const QImage& CGridCache::Get(ViewColor back, const TimingPaintParams& params, qreal dpr)
{
    // A change of size, cells, rows, grid colour or ratio makes every stored image stale, whatever
    // its background.
    if (m_nWidth != params.nWidth || m_nHeight != params.nHeight || m_nCellWidth != params.geo.m_nCellWidth ||
        m_nRowHeight != params.geo.m_nRowHeight || m_crGrid != params.crGrid || m_dDpr != dpr) {
        m_aImages.clear();
        m_nWidth = params.nWidth;
        m_nHeight = params.nHeight;
        m_nCellWidth = params.geo.m_nCellWidth;
        m_nRowHeight = params.geo.m_nRowHeight;
        m_crGrid = params.crGrid;
        m_dDpr = dpr;
    }
    for (const Image& image : m_aImages)
        if (image.crBack == back)
            return image.image;
    // The image is sized in device pixels: a 100 by 50 client at ratio 2 gives 200 by 100 pixels,
    // drawn in client units.
    QImage image(QSize(params.nWidth, params.nHeight) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor::fromRgb(back));
    {
        QPainter p(&image);
        PaintDots(p, params);
    }
    // A few colours at most: the background, no data, differences and the
    // selection.
    if (m_aImages.size() >= 6)
        m_aImages.erase(m_aImages.begin());
    m_aImages.push_back({back, std::move(image)});
    // The reference points into m_aImages, so it holds only until the next Get changes the list.
    return m_aImages.back().image;
}

} // namespace varnel
