#pragma once

namespace varnel {

// A window's place on the desktop: left, top, width and height in pixels.
struct CPlaceRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const CPlaceRect&) const = default;
};

// Where the main frame comes up on a screen whose available area (without
// panels and docks) is given: the first start's size, and a remembered
// placement brought back inside the screen.
class CWindowPlacement {
public:
    // Three quarters of the area each way, never below the minimum nor
    // above the area, centred in it.
    static CPlaceRect FirstStart(const CPlaceRect& area, int minWidth, int minHeight);
    // The remembered placement cut to the area (never below the minimum)
    // and moved so that as much of it as possible, its top-left corner
    // first, lies inside the area.
    static CPlaceRect Fit(const CPlaceRect& stored, const CPlaceRect& area, int minWidth, int minHeight);
};

} // namespace varnel
