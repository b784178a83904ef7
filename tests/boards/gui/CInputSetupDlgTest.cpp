#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "boards/gui/CInputSetupDlg.h"
#include "support/CSimRig.h"
#include "support/InputBoardState.h"

using namespace varnel;
using namespace varnel::test;

namespace {

using D = CInputSetupDlg;

CSimRig::COptions Chain(int boards, const std::string& extra = "")
{
    CSimRig::COptions o;
    o.strSorelIni = DefaultSorelIni(extra, boards);
    return o;
}

// The dialog on the input chain of a rig, shown and active, as a user meets it.
class CShownDlg {
public:
    explicit CShownDlg(CInputBoard* first) : m_dlg(first)
    {
        m_dlg.show();
        m_dlg.activateWindow();
        m_bActive = QTest::qWaitForWindowActive(&m_dlg);
    }

    template <class T> T* Get(int id) const
    {
        auto* control = qobject_cast<T*>(m_dlg.Control(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    QString Text(int id) const
    {
        if (auto* label = qobject_cast<QLabel*>(m_dlg.Control(id)))
            return label->text();
        if (auto* spin = qobject_cast<QSpinBox*>(m_dlg.Control(id)))
            return spin->text();
        if (auto* combo = qobject_cast<QComboBox*>(m_dlg.Control(id)))
            return combo->currentText();
        return Get<QLineEdit>(id)->text();
    }
    bool Enabled(int id) const { return m_dlg.Control(id)->isEnabled(); }
    bool Checked(int id) const { return Get<QAbstractButton>(id)->isChecked(); }
    QStringList Items(int id) const
    {
        QStringList items;
        auto* combo = Get<QComboBox>(id);
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    void Click(int id) { QTest::mouseClick(Get<QAbstractButton>(id), Qt::LeftButton); }
    // Chooses an item of a list with the keyboard.
    void Choose(int id, int item)
    {
        auto* combo = Get<QComboBox>(id);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }
    void ChooseText(int id, const QString& text) { Choose(id, Items(id).indexOf(text)); }
    // Replaces a field's text by typing, as a user does.
    void Type(int id, const QString& text)
    {
        QWidget* field = m_dlg.Control(id);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void Key(int id, Qt::Key key) { QTest::keyClick(m_dlg.Control(id), key); }
    // Clicks the up or down arrow of a number field.
    void Arrow(int id, bool bUp)
    {
        auto* spin = Get<QSpinBox>(id);
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.rect = spin->rect();
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect arrow = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                          bUp ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
        QTest::mouseClick(spin, Qt::LeftButton, {}, arrow.center());
    }
    void Ok() { Click(1); }
    void Cancel() { Click(2); }

    CInputSetupDlg m_dlg;
    bool m_bActive = false;
};

} // namespace

// One board: no choice of board, every setting can be changed, and the
// board's figures and lists are shown.
TEST(CInputSetupDlgTest, OneBoardShowsItsFiguresAndSettings)
{
    CSimRig rig(Chain(1));
    CShownDlg d(rig.Discover().Input());
    ASSERT_TRUE(d.m_bActive);
    EXPECT_EQ(d.m_dlg.windowTitle(), "Setup Digital Input");
    EXPECT_EQ(d.Items(D::IDC_BOARD), QStringList{"Board 1"});
    EXPECT_FALSE(d.Enabled(D::IDC_BOARD));
    for (int id :
         {D::IDC_TRANSFER, D::IDC_BOARD_MODE, D::IDC_INPUT_RANGE, D::IDC_CONTINUOUS, D::IDC_ONE_SHOT, D::IDC_SOURCE,
          D::IDC_POSITIVE, D::IDC_NEGATIVE, D::IDC_PRETRIGGER, D::IDC_POST_TRIGGER, D::IDC_TIMEOUT, D::IDC_CLOCK})
        EXPECT_TRUE(d.Enabled(id)) << id;

    EXPECT_EQ(d.Text(D::IDC_MODEL), "DX-160");
    EXPECT_EQ(d.Text(D::IDC_ROLE), "Master Board");
    EXPECT_EQ(d.Text(D::IDC_INDEX), " 300  Hex");
    EXPECT_EQ(d.Text(D::IDC_SEGMENT), "D000  Hex");
    EXPECT_EQ(d.Text(D::IDC_MEMORY), "1 M");
    EXPECT_EQ(d.Text(D::IDC_DATA_WIDTH), "8");
    EXPECT_EQ(d.Text(D::IDC_SIGNAL_TYPE), "Single ended");

    EXPECT_EQ(d.Text(D::IDC_TRANSFER), "Block transfer (Slave mode)");
    EXPECT_EQ(d.Items(D::IDC_BOARD_MODE), (QStringList{"8 bit mode", "16 bit mode"}));
    EXPECT_EQ(d.Items(D::IDC_INPUT_RANGE), (QStringList{"TTL", "CMOS", "User"}));
    EXPECT_EQ(d.Text(D::IDC_INPUT_RANGE), "CMOS");
    EXPECT_TRUE(d.Checked(D::IDC_CONTINUOUS));
    EXPECT_EQ(d.Text(D::IDC_SOURCE), "External Trigger");
    EXPECT_TRUE(d.Checked(D::IDC_POSITIVE));
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER), "512");
    EXPECT_EQ(d.Text(D::IDC_POST_TRIGGER), "2048");
    EXPECT_EQ(d.Text(D::IDC_TIMEOUT), "10");
    // The default clock of this type (40 MHz) is not among the clocks its
    // mask offers: the list shows it, marked, and keeps it at OK.
    EXPECT_EQ(d.Text(D::IDC_CLOCK), "40 MHz (in force)");
    EXPECT_FALSE(d.Enabled(D::IDC_RISING));
    EXPECT_FALSE(d.Enabled(D::IDC_FALLING));
    EXPECT_FALSE(d.Enabled(D::IDC_EXT_RATE));
    EXPECT_EQ(d.Text(D::IDC_EXT_RATE), "50000000");
}

// Every list shows the setting in force, for every board type's defaults
// and for values the board's lists lack; OK keeps what was shown.
TEST(CInputSetupDlgTest, EveryListShowsTheValueInForce)
{
    for (int type : {1, 3, 14, 64, 130, 258, 512, 1024, 0x1006, 0x2006, 0x4000, 0x8006}) {
        CSimRig rig(Chain(1, "[Board1]\nType=" + std::to_string(type) + "\n"));
        CInputBoard* board = rig.Discover().Input();
        ASSERT_NE(board, nullptr) << type;
        const int clock = board->m_nClockSet;
        CInputSetupDlg dlg(board);
        auto* combo = qobject_cast<QComboBox*>(dlg.Control(D::IDC_CLOCK));
        EXPECT_EQ(combo->currentData().toInt(), clock) << type;
        EXPECT_TRUE(combo->currentText().startsWith(QString::fromUtf8(CInputBoard::s_aClocks[clock].szName))) << type;
        static_cast<QDialog&>(dlg).accept();
        EXPECT_EQ(board->m_nClockSet, clock) << type;
    }
    CSimRig rig(Chain(1));
    CInputBoard* board = rig.Discover().Input();
    board->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 7);
    board->m_pInfoSet->SetI16(CInputBoard::RecRange, 9);
    CShownDlg d(board);
    EXPECT_EQ(d.Text(D::IDC_SOURCE), "7 (in force)");
    EXPECT_EQ(d.Text(D::IDC_INPUT_RANGE), "9 (in force)");
    static_cast<QDialog&>(d.m_dlg).accept();
    EXPECT_EQ(board->m_pInfoSet->GetI16(CInputBoard::RecTrigSource), 7);
    EXPECT_EQ(board->m_pInfoSet->GetI16(CInputBoard::RecRange), 9);
}

// The figures of other boards: a board on the PCI bus, a differential board,
// the memory in M samples once the board mode halves it.
TEST(CInputSetupDlgTest, FiguresOfOtherBoards)
{
    CSimRig rig(Chain(1, "[Board1]\nIoIndex=0\nFlags=32768\nMemorySamples=2097152\n"));
    CShownDlg d(rig.Discover().Input());
    EXPECT_EQ(d.Text(D::IDC_INDEX), "PCI");
    EXPECT_EQ(d.Text(D::IDC_SEGMENT), "PCI");
    EXPECT_EQ(d.Text(D::IDC_SIGNAL_TYPE), "Differential");
    EXPECT_EQ(d.Items(D::IDC_INPUT_RANGE), (QStringList{"ECL", "PECL", "User"}));
    EXPECT_EQ(d.Text(D::IDC_MEMORY), "2 M");
    // 2097152 bytes at 2 bytes a sample.
    d.Choose(D::IDC_BOARD_MODE, 1);
    EXPECT_EQ(d.Text(D::IDC_MEMORY), "1 M");
    EXPECT_EQ(d.Text(D::IDC_DATA_WIDTH), "16");
}

// Type 258 has the 32-bit mode and the clock edge; the edge chosen is stored.
TEST(CInputSetupDlgTest, ClockEdgeAndThe32BitModeOfType258)
{
    CSimRig rig(Chain(1, "[Board1]\nType=258\nMemorySamples=1048576\n"));
    CInputBoard* in = rig.Discover().Input();
    CShownDlg d(in);
    EXPECT_EQ(d.Items(D::IDC_BOARD_MODE), (QStringList{"8 bit mode", "16 bit mode", "32 bit mode"}));
    EXPECT_TRUE(d.Enabled(D::IDC_RISING));
    EXPECT_TRUE(d.Checked(D::IDC_FALLING));
    d.Click(D::IDC_RISING);
    d.Choose(D::IDC_BOARD_MODE, 2);
    EXPECT_EQ(d.Text(D::IDC_DATA_WIDTH), "32");
    EXPECT_EQ(d.Text(D::IDC_MEMORY), "256 K");
    d.Ok();
    EXPECT_EQ(in->m_nClockEdge, 0);
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecWidthCode), 3);
}

