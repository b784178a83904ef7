#pragma once
#include <QAbstractButton>

namespace varnel {

// A picture button of the action bar (Next or Previous difference): it
// takes the size of its picture and shows it raised, pressed or greyed.
// There is no focus picture.
class CBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    CBitmapButton(bool bNext, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bNext;
};

} // namespace varnel
