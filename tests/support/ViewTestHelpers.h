#pragma once
#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QImage>

namespace varnel::test {

// Shows a view so that its client area (the viewport) is exactly w x h.
inline void ShowWithClient(QAbstractScrollArea& view, int w, int h)
{
    view.show();
    QApplication::processEvents();
    for (int i = 0; i < 3 && view.viewport()->size() != QSize(w, h); ++i) {
        view.resize(view.size() + (QSize(w, h) - view.viewport()->size()));
        QApplication::processEvents();
    }
}

// The colour of one pixel as 0xRRGGBB.
inline unsigned PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

// Whether any pixel of the image inside rc has colour c.
inline bool HasColour(const QImage& image, const QRect& rc, QColor c)
{
    const QRect r = rc & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

} // namespace varnel::test