// A pretrigger that leaves less than the post trigger asks for is flagged
// beside the field as it is typed, and the flag goes when it fits again.
TEST(CInputSetupDlgTest, APretriggerTooLargeForTheMemoryIsFlaggedAtTheField)
{
    CSimRig rig(Chain(1, "[Board1]\nMemorySamples=262144\n"));
    CShownDlg d(rig.Discover().Input());
    ASSERT_TRUE(d.m_bActive);
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER_NOTE), "Samples");
    d.Type(D::IDC_PRETRIGGER, "262144");
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER_NOTE), "Too large");
    EXPECT_EQ(d.Get<QLabel>(D::IDC_PRETRIGGER_NOTE)->toolTip(),
              "This pretrigger leaves 0 of the 2048 Post Trigger samples in the board's memory of 262144 samples.");
    d.Type(D::IDC_PRETRIGGER, "1024");
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER_NOTE), "Samples");
    d.Type(D::IDC_POST_TRIGGER, "262000");
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER_NOTE), "Too large");
}

// Typed depths are cut to the memory when taken; the arrows step the post
// trigger by the granularity and the timeout down to "No Timeout".
TEST(CInputSetupDlgTest, TriggerFieldsAreCutAndStepped)
{
    CSimRig rig(Chain(1, "[Board1]\nMemorySamples=262144\n"));
    CInputBoard* in = rig.Discover().Input();
    CShownDlg d(in);
    ASSERT_TRUE(d.m_bActive);

    d.Key(D::IDC_POST_TRIGGER, Qt::Key_Up);
    EXPECT_EQ(d.Text(D::IDC_POST_TRIGGER), "2080"); // granularity 32
    d.Arrow(D::IDC_POST_TRIGGER, true);
    EXPECT_EQ(d.Text(D::IDC_POST_TRIGGER), "2112");
    d.Arrow(D::IDC_POST_TRIGGER, false);
    EXPECT_EQ(d.Text(D::IDC_POST_TRIGGER), "2080");
    d.Type(D::IDC_PRETRIGGER, "262144");
    d.Arrow(D::IDC_PRETRIGGER, true);
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER), "262144");
    d.Type(D::IDC_POST_TRIGGER, "300000");
    QTest::keyClick(&d.m_dlg, Qt::Key_Tab); // leaving the field cuts it to the memory
    EXPECT_EQ(d.Text(D::IDC_POST_TRIGGER), "262144");
    d.Type(D::IDC_POST_TRIGGER, "1000");

    d.Type(D::IDC_PRETRIGGER, "999999");
    d.Key(D::IDC_TIMEOUT, Qt::Key_Down);
    d.Key(D::IDC_TIMEOUT, Qt::Key_Down);
    d.Key(D::IDC_TIMEOUT, Qt::Key_Down);
    EXPECT_EQ(d.Text(D::IDC_TIMEOUT), "7");
    d.Type(D::IDC_TIMEOUT, "1");
    d.Key(D::IDC_TIMEOUT, Qt::Key_Down);
    EXPECT_EQ(d.Text(D::IDC_TIMEOUT), "No Timeout");
    d.Key(D::IDC_TIMEOUT, Qt::Key_Down);
    EXPECT_EQ(d.Text(D::IDC_TIMEOUT), "No Timeout");
    d.Ok();

    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER), "262144");
    EXPECT_EQ(in->m_nPretriggerSet, 262144);
    EXPECT_EQ(in->m_pInfoSet->GetI32(CInputBoard::RecDepth), 0 + 32); // nothing left: the smallest depth
    EXPECT_EQ(in->m_nTriggerTimeout, 0);
    EXPECT_EQ(in->m_nClockSet, 27); // the clock no item stood for stays
    EXPECT_EQ(in->m_bModified, 1);
}

