#pragma once
#include "views/CEditState.h"

class QKeyEvent;
class QLineEdit;

namespace varnel {

// The bridge between a Qt line edit and the typing rules of the numeric
// fields, which work on a plain CEditState.

// The field's text, selection and caret.
CEditState ReadEditState(const QLineEdit& edit);
// Shows the state's text and puts the caret (or selection) where it says.
void WriteEditState(QLineEdit& edit, const CEditState& state);
// The one Latin-1 character a key press types, or 0 when it types none
// (keys held with Ctrl or Alt type nothing; Backspace types '\b').
char TypedCharacter(const QKeyEvent& event);

} // namespace varnel
