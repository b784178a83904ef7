#pragma once
#include <QLineEdit>
#include <span>

#include "views/CHexEditModel.h"

namespace varnel {

// The pane's "Mask:" field: one eight-digit hexadecimal operand per pod,
// separated by two blanks, typed over in place; one row of operands per
// edit operation.
class CHexEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CHexEdit(QWidget* parent = nullptr);

    // Shows one operand per pod.
    void SetGroups(int nGroups);
    // Keeps what was typed for the current operation, then shows the
    // operands of op; the field is disabled for NOT, which has none.
    void SetOperation(int op);
    // The current operation's operands, one per pod, after taking over the text.
    std::span<const uint32_t> GetOperands();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowOperands();

    CHexEditModel m_model;
};

} // namespace varnel
