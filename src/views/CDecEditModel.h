#pragma once
#include <optional>
#include <string>

#include "views/CEditState.h"

namespace varnel {

// The rules of a one-number field in decimal or hexadecimal (the pane's
// "Selection from" and "To" fields): which typed characters it takes, its
// text limit with overtype at the limit, and the stored value.
class CDecEditModel {
public:
    // Hexadecimal (limit 8 characters) or decimal (limit 10).
    void SetHex(bool bHex);
    bool IsHex() const { return m_bHex; }
    int GetLimit() const { return m_nLimit; }

    int GetNumber() const { return m_nValue; }
    void SetNumber(int value) { m_nValue = value; }
    // The stored value as the field shows it: "%x" or "%d".
    std::string Format() const;
    // Takes over a text typed or set: parsed in the field's base. An empty
    // text keeps the stored value, or takes the empty value when the field
    // has one.
    void TakeText(const std::string& text);
    // What an empty text stands for (the "To" field: -1, the last row).
    void SetEmptyValue(int value) { m_optEmpty = value; }

    // Types one character into the field. Digits (and A-F in hexadecimal,
    // lower case becoming upper case) replace the selection; "-" only at the
    // start. At the limit with nothing selected the character at the caret
    // is typed over. Returns false, leaving the state alone, when the
    // character is refused (the field then beeps).
    bool TypeChar(CEditState& state, char ch) const;

    // A number as strtol reads it in base 16 or 10: leading blanks, an
    // optional sign, then digits up to the first other character (0 when
    // there are none). Decimal values beyond the 32-bit range are clamped;
    // hexadecimal ones keep their low 32 bits, so "%x" of a negative value
    // reads back as the same value.
    static int Parse(const std::string& text, bool bHex);

private:
    bool m_bHex = false;
    int m_nLimit = 10;
    int m_nValue = 0;
    std::optional<int> m_optEmpty;
};

} // namespace varnel
