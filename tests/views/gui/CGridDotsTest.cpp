#include "views/gui/CGridDots.h"

#include "views/TimingPaintParams.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace varnel {
namespace {

// The dots written straight into an image are the pixels the rectangles
// give on any other device, at 1x and 2x, over all columns or a strip, with
// the painter clipped narrower than the strip or not.
TEST(CGridDots, WrittenPixelsEqualFilledRectangles)
{
    struct Case {
        qreal dpr;
        int x0, x1;
        QRect clip; // empty: none
    };
    const Case cases[] = {
        {1, 0, 200, {}},
        {2, 0, 200, {}},
        {1, 37, 101, {}},
        {2, 37, 101, {}},
        {1, 0, 200, QRect(50, 0, 23, 90)},
        {2, 10, 190, QRect(3, 0, 60, 90)},
    };
    TimingPaintParams params;
    params.nWidth = 200;
    params.nHeight = 90;
    params.geo.m_nCellWidth = 15;
    params.geo.m_nRowHeight = 20;
    params.crGrid = Rgb(10, 200, 30);
    for (const Case& c : cases) {
        const auto paint = [&](QPaintDevice& device) {
            QPainter p(&device);
            p.fillRect(QRect(0, 0, params.nWidth, params.nHeight), Qt::black);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            CGridDots::Paint(p, params, c.x0, c.x1);
        };
        QImage image(QSize(params.nWidth, params.nHeight) * c.dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(c.dpr);
        paint(image);
        QPixmap pixmap(QSize(params.nWidth, params.nHeight) * c.dpr);
        pixmap.setDevicePixelRatio(c.dpr);
        paint(pixmap);
        const QImage want = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image, want) << "dpr " << c.dpr << " columns " << c.x0 << ".." << c.x1;
        // Something was drawn, and only inside the columns and the clip.
        const QRect shown = QRect(c.x0, 0, c.x1 - c.x0, params.nHeight) & (c.clip.isEmpty() ? image.rect() : c.clip);
        int dots = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0xFF000000u) {
                    ++dots;
                    EXPECT_TRUE(shown.contains(int(x / c.dpr), int(y / c.dpr))) << x << "," << y;
                }
        EXPECT_GT(dots, 0);
    }
}

} // namespace
} // namespace varnel
