/*
 * Exercises the File Format dialog through its controls, which Get fetches by id with Control and
 * casts with qobject_cast. Each test builds a dialog from Request: a 70000-sample capture with the
 * trigger address at 1000 and 4000 post-trigger samples. Tests that click or type show the dialog
 * first, then drive it with QTest mouse and key events as a user would. The checks cover the state
 * the request sets up, the End box enabling the end field, the start bit's step and range, and the
 * CFileFormatChoice that OK produces.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "platform/gui/CFileFormatDlg.h"

using namespace varnel;

namespace {

// The 70000 sample count lies beyond 65535, so the end field's range is tested past 16 bits. The
// trigger address 1000 is the start chosen when counting from the trigger point.
CFileFormatRequest Request(int nSampleBits = 8, int nReadOption = 2)
{
    CFileFormatRequest r;
    r.strTitle = "capture.sig";
    r.nSampleBits = nSampleBits;
    r.nPostTrigger = 4000;
    r.nTriggerAddress = 1000;
    r.nSampleCount = 70000;
    r.nReadOption = nReadOption;
    return r;
}

// qobject_cast gives nullptr when the control is not a T, so callers must name the control's real
// class before dereferencing.
template <class T> T* Get(const CFileFormatDlg& dlg, int id)
{
    return qobject_cast<T*>(dlg.Control(id));
}

void Click(const CFileFormatDlg& dlg, int id)
{
    QTest::mouseClick(Get<QAbstractButton>(dlg, id), Qt::LeftButton);
}

// Replaces a number field's text by typing, as a user does.
void Type(const CFileFormatDlg& dlg, int id, const QString& text)
{
    auto* spin = Get<QSpinBox>(dlg, id);
    // Ctrl+A selects the whole current text, so the typed keys replace it instead of being
    // inserted into it.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
}

} // namespace

TEST(CFileFormatDlgTest, ShowsTheFileAndTheInitialChoice)
{
    CFileFormatDlg dlg(Request());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("File Format"));
    EXPECT_EQ(Get<QLabel>(dlg, CFileFormatDlg::IDC_FILE_NAME)->text(), QStringLiteral("capture.sig"));
    EXPECT_EQ(Get<QLabel>(dlg, CFileFormatDlg::IDC_SAMPLE_BITS)->text(), QStringLiteral("8"));
    EXPECT_EQ(Get<QLabel>(dlg, CFileFormatDlg::IDC_POST_TRIGGER)->text(), QStringLiteral("4000"));
    // The pre-trigger label shows the request's trigger address, not a count derived from the
    // post-trigger figure.
    EXPECT_EQ(Get<QLabel>(dlg, CFileFormatDlg::IDC_PRE_TRIGGER)->text(), QStringLiteral("1000"));
    EXPECT_TRUE(Get<QRadioButton>(dlg, CFileFormatDlg::IDC_TRIGGER_POINT)->isChecked());
    EXPECT_TRUE(Get<QAbstractButton>(dlg, CFileFormatDlg::IDC_END)->isChecked());
    // The whole file can be chosen, also beyond 65535 samples.
    auto* end = Get<QSpinBox>(dlg, CFileFormatDlg::IDC_END_EDIT);
    EXPECT_EQ(end->value(), 70000);
    EXPECT_EQ(end->maximum(), 70000);
    EXPECT_FALSE(end->isEnabled());
    // The edit id and the spin id resolve to one and the same QSpinBox.
    EXPECT_EQ(dlg.Control(CFileFormatDlg::IDC_END_SPIN), end);
    EXPECT_EQ(Get<QSpinBox>(dlg, CFileFormatDlg::IDC_START_BIT_EDIT)->value(), 0);

    auto* width = Get<QComboBox>(dlg, CFileFormatDlg::IDC_WIDTH);
    ASSERT_EQ(width->count(), 4);
    EXPECT_EQ(width->itemText(0), QStringLiteral("32 bits"));
    EXPECT_EQ(width->itemText(1), QStringLiteral("16 bits"));
    EXPECT_EQ(width->itemText(2), QStringLiteral("12 bits"));
    // The 8-bit item holds three spaces, and the text is compared exactly.
    EXPECT_EQ(width->itemText(3), QStringLiteral("8   bits"));
}

// The width item and the read option radio start from the file and the options in force.
TEST(CFileFormatDlgTest, InitialWidthAndReadOption)
{
    // A width with no item of its own (24) shows the last item, "8   bits", and option 0 checks
    // Zero Filled, as the last row expects.
    const struct {
        int bits, option;
        const char* item;
        int radio;
    } cases[] = {
        {32, 1, "32 bits", CFileFormatDlg::IDC_MULTIPLEXED},
        {16, 2, "16 bits", CFileFormatDlg::IDC_SIGN_EXTENDED},
        {12, 3, "12 bits", CFileFormatDlg::IDC_ZERO_FILLED},
        {24, 0, "8   bits", CFileFormatDlg::IDC_ZERO_FILLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        CFileFormatDlg dlg(Request(c.bits, c.option));
        EXPECT_EQ(Get<QComboBox>(dlg, CFileFormatDlg::IDC_WIDTH)->currentText(), QString::fromLatin1(c.item));
        EXPECT_TRUE(Get<QRadioButton>(dlg, c.radio)->isChecked());
    }
}

TEST(CFileFormatDlgTest, EndCheckBoxEnablesTheEndField)
{
    CFileFormatDlg dlg(Request());
    dlg.show();
    // End starts checked, so the first click unchecks it and enables the field, and the second
    // click disables it again.
    Click(dlg, CFileFormatDlg::IDC_END);
    EXPECT_TRUE(dlg.Control(CFileFormatDlg::IDC_END_EDIT)->isEnabled());
    EXPECT_TRUE(dlg.Control(CFileFormatDlg::IDC_END_SPIN)->isEnabled());
    Click(dlg, CFileFormatDlg::IDC_END);
    EXPECT_FALSE(dlg.Control(CFileFormatDlg::IDC_END_EDIT)->isEnabled());
}

// The start bit steps by 4 and stays within 0 .. 24; typed values are kept
// in range too.
TEST(CFileFormatDlgTest, StartBitStepsByFourWithinRange)
{
    CFileFormatDlg dlg(Request());
    dlg.show();
    auto* spin = Get<QSpinBox>(dlg, CFileFormatDlg::IDC_START_BIT_EDIT);
    // From 20, Up gives 24, a second Up stays at the maximum 24, and Down steps back by 4 to 20.
    Type(dlg, CFileFormatDlg::IDC_START_BIT_EDIT, QStringLiteral("20"));
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 24);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 24);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 20);

    // The x is refused, and the 9 would make 49, beyond 24, so the text stays "4".
    Type(dlg, CFileFormatDlg::IDC_START_BIT_EDIT, QStringLiteral("4x9"));
    EXPECT_EQ(spin->text(), QStringLiteral("4")); // letters and 49 are refused
    // The first 9 is kept and the second, making 99, is refused, so typed values need not be
    // multiples of 4.
    Type(dlg, CFileFormatDlg::IDC_START_BIT_EDIT, QStringLiteral("99"));
    EXPECT_EQ(spin->value(), 9);
}

// OK: the choice follows the controls exactly.
TEST(CFileFormatDlgTest, OkComputesTheChoice)
{
    // The start is 0 from the beginning and 1000, the trigger address, from the trigger point.
    // With End checked, the end is the sample count 70000. Width items 0 to 3 give 32, 16, 12 and
    // 8 bits. The radios give read options 1 (multiplexed), 2 (sign extended) and 3 (zero filled).
    const struct {
        bool bBeginning;
        const char* endTyped; // nullptr: "End" stays checked
        int radio;
        int widthItem;
        const char* startBit;
        CFileFormatChoice expected;
    } cases[] = {
        {false, nullptr, CFileFormatDlg::IDC_SIGN_EXTENDED, 3, "0", {1000, 70000, 0, 8, 2}},
        {true, nullptr, CFileFormatDlg::IDC_MULTIPLEXED, 0, "8", {0, 70000, 8, 32, 1}},
        {true, "3000", CFileFormatDlg::IDC_ZERO_FILLED, 1, "4", {0, 3000, 4, 16, 3}},
        {false, "66000", CFileFormatDlg::IDC_SIGN_EXTENDED, 2, "24", {1000, 66000, 24, 12, 2}},
        // An end before the start is raised to the start.
        {false, "200", CFileFormatDlg::IDC_ZERO_FILLED, 3, "0", {1000, 1000, 0, 8, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endTyped ? c.endTyped : "End") +
                     (c.bBeginning ? " from beginning" : " from trigger"));
        CFileFormatDlg dlg(Request());
        dlg.show();
        Click(dlg, c.bBeginning ? CFileFormatDlg::IDC_BEGINNING : CFileFormatDlg::IDC_TRIGGER_POINT);
        if (c.endTyped) {
            Click(dlg, CFileFormatDlg::IDC_END);
            // End is unchecked first because the end field stays disabled while it is checked.
            Type(dlg, CFileFormatDlg::IDC_END_EDIT, QString::fromLatin1(c.endTyped));
        }
        Click(dlg, c.radio);
        Get<QComboBox>(dlg, CFileFormatDlg::IDC_WIDTH)->setCurrentIndex(c.widthItem);
        Type(dlg, CFileFormatDlg::IDC_START_BIT_EDIT, QString::fromLatin1(c.startBit));
        // Control id 1 is the OK button; clicking it must accept the dialog before Choice is read.
        QTest::mouseClick(Get<QPushButton>(dlg, 1), Qt::LeftButton);
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        CFileFormatChoice got = dlg.Choice();
        EXPECT_EQ(got.nStart, c.expected.nStart);
        EXPECT_EQ(got.nEnd, c.expected.nEnd);
        EXPECT_EQ(got.nStartBit, c.expected.nStartBit);
        EXPECT_EQ(got.nWidth, c.expected.nWidth);
        EXPECT_EQ(got.nReadOption, c.expected.nReadOption);
    }
}
