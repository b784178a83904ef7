/*
 * Connects a line edit to CHexEditModel, which holds the operands of each edit operation and
 * formats them as text. The text is always taken back into the model before the operation changes
 * or the operands are read, so typed digits are never lost. ShowOperands writes the model's text
 * back into the field, and every typed character goes through the model at the current cursor and
 * selection.
 */
#include "views/gui/CHexEdit.h"

#include <QKeyEvent>

#include "platform/IPlatform.h"
#include "views/gui/EditFieldState.h"

namespace varnel {

CHexEdit::CHexEdit(QWidget* parent) : QLineEdit(parent)
{
    // The layout of the operands never changes: no pasting, dropping or
    // deleting, only typing over.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    ShowOperands();
}

void CHexEdit::SetGroups(int nGroups)
{
    m_model.SetGroups(nGroups);
    ShowOperands();
}

void CHexEdit::SetOperation(int op)
{
    // Taken before switching, so the digits on screen are stored for the old operation and not the
    // new one.
    m_model.TakeText(text().toStdString());
    m_model.SetOperation(op);
    ShowOperands();
    setEnabled(m_model.GetOperation() != CHexEditModel::OP_NOT);
}

std::span<const uint32_t> CHexEdit::GetOperands()
{
    m_model.TakeText(text().toStdString());
    return m_model.GetOperands();
}

void CHexEdit::ShowOperands()
{
    // The length limit is set before the text, because a line edit cuts a new text down to the
    // limit in force.
    setMaxLength(m_model.GetLimit());
    setText(QString::fromStdString(m_model.Format()));
}

void CHexEdit::keyPressEvent(QKeyEvent* event)
{
    // Delete is swallowed so no operand digit can be removed.
    if (event->key() == Qt::Key_Delete)
        return;
    const char ch = TypedCharacter(*event);
    // Keys for which TypedCharacter gives 0 get the line edit's own handling.
    if (ch == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The cursor and selection are read, changed by the model and written back, with a beep when
    // the model refuses the character.
    CEditState state = ReadEditState(*this);
    const bool bTyped = m_model.TypeChar(state, ch);
    WriteEditState(*this, state);
    if (!bTyped)
        Platform().Beep();
}

} // namespace varnel
