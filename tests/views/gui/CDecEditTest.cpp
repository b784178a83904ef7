#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "support/CFakePlatform.h"
#include "views/gui/CDecEdit.h"

using namespace varnel;

namespace {

// A shown field with the focus, its text typed by keys.
struct DecEditFixture : ::testing::Test {
    DecEditFixture()
    {
        window.resize(200, 40);
        edit = new CDecEdit(&window);
        edit->move(0, 0);
        other = new QLineEdit(&window);
        other->move(0, 20);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
    void Type(const char* keys) { QTest::keyClicks(edit, QString::fromLatin1(keys)); }

    test::CFakePlatform platform;
    QWidget window;
    CDecEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(DecEditFixture, TakesOnlyDecimalDigitsAndALeadingMinus)
{
    Type("-1a2 3-");
    EXPECT_EQ(edit->text(), QStringLiteral("-123"));
    EXPECT_EQ(platform.m_nBeeps, 3); // 'a', ' ' and the second '-'
}

TEST_F(DecEditFixture, HexadecimalTakesLettersInUpperCase)
{
    edit->SetHex(true);
    Type("1fg");
    EXPECT_EQ(edit->text(), QStringLiteral("1F"));
    EXPECT_EQ(platform.m_nBeeps, 1);
}

// At its 10-character limit the field types over the character at the caret
// and refuses anything at the end.
TEST_F(DecEditFixture, TypesOverAtTheLimit)
{
    Type("1234567890");
    QTest::keyClick(edit, Qt::Key_1);
    EXPECT_EQ(edit->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(platform.m_nBeeps, 1);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Right);
    Type("77");
    EXPECT_EQ(edit->text(), QStringLiteral("1774567890"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("174567890"));
}

// Escape shows the stored value again; leaving the field stores the text
// and reports it.
TEST_F(DecEditFixture, EscapeRevertsAndLeavingStores)
{
    edit->SetNumber(42);
    QSignalSpy lost(edit, &CDecEdit::FocusLost);
    QTest::keyClick(edit, Qt::Key_End);
    Type("7");
    EXPECT_EQ(edit->text(), QStringLiteral("427"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    EXPECT_EQ(edit->GetNumber(), 42);
    Type("5");
    other->setFocus();
    EXPECT_EQ(edit->GetNumber(), 425);
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(DecEditFixture, SetTextShowsItUnchangedAndStoresItsValue)
{
    edit->SetHex(true);
    edit->SetText(QStringLiteral("ff"));
    EXPECT_EQ(edit->text(), QStringLiteral("ff"));
    EXPECT_EQ(edit->GetNumber(), 255);
    edit->SetNumber(-1);
    EXPECT_EQ(edit->text(), QStringLiteral("ffffffff"));
}
