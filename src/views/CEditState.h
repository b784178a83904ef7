#pragma once
#include <string>

namespace varnel {

// The text of a one-line edit field with its selection: characters
// nSelStart up to (not including) nSelEnd are selected; with nothing
// selected both are the caret position.
struct CEditState {
    std::string strText;
    int nSelStart = 0;
    int nSelEnd = 0;
};

} // namespace varnel
