#pragma once
#include "views/ViewColor.h"

#include <QRect>
#include <QtGlobal>

#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace varnel {

// Fills whole-pixel rectangles of one colour in client columns x0 .. x1 - 1
// and rows 0 .. height - 1. Where the painter paints into a 32-bit image at
// a whole device pixel ratio, without a transform or a clip other than one
// rectangle of full height, the pixels are written straight into the image:
// thousands of small rectangles per frame cost little more than their
// pixels. Elsewhere they are filled through the painter. Both give the same
// pixels.
class CPixelFill {
public:
    CPixelFill(QPainter& p, int x0, int x1, int height);

    // Whether pixels are written straight into the image.
    bool IsDirect() const { return m_pImage != nullptr; }
    // Device pixels per client pixel, across and down (direct only).
    int GetRatio() const { return m_nRatio; }
    // The columns and rows written.
    int GetX0() const { return m_nX0; }
    int GetX1() const { return m_nX1; }
    int GetHeight() const { return m_nHeight; }
    // Device row y of the image (direct only).
    uint32_t* Line(int y) const { return reinterpret_cast<uint32_t*>(m_pBits + y * m_nStride); }

    // Fills the rectangles (QRect's inclusive corners) with color.
    void Fill(const std::vector<QRect>& rects, ViewColor color);

private:
    void FillDirect(const QRect& r, uint32_t pixel);

    QPainter& m_p;
    QImage* m_pImage = nullptr;
    uchar* m_pBits = nullptr;
    qsizetype m_nStride = 0; // bytes per device row
    int m_nRatio = 1;
    int m_nX0;
    int m_nX1;
    int m_nHeight;
};

} // namespace varnel
