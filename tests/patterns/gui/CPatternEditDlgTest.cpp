/*
 * Drives CPatternEditDlg through its widgets with the PatternDialogDriver helpers, and checks what
 * the list and the rows show after clicks, keys and menu choices. The fixture puts a CFakePlatform
 * in scope for every test, so file dialogs, messages and help requests go to it. The dialog
 * changes its list in place. Row values reach the patterns only when the dialog is closed with
 * Close or Enter, not with Escape.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>

#include "patterns/CPatternList.h"
#include "patterns/gui/CPatternEditDlg.h"
#include "support/CFakePlatform.h"
#include "support/PatternDialogDriver.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A pane's list: Counter patterns of 32 bits of the given lengths.
void Fill(CPatternList& list, std::initializer_list<int> lengths)
{
    for (int length : lengths)
        list.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, length, 32));
}

// The scope member is declared after platform, so it is built after the platform it refers to and
// destroyed before it.
struct CPatternEditDlgTest : ::testing::Test {
    CFakePlatform platform;
    CPlatformScope scope{platform};
    CPatternList list;
};

} // namespace

TEST_F(CPatternEditDlgTest, ButtonsStartDisabledAndFollowTheSelection)
{
    Fill(list, {100, 200, 300});
    CPatternEditDlg dlg(list);
    ASSERT_TRUE(Open(dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Pattern edit"));
    // With nothing selected only Replace is on, matching the editor's InsertAfter mode, and
    // Properties is off as well.
    EXPECT_EQ(ButtonState(dlg), "R---");
    EXPECT_FALSE(ButtonOf(dlg, CPatternListButtons::IDC_PROPERTIES)->isEnabled());
    ASSERT_EQ(ListOf(dlg)->count(), 3);
    // Index labels count from 1, so the third row shows "3".
    EXPECT_EQ(qobject_cast<QLabel*>(ListOf(dlg)->Row(2)->Control(CPatternRowDlg::IDC_INDEX))->text(), "3");

    ClickRow(dlg, 2);
    EXPECT_EQ(ButtonState(dlg), "RDU-");
    EXPECT_TRUE(ListOf(dlg)->Row(2)->IsSelected());
    // The selected row is painted in the highlight colour, the others not.
    EXPECT_EQ(ListOf(dlg)->Row(2)->grab().toImage().pixelColor(1, 1), QColor(0, 128, 128));
    EXPECT_NE(ListOf(dlg)->Row(1)->grab().toImage().pixelColor(1, 1), QColor(0, 128, 128));
    ClickRow(dlg, 0);
    EXPECT_EQ(ButtonState(dlg), "RD-N");
    EXPECT_FALSE(ListOf(dlg)->Row(2)->IsSelected());

    // Row 0, the 100-sample pattern, moves to index 1 and keeps the selection.
    QTest::mouseClick(ButtonOf(dlg, CPatternListButtons::IDC_MOVE_DOWN), Qt::LeftButton);
    EXPECT_EQ(list.GetAt(1)->m_nLength, 100);
    EXPECT_TRUE(ListOf(dlg)->Row(1)->IsSelected()) << "the selection follows the pattern";
    EXPECT_EQ(ShownLength(dlg, 1), "100");
    // Delete removes the selected pattern from both the list and the rows.
    QTest::mouseClick(ButtonOf(dlg, CPatternListButtons::IDC_DELETE), Qt::LeftButton);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(ListOf(dlg)->count(), 2);
    EXPECT_TRUE(dlg.IsListChanged());
}

// Insert (1111) puts a 32-bit pattern after the selection, with the length
// shown in the selected row; with nothing selected it appends.
TEST_F(CPatternEditDlgTest, InsertPutsTheNewPatternAfterTheSelection)
{
    Fill(list, {100, 200});
    CPatternEditDlg dlg(list);
    ASSERT_TRUE(Open(dlg));
    QPoint where;
    // Insert is driven through the IDC_REPLACE button's kind menu. With nothing selected, Square
    // is appended with the default 2048 samples.
    ChooseKind(dlg, CPatternListButtons::IDC_REPLACE, QStringLiteral("Square"), &where);
    QAbstractButton* button = ButtonOf(dlg, CPatternListButtons::IDC_REPLACE);
    EXPECT_EQ(where, button->mapToGlobal(QPoint(button->width(), 0))) << "menu at the button's right edge";
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(2)->m_nKind, CPatternItem::KindSquare);
    EXPECT_EQ(list.GetAt(2)->m_nLength, 2048);

    ClickRow(dlg, 0);
    // With row 0 selected, the Sine pattern goes in at index 1 with row 0's shown length of 100
    // and the dialog's 32 bits, which pushes the 200-sample pattern to index 2.
    ChooseKind(dlg, CPatternListButtons::IDC_REPLACE, QStringLiteral("Sine wave"));
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(1)->m_nKind, CPatternItem::KindSine);
    EXPECT_EQ(list.GetAt(1)->m_nLength, 100);
    EXPECT_EQ(list.GetAt(1)->m_nBits, 32);
    EXPECT_EQ(list.GetAt(2)->m_nLength, 200);
    EXPECT_EQ(qobject_cast<QLabel*>(ListOf(dlg)->Row(3)->Control(CPatternRowDlg::IDC_INDEX))->text(), "4");
    // Each row names its pattern, the kind and how often it plays.
    EXPECT_EQ(qobject_cast<QLabel*>(ListOf(dlg)->Row(1)->Control(CPatternRowDlg::IDC_TITLE))->text(),
              QString::fromStdString(list.GetAt(1)->m_szTitle + " (Sine wave, x1)"));
}

// A cancelled file dialog or a length no pattern can have leaves the list.
TEST_F(CPatternEditDlgTest, APatternThatCannotBeMadeLeavesTheList)
{
    Fill(list, {100});
    CPatternEditDlg dlg(list);
    ASSERT_TRUE(Open(dlg));
    // The queued cancel answers the file dialog that the menu choice opens, so nothing is added.
    platform.QueueFileCancel();
    ChooseKind(dlg, CPatternListButtons::IDC_REPLACE, QStringLiteral("Open *.sig File"));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(ListOf(dlg)->count(), 1);

    ClickRow(dlg, 0);
    // The eleven-digit entry is shown as 2147483646, and no Counter of that length can be made.
    TypeLength(dlg, 0, QStringLiteral("99999999999"));
    ChooseKind(dlg, CPatternListButtons::IDC_REPLACE, QStringLiteral("Counter"));
    EXPECT_EQ(ShownLength(dlg, 0), "2147483646");
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(dlg.IsListChanged());
}

// The row's length: rounding when the field is left, the spin by 2 and
// never below 4; "Close" applies, Escape does not.
TEST_F(CPatternEditDlgTest, RowLengthRoundsStepsAndAppliesOnClose)
{
    Fill(list, {100, 200});
    {
        CPatternEditDlg dlg(list);
        ASSERT_TRUE(Open(dlg));
        // At 32 bits, 1001 becomes 1002 once Tab leaves the field.
        TypeLength(dlg, 0, QStringLiteral("1001"));
        QTest::keyClick(LengthEdit(dlg, 0), Qt::Key_Tab);
        EXPECT_EQ(ShownLength(dlg, 0), "1002");
        TypeLength(dlg, 1, QStringLiteral("2"));
        // Down from 2 stops at the floor of 4, and Up then adds 2.
        QTest::keyClick(LengthEdit(dlg, 1), Qt::Key_Down);
        EXPECT_EQ(ShownLength(dlg, 1), "4");
        QTest::keyClick(LengthEdit(dlg, 1), Qt::Key_Up);
        EXPECT_EQ(ShownLength(dlg, 1), "6");
        QTest::keyClicks(LengthEdit(dlg, 1), QStringLiteral("x-"));
        EXPECT_EQ(ShownLength(dlg, 1), "6") << "digits only";
        // Neither this enable click nor the typed length reaches the list before the dialog
        // closes.
        QTest::mouseClick(ListOf(dlg)->Row(1)->Control(CPatternRowDlg::IDC_ENABLE), Qt::LeftButton);
        EXPECT_EQ(list.GetAt(0)->m_nLength, 100) << "rows apply only when the dialog closes";
        // Escape closes without applying, so once the dialog is destroyed both patterns are as
        // they were.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(list.GetAt(0)->m_nLength, 100);
    EXPECT_TRUE(list.GetAt(1)->m_bEnabled);

    CPatternEditDlg dlg(list);
    ASSERT_TRUE(Open(dlg));
    TypeLength(dlg, 0, QStringLiteral("1001"));
    // Button 1 is Close and it applies the rows. The 1001 typed without leaving the field is still
    // rounded to 1002.
    QTest::mouseClick(ButtonOf(dlg, 1), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(list.GetAt(0)->m_nLength, 1002);
    EXPECT_TRUE(dlg.IsListChanged());
}

// Enter in a row's field presses the dialog's default button.
TEST_F(CPatternEditDlgTest, EnterInARowPressesClose)
{
    Fill(list, {100});
    CPatternEditDlg dlg(list);
    ASSERT_TRUE(Open(dlg));
    TypeLength(dlg, 0, QStringLiteral("20"));
    // 20 samples of 4 bytes is already a multiple of 8 bytes, so Enter applies 20 unchanged.
    QTest::keyClick(LengthEdit(dlg, 0), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(list.GetAt(0)->m_nLength, 20);
}

TEST_F(CPatternEditDlgTest, F1AsksForTheDialogsHelpTopic)
{
    Fill(list, {100});
    CPatternEditDlg dlg(list);
    ASSERT_TRUE(Open(dlg));
    // F1 from the length field and F1 from the Close button both ask for the same topic.
    QTest::keyClick(LengthEdit(dlg, 0), Qt::Key_F1);
    QTest::keyClick(ButtonOf(dlg, 1), Qt::Key_F1);
    EXPECT_EQ(platform.m_aHelpTopics, (std::vector<int>{CPatternEditDlg::HelpTopic, CPatternEditDlg::HelpTopic}));
}

// Captions, labels and rows fit at the desktop font and at a larger one.
TEST_F(CPatternEditDlgTest, TextFitsAtEveryFontSize)
{
    Fill(list, {100, 2048, 300000});
    // A long file title makes row 2's caption the widest text in the dialog.
    list.GetAt(2)->m_szTitle = "a_long_signal_file_name.sig";
    // The dialog is rebuilt at each font size with row 1 selected, and a picture is saved for each
    // size.
    ForEachFontSize([&](int points) {
        CPatternEditDlg dlg(list);
        ASSERT_TRUE(Open(dlg));
        ClickRow(dlg, 1);
        ExpectTextFits(dlg);
        SaveRendering(dlg, QStringLiteral("pattern-edit-%1").arg(points));
    });
}
