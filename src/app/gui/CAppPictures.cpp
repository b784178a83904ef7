/*
 * Draws the action bar's button faces, the logo, the icon and the splash artwork with QPainter.
 * Each Draw function works in logical pixels, and a Render wrapper passes it to CPictures::Render
 * at a device pixel ratio with text antialiasing on. Small helpers build the shared parts: bevels,
 * the not-equal sign, arrows, a word fitted to its room, and square waves driven by a bit pattern.
 * The icon is drawn on a 32-unit grid, scaled to each size, and rendered at five square sizes into
 * one QIcon.
 */
#include "app/gui/CAppPictures.h"

#include "views/gui/CPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>
#include <functional>

namespace varnel {

namespace {

// These colours are shared by the logo, icon and splash.
const QColor kNavy(16, 32, 72);
const QColor kTeal(0, 160, 150);
const QColor kAmber(255, 190, 40);

// Every picture gets text antialiasing before its own drawing runs.
QPixmap Render(QSize size, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    return CPictures::Render(size, ratio, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
    });
}

// The painter's font at a pixel size, bold or not, with extra letter spacing.
void UseFont(QPainter& p, int pixels, bool bBold, qreal spacing)
{
    QFont font = p.font();
    font.setPixelSize(pixels);
    font.setBold(bBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    p.setFont(font);
}

// A one-pixel bevel: light above and left, dark below and right (raised),
// or the other way round (sunken).
void Bevel(QPainter& p, const QRect& r, const QPalette& palette, bool bSunken)
{
    const QColor light = bSunken ? palette.color(QPalette::Dark) : palette.color(QPalette::Light);
    const QColor dark = bSunken ? palette.color(QPalette::Light) : palette.color(QPalette::Dark);
    // Top and left are filled before bottom and right, so the top-right and bottom-left corner
    // pixels take the dark colour.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
}

// The not-equal sign (two bars crossed by a slash) in an 11 x 11 cell.
void NotEqual(QPainter& p, QPointF at, const QColor& color)
{
    p.fillRect(QRectF(at.x(), at.y() + 3, 11, 1.5), color);
    p.fillRect(QRectF(at.x(), at.y() + 6.5, 11, 1.5), color);
    p.setPen(QPen(color, 1.5));
    p.drawLine(QPointF(at.x() + 8, at.y()), QPointF(at.x() + 3, at.y() + 11));
    // The pen is cleared so later fills and polygons have no outline.
    p.setPen(Qt::NoPen);
}

// A vertical arrow in a 7 x 11 cell pointing down (next) or up (previous).
void Arrow(QPainter& p, QPointF at, bool bDown, const QColor& color)
{
    p.setBrush(color);
    if (bDown) {
        // The shaft covers rows 0 to 6 and the triangle head covers 6 to 11; the up arrow mirrors
        // this.
        p.fillRect(QRectF(at.x() + 2.5, at.y(), 2, 6), color);
        p.drawPolygon(QPolygonF{{at.x(), at.y() + 6}, {at.x() + 7, at.y() + 6}, {at.x() + 3.5, at.y() + 11}});
    } else {
        p.fillRect(QRectF(at.x() + 2.5, at.y() + 5, 2, 6), color);
        p.drawPolygon(QPolygonF{{at.x(), at.y() + 5}, {at.x() + 7, at.y() + 5}, {at.x() + 3.5, at.y()}});
    }
    p.setBrush(Qt::NoBrush);
}

void ButtonGlyphs(QPainter& p, bool bNext, QPointF at, const QColor& color, const QSize& size)
{
    NotEqual(p, at + QPointF(4, 5), color);
    Arrow(p, at + QPointF(15, 5), bNext, color);
    // The word takes the room right of the arrow, in the largest size up to
    // 11 pixels that fits.
    const QString word = bNext ? QStringLiteral("Next") : QStringLiteral("Previous");
    // The room starts 24 pixels in and leaves 2 at the right edge; for Next this is 60 - 26 = 34
    // wide.
    const QRectF room(at.x() + 24, at.y(), size.width() - 26, size.height());
    QFont font = p.font();
    // Sizes are tried from 11 down to 7; if none fits, the loop ends at 7 and the word is drawn at
    // that size.
    for (int pixels = 11; pixels >= 7; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(word) <= room.width())
            break;
    }
    p.setFont(font);
    p.setPen(color);
    p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, word);
    p.setPen(Qt::NoPen);
}

// A square wave along a row, with a high or low start and edges every step.
void SquareWave(QPainter& p, qreal x0, qreal x1, qreal yHigh, qreal yLow, qreal step, unsigned pattern)
{
    QPainterPath path;
    // Bit 0 sets the starting level, and step n reads bit n mod 32, so the pattern repeats every
    // 32 steps. For example, 0b1010 starts low and then goes high, low, high, low.
    bool bHigh = pattern & 1;
    path.moveTo(x0, bHigh ? yHigh : yLow);
    int bit = 0;
    // Only whole steps that do not pass x1 are drawn: the logo's wave from 4 in steps of 3.5 ends
    // exactly at 18, and the icon's from 5 in steps of 5.5 ends at 27.
    for (qreal x = x0 + step; x <= x1; x += step) {
        path.lineTo(x, bHigh ? yHigh : yLow);
        // A vertical line is added at every step, even when the level stays the same; it then has
        // zero length.
        bHigh = (pattern >> (++bit % 32)) & 1;
        path.lineTo(x, bHigh ? yHigh : yLow);
    }
    p.drawPath(path);
}

} // namespace

