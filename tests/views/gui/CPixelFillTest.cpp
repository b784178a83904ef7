#include "views/gui/CPixelFill.h"

#include "support/TwoDevices.h"

#include <gtest/gtest.h>

#include <random>

namespace varnel {
namespace {

// Rectangles written straight into an image are the pixels the painter
// fills on any other device: at 1x and 2x, lines, bands and single pixels,
// rectangles reaching past every edge, over all columns or a strip, with
// the painter clipped to a narrower strip or not.
TEST(CPixelFill, WrittenPixelsEqualFilledRectangles)
{
    std::mt19937 random{7};
    std::vector<QRect> rects;
    for (int k = 0; k < 300; ++k) {
        const int x = int(random() % 140) - 10;
        const int y = int(random() % 90) - 10;
        rects.push_back(QRect(QPoint(x, y), QPoint(x + int(random() % 12), y + int(random() % (k % 3 ? 1 : 15)))));
    }
    const QSize size(120, 70);
    for (const test::ColumnCase& c : test::ColumnCases(size.width(), size.height())) {
        bool direct = false;
        const auto paint = [&](QPainter& p) {
            CPixelFill fill(p, c.x0, c.x1, size.height());
            fill.Fill(rects, Rgb(200, 10, 40));
            fill.Fill({QRect(5, 5, 1, 1)}, Rgb(1, 2, 3));
            direct = fill.IsDirect();
        };
        const QImage image = test::PaintOn(false, size, c.dpr, c.clip, paint);
        EXPECT_TRUE(direct) << c.Name();
        // Through the painter the caller's clip keeps the rectangles to the
        // columns.
        const QRect columns(c.x0, 0, c.x1 - c.x0, size.height());
        EXPECT_EQ(image, test::PaintOn(true, size, c.dpr, c.clip.isEmpty() ? columns : columns & c.clip, paint))
            << c.Name();
        EXPECT_FALSE(direct) << c.Name();
        QImage black(image.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        EXPECT_NE(image, black) << c.Name();
    }
}

} // namespace
} // namespace varnel
