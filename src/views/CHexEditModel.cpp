/*
 * Holds one operand row per edit operation and maps it to and from the fixed-layout text of the
 * "Mask:" field. Format writes the current row as text, TakeText parses the edited text back into
 * that row, and TypeChar works out where a typed hex digit lands. SetGroups sets how many operands
 * are shown. It only ever grows the rows, so operands typed for pods that are later hidden are
 * kept. SetOperation switches which row all of these work on.
 */
#include "views/CHexEditModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace varnel {

namespace {

// The operand every new group of an operation starts with.
constexpr uint32_t kDefaults[CHexEditModel::OP_COUNT] = {0xFFFFFFFFu, 0, 0, 0, 0xFFFFFFFFu, 1, 1, 0};

// Returns the digit's value 0..15, accepting either case, or -1 for a character that is not a hex
// digit.
int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
}

// Reads a hexadecimal number at pos as "%X" does: leading blanks skipped,
// then the digits; false when there are none.
bool ReadHex(const std::string& text, size_t pos, uint32_t& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    uint32_t result = 0;
    bool bAny = false;
    for (; pos < text.size() && HexValue(text[pos]) >= 0; ++pos) {
        result = (result << 4) | static_cast<uint32_t>(HexValue(text[pos]));
        bAny = true;
    }
    if (bAny)
        value = result;
    return bAny;
}

} // namespace

// Every row starts with kMinGroups default operands, so it is never shorter than the group count
// until SetGroups raises it.
CHexEditModel::CHexEditModel()
{
    for (int op = 0; op < OP_COUNT; ++op)
        m_aOperands[op].assign(kMinGroups, kDefaults[op]);
}

uint32_t CHexEditModel::DefaultOperand(int op)
{
    return op >= 0 && op < OP_COUNT ? kDefaults[op] : 0;
}

void CHexEditModel::SetGroups(int nGroups)
{
    m_nGroups = std::max(1, nGroups);
    for (int op = 0; op < OP_COUNT; ++op) {
        if (static_cast<int>(m_aOperands[op].size()) < m_nGroups)
            m_aOperands[op].resize(m_nGroups, kDefaults[op]);
    }
}

void CHexEditModel::SetOperation(int op)
{
    if (op >= 0 && op < OP_COUNT)
        m_nOp = op;
}

int CHexEditModel::GetLimit() const
{
    if (m_nOp == OP_NOT || IsShift())
        return 8;
    // Each group is 8 digits plus 2 blanks, and the last group has no trailing blanks: 3 groups
    // give 3 x 10 - 2 = 28.
    return m_nGroups * 10 - 2;
}

std::span<const uint32_t> CHexEditModel::GetOperands() const
{
    return GetOperands(m_nOp);
}

std::span<const uint32_t> CHexEditModel::GetOperands(int op) const
{
    if (op < 0 || op >= OP_COUNT)
        return {};
    return std::span<const uint32_t>(m_aOperands[op]).first(m_nGroups);
}

std::string CHexEditModel::Format() const
{
    std::string text;
    char group[16];
    for (int i = 0; i < m_nGroups; ++i) {
        std::snprintf(group, sizeof group, "%08X  ", static_cast<unsigned>(m_aOperands[m_nOp][i]));
        text += group;
    }
    // Cuts the trailing two blanks after the last group. For NOT, SHL and SHR the limit of 8 keeps
    // only the first operand.
    text.resize(std::min<size_t>(text.size(), GetLimit()));
    return text;
}

void CHexEditModel::TakeText(const std::string& text)
{
    if (m_nOp == OP_NOT || text.empty())
        return;
    auto& operands = m_aOperands[m_nOp];
    if (IsShift()) {
        // The whole field is one shift count, so only operand 0 is read.
        ReadHex(text, 0, operands[0]);
        return;
    }
    for (int i = 0; i < m_nGroups; ++i) {
        const size_t pos = static_cast<size_t>(i) * 10;
        if (pos < text.size())
            ReadHex(text, pos, operands[i]);
    }
}

bool CHexEditModel::TypeChar(CEditState& state, char ch) const
{
    if (HexValue(ch) < 0)
        return false;
    int p = state.nSelStart;
    if (IsShift()) {
        // Positions 0..5 are fixed leading zeros: the caret steps past them and the digit is not
        // taken.
        if (p >= 0 && p < 6) {
            state.nSelStart = state.nSelEnd = p + 1;
            return false;
        }
        // Allowing only 0 or 1 at position 6 keeps the shift count at most 1F hex (31).
        if (p == 6 && ch != '0' && ch != '1')
            return false;
        if (p > 7)
            return false;
    } else {
        const int limit = GetLimit();
        if (p < 0 || p >= limit)
            return false;
        // A caret in the blank gap (positions 8 or 9 of a group) jumps to the next group's first
        // digit: 18 becomes 20.
        if (p % 10 > 7)
            p = (p / 10 + 1) * 10;
        if (p >= limit)
            return false;
    }
    if (p >= static_cast<int>(state.strText.size()))
        return false;
    state.strText[p] = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    state.nSelStart = state.nSelEnd = p + 1;
    return true;
}

} // namespace varnel
