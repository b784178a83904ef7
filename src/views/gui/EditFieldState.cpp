/*
 * Copies a QLineEdit's text and caret or selection into a CEditState and writes one back. It also
 * reduces a key press to a single typed byte, so the numeric typing rules never handle Qt types.
 */
#include "views/gui/EditFieldState.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace varnel {

CEditState ReadEditState(const QLineEdit& edit)
{
    CEditState state;
    state.strText = edit.text().toStdString();
    if (edit.hasSelectedText()) {
        state.nSelStart = edit.selectionStart();
        state.nSelEnd = edit.selectionEnd();
    } else {
        // With no selection, both ends equal the caret, so an empty range stands for a plain
        // caret.
        state.nSelStart = state.nSelEnd = edit.cursorPosition();
    }
    return state;
}

void WriteEditState(QLineEdit& edit, const CEditState& state)
{
    const QString text = QString::fromStdString(state.strText);
    // setText is called only when the text really differs.
    if (edit.text() != text)
        edit.setText(text);
    if (state.nSelEnd > state.nSelStart)
        edit.setSelection(state.nSelStart, state.nSelEnd - state.nSelStart);
    else
        edit.setCursorPosition(state.nSelStart);
}

char TypedCharacter(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return '\b';
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event.text();
    // Only one printable character no higher than 0x7E passes. For example, 'é' (0xE9) or a
    // two-character text yields 0.
    if (text.size() != 1 || !text[0].isPrint() || text[0].unicode() > 0x7E)
        return 0;
    return static_cast<char>(text[0].unicode());
}

} // namespace varnel
