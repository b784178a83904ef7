#pragma once

#include <string>
#include <string_view>

namespace varnel {

// Rules of the in-place label editor. A channel label starts with a fixed
// part up to and including its first ':' ("B3:") that the user may not
// change; at most MaxLabel characters of the edited text are kept.
class CLabelRules {
public:
    static constexpr int MaxLabel = 9;
    // Protected length for no protection (the Go to editor).
    static constexpr int NoProtect = -1;

    // Characters up to and including the first ':'; 0 when there is none.
    static int ProtectedLength(std::string_view label);
    // The text a commit keeps: up to the first line break, at most MaxLabel
    // characters.
    static std::string CommitText(std::string_view text);

    // What the editor does with a key, given its selection [selStart, selEnd)
    // and protected length. bPassOn: the key edits normally; otherwise the
    // editor beeps (bBeep) and sets the selection to the one given.
    struct KeyResult {
        bool bPassOn;
        bool bBeep;
        int nSelStart;
        int nSelEnd;
    };
    enum class Key { Delete, Backspace, Character };
    static KeyResult OnKey(Key key, int selStart, int selEnd, int protect);
};

} // namespace varnel
