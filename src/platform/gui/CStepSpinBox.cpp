/*
 * A QSpinBox that hands each step to an optional handler for the new value. setValue still keeps
 * the result inside the range, and a typed value out of range moves to the nearest limit.
 */
#include "platform/gui/CStepSpinBox.h"

#include <QLineEdit>

namespace varnel {

CStepSpinBox::CStepSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void CStepSpinBox::stepBy(int steps)
{
    if (!m_fnStep) {
        QSpinBox::stepBy(steps);
        return;
    }
    setValue(m_fnStep(value(), steps));
    selectAll();
}

QAbstractSpinBox::StepEnabled CStepSpinBox::stepEnabled() const
{
    if (!m_fnStep)
        return QSpinBox::stepEnabled();
    if (isReadOnly() || !isEnabled())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace varnel
