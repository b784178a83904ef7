/*
 * A spin box whose steps replace the line edit's text with what a stepper returns, then emit
 * Stepped; without a stepper both arrows are off.
 */
#include "platform/gui/CTextSpin.h"

#include <QLineEdit>
#include <algorithm>

namespace varnel {

CTextSpin::CTextSpin(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(true);
}

void CTextSpin::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

void CTextSpin::stepBy(int steps)
{
    // A zero step changes nothing and emits no signal.
    if (!m_stepper || steps == 0)
        return;
    lineEdit()->setText(m_stepper(text(), steps));
    lineEdit()->selectAll();
    emit Stepped();
}

QValidator::State CTextSpin::validate(QString& input, int&) const
{
    if (!m_bDigitsOnly)
        return QValidator::Acceptable;
    // An empty input passes, since no character fails the digit test.
    const bool digits = std::all_of(input.begin(), input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled CTextSpin::stepEnabled() const
{
    if (isReadOnly() || !m_stepper)
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace varnel
