#include "views/CLabelRules.h"

#include <algorithm>

namespace varnel {

int CLabelRules::ProtectedLength(std::string_view label)
{
    const auto colon = label.find(':');
    return colon == std::string_view::npos ? 0 : static_cast<int>(colon) + 1;
}

std::string CLabelRules::CommitText(std::string_view text)
{
    text = text.substr(0, text.find_first_of("\r\n"));
    return std::string(text.substr(0, MaxLabel));
}

CLabelRules::KeyResult CLabelRules::OnKey(Key key, int selStart, int selEnd, int protect)
{
    if (selEnd < selStart)
        std::swap(selStart, selEnd);
    const KeyResult pass{true, false, selStart, selEnd};
    if (protect <= 0)
        return pass;
    switch (key) {
    case Key::Delete:
        // The caret steps over a protected character instead of deleting it.
        if (selStart < protect)
            return {false, true, selStart + 1, selStart + 1};
        return pass;
    case Key::Backspace:
        // Nothing left of the protected end may be erased, neither by a caret
        // at its end nor by a selection reaching into it.
        if (selStart < protect || (selStart == protect && selEnd == protect))
            return {false, true, std::max(selStart, protect), std::max(selEnd, protect)};
        return pass;
    case Key::Character:
        // Typing over a selection that reaches into the fixed part would
        // replace it: the selection starts at the fixed part's end instead.
        if (selStart < protect)
            return {false, true, protect, std::max(selEnd, protect)};
        return pass;
    }
    return pass;
}

} // namespace varnel
