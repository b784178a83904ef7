/*
 * Shows the platform colour dialog preset to the current colour and turns the answer into a
 * ViewColor, or nullopt when cancelled.
 */
#include "views/gui/CColorChooser.h"

#include <QColorDialog>

namespace varnel {

std::optional<ViewColor> CColorChooser::Ask(QWidget* parent, ViewColor initial)
{
    const QColor color = QColorDialog::getColor(QColor::fromRgb(initial), parent);
    if (!color.isValid())
        return std::nullopt;
    // Keeps only the low 24 bits, dropping the alpha byte that rgb() always sets.
    return static_cast<ViewColor>(color.rgb() & 0xFFFFFF);
}

} // namespace varnel
