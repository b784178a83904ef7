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

} // namespace varnel::test
