/*
 * Joins a QLineEdit to a CDecEditModel. The model holds the number, the base and the text limit,
 * and the widget shows the text and routes keys. A typed character goes to the model's TypeChar on
 * a copy of the text and selection, which is written back only when the model accepts it;
 * otherwise the platform beeps. Losing the focus hands the text to the model and then emits
 * FocusLost.
 */
#include "views/gui/CDecEdit.h"

#include <QKeyEvent>

#include "platform/IPlatform.h"
#include "views/gui/EditFieldState.h"

namespace varnel {

CDecEdit::CDecEdit(QWidget* parent) : QLineEdit(parent)
{
    // Text enters only by typing, so every character passes the rules.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // The text limit depends on the base, so SetHex sets it again after each change.
    setMaxLength(m_model.GetLimit());
}

void CDecEdit::SetHex(bool bHex)
{
    m_model.SetHex(bHex);
    setMaxLength(m_model.GetLimit());
}

void CDecEdit::SetNumber(int value)
{
    m_model.SetNumber(value);
    setText(QString::fromStdString(m_model.Format()));
}

void CDecEdit::SetText(const QString& text)
{
    // Stores the parsed value but shows the caller's text unchanged, so the field can differ from
    // what Format() would give.
    m_model.SetNumber(CDecEditModel::Parse(text.toStdString(), m_model.IsHex()));
    setText(text);
}

void CDecEdit::Revert()
{
    CEditState state = ReadEditState(*this);
    state.strText = m_model.Format();
    const int length = static_cast<int>(state.strText.size());
    // The formatted text can be shorter than what was typed, so the caret and selection are
    // clamped to its length.
    state.nSelStart = std::min(state.nSelStart, length);
    state.nSelEnd = std::min(state.nSelEnd, length);
    WriteEditState(*this, state);
}

void CDecEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Revert();
        return;
    }
    const char ch = TypedCharacter(*event);
    // A read-only field moves its caret and copies, nothing more.
    if (ch == 0 || ch == '\b' || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    CEditState state = ReadEditState(*this);
    if (m_model.TypeChar(state, ch))
        WriteEditState(*this, state);
    else
        Platform().Beep();
}

void CDecEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The model takes the text first; an empty field then shows the model's formatted value, the
    // one set by SetEmptyValue.
    m_model.TakeText(text().toStdString());
    if (text().isEmpty())
        setText(QString::fromStdString(m_model.Format()));
    emit FocusLost();
}

void CDecEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() != QEvent::ReadOnlyChange)
        return;
    // Read-only shows on the window's colour, as a label would.
    QPalette palette;
    // A fresh default palette each time, so turning read-only off brings back the normal base
    // colour.
    if (isReadOnly())
        palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
    setPalette(palette);
}

} // namespace varnel
