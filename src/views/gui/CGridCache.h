#pragma once
#include "views/ViewColor.h"

#include <QImage>

#include <vector>

namespace varnel {

struct TimingPaintParams;

// The timing view's dotted grid drawn once over each background colour it
// appears on, at the client size and device pixel ratio, so that a paint
// copies backgrounds with their grid instead of filling thousands of dots.
// The images are drawn anew when the size, the cells, the rows or the grid
// colour change.
class CGridCache {
public:
    // The background colour back with the grid of params over it, at
    // device pixel ratio dpr.
    const QImage& Get(ViewColor back, const TimingPaintParams& params, qreal dpr);
    // Paints the grid dots of params with painter p (the pixels the images
    // hold over their background).
    static void PaintDots(class QPainter& p, const TimingPaintParams& params);

private:
    struct Image {
        ViewColor crBack;
        QImage image;
    };
    int m_nWidth = 0, m_nHeight = 0, m_nCellWidth = 0, m_nRowHeight = 0;
    ViewColor m_crGrid = 0;
    qreal m_dDpr = 0;
    std::vector<Image> m_aImages;
};

} // namespace varnel
