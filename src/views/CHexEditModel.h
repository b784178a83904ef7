#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "views/CEditState.h"

namespace varnel {

// The operand table of the pane's "Mask:" field and the rules of its text:
// one operand row per edit operation (AND, OR, NOT, XOR, FILL, SHL, SHR,
// Counter), one 32-bit operand per pod in each row. The field shows the
// current operation's operands as eight hexadecimal digits each, separated
// by two blanks, and is typed over in place, so the layout never changes.
class CHexEditModel {
public:
    enum : int { OP_AND, OP_OR, OP_NOT, OP_XOR, OP_FILL, OP_SHL, OP_SHR, OP_COUNTER, OP_COUNT };
    // Every row holds at least this many operands.
    static constexpr int kMinGroups = 8;

    CHexEditModel();

    // The operand every pod starts with for an operation (0 for an unknown one).
    static uint32_t DefaultOperand(int op);

    // The number of operands shown: the pane's pod count (at least 1).
    void SetGroups(int nGroups);
    int GetGroups() const { return m_nGroups; }
    // Switches to another operation (0..7; others are ignored). Call
    // TakeText first so the operands typed so far are kept.
    void SetOperation(int op);
    int GetOperation() const { return m_nOp; }
    // Text limit: 8 for NOT, SHL and SHR (one operand), else groups x 10 - 2.
    int GetLimit() const;

    // The current operation's operands, one per group.
    std::span<const uint32_t> GetOperands() const;
    std::span<const uint32_t> GetOperands(int op) const;

    // The field's text for the current operation.
    std::string Format() const;
    // Reads the field's text back into the current operation's operands:
    // SHL and SHR read the whole text as the shift count; the other
    // operations read group i at position 10 x i. NOT and an empty text
    // change nothing; a group without digits keeps its operand.
    void TakeText(const std::string& text);

    // Types one character over the character at the selection start.
    // Returns false when the field beeps; the caret may still have moved
    // (SHL and SHR step over their fixed leading zeros).
    bool TypeChar(CEditState& state, char ch) const;

private:
    bool IsShift() const { return m_nOp == OP_SHL || m_nOp == OP_SHR; }

    int m_nGroups = 1;
    int m_nOp = OP_AND;
    std::array<std::vector<uint32_t>, OP_COUNT> m_aOperands;
};

} // namespace varnel
