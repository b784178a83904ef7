#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// The texts of the sample location column that the label bar shows beside
// the list view, and of its "Go to..." editor. Locations count from the
// trigger sample, so samples before it are negative; in hexadecimal they are
// shown with a minus sign ("-5"), which the Go to editor reads back.
class CLocationText {
public:
    // One location, right-aligned in 10 characters ("%10d" or "%10X").
    static std::string Line(int location, bool bHex);
    // rows lines from first, each ended by a line break.
    static std::string Column(int first, int rows, bool bHex);
    // String id of the column caption: "Location(H)" or "Location".
    static int CaptionId(bool bHex);
    static std::string Caption(bool bHex);
    // The Go to editor's initial text: the first row as "%X" or "%d".
    static std::string GoToText(int first, bool bHex);
    // The row typed into the Go to editor; nullopt when the text (blanks
    // around it aside) is not a whole number in the radix.
    static std::optional<int> ParseGoTo(std::string_view text, bool bHex);
    // Top of the trigger picture on the row of sample 0 in a column whose
    // first row is first; nullopt when there are no pre-trigger samples or
    // sample 0 lies above the column.
    static std::optional<int> TriggerRowTop(int first, int rowHeight, bool bPretrigger);
};

} // namespace varnel
