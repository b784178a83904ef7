#pragma once
#include "views/ViewColor.h"

class QPainter;

namespace varnel {

struct TimingPaintParams;

// The timing view's dotted grid: a dot on every fifth pixel down each cell
// border and along each row border, in the grid colour, over whatever the
// background layer filled below. Painted after the background fills, so
// a frame is filled once instead of copied from a prepared picture.
class CGridDots {
public:
    // Paints the dots of params in client columns x0 .. x1 - 1. Where
    // CPixelFill writes straight into the image the dots are written so
    // (tens of thousands of dots would cost a rectangle each); elsewhere
    // they are filled as rectangles. Both give the same pixels.
    static void Paint(QPainter& p, const TimingPaintParams& params, int x0, int x1);

private:
    static void Write(const class CPixelFill& fill, const TimingPaintParams& params);
    static void FillRects(QPainter& p, const TimingPaintParams& params, int x0, int x1);
};

} // namespace varnel
