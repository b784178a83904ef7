#include "views/gui/CPixelFill.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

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
    struct Case {
        qreal dpr;
        int x0, x1;
        QRect clip; // empty: none
    };
    const Case cases[] = {
        {1, 0, 120, {}}, {2, 0, 120, {}}, {1, 30, 77, {}}, {2, 30, 77, {}}, {2, 0, 120, QRect(40, 0, 21, 70)},
    };
    std::mt19937 random{7};
    std::vector<QRect> rects;
    for (int k = 0; k < 300; ++k) {
        const int x = int(random() % 140) - 10;
        const int y = int(random() % 90) - 10;
        rects.push_back(QRect(QPoint(x, y), QPoint(x + int(random() % 12), y + int(random() % (k % 3 ? 1 : 15)))));
    }
    for (const Case& c : cases) {
        const auto paint = [&](QPaintDevice& device, const QRect& clip) {
            QPainter p(&device);
            p.fillRect(QRect(0, 0, 120, 70), Qt::black);
            if (!clip.isEmpty())
                p.setClipRect(clip);
            CPixelFill fill(p, c.x0, c.x1, 70);
            fill.Fill(rects, Rgb(200, 10, 40));
            fill.Fill({QRect(5, 5, 1, 1)}, Rgb(1, 2, 3));
            return fill.IsDirect();
        };
        const std::string where =
            "dpr " + std::to_string(c.dpr) + " columns " + std::to_string(c.x0) + ".." + std::to_string(c.x1);
        QImage image(QSize(120, 70) * c.dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(c.dpr);
        EXPECT_TRUE(paint(image, c.clip)) << where;
        // Through the painter the caller's clip keeps the rectangles to
        // the columns.
        QPixmap pixmap(QSize(120, 70) * c.dpr);
        pixmap.setDevicePixelRatio(c.dpr);
        const QRect columns(c.x0, 0, c.x1 - c.x0, 70);
        EXPECT_FALSE(paint(pixmap, c.clip.isEmpty() ? columns : columns & c.clip)) << where;
        EXPECT_EQ(image, pixmap.toImage().convertToFormat(QImage::Format_RGB32)) << where;
        QImage black(image.size(), QImage::Format_RGB32);
        black.setDevicePixelRatio(c.dpr);
        black.fill(Qt::black);
        EXPECT_NE(image, black) << where;
    }
}

} // namespace
} // namespace varnel
