#pragma once
#include <QSpinBox>
#include <functional>

namespace varnel {

// A number field with up-down arrows whose steps a handler decides: the
// arrows, the Up and Down keys, Page Up and Down and the wheel hand the
// handler the field's value and the steps (positive up, negative down), and
// the field shows the value it returns. Both arrows stay usable, since the
// handler alone knows where a step ends. Without a handler it steps as a
// QSpinBox does. Typed values are taken from the whole range; the dialog
// cuts them to its own rules when it reads the field.
class CStepSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using StepHandler = std::function<int(int value, int steps)>;

    explicit CStepSpinBox(QWidget* parent = nullptr);

    void SetStepHandler(StepHandler handler) { m_fnStep = std::move(handler); }
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    StepHandler m_fnStep;
};

} // namespace varnel