// Letters never reach a number field; an external rate that is no number
// keeps the rate; an emptied pretrigger reads as 0.
TEST(CInputSetupDlgTest, TextThatIsNoNumber)
{
    CSimRig rig(Chain(1));
    CInputBoard* in = rig.Discover().Input();
    CShownDlg d(in);
    d.Type(D::IDC_PRETRIGGER, "12ab3");
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER), "123");
    d.Type(D::IDC_PRETRIGGER, "");

    EXPECT_FALSE(d.Enabled(D::IDC_EXT_RATE));
    d.ChooseText(D::IDC_CLOCK, "External");
    EXPECT_TRUE(d.Enabled(D::IDC_EXT_RATE));
    d.Type(D::IDC_EXT_RATE, "fast");
    d.Ok();
    EXPECT_EQ(in->m_nPretriggerSet, 0);
    EXPECT_EQ(in->m_nClockSet, CInputBoard::ExternalClock);
    EXPECT_FLOAT_EQ(in->m_pInfoSet->GetF32(CInputBoard::RecExtRate), 50000000.0f);
}

// A board that takes several records shows the multiple-record controls:
// the number of records is stepped and cut to the records the memory holds
// at the post-trigger depth, and a checked box takes the pretrigger away.
TEST(CInputSetupDlgTest, MultipleRecords)
{
    CSimRig rig(Chain(1, "[Board1]\nMemorySamples=262144\nMultipleRecord=1\n"));
    CInputBoard* in = rig.Discover().Input();
    in->m_pInfoSet->SetI32(CInputBoard::RecRecordCount, 4);
    CShownDlg d(in);
    ASSERT_TRUE(d.m_bActive);
    EXPECT_TRUE(d.m_dlg.Control(D::IDC_MULTIPLE_RECORD)->isVisible());
    EXPECT_TRUE(d.Checked(D::IDC_MULTIPLE_RECORD));
    EXPECT_EQ(d.Text(D::IDC_NUMBER), "4");
    EXPECT_EQ(d.Text(D::IDC_TOTAL), "128"); // 262144 / 2048
    EXPECT_FALSE(d.Enabled(D::IDC_PRETRIGGER));

    d.Click(D::IDC_MULTIPLE_RECORD);
    EXPECT_FALSE(d.Enabled(D::IDC_NUMBER));
    EXPECT_TRUE(d.Enabled(D::IDC_PRETRIGGER));
    d.Click(D::IDC_MULTIPLE_RECORD);
    EXPECT_TRUE(d.Enabled(D::IDC_NUMBER));

    d.Type(D::IDC_NUMBER, "500");
    d.Key(D::IDC_NUMBER, Qt::Key_Up);
    EXPECT_EQ(d.Text(D::IDC_NUMBER), "128");
    d.Type(D::IDC_POST_TRIGGER, "100000");
    QTest::keyClick(&d.m_dlg, Qt::Key_Tab);
    EXPECT_EQ(d.Text(D::IDC_TOTAL), "2");
    EXPECT_EQ(d.Text(D::IDC_NUMBER), "2");
    d.Ok();
    EXPECT_EQ(in->m_pInfoSet->GetI32(CInputBoard::RecRecordCount), 2);

    // Without the capability the controls are not offered.
    CSimRig plain(Chain(1));
    CShownDlg p(plain.Discover().Input());
    EXPECT_FALSE(p.m_dlg.Control(D::IDC_MULTIPLE_RECORD)->isVisible());
    EXPECT_FALSE(p.m_dlg.Control(D::IDC_NUMBER)->isVisible());
}

