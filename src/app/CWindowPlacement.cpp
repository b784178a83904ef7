/*
 * Computes the main frame's first-start rectangle and brings a remembered one back onto the
 * available area. Sizes are clamped first and positions second, so the minimum size always wins
 * over the area.
 */
#include "app/CWindowPlacement.h"

#include <algorithm>

namespace varnel {

namespace {

// Start within [lo, lo + room - extent]; a window wider than the room starts at lo.
int Inside(int start, int extent, int lo, int room)
{
    // For example, Inside(900, 300, 0, 1000) gives min(900, 700) = 700, and max(0, 700) = 700.
    return std::max(lo, std::min(start, lo + room - extent));
}

} // namespace

CPlaceRect CWindowPlacement::FirstStart(const CPlaceRect& area, int minWidth, int minHeight)
{
    CPlaceRect r;
    r.cx = std::max(minWidth, std::min(area.cx, area.cx * 3 / 4));
    r.cy = std::max(minHeight, std::min(area.cy, area.cy * 3 / 4));
    r.x = area.x + std::max(0, (area.cx - r.cx) / 2);
    r.y = area.y + std::max(0, (area.cy - r.cy) / 2);
    return r;
}

CPlaceRect CWindowPlacement::Fit(const CPlaceRect& stored, const CPlaceRect& area, int minWidth, int minHeight)
{
    CPlaceRect r;
    r.cx = std::max(minWidth, std::min(stored.cx, area.cx));
    r.cy = std::max(minHeight, std::min(stored.cy, area.cy));
    r.x = Inside(stored.x, r.cx, area.x, area.cx);
    r.y = Inside(stored.y, r.cy, area.y, area.cy);
    return r;
}

} // namespace varnel
