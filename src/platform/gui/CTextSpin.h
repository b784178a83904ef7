#pragma once
#include <QAbstractSpinBox>
#include <QString>
#include <functional>

namespace varnel {

// An edit with up-down arrows whose text is not simply a number: each step
// asks a stepper for the text that follows the current one ("Endless",
// levels in volts, lengths rounded by the pattern's rules). Up and Page Up
// step +1, Down and Page Down -1, the arrows likewise.
class CTextSpin : public QAbstractSpinBox {
    Q_OBJECT
public:
    using Stepper = std::function<QString(const QString& text, int steps)>;

    explicit CTextSpin(QWidget* parent = nullptr);

    void SetStepper(Stepper stepper) { m_stepper = std::move(stepper); }
    // Only the digits 0 to 9 can be typed.
    void SetDigitsOnly(bool digitsOnly) { m_bDigitsOnly = digitsOnly; }
    void SetText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // The text changed by a step (not by typing).
    void Stepped();

protected:
    StepEnabled stepEnabled() const override;

private:
    Stepper m_stepper;
    bool m_bDigitsOnly = false;
};

} // namespace varnel
