#include <gtest/gtest.h>

#include <vector>

#include "views/CHexEditModel.h"

using namespace varnel;

namespace {

std::vector<uint32_t> Operands(const CHexEditModel& model)
{
    auto span = model.GetOperands();
    return {span.begin(), span.end()};
}

} // namespace

// The first operands of every operation and the text each shows with two pods.
TEST(CHexEditModelTest, DefaultOperandsAndLayout)
{
    const struct {
        int op;
        const char* text;
        int limit;
    } cases[] = {
        {CHexEditModel::OP_AND, "FFFFFFFF  FFFFFFFF", 18},
        {CHexEditModel::OP_OR, "00000000  00000000", 18},
        {CHexEditModel::OP_NOT, "00000000", 8},
        {CHexEditModel::OP_XOR, "00000000  00000000", 18},
        {CHexEditModel::OP_FILL, "FFFFFFFF  FFFFFFFF", 18},
        {CHexEditModel::OP_SHL, "00000001", 8},
        {CHexEditModel::OP_SHR, "00000001", 8},
        {CHexEditModel::OP_COUNTER, "00000000  00000000", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        CHexEditModel model;
        model.SetGroups(2);
        model.SetOperation(c.op);
        EXPECT_EQ(model.Format(), c.text);
        EXPECT_EQ(model.GetLimit(), c.limit);
    }
    CHexEditModel one;
    EXPECT_EQ(one.Format(), "FFFFFFFF");
    EXPECT_EQ(one.GetLimit(), 8);
}

struct HexTypeCase {
    const char* name;
    int op;
    int groups;
    int pos;
    char ch;
    bool bAccepted;
    const char* after;
    int caret;
};

TEST(CHexEditModelTest, OvertypeRules)
{
    using M = CHexEditModel;
    const HexTypeCase cases[] = {
        {"digit typed over", M::OP_XOR, 2, 0, '7', true, "70000000  00000000", 1},
        {"lower case becomes upper", M::OP_XOR, 2, 3, 'c', true, "000C0000  00000000", 4},
        {"in the gap: first digit of the next group", M::OP_XOR, 2, 8, 'F', true, "00000000  F0000000", 11},
        {"second blank of the gap", M::OP_XOR, 2, 9, '1', true, "00000000  10000000", 11},
        {"last digit of the last group", M::OP_XOR, 2, 17, '1', true, "00000000  00000001", 18},
        {"at the limit", M::OP_XOR, 2, 18, '1', false, "00000000  00000000", 18},
        {"gap of the last group", M::OP_XOR, 1, 8, '1', false, "00000000", 8},
        {"not a hex digit", M::OP_XOR, 2, 0, 'g', false, "00000000  00000000", 0},
        {"backspace refused", M::OP_XOR, 2, 2, '\b', false, "00000000  00000000", 2},
        {"blank refused", M::OP_XOR, 2, 0, ' ', false, "00000000  00000000", 0},
        {"shift count high digit 1", M::OP_SHL, 2, 6, '1', true, "00000011", 7},
        {"shift count high digit 2 refused", M::OP_SHL, 2, 6, '2', false, "00000001", 6},
        {"shift count low digit", M::OP_SHR, 1, 7, 'F', true, "0000000F", 8},
        {"shift count past the end", M::OP_SHR, 1, 8, '1', false, "00000001", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHexEditModel model;
        model.SetGroups(c.groups);
        model.SetOperation(c.op);
        CEditState state{model.Format(), c.pos, c.pos};
        EXPECT_EQ(model.TypeChar(state, c.ch), c.bAccepted);
        EXPECT_EQ(state.strText, c.after);
        EXPECT_EQ(state.nSelStart, c.caret);
    }
}

// The leading six places of a shift count cannot be typed: the caret steps
// over them and the field beeps.
TEST(CHexEditModelTest, ShiftCountSkipsItsLeadingZeros)
{
    CHexEditModel model;
    model.SetOperation(CHexEditModel::OP_SHL);
    for (int p = 0; p < 6; ++p) {
        CEditState state{model.Format(), p, p};
        EXPECT_FALSE(model.TypeChar(state, '1'));
        EXPECT_EQ(state.nSelStart, p + 1);
        EXPECT_EQ(state.strText, "00000001");
    }
}

// Each operation keeps its own row: what was typed for AND is there again
// after a visit to OR.
TEST(CHexEditModelTest, EachOperationKeepsItsOperands)
{
    CHexEditModel model;
    model.SetGroups(2);
    model.TakeText("0000FFFF  12345678");
    EXPECT_EQ(Operands(model), (std::vector<uint32_t>{0xFFFF, 0x12345678}));
    model.SetOperation(CHexEditModel::OP_OR);
    EXPECT_EQ(model.Format(), "00000000  00000000");
    model.TakeText("00000001  00000002");
    model.SetOperation(CHexEditModel::OP_AND);
    EXPECT_EQ(model.Format(), "0000FFFF  12345678");
    model.SetOperation(CHexEditModel::OP_OR);
    EXPECT_EQ(Operands(model), (std::vector<uint32_t>{1, 2}));
}

TEST(CHexEditModelTest, TakingOverTheText)
{
    CHexEditModel model;
    model.SetGroups(3);
    model.SetOperation(CHexEditModel::OP_XOR);
    // A short text reads the groups it holds; the rest keep their operands.
    model.TakeText("0000000A  0B");
    EXPECT_EQ(Operands(model), (std::vector<uint32_t>{0xA, 0xB, 0}));
    model.TakeText("");
    EXPECT_EQ(Operands(model), (std::vector<uint32_t>{0xA, 0xB, 0}));
    // Shift counts read the whole text.
    model.SetOperation(CHexEditModel::OP_SHR);
    model.TakeText("0000001F");
    EXPECT_EQ(model.GetOperands()[0], 0x1Fu);
    // NOT has no operand to take.
    model.SetOperation(CHexEditModel::OP_NOT);
    model.TakeText("FFFFFFFF");
    EXPECT_EQ(model.GetOperands()[0], 0u);
}

// Panes of more than eight pods get an operand for every pod, each starting
// at its operation's first value.
TEST(CHexEditModelTest, EveryPodHasAnOperand)
{
    CHexEditModel model;
    model.SetGroups(10);
    EXPECT_EQ(model.GetLimit(), 98);
    EXPECT_EQ(model.GetOperands().size(), 10u);
    EXPECT_EQ(model.GetOperands()[9], 0xFFFFFFFFu);
    model.SetOperation(CHexEditModel::OP_SHL);
    EXPECT_EQ(model.GetOperands()[9], 1u);
    model.SetGroups(0);
    EXPECT_EQ(model.GetGroups(), 1);
}
