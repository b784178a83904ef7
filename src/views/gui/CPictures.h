#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>

class QPainter;

namespace varnel {

// The pictures of the panes and their bars, drawn in code as shapes on a
// small grid of logical pixels, so they are sharp at every device pixel
// ratio: the buttons' glyphs, the top bar's trigger marker, arrows and
// position icon, and the label bar's trigger row picture.
class CPictures {
public:
    enum EPicture {
        SIZE_INC,       // 12 x 12: the pane takes the whole area
        SIZE_DEC,       // 12 x 12: the panes share the area again
        CLOSE,          // 12 x 12: hide the pane
        TIME_INC,       // 20 x 16: fewer samples per cell
        TIME_DEC,       // 20 x 16: more samples per cell
        VOLT_INC,       // 20 x 16
        VOLT_DEC,       // 20 x 16
        TRIGGER_MARKER, // 13 x 8: the trigger sample's place on the top bar (picture 204)
        ARROW_LEFT,     // 13 x 8: the trigger lies left of the view (picture 203)
        ARROW_RIGHT,    // 13 x 8: the trigger lies right of the view (picture 202)
        POSITION_ICON,  // 5 x 12: left of the position text (picture 205)
        TRIGGER_ROW,    // 47 x 15: on the list row of sample 0 (picture 206)
        PICTURE_COUNT
    };

    // The picture's size in logical pixels.
    static QSize Size(EPicture picture);
    // The picture drawn for a device pixel ratio, enabled or greyed.
    static QPixmap Pixmap(EPicture picture, qreal devicePixelRatio, bool bEnabled = true);
    // The picture as an icon for buttons, with enabled and disabled looks
    // at 1x, 2x and 3x.
    static QIcon Icon(EPicture picture);
    // A transparent pixmap of size logical pixels for a device pixel ratio,
    // painted by draw in logical coordinates (smoothed above 1x only).
    static QPixmap Render(QSize size, qreal devicePixelRatio, const std::function<void(QPainter&)>& draw);
};

} // namespace varnel
