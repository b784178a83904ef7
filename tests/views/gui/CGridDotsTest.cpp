#include "views/gui/CGridDots.h"

#include "support/TwoDevices.h"
#include "views/TimingPaintParams.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// The dots written straight into an image are the pixels the rectangles
// give on any other device, at 1x and 2x, over all columns or a strip, with
// the painter clipped narrower than the strip or not; and only inside the
// columns and the clip.
TEST(CGridDots, WrittenPixelsEqualFilledRectangles)
{
    TimingPaintParams params;
    params.nWidth = 200;
    params.nHeight = 90;
    params.geo.m_nCellWidth = 15;
    params.geo.m_nRowHeight = 20;
    params.crGrid = Rgb(10, 200, 30);
    const QSize size(params.nWidth, params.nHeight);
    for (const test::ColumnCase& c : test::ColumnCases(params.nWidth, params.nHeight)) {
        const auto paint = [&](QPainter& p) { CGridDots::Paint(p, params, c.x0, c.x1); };
        const QImage image = test::PaintOn(false, size, c.dpr, c.clip, paint);
        EXPECT_EQ(image, test::PaintOn(true, size, c.dpr, c.clip, paint)) << c.Name();
        const QRect shown = QRect(c.x0, 0, c.x1 - c.x0, params.nHeight) & (c.clip.isEmpty() ? image.rect() : c.clip);
        int dots = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0xFF000000u) {
                    ++dots;
                    EXPECT_TRUE(shown.contains(int(x / c.dpr), int(y / c.dpr))) << x << "," << y << " " << c.Name();
                }
        EXPECT_GT(dots, 0) << c.Name();
    }
}

} // namespace
} // namespace varnel
