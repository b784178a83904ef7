/*
 * Implements the rules of a one-number field in decimal or hexadecimal. SetHex picks the base and
 * the text limit. TypeChar edits a CEditState one character at a time against that base and limit.
 * TakeText turns the finished text into the stored value through Parse, and Format writes the
 * value back as text. Each of them reads the base flag, so SetHex has to come first whenever the
 * base changes.
 */
#include "views/CDecEditModel.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/TextCase.h"

namespace varnel {

void CDecEditModel::SetHex(bool bHex)
{
    m_bHex = bHex;
    // Eight hexadecimal digits cover 32 bits, and ten decimal digits cover the magnitude of a
    // 32-bit int.
    m_nLimit = bHex ? 8 : 10;
}

std::string CDecEditModel::Format() const
{
    char buffer[16];
    // In hexadecimal a negative value prints as its 32 bits, for example -1 as "ffffffff", which
    // Parse reads back as -1.
    std::snprintf(buffer, sizeof buffer, m_bHex ? "%x" : "%d", m_nValue);
    return buffer;
}

void CDecEditModel::TakeText(const std::string& text)
{
    // With no empty value set, an empty text leaves m_nValue as it was.
    if (!text.empty())
        m_nValue = Parse(text, m_bHex);
    else if (m_optEmpty)
        m_nValue = *m_optEmpty;
}

bool CDecEditModel::TypeChar(CEditState& state, char ch) const
{
    const bool bDigit = (ch >= '0' && ch <= '9') || (m_bHex && HexDigitValue(ch) < 16);
    const bool bSign = ch == '-' && state.nSelStart == 0;
    if (!bDigit && !bSign)
        return false;
    // A caret at or past the limit is refused even with a selection. For example, with limit 8 and
    // the caret at 8, nothing is typed.
    if (state.nSelStart >= m_nLimit || state.nSelStart > static_cast<int>(state.strText.size()))
        return false;
    int start = state.nSelStart;
    int end = std::max(state.nSelEnd, start);
    // For example, text "12345678" at limit 8 with the caret at 3 gives end 4. The '4' is replaced
    // and the caret moves to 4.
    if (static_cast<int>(state.strText.size()) >= m_nLimit && start == end)
        end = start + 1; // overtype at the limit
    // Clipping to the text length keeps a selection end past the text from reaching beyond it in
    // replace.
    end = std::min(end, static_cast<int>(state.strText.size()));
    state.strText.replace(start, end - start, 1, static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    state.nSelStart = state.nSelEnd = start + 1;
    return true;
}

int CDecEditModel::Parse(const std::string& text, bool bHex)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        bNegative = text[i++] == '-';
    const int base = bHex ? 16 : 10;
    uint64_t magnitude = 0;
    for (; i < text.size() && HexDigitValue(text[i]) < base; ++i) {
        magnitude = magnitude * base + HexDigitValue(text[i]);
        // Folding after each digit keeps the uint64 from overflowing. Hexadecimal keeps the low 32
        // bits, which match the low bits of the full value. Decimal pins at 2^32, which stays
        // above INT_MAX, so "99999999999" clamps to INT_MAX.
        if (magnitude > 0xFFFFFFFFull)
            magnitude = bHex ? (magnitude & 0xFFFFFFFFull) : 0x100000000ull;
    }
    if (bHex) {
        auto bits = static_cast<uint32_t>(magnitude);
        // Negation is done on the unsigned bits, so "-1" gives 0xFFFFFFFF, which converts to -1.
        return static_cast<int>(bNegative ? 0u - bits : bits);
    }
    const int64_t value = bNegative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace varnel
