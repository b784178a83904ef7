/*
 * Rasterizes an SVG icon into a square, transparent PNG of the given pixel size, returning false
 * with a message in error when reading or writing fails.
 */
#include "CIconRenderer.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

bool CIconRenderer::Render(const QString& svgPath, int size, const QString& pngPath, QString& error)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        error = QStringLiteral("cannot read the icon %1").arg(svgPath);
        return false;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialized, so clearing keeps areas the SVG leaves undrawn
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(pngPath, "PNG")) {
        error = QStringLiteral("cannot write %1").arg(pngPath);
        return false;
    }
    return true;
}
