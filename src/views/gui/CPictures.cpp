/*
 * Draws the pane and bar pictures as filled shapes in code rather than loading images. Pixmap
 * picks a colour, and Render makes a transparent pixmap sized by Size times the device pixel
 * ratio, then paints it through Draw. Draw sets the brush to that colour with no pen and calls one
 * helper per picture, so the helpers paint with p.brush() on a grid of logical pixels. A greyed
 * picture is drawn twice, as a white shadow and then in grey. Icon gathers enabled and disabled
 * pixmaps at three ratios.
 */
#include "views/gui/CPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace varnel {

namespace {

const QColor kGlyph(0, 0, 0);
const QColor kGreyed(128, 128, 128);
const QColor kHighlight(255, 255, 255);
const QColor kMarker(255, 255, 0); // the top bar's text colour

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c)
{
    p.drawPolygon(QPolygonF{a, b, c});
}

// A window frame with a two-pixel title bar.
void WindowFrame(QPainter& p, const QRectF& r)
{
    // Paints a two-pixel top edge and one-pixel sides and bottom with the current brush, all
    // inside r. For r (1,1,10,10), right() is 11, so the right edge lands on x 10.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 2), p.brush());
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), p.brush());
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), p.brush());
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), p.brush());
}

void DrawSizeInc(QPainter& p)
{
    WindowFrame(p, QRectF(1, 1, 10, 10));
}

void DrawSizeDec(QPainter& p)
{
    WindowFrame(p, QRectF(3, 1, 8, 7));
    // The front window hides what lies behind it.
    p.save();
    // Clear erases the back window's lines inside the front window's rectangle to transparent, so
    // the front frame drawn next reads as lying on top.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(1, 4, 8, 7), Qt::black);
    p.restore();
    WindowFrame(p, QRectF(1, 4, 8, 7));
}

void DrawClose(QPainter& p, const QColor& color)
{
    // Close is the only glyph stroked with a pen. The pen goes back to NoPen afterwards, leaving
    // the painter as Draw set it.
    QPen pen(color, 1.75, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(QPointF(3, 3), QPointF(9, 9));
    p.drawLine(QPointF(9, 3), QPointF(3, 9));
    p.setPen(Qt::NoPen);
}

// Two triangles either side of a bar, pointing away from it (outward) or at it.
void DrawHorizontalArrows(QPainter& p, bool bOutward)
{
    // The bar covers x 9 and 10, the middle of the 20-wide picture. Outward triangles have their
    // tips at the edges (x 1 and 19); inward ones point at the bar (x 7 and 13).
    p.fillRect(QRectF(9, 2, 2, 12), p.brush());
    if (bOutward) {
        Triangle(p, {1, 8}, {7, 3}, {7, 13});
        Triangle(p, {19, 8}, {13, 3}, {13, 13});
    } else {
        Triangle(p, {7, 8}, {1, 3}, {1, 13});
        Triangle(p, {13, 8}, {19, 3}, {19, 13});
    }
}

void DrawVerticalArrows(QPainter& p, bool bOutward)
{
    p.fillRect(QRectF(4, 7, 12, 2), p.brush());
    if (bOutward) {
        Triangle(p, {10, 0}, {5, 6}, {15, 6});
        Triangle(p, {10, 16}, {5, 10}, {15, 10});
    } else {
        Triangle(p, {10, 6}, {5, 0}, {15, 0});
        Triangle(p, {10, 10}, {5, 16}, {15, 16});
    }
}

void DrawMarker(QPainter& p, QSize size)
{
    // The tip is at the bottom centre. For the 13 x 8 marker, that is (6.5, 8).
    Triangle(p, {0, 0}, {qreal(size.width()), 0}, {size.width() / 2.0, qreal(size.height())});
}

void DrawArrow(QPainter& p, bool bLeft)
{
    if (bLeft) {
        Triangle(p, {0, 4}, {6, 0}, {6, 8});
        p.fillRect(QRectF(6, 3, 7, 2), p.brush());
    } else {
        Triangle(p, {13, 4}, {7, 0}, {7, 8});
        p.fillRect(QRectF(0, 3, 7, 2), p.brush());
    }
}

void DrawPositionIcon(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 5, 1), p.brush());
    p.fillRect(QRectF(2, 0, 1, 12), p.brush());
    p.fillRect(QRectF(0, 11, 5, 1), p.brush());
}

