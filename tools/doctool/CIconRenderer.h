#pragma once

#include <QString>

// Renders the application's SVG icon to a square PNG of a given size, for
// the icon theme's fixed-size folders.
class CIconRenderer {
public:
    bool Render(const QString& svgPath, int size, const QString& pngPath, QString& error);
};
