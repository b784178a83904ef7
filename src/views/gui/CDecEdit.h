#pragma once
#include <QLineEdit>

#include "views/CDecEditModel.h"

namespace varnel {

// A one-number field in decimal or hexadecimal: the pane's "Selection from"
// and "To" fields. It takes only the characters of its base, types over the
// character at the caret at its text limit, restores its stored value on
// Escape and reports when it loses the focus. Read-only, it takes no
// typing at all and shows so with the window's background.
class CDecEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDecEdit(QWidget* parent = nullptr);

    void SetHex(bool bHex);
    int GetNumber() const { return m_model.GetNumber(); }
    // Stores the value and shows it ("%x" or "%d").
    void SetNumber(int value);
    // Shows the text unchanged and stores what it reads as.
    void SetText(const QString& text);
    // Shows the stored value again, keeping the caret and selection.
    void Revert();
    // What an empty field stands for; it shows that value once left.
    void SetEmptyValue(int value) { m_model.SetEmptyValue(value); }

signals:
    // The field lost the focus; its text has been taken over.
    void FocusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CDecEditModel m_model;
};

} // namespace varnel