void DrawTriggerRow(QPainter& p)
{
    // The black background ignores the chosen colour; only the play triangle and the dashes use
    // the brush.
    p.fillRect(QRectF(0, 0, 47, 15), QColor(0, 0, 0));
    Triangle(p, {3, 2}, {3, 13}, {10, 7.5});
    // Dashes start at x 13, 17, …, 41, giving eight dashes, and the last one ends at x 43.
    for (int x = 13; x < 45; x += 4)
        p.fillRect(QRectF(x, 7, 2, 1), p.brush());
}

bool IsButtonGlyph(CPictures::EPicture picture)
{
    // Depends on enum order: the seven button glyphs, SIZE_INC through VOLT_DEC, come first.
    return picture <= CPictures::VOLT_DEC;
}

void Draw(QPainter& p, CPictures::EPicture picture, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    switch (picture) {
    case CPictures::SIZE_INC:
        DrawSizeInc(p);
        break;
    case CPictures::SIZE_DEC:
        DrawSizeDec(p);
        break;
    case CPictures::CLOSE:
        DrawClose(p, color);
        break;
    case CPictures::TIME_INC:
        DrawHorizontalArrows(p, true);
        break;
    case CPictures::TIME_DEC:
        DrawHorizontalArrows(p, false);
        break;
    case CPictures::VOLT_INC:
        DrawVerticalArrows(p, true);
        break;
    case CPictures::VOLT_DEC:
        DrawVerticalArrows(p, false);
        break;
    case CPictures::TRIGGER_MARKER:
        // Takes the marker's own size so the triangle spans the whole 13 x 8 picture.
        DrawMarker(p, CPictures::Size(picture));
        break;
    case CPictures::ARROW_LEFT:
        DrawArrow(p, true);
        break;
    case CPictures::ARROW_RIGHT:
        DrawArrow(p, false);
        break;
    case CPictures::POSITION_ICON:
        DrawPositionIcon(p);
        break;
    case CPictures::TRIGGER_ROW:
        DrawTriggerRow(p);
        break;
    case CPictures::PICTURE_COUNT:
        break;
    }
}

} // namespace

QSize CPictures::Size(EPicture picture)
{
    switch (picture) {
    case SIZE_INC:
    case SIZE_DEC:
    case CLOSE:
        return {12, 12};
    case TIME_INC:
    case TIME_DEC:
    case VOLT_INC:
    case VOLT_DEC:
        return {20, 16};
    case TRIGGER_MARKER:
    case ARROW_LEFT:
    case ARROW_RIGHT:
        return {13, 8};
    case POSITION_ICON:
        return {5, 12};
    case TRIGGER_ROW:
        return {47, 15};
    case PICTURE_COUNT:
        break;
    }
    // PICTURE_COUNT, which is not a picture, gets an empty size.
    return {};
}

QPixmap CPictures::Render(QSize size, qreal devicePixelRatio, const std::function<void(QPainter&)>& draw)
{
    // A ratio of zero or below falls back to 1. At 2.0, a 12 x 12 picture becomes 24 x 24 device
    // pixels and is still drawn in 12 x 12 logical coordinates.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // The transparent fill is needed because the shapes cover only part of the pixmap.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Shapes on whole logical pixels stay sharp; at 1x the slanted edges are
    // left unsmoothed so they stay crisp, at higher ratios they are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, ratio > 1.0);
    draw(painter);
    return pixmap;
}

QPixmap CPictures::Pixmap(EPicture picture, qreal devicePixelRatio, bool bEnabled)
{
    // Button glyphs are black; the bar pictures use the top bar's yellow.
    const QColor color = IsButtonGlyph(picture) ? kGlyph : kMarker;
    return Render(Size(picture), devicePixelRatio, [&](QPainter& painter) {
        if (bEnabled) {
            Draw(painter, picture, color);
            return;
        }
        // Greyed: a grey glyph over its white shadow, one pixel down and right.
        painter.translate(1, 1);
        Draw(painter, picture, kHighlight);
        painter.translate(-1, -1);
        Draw(painter, picture, kGreyed);
    });
}

QIcon CPictures::Icon(EPicture picture)
{
    QIcon icon;
    // Each call renders the picture six times: enabled and disabled at 1x, 2x and 3x.
    for (qreal ratio : {1.0, 2.0, 3.0}) {
        icon.addPixmap(Pixmap(picture, ratio, true), QIcon::Normal);
        icon.addPixmap(Pixmap(picture, ratio, false), QIcon::Disabled);
    }
    return icon;
}

} // namespace varnel
