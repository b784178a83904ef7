#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

class QPainter;
class QPalette;

namespace varnel {

// The shell's pictures, drawn in code so they are sharp at every device
// pixel ratio: the Next and Previous difference buttons (a not-equal sign,
// an arrow and the word, on the button face), the menu bar's logo and the
// start-up artwork of the splash window.
class CAppPictures {
public:
    enum EButtonState { BUTTON_UP, BUTTON_DOWN, BUTTON_DISABLED };

    static constexpr QSize kNextSize{60, 21};
    static constexpr QSize kPrevSize{65, 21};
    static constexpr QSize kLogoSize{72, 18};
    static constexpr QSize kSplashSize{404, 325};

    // The Next (bNext) or Previous difference button in a state, drawn at
    // (0,0) in logical pixels, with its own raised or sunken edge.
    static void DrawCompareButton(QPainter& p, bool bNext, EButtonState state, const QPalette& palette);
    static void DrawLogo(QPainter& p);
    // The application's icon (resource 128): a square wave on the badge.
    static void DrawIcon(QPainter& p, int extent);
    static void DrawSplash(QPainter& p);

    // Any of the pictures rendered for a device pixel ratio.
    static QPixmap CompareButton(bool bNext, EButtonState state, const QPalette& palette, qreal ratio);
    static QPixmap Logo(qreal ratio);
    static QPixmap Splash(qreal ratio);
    static QIcon Icon();
};

} // namespace varnel