void CAppPictures::DrawCompareButton(QPainter& p, bool bNext, EButtonState state, const QPalette& palette)
{
    // Next and Previous differ only in width, so bNext picks the face size.
    const QSize size = bNext ? kNextSize : kPrevSize;
    const QRect r(QPoint(0, 0), size);
    p.fillRect(r, palette.color(QPalette::Button));
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), palette.color(QPalette::Shadow));
    Bevel(p, r.adjusted(0, 0, -1, -1), palette, state == BUTTON_DOWN);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), palette.color(QPalette::Shadow));
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), palette.color(QPalette::Shadow));
    // When pressed, the glyphs move one pixel right and down.
    const QPointF at = state == BUTTON_DOWN ? QPointF(1, 1) : QPointF(0, 0);
    if (state == BUTTON_DISABLED) {
        // Greyed: a grey picture over its white shadow.
        ButtonGlyphs(p, bNext, at + QPointF(1, 1), palette.color(QPalette::Light), size);
        ButtonGlyphs(p, bNext, at, palette.color(QPalette::Disabled, QPalette::ButtonText), size);
    } else {
        // An enabled button, raised or pressed, draws its glyphs once in the active button-text
        // colour.
        ButtonGlyphs(p, bNext, at, palette.color(QPalette::Active, QPalette::ButtonText), size);
    }
}

void CAppPictures::DrawLogo(QPainter& p)
{
    const QRectF r(0, 0, kLogoSize.width(), kLogoSize.height());
    QPainterPath badge;
    // The half-pixel inset keeps the antialiased rounded edge inside the 72 x 18 picture.
    badge.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.fillPath(badge, kNavy);
    p.setPen(QPen(kTeal, 1.5));
    // The wave fills the left 18 pixels; the name starts at 21, to its right.
    SquareWave(p, 4, 18, 5, 13, 3.5, 0b1010);
    UseFont(p, 11, true, 0.5);
    p.setPen(Qt::white);
    // The name's rectangle is the badge's full 18-pixel height, so the text is centred vertically
    // on it.
    p.drawText(QRectF(21, 0, 50, 18), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VARNEL"));
}

void CAppPictures::DrawIcon(QPainter& p, int extent)
{
    // The drawing uses a 32-unit grid; an extent of 16 gives 0.5 pixels per unit and 128 gives 4.
    const qreal unit = extent / 32.0;
    p.scale(unit, unit);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.fillPath(badge, kNavy);
    p.setPen(QPen(kTeal, 2.5));
    SquareWave(p, 5, 27, 9, 17, 5.5, 0b1010);
    p.setPen(QPen(kAmber, 2.5));
    // 0b0110 starts low and stays high for two steps, so the amber wave's edges fall apart from
    // the teal wave's.
    SquareWave(p, 5, 27, 19, 25, 5.5, 0b0110);
}

void CAppPictures::DrawSplash(QPainter& p)
{
    const QRectF r(0, 0, kSplashSize.width(), kSplashSize.height());
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(24, 48, 104));
    sky.setColorAt(1, QColor(6, 14, 36));
    p.fillRect(r, sky);

    // Eight channels of a capture, as the timing view shows them.
    for (int ch = 0; ch < 8; ++ch) {
        // The rows are 18 pixels apart from y 150 and each is 10 high. The step cycles through 8,
        // 12 and 16 with the channel, and only channel 5 is amber.
        const qreal y = 150 + ch * 18;
        p.setPen(QPen(ch == 5 ? kAmber : QColor(0, 160, 150, 170), 1.5));
        // Each row shifts the fixed pattern by its channel and ORs in 0x35 moved 3 bits per
        // channel, so the rows get different bit sequences.
        SquareWave(p, 24, 380, y, y + 10, 8 + ch % 3 * 4, 0x9B5A6D3Cu >> ch | 0x35u << (ch * 3));
    }
    // A compare marking over one column of differences.
    p.fillRect(QRectF(214, 144, 14, 148), QColor(255, 80, 80, 70));

    UseFont(p, 54, true, 4);
    p.setPen(Qt::white);
    // The title spans the full width and is centred in a 64-pixel band from y 28.
    p.drawText(QRectF(0, 28, r.width(), 64), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("VARNEL"));

    UseFont(p, 14, false, 1);
    p.setPen(kTeal.lighter(140));
    p.drawText(QRectF(0, 94, r.width(), 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Digital Output and Input Test"));

    UseFont(p, 11, false, 0);
    p.setPen(QColor(200, 210, 230));
    // Both lines share one rectangle, one aligned left and one aligned right.
    p.drawText(QRectF(16, 300, r.width() - 32, 18), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Sorel Labs Inc."));
    p.drawText(QRectF(16, 300, r.width() - 32, 18), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Starting..."));
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // The half-pixel inset puts the one-pixel frame on whole pixels.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

QPixmap CAppPictures::CompareButton(bool bNext, EButtonState state, const QPalette& palette, qreal ratio)
{
    return Render(bNext ? kNextSize : kPrevSize, ratio,
                  [&](QPainter& p) { DrawCompareButton(p, bNext, state, palette); });
}

QPixmap CAppPictures::Logo(qreal ratio)
{
    // DrawLogo needs no state, so it is passed directly as the draw function.
    return Render(kLogoSize, ratio, DrawLogo);
}

QIcon CAppPictures::Icon()
{
    QIcon icon;
    for (int extent : {16, 32, 48, 64, 128})
        icon.addPixmap(Render(QSize(extent, extent), 1.0, [extent](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            DrawIcon(p, extent);
        }));
    return icon;
}

QPixmap CAppPictures::Splash(qreal ratio)
{
    // The splash is rendered like the logo, with its fixed logical size scaled by the given ratio.
    return Render(kSplashSize, ratio, DrawSplash);
}

} // namespace varnel
