#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/CBitRange.h"
#include "views/CClipboardBlock.h"

namespace varnel {

class IPodSource;

// The list view's rows as plain text on the clipboard, for text editors,
// spreadsheets and terminals, and text from them pasted back.
//
// Copy writes each selected row as the list shows it, without the blanks
// at either end, one row a line.
//
// Paste reads rows of values in the list's format (hexadecimal, binary or
// decimal; a "0x" prefix is hexadecimal in any format). Values are separated
// by commas, semicolons, tabs or two or more blanks; a single blank joins
// the digit groups of one value as WORD, BYTE and BINARY show them, unless
// a group has a "0x" prefix or the format is DECIMAL. The values of a line
// go to the destination's pods from the left, one value a pod, each into
// the pod's bits of the destination (right-aligned there); pods without a
// value keep theirs. Every line has as many values as the first.
class CClipboardText {
public:
    // Columns [c0, c1) of a row's text without the blanks at either end.
    static std::string_view Line(std::string_view rowText, int c0, int c1);

    struct CParsed {
        std::vector<std::vector<uint32_t>> aRows; // the values of each line
        int nBadLine = 0;                         // 1-based: the first line not read; 0 when all were
        std::string strError;                     // what is wrong with it
        int nFormat = 0;                          // the list format it was read in
    };
    // Reads the lines of a text in a list format (CListText::FORMAT_*).
    // Blank lines at the end are dropped; a line with CR LF is read as one.
    static CParsed Parse(std::string_view text, int format);

    // The block that pastes parsed rows into the pods and bits of range:
    // one record a value, with the bits the value's pod has in range. No
    // value, with the message for the user in error, when a line has more
    // values than there are pods or a value does not fit its pod's bits.
    static std::optional<CClipboardBlock> ToBlock(const CParsed& parsed, const IPodSource& pods, const CBitRange& range,
                                                  std::string& error);
    // The whole message for text that cannot be pasted.
    static std::string Message(int line, const std::string& what);
};

} // namespace varnel
