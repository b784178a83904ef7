#pragma once
#include <vector>

namespace varnel {

// A pixel of the graticule.
struct GraticulePoint {
    int x = 0;
    int y = 0;
    bool operator==(const GraticulePoint&) const = default;
};

// A straight tick mark from (x0, y0) to (x1, y1), both ends included.
struct GraticuleTick {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The analog view's oscilloscope graticule for a client size: a dotted grid
// of nDivX x nDivY divisions of five subdivisions each, with small crosses
// where division lines meet, and tick marks along the four edges and the two
// centre lines.
class CAnalogGraticule {
public:
    CAnalogGraticule(int width, int height, int divX = 12, int divY = 8);

    // Width and height of one subdivision in pixels.
    float SubX() const { return m_fSubX; }
    float SubY() const { return m_fSubY; }
    std::vector<GraticulePoint> GridDots() const;
    std::vector<GraticuleTick> AxisTicks() const;

private:
    int m_nWidth;
    int m_nHeight;
    int m_nDivX;
    int m_nDivY;
    float m_fSubX;
    float m_fSubY;
};

} // namespace varnel
