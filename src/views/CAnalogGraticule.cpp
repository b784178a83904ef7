/*
 * Computes the pixel geometry of an oscilloscope graticule and leaves the drawing to the caller.
 * The constructor clamps the size and derives the width and height of one subdivision. GridDots
 * and AxisTicks both step in those subdivisions to produce dot pixels and tick segments.
 */
#include "views/CAnalogGraticule.h"

#include <algorithm>

namespace varnel {

// Sizes clamp to 0 and division counts to at least 1, so no division is by zero. A subdivision is
// one fifth of a division: width 600 with 12 divisions gives 50 px per division and m_fSubX = 10.
CAnalogGraticule::CAnalogGraticule(int width, int height, int divX, int divY)
    : m_nWidth(std::max(0, width)), m_nHeight(std::max(0, height)), m_nDivX(std::max(1, divX)),
      m_nDivY(std::max(1, divY)), m_fSubX(float(m_nWidth) / float(m_nDivX) * 0.2f),
      m_fSubY(float(m_nHeight) / float(m_nDivY) * 0.2f)
{
}

std::vector<GraticulePoint> CAnalogGraticule::GridDots() const
{
    std::vector<GraticulePoint> dots;
    // With 12 divisions i runs 0..59, so the far edge (i = 60) gets no dots.
    for (int i = 0; i < 5 * m_nDivX; ++i) {
        for (int j = 0; j < 5 * m_nDivY; ++j) {
            const bool onX = i % 5 == 0;
            const bool onY = j % 5 == 0;
            if (!onX && !onY)
                continue;
            const int x = static_cast<int>(float(i) * m_fSubX);
            const int y = static_cast<int>(float(j) * m_fSubY);
            dots.push_back({x, y});
            // Adds four neighbours around each intersection to form a small plus; at i or j = 0
            // some of them fall at -1.
            if (onX && onY) {
                dots.push_back({x - 1, y});
                dots.push_back({x + 1, y});
                dots.push_back({x, y - 1});
                dots.push_back({x, y + 1});
            }
        }
    }
    return dots;
}

std::vector<GraticuleTick> CAnalogGraticule::AxisTicks() const
{
    std::vector<GraticuleTick> ticks;
    const auto horizontal = [&](int y) {
        for (int i = 1; i < 5 * m_nDivX; ++i) {
            const int x = static_cast<int>(float(i) * m_fSubX);
            const int half = i % 5 == 0 ? 4 : 2;
            // The tick spans y-half to y+half-1: 8 pixels at a division, 4 between divisions. The
            // ends of each line (i = 0 and 5*divX) get no tick.
            ticks.push_back({x, y - half, x, y + half - 1});
        }
    };
    const auto vertical = [&](int x) {
        for (int i = 1; i < 5 * m_nDivY; ++i) {
            const int y = static_cast<int>(float(i) * m_fSubY);
            const int half = i % 5 == 0 ? 4 : 2;
            ticks.push_back({x - half, y, x + half - 1, y});
        }
    };
    horizontal(0);
    horizontal(m_nHeight);
    vertical(0);
    vertical(m_nWidth);
    horizontal(m_nHeight / 2);
    vertical(m_nWidth / 2);
    return ticks;
}

} // namespace varnel
