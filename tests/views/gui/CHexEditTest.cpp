#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "support/CFakePlatform.h"
#include "views/CHexEditModel.h"
#include "views/gui/CHexEdit.h"

using namespace varnel;

namespace {

struct HexEditFixture : ::testing::Test {
    HexEditFixture()
    {
        edit.resize(300, 24);
        edit.show();
        edit.setFocus();
    }
    void At(int pos) { edit.setCursorPosition(pos); }
    std::vector<uint32_t> Operands()
    {
        auto span = edit.GetOperands();
        return {span.begin(), span.end()};
    }

    test::CFakePlatform platform;
    CHexEdit edit;
};

} // namespace

// Two pods, XOR: typing 'F' in the gap after the first operand writes the
// first digit of the second.
TEST_F(HexEditFixture, TypingInTheGapWritesTheNextGroup)
{
    edit.SetGroups(2);
    edit.SetOperation(CHexEditModel::OP_XOR);
    EXPECT_EQ(edit.text(), QStringLiteral("00000000  00000000"));
    At(8);
    QTest::keyClick(&edit, Qt::Key_F);
    EXPECT_EQ(edit.text(), QStringLiteral("00000000  F0000000"));
    EXPECT_EQ(edit.cursorPosition(), 11);
    EXPECT_EQ(Operands(), (std::vector<uint32_t>{0, 0xF0000000}));
}

// Nothing changes the layout: Backspace and Delete do nothing, other
// characters beep.
TEST_F(HexEditFixture, LayoutIsKept)
{
    edit.SetGroups(2);
    At(4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, QStringLiteral("x "));
    EXPECT_EQ(edit.text(), QStringLiteral("FFFFFFFF  FFFFFFFF"));
    EXPECT_EQ(platform.m_nBeeps, 3);
    QTest::keyClicks(&edit, QStringLiteral("0a"));
    EXPECT_EQ(edit.text(), QStringLiteral("FFFF0AFF  FFFFFFFF"));
}

// What was typed for AND is there again after a visit to OR.
TEST_F(HexEditFixture, OperationsKeepTheirOwnOperands)
{
    At(0);
    QTest::keyClicks(&edit, QStringLiteral("0000"));
    edit.SetOperation(CHexEditModel::OP_OR);
    EXPECT_EQ(edit.text(), QStringLiteral("00000000"));
    edit.SetOperation(CHexEditModel::OP_AND);
    EXPECT_EQ(edit.text(), QStringLiteral("0000FFFF"));
}

// SHL shows its count; only the last two places can be typed and the first
// of them takes 0 or 1. NOT disables the field.
TEST_F(HexEditFixture, ShiftCountAndNot)
{
    edit.SetOperation(CHexEditModel::OP_SHL);
    EXPECT_EQ(edit.text(), QStringLiteral("00000001"));
    At(6);
    QTest::keyClick(&edit, Qt::Key_2);
    EXPECT_EQ(platform.m_nBeeps, 1);
    QTest::keyClicks(&edit, QStringLiteral("1f"));
    EXPECT_EQ(edit.text(), QStringLiteral("0000001F"));
    At(2);
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(edit.cursorPosition(), 3);
    EXPECT_EQ(edit.text(), QStringLiteral("0000001F"));
    EXPECT_EQ(edit.GetOperands()[0], 0x1Fu);
    EXPECT_TRUE(edit.isEnabled());
    edit.SetOperation(CHexEditModel::OP_NOT);
    EXPECT_FALSE(edit.isEnabled());
    edit.SetOperation(CHexEditModel::OP_COUNTER);
    EXPECT_TRUE(edit.isEnabled());
}
