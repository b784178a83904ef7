#pragma once
// Paints the same on a 32-bit image, where the timing view's painters write
// pixels straight into it, and on a pixmap, where they go through the
// painter, so that a test compares the two ways.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <string>
#include <vector>

namespace varnel::test {

// Client columns x0 .. x1 - 1 painted at a device pixel ratio, the painter
// clipped to clip where it is not empty.
struct ColumnCase {
    qreal dpr = 1;
    int x0 = 0;
    int x1 = 0;
    QRect clip;

    std::string Name() const
    {
        return "dpr " + std::to_string(dpr) + " columns " + std::to_string(x0) + ".." + std::to_string(x1) +
               (clip.isEmpty() ? "" : " clipped");
    }
};

// 1x and 2x, all columns or a strip, clipped narrower than the columns or
// not, for a client area of width x height.
inline std::vector<ColumnCase> ColumnCases(int width, int height)
{
    return {{1, 0, width, {}},
            {2, 0, width, {}},
            {1, width / 5, width * 3 / 5, {}},
            {2, width / 5, width * 3 / 5, {}},
            {1, 0, width, QRect(width / 4, 0, width / 9, height)},
            {2, 5, width - 5, QRect(3, 0, width / 3, height)}};
}

// What paint(p) leaves on a black device of size client pixels at dpr, the
// painter clipped to clip where it is not empty: a 32-bit image, or a
// pixmap (then converted to one).
template <class Paint> QImage PaintOn(bool pixmap, QSize size, qreal dpr, const QRect& clip, const Paint& paint)
{
    const auto run = [&](QPaintDevice& device) {
        QPainter p(&device);
        p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        if (!clip.isEmpty())
            p.setClipRect(clip);
        paint(p);
    };
    if (pixmap) {
        QPixmap device(size * dpr);
        device.setDevicePixelRatio(dpr);
        run(device);
        return device.toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage device(size * dpr, QImage::Format_RGB32);
    device.setDevicePixelRatio(dpr);
    run(device);
    return device;
}

} // namespace varnel::test
