/*
 * Paints a Next or Previous difference button entirely through CAppPictures and fixes the widget
 * at its picture's size when it is built. Disabled is tested before pressed, so a greyed button is
 * never drawn sunken, and shape antialiasing is on only above a device pixel ratio of 1.
 */
#include "app/gui/CBitmapButton.h"

#include <QPainter>

#include "app/gui/CAppPictures.h"

namespace varnel {

CBitmapButton::CBitmapButton(bool bNext, QWidget* parent) : QAbstractButton(parent), m_bNext(bNext)
{
    setFixedSize(sizeHint());
}

QSize CBitmapButton::sizeHint() const
{
    return m_bNext ? CAppPictures::kNextSize : CAppPictures::kPrevSize;
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, devicePixelRatioF() > 1.0);
    painter.setRenderHint(QPainter::TextAntialiasing);
    CAppPictures::EButtonState state = CAppPictures::BUTTON_UP;
    if (!isEnabled())
        state = CAppPictures::BUTTON_DISABLED;
    else if (isDown())
        state = CAppPictures::BUTTON_DOWN;
    CAppPictures::DrawCompareButton(painter, m_bNext, state, palette());
}

} // namespace varnel
