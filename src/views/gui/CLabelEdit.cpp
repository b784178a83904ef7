/*
 * Filters the keys of the in-place label editor before QLineEdit handles them. Enter and Escape
 * become the CommitRequested and CancelRequested signals. Delete, Backspace, printable characters
 * without Ctrl or Alt, Cut and Paste are first checked by CLabelRules::OnKey against the span
 * being edited and m_nProtect. Any other key goes straight to QLineEdit.
 */
#include "views/gui/CLabelEdit.h"

#include "platform/IPlatform.h"
#include "views/CLabelRules.h"

#include <QKeyEvent>

namespace varnel {

CLabelEdit::CLabelEdit(QWidget* parent, int protect) : QLineEdit(parent), m_nProtect(protect)
{
    setObjectName(QStringLiteral("labelEdit"));
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CLabelEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit CommitRequested();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit CancelRequested();
        return;
    }
    using Key = CLabelRules::Key;
    Key key;
    if (event->key() == Qt::Key_Delete)
        key = Key::Delete;
    else if (event->key() == Qt::Key_Backspace)
        key = Key::Backspace;
    else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        key = Key::Character;
    else if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
        key = Key::Character; // replaces the selection like a typed character
    else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // With no selection, start and end are both the cursor position, so OnKey sees an empty span
    // at the caret.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const CLabelRules::KeyResult r = CLabelRules::OnKey(key, start, end, m_nProtect);
    // The rules allow the key, so QLineEdit edits the text as usual.
    if (r.bPassOn) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (r.bBeep)
        Platform().Beep();
    // A refused key leaves the text unchanged. The selection OnKey returns is clamped to the text
    // length, so the cursor never lands past the end.
    const int size = static_cast<int>(text().size());
    const int selStart = std::min(r.nSelStart, size);
    const int selEnd = std::min(r.nSelEnd, size);
    if (selEnd > selStart)
        setSelection(selStart, selEnd - selStart);
    else
        setCursorPosition(selStart);
}

} // namespace varnel