// Cancel after changes leaves every board as it was, unmarked.
TEST(CInputSetupDlgTest, CancelChangesNothing)
{
    CSimRig rig(Chain(2));
    CInputBoard* first = rig.Discover().Input();
    auto* second = static_cast<CInputBoard*>(first->m_pNext);
    first->m_bModified = second->m_bModified = 0;
    const CInputState before1 = StateOf(*first), before2 = StateOf(*second);

    CShownDlg d(first);
    d.Choose(D::IDC_TRANSFER, 0);
    d.Click(D::IDC_ONE_SHOT);
    d.Type(D::IDC_PRETRIGGER, "64");
    d.Choose(D::IDC_BOARD, 1); // takes board 1's controls into its record
    d.Choose(D::IDC_INPUT_RANGE, 2);
    d.Cancel();
    EXPECT_EQ(d.m_dlg.result(), QDialog::Rejected);
    EXPECT_EQ(StateOf(*first), before1);
    EXPECT_EQ(StateOf(*second), before2);
    EXPECT_EQ(first->m_bModified, 0);
    EXPECT_EQ(second->m_bModified, 0);
}

// Two boards: a slave shows the first board's settings read-only, changes
// only its input range, and after OK follows the first board in all but its
// clock and input range.
TEST(CInputSetupDlgTest, TheSlaveFollowsTheMaster)
{
    CSimRig rig(Chain(2));
    CInputBoard* first = rig.Discover().Input();
    auto* second = static_cast<CInputBoard*>(first->m_pNext);
    second->m_nClockSet = 21; // 5 MHz
    CShownDlg d(first);
    EXPECT_TRUE(d.Enabled(D::IDC_BOARD));
    EXPECT_EQ(d.Items(D::IDC_BOARD), (QStringList{"Board 1", "Board 2"}));

    d.Choose(D::IDC_TRANSFER, 2);
    d.Click(D::IDC_ONE_SHOT);
    d.ChooseText(D::IDC_SOURCE, "Software Trigger");
    d.Click(D::IDC_NEGATIVE);
    d.Type(D::IDC_PRETRIGGER, "100");
    d.Type(D::IDC_TIMEOUT, "250");
    d.ChooseText(D::IDC_CLOCK, "10 MHz");
    d.ChooseText(D::IDC_INPUT_RANGE, "TTL");

    d.Choose(D::IDC_BOARD, 1);
    EXPECT_EQ(d.Text(D::IDC_ROLE), "Slave Board");
    for (int id :
         {D::IDC_TRANSFER, D::IDC_BOARD_MODE, D::IDC_CONTINUOUS, D::IDC_ONE_SHOT, D::IDC_SOURCE, D::IDC_POSITIVE,
          D::IDC_NEGATIVE, D::IDC_PRETRIGGER, D::IDC_POST_TRIGGER, D::IDC_TIMEOUT, D::IDC_CLOCK, D::IDC_EXT_RATE})
        EXPECT_FALSE(d.Enabled(id)) << id;
    EXPECT_TRUE(d.Enabled(D::IDC_INPUT_RANGE));
    // The slave shows what the first board was given.
    EXPECT_EQ(d.Text(D::IDC_PRETRIGGER), "100");
    EXPECT_TRUE(d.Checked(D::IDC_ONE_SHOT));
    EXPECT_EQ(d.Text(D::IDC_CLOCK), "5 MHz");
    EXPECT_EQ(d.Text(D::IDC_INPUT_RANGE), "CMOS");
    d.ChooseText(D::IDC_INPUT_RANGE, "User");

    d.Choose(D::IDC_BOARD, 0);
    EXPECT_EQ(d.Text(D::IDC_INPUT_RANGE), "TTL");
    EXPECT_EQ(d.Text(D::IDC_CLOCK), "10 MHz");
    d.Ok();
    ASSERT_EQ(d.m_dlg.result(), QDialog::Accepted);

    for (CInputBoard* board : {first, second}) {
        SCOPED_TRACE(board->m_nBoard);
        EXPECT_EQ(board->m_bModified, 1);
        EXPECT_EQ(board->m_nTransfer, 2);
        EXPECT_EQ(board->GetLoop(), 1);
        EXPECT_EQ(board->m_pInfoSet->GetI16(CInputBoard::RecTrigSource), 5);
        EXPECT_EQ(board->m_pInfoSet->GetI16(CInputBoard::RecTrigSlope), 2);
        EXPECT_EQ(board->m_nPretriggerSet, 100);
        EXPECT_EQ(board->m_nTriggerTimeout, 250);
    }
    EXPECT_EQ(first->m_nClockSet, 22);
    EXPECT_EQ(second->m_nClockSet, 21);
    EXPECT_EQ(first->m_pInfoSet->GetI16(CInputBoard::RecRange), 3);
    EXPECT_EQ(second->m_pInfoSet->GetI16(CInputBoard::RecRange), 4);
}

// The settings take effect at the next capture: the boards are configured
// with what the dialog wrote.
TEST(CInputSetupDlgTest, SettingsTakeEffectAtTheNextCapture)
{
    CSimRig rig(Chain(1));
    CInputBoard* in = rig.Discover().Input();
    CInputSetupDlg dlg(in);
    auto* pre = qobject_cast<QSpinBox*>(dlg.Control(D::IDC_PRETRIGGER));
    QTimer::singleShot(0, &dlg, [&] {
        pre->setFocus();
        QTest::keyClick(pre, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pre, "256");
        QTest::keyClick(pre, Qt::Key_Return); // Enter presses OK
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    in->m_nTriggerTimeout = 1;
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    EXPECT_EQ(in->GetPretrigger(), 256);
}

// F1 asks for the help of the Setup Input command from any control.
TEST(CInputSetupDlgTest, F1AsksForTheSetupInputHelp)
{
    CSimRig rig(Chain(1));
    CShownDlg d(rig.Discover().Input());
    ASSERT_TRUE(d.m_bActive);
    for (int id : {int(D::IDC_PRETRIGGER), int(D::IDC_SOURCE), int(D::IDC_EXT_RATE), 1}) {
        d.m_dlg.Control(id)->setEnabled(true);
        d.m_dlg.Control(id)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    }
    EXPECT_EQ(rig.m_platform.m_aHelpTopics, (std::vector<int>(4, 0x10000 + 40041)));
    EXPECT_TRUE(d.m_dlg.isVisible());
}

// Without an input board the dialog stays empty and OK changes nothing.
TEST(CInputSetupDlgTest, NoBoard)
{
    CShownDlg d(nullptr);
    EXPECT_EQ(d.Get<QComboBox>(D::IDC_BOARD)->count(), 0);
    d.Key(D::IDC_PRETRIGGER, Qt::Key_Up);
    d.Ok();
    EXPECT_EQ(d.m_dlg.result(), QDialog::Accepted);
}

namespace {

// The width a text needs in a control of the dialog.
int TextWidth(const QWidget& w, const QString& text)
{
    return w.fontMetrics().horizontalAdvance(text);
}

// Every visible text of the dialog fits its control and no two controls
// overlap; each fault is named.
std::vector<std::string> LayoutFaults(const QDialog& dlg)
{
    std::vector<std::string> faults;
    std::vector<const QWidget*> placed;
    auto fault = [&faults](const QWidget* w, const QString& what) {
        faults.push_back((w->objectName() + " " + what).toStdString());
    };
    for (auto* w : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden())
            continue;
        if (!dlg.rect().contains(w->geometry()))
            fault(w, "lies outside the dialog");
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (TextWidth(*label, label->text()) > label->contentsRect().width() ||
                label->fontMetrics().height() > label->contentsRect().height())
                fault(w, "clips " + label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (TextWidth(*group, group->title()) + 16 > group->width())
                fault(w, "clips its title");
            continue; // frames hold other controls
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->sizeHint().width() > button->width() || button->sizeHint().height() > button->height() + 2)
                fault(w, "clips " + button->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.rect = combo->rect();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                if (TextWidth(*combo, combo->itemText(i)) > field.width())
                    fault(w, "clips item " + combo->itemText(i));
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            const QLineEdit* edit = spin->findChild<QLineEdit*>();
            if (TextWidth(*spin, spin->text()) > edit->width())
                fault(w, "clips " + spin->text());
        }
        for (const QWidget* other : placed)
            if (other->geometry().intersects(w->geometry()))
                fault(w, "overlaps " + other->objectName());
        placed.push_back(w);
    }
    return faults;
}

} // namespace

// The dialog's texts fit and its controls keep apart with the desktop's font
// and with a larger one. VARNEL_VIEW_PNG_DIR keeps the pictures.
TEST(CInputSetupDlgTest, LayoutHoldsWithALargerFont)
{
    CSimRig rig(Chain(2, "[Board1]\nType=258\nMemorySamples=268435456\nMultipleRecord=1\n"));
    CInputBoard* first = rig.Discover().Input();
    first->m_nTriggerTimeout = 0;
    first->SetPretrigger(268435456);
    const QFont original = QApplication::font();
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * scale);
        QApplication::setFont(font);
        CShownDlg d(first);
        d.ChooseText(D::IDC_CLOCK, "External");
        for (const std::string& f : LayoutFaults(d.m_dlg))
            ADD_FAILURE() << f;
        if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty())
            d.m_dlg.grab().save(dir + QStringLiteral("/input-setup-%1.png").arg(scale));
        d.Choose(D::IDC_BOARD, 1);
        for (const std::string& f : LayoutFaults(d.m_dlg))
            ADD_FAILURE() << "slave: " << f;
        if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty())
            d.m_dlg.grab().save(dir + QStringLiteral("/input-setup-slave-%1.png").arg(scale));
    }
    QApplication::setFont(original);
}
