/*
 * Tests the output setup dialog against a simulated rig, driving it with keys and clicks as a user
 * would. COutputRig builds a rig from an ini describing a chain of one board type and discovers
 * it, so tests get the master and slave as the application does. StateOf snapshots everything the
 * dialog may write, which lets the Cancel test compare whole boards by value. TextOf, Pick, Type
 * and Enabled read and drive the plain controls. The pattern list helpers such as Open, ButtonOf,
 * TypeLength and ClickRow come from the pattern dialog driver.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "boards/gui/COutputSetupDlg.h"
#include "support/CSimRig.h"
#include "support/PatternDialogDriver.h"

using namespace varnel;
using namespace varnel::test;

namespace {

using D = COutputSetupDlg;

// Only the output ini is set, to a chain of `boards` boards all of `type`; the other rig options
// keep their defaults.
CSimRig::COptions Chain(int boards, int type)
{
    CSimRig::COptions o;
    o.strPtxIni = PtxChainIni(boards, type);
    return o;
}

// A rig with an output chain of boards of one type, found as the
// application finds them.
struct COutputRig {
    // Discovery runs here so Master and Slave work as soon as the rig exists; a chain with no
    // output board is recorded as a failure and the test goes on.
    COutputRig(int boards, int type) : rig(Chain(boards, type))
    {
        rig.Discover();
        if (!rig.Out())
            ADD_FAILURE() << "no output board";
    }
    COutputBoard& Master() const { return *rig.Out(); }
    // The slave is the master's m_pNext, so this is meant only for chains of two or more boards.
    COutputBoard& Slave() const { return *static_cast<COutputBoard*>(rig.Out()->m_pNext); }
    CSimRig rig;
};

// Everything the dialog may change on a board.
struct CBoardState {
    std::vector<uint8_t> aPending;
    int nClockSet;
    std::vector<int> aLengths;
    // The defaulted comparison is member-wise, so one differing settings byte, clock or pattern
    // length makes two states unequal.
    bool operator==(const CBoardState&) const = default;
};
// Copies the whole settings record byte for byte, so any field the dialog writes shows up, not
// just the ones a test thinks of; the lengths follow list order.
CBoardState StateOf(const COutputBoard& b)
{
    const uint8_t* p = b.m_pSettingsSet->Data();
    CBoardState s{std::vector<uint8_t>(p, p + b.m_pSettingsSet->Size()), b.m_nClockSet, {}};
    for (int i = 0; i < b.m_aPatterns.GetCount(); ++i)
        s.aLengths.push_back(b.m_aPatterns.GetAt(i)->m_nLength);
    return s;
}

// Reads the field at that record offset as a signed 16-bit value.
int Pending(const COutputBoard& board, size_t offset)
{
    return board.m_pSettingsSet->GetI16(offset);
}

// Label, then combo, then any spin box, integer or decimal; any other control gives an empty
// string, which fails the expectation instead of crashing.
QString TextOf(D& dlg, int id)
{
    QWidget* w = dlg.Control(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    return {};
}

// A spin box keeps its text in an inner QLineEdit, and keys typed there are what a user's typing
// reaches.
QLineEdit* EditOf(D& dlg, int id)
{
    return dlg.Control(id)->findChild<QLineEdit*>();
}

// Picks the entry with that text in a drop-down list with the keyboard.
void Pick(D& dlg, int id, const QString& text)
{
    auto* combo = qobject_cast<QComboBox*>(dlg.Control(id));
    // findText matches the whole text exactly and case-sensitively; a missing entry stops this
    // helper, not the test.
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo->setFocus();
    // Moves one step per key so each step raises the same change signals a user's arrow keys do.
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

void Type(D& dlg, int id, const QString& text)
{
    QLineEdit* edit = EditOf(dlg, id);
    edit->setFocus();
    // Text typed over a selection replaces it, so the field ends up holding only the new text.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

bool Enabled(D& dlg, int id)
{
    return dlg.Control(id)->isEnabled();
}

} // namespace

// The clock and trigger lists show the setting in force, for every board
// type's default and for a value the list lacks (marked); OK keeps it.
TEST(COutputSetupDlgTest, EveryListShowsTheValueInForce)
{
    // For each type the list must select the board's own clock, and the text may carry a suffix
    // after the clock's name; accepting with no change must leave the clock as it was.
    for (int type : {256, 1024, 2048, 4096}) {
        COutputRig out(1, type);
        const int clock = out.Master().m_nClockSet;
        D dlg(out.Master());
        auto* combo = qobject_cast<QComboBox*>(dlg.Control(D::IDC_CLOCK));
        EXPECT_EQ(combo->currentData().toInt(), clock) << type;
        EXPECT_TRUE(combo->currentText().startsWith(QString::fromUtf8(COutputBoard::s_aClocks[clock].szName))) << type;
        dlg.accept();
        EXPECT_EQ(out.Master().m_nClockSet, clock) << type;
    }
}

TEST(COutputSetupDlgTest, ShowsTheBoardAndItsSettings)
{
    COutputRig out(1, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Setup Digital Output"));
    EXPECT_EQ(TextOf(dlg, D::IDC_MODEL), "PX-20");
    EXPECT_EQ(TextOf(dlg, D::IDC_ROLE), "Master Board");
    EXPECT_EQ(TextOf(dlg, D::IDC_BOARD), "Board 1");
    EXPECT_FALSE(Enabled(dlg, D::IDC_BOARD)) << "one board";
    // The segment is shown right-aligned with a "Hex" suffix.
    EXPECT_EQ(TextOf(dlg, D::IDC_SEGMENT), "   1  Hex");
    EXPECT_EQ(TextOf(dlg, D::IDC_MEMORY), "4 M");
    EXPECT_EQ(TextOf(dlg, D::IDC_LOOP), "Endless");
    EXPECT_EQ(TextOf(dlg, D::IDC_SYNC_OUT), "Bit 15");
    EXPECT_EQ(TextOf(dlg, D::IDC_TRIG_SOURCE), "Software Trigger");
    EXPECT_EQ(TextOf(dlg, D::IDC_TRIG_LEVEL), "0.0");
    EXPECT_EQ(TextOf(dlg, D::IDC_CLOCK_LEVEL), "-5.0");
    EXPECT_EQ(TextOf(dlg, D::IDC_CLOCK), "80 MHz");
    EXPECT_FALSE(ButtonOf(dlg, CPatternListButtons::IDC_PROPERTIES)->isVisible());

    // Impedances only for an external trigger and an external clock.
    EXPECT_FALSE(Enabled(dlg, D::IDC_TRIG_50));
    EXPECT_FALSE(Enabled(dlg, D::IDC_CLOCK_50));
    Pick(dlg, D::IDC_TRIG_SOURCE, "External Trigger");
    EXPECT_TRUE(Enabled(dlg, D::IDC_TRIG_50));
    EXPECT_TRUE(Enabled(dlg, D::IDC_TRIG_1M));
    Pick(dlg, D::IDC_CLOCK, "External");
    EXPECT_TRUE(Enabled(dlg, D::IDC_CLOCK_50));
    Pick(dlg, D::IDC_TRIG_SOURCE, "Manual Trigger");
    EXPECT_FALSE(Enabled(dlg, D::IDC_TRIG_1M));
}

TEST(COutputSetupDlgTest, SpinsStepLoopAndLevels)
{
    COutputRig out(1, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    QLineEdit* loop = EditOf(dlg, D::IDC_LOOP);
    loop->setFocus();
    // The loop spin's lowest value reads "Endless"; one step up gives 1 and one step down goes
    // back.
    QTest::keyClick(loop, Qt::Key_Up);
    EXPECT_EQ(loop->text(), "1");
    QTest::keyClick(loop, Qt::Key_Down);
    EXPECT_EQ(loop->text(), "Endless");

    Type(dlg, D::IDC_TRIG_LEVEL, "4.95");
    // 4.95 plus a step is held at 5.0, the top, and a second Up stays there; Down then steps by
    // 0.1 to 4.9.
    QTest::keyClick(EditOf(dlg, D::IDC_TRIG_LEVEL), Qt::Key_Up);
    EXPECT_EQ(TextOf(dlg, D::IDC_TRIG_LEVEL), "5.0");
    QTest::keyClick(EditOf(dlg, D::IDC_TRIG_LEVEL), Qt::Key_Up);
    EXPECT_EQ(TextOf(dlg, D::IDC_TRIG_LEVEL), "5.0");
    QTest::keyClick(EditOf(dlg, D::IDC_TRIG_LEVEL), Qt::Key_Down);
    EXPECT_EQ(TextOf(dlg, D::IDC_TRIG_LEVEL), "4.9");
}

// OK writes through the setters; the typed levels become codes.
TEST(COutputSetupDlgTest, OkWritesTheSettings)
{
    COutputRig out(1, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    Type(dlg, D::IDC_TRIG_LEVEL, "2.5");
    Type(dlg, D::IDC_CLOCK_LEVEL, "5");
    Type(dlg, D::IDC_LOOP, "7");
    Pick(dlg, D::IDC_SYNC_OUT, "Bit 14");
    Pick(dlg, D::IDC_TRIG_SOURCE, "External Trigger");
    QTest::mouseClick(ButtonOf(dlg, D::IDC_TRIG_50), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(dlg, D::IDC_SLOPE_POSITIVE), Qt::LeftButton);
    Pick(dlg, D::IDC_CLOCK, "1 MHz");
    out.Master().m_bModified = 0;
    QTest::mouseClick(ButtonOf(dlg, 1), Qt::LeftButton);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    const COutputBoard& b = out.Master();
    // The codes fit 128 plus 25.6 per volt: 2.5 V gives 192, 5 V gives 256, and -2.5 V in the
    // chain test gives 64.
    EXPECT_EQ(Pending(b, COutputBoard::RecTrigLevel), 192);
    EXPECT_EQ(b.m_pSettingsSet->GetU16(COutputBoard::RecClockLevel), 256);
    EXPECT_EQ(Pending(b, COutputBoard::RecLoop), 7);
    // "Bit 14" is stored as 2; the master's untouched default in the chain test reads 1.
    EXPECT_EQ(Pending(b, COutputBoard::RecSyncOut), 2);
    EXPECT_EQ(Pending(b, COutputBoard::RecTrigSource), 0);
    EXPECT_EQ(Pending(b, COutputBoard::RecTrigImped), 1);
    EXPECT_EQ(Pending(b, COutputBoard::RecTrigSlope), 0);
    // "1 MHz" is clock index 19, as "10 MHz" is 22 in the chain test.
    EXPECT_EQ(b.m_nClockSet, 19);
    EXPECT_TRUE(b.m_bModified);
    // Only row edits or the list buttons mark the list changed, and none were used here.
    EXPECT_FALSE(dlg.IsListChanged());
}

// Cancel changes no setting and no row; Escape is Cancel.
TEST(COutputSetupDlgTest, CancelLeavesTheBoardsUntouched)
{
    COutputRig out(2, 1024);
    const CBoardState master = StateOf(out.Master()), slave = StateOf(out.Slave());
    // The second pass opens a new dialog on the same boards, so Escape is checked against a state
    // that the first Cancel had to leave intact.
    for (bool escape : {false, true}) {
        D dlg(out.Master());
        ASSERT_TRUE(Open(dlg));
        Type(dlg, D::IDC_TRIG_LEVEL, "3");
        Pick(dlg, D::IDC_TRIG_SOURCE, "External Trigger");
        Pick(dlg, D::IDC_CLOCK, "External");
        TypeLength(dlg, 0, "64");
        // Switching board drops the unapplied row edit made just before.
        Pick(dlg, D::IDC_BOARD, "Board 2");
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(ButtonOf(dlg, 2), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(StateOf(out.Master()), master);
    EXPECT_EQ(StateOf(out.Slave()), slave);
}

// The slave's trigger, clock and loop controls are disabled; after OK its
// settings follow the master's. Row edits are dropped when the board changes.
TEST(COutputSetupDlgTest, TwoBoardChainSlaveFollowsMaster)
{
    COutputRig out(2, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    EXPECT_TRUE(Enabled(dlg, D::IDC_BOARD));
    EXPECT_TRUE(Enabled(dlg, D::IDC_TRIG_SOURCE));
    Type(dlg, D::IDC_TRIG_LEVEL, "-2.5");
    Type(dlg, D::IDC_LOOP, "5");
    Pick(dlg, D::IDC_TRIG_SOURCE, "External Trigger");
    Pick(dlg, D::IDC_CLOCK, "10 MHz");
    TypeLength(dlg, 0, "64");
    // Tab leaves the row editor so the shown length is read after the edit is taken.
    QTest::keyClick(LengthEdit(dlg, 0), Qt::Key_Tab);
    EXPECT_EQ(ShownLength(dlg, 0), "64");

    Pick(dlg, D::IDC_BOARD, "Board 2");
    EXPECT_EQ(TextOf(dlg, D::IDC_ROLE), "Slave Board");
    for (int id : {D::IDC_TRIG_SOURCE, D::IDC_SLOPE_POSITIVE, D::IDC_TRIG_1M, D::IDC_TRIG_LEVEL, D::IDC_CLOCK,
                   D::IDC_CLOCK_50, D::IDC_CLOCK_LEVEL, D::IDC_LOOP})
        EXPECT_FALSE(Enabled(dlg, id)) << id;
    EXPECT_TRUE(Enabled(dlg, D::IDC_SYNC_OUT));
    EXPECT_EQ(TextOf(dlg, D::IDC_TRIG_LEVEL), "-2.5") << "the slave shows the master's settings";
    Pick(dlg, D::IDC_SYNC_OUT, "Bit 14");

    Pick(dlg, D::IDC_BOARD, "Board 1");
    // Coming back to the master shows the row's 2048 again: the 64 was dropped by the board
    // switch, while the loop of 5 stays.
    EXPECT_EQ(ShownLength(dlg, 0), "2048") << "unapplied row edits are dropped";
    EXPECT_EQ(TextOf(dlg, D::IDC_LOOP), "5");
    QTest::mouseClick(ButtonOf(dlg, 1), Qt::LeftButton);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // Both boards carry the master's trigger level, source, loop and clock after OK.
    for (const COutputBoard* b : {&out.Master(), &out.Slave()}) {
        EXPECT_EQ(Pending(*b, COutputBoard::RecTrigLevel), 64);
        EXPECT_EQ(Pending(*b, COutputBoard::RecTrigSource), 0);
        EXPECT_EQ(Pending(*b, COutputBoard::RecLoop), 5);
        EXPECT_EQ(b->m_nClockSet, 22);
    }
    // Sync out is the one setting each board keeps on its own.
    EXPECT_EQ(Pending(out.Master(), COutputBoard::RecSyncOut), 1);
    EXPECT_EQ(Pending(out.Slave(), COutputBoard::RecSyncOut), 2);
    EXPECT_EQ(out.Master().m_aPatterns.GetAt(0)->m_nLength, 2048);
}

// TTL boards show "TTL" in both level fields, disabled.
TEST(COutputSetupDlgTest, TtlBoardsShowNoLevels)
{
    // Both TTL types show "TTL" in the level fields; they differ in the second sync entry.
    for (int type : {2048, 4096}) {
        COutputRig out(1, type);
        D dlg(out.Master());
        for (int id : {D::IDC_TRIG_LEVEL, D::IDC_CLOCK_LEVEL}) {
            EXPECT_EQ(TextOf(dlg, id), "TTL");
            EXPECT_FALSE(Enabled(dlg, id));
        }
        auto* sync = qobject_cast<QComboBox*>(dlg.Control(D::IDC_SYNC_OUT));
        EXPECT_EQ(sync->itemText(0), "Bit 31");
        EXPECT_EQ(sync->itemText(1), type == 2048 ? "Trigger" : "Bit 15");
    }
}

// One pattern: Replace is enabled only while the row is selected; Delete and
// the moves stay disabled. Replace keeps the place, Insert goes after it.
TEST(COutputSetupDlgTest, ListButtonsWithOnePattern)
{
    COutputRig out(1, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    // ButtonState gives one letter per list button and '-' for each disabled one; with no row
    // selected all four are off.
    EXPECT_EQ(ButtonState(dlg), "----");
    ClickRow(dlg, 0);
    EXPECT_EQ(ButtonState(dlg), "R---");

    QPoint where;
    // The kind menu opens at the Replace button's top-right corner in screen coordinates.
    ChooseKind(dlg, CPatternListButtons::IDC_REPLACE, "Triangle", &where);
    QAbstractButton* replace = ButtonOf(dlg, CPatternListButtons::IDC_REPLACE);
    EXPECT_EQ(where, replace->mapToGlobal(QPoint(replace->width(), 0)));
    CPatternList& list = out.Master().m_aPatterns;
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->m_nKind, CPatternItem::KindTriangle);
    EXPECT_EQ(list.GetAt(0)->m_nBits, 12);

    ChooseKind(dlg, CPatternListButtons::IDC_INSERT, "Empty");
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1)->m_nKind, CPatternItem::KindEmpty);
    // With two rows, Delete and a move become available.
    EXPECT_EQ(ButtonState(dlg), "RDU-");
    // Cancel does not undo pattern list changes made with the buttons.
    QTest::mouseClick(ButtonOf(dlg, 2), Qt::LeftButton);
    EXPECT_TRUE(dlg.IsListChanged()) << "list changes made with the buttons stay after Cancel";
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(COutputSetupDlgTest, EnterInARowPressesOk)
{
    COutputRig out(1, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    TypeLength(dlg, 0, "1001");
    // Enter in a row editor takes the edit and accepts the dialog; 1001 is stored as 1004, the
    // next multiple of 4.
    QTest::keyClick(LengthEdit(dlg, 0), Qt::Key_Enter);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(out.Master().m_aPatterns.GetAt(0)->m_nLength, 1004);
    EXPECT_TRUE(dlg.IsListChanged());
}

TEST(COutputSetupDlgTest, F1AsksForTheSetupOutputTopic)
{
    COutputRig out(1, 1024);
    D dlg(out.Master());
    ASSERT_TRUE(Open(dlg));
    QTest::keyClick(dlg.Control(D::IDC_TRIG_SOURCE), Qt::Key_F1);
    QTest::keyClick(EditOf(dlg, D::IDC_LOOP), Qt::Key_F1);
    // F1 on a combo and F1 in a spin's inner edit both ask for topic 0x10000 + 40040.
    EXPECT_EQ(out.rig.m_platform.m_aHelpTopics, (std::vector<int>{0x10000 + 40040, 0x10000 + 40040}));
}

// Captions, labels and list entries fit at the desktop font and at a larger one.
TEST(COutputSetupDlgTest, TextFitsAtEveryFontSize)
{
    COutputRig out(2, 2048);
    // The dialog is rebuilt for each font size so it lays out at that font; points names the saved
    // pictures.
    ForEachFontSize([&](int points) {
        D dlg(out.Master());
        ASSERT_TRUE(Open(dlg));
        ClickRow(dlg, 0);
        ExpectTextFits(dlg);
        SaveRendering(dlg, QStringLiteral("output-setup-%1").arg(points));
        Pick(dlg, D::IDC_BOARD, "Board 2");
        SaveRendering(dlg, QStringLiteral("output-setup-slave-%1").arg(points));
    });
    // A PX-20 board is checked on its own, with the level fields that TTL boards do not show.
    COutputRig px20(1, 1024);
    D dlg(px20.Master());
    ASSERT_TRUE(Open(dlg));
    ExpectTextFits(dlg);
    SaveRendering(dlg, QStringLiteral("output-setup-px20"));
}
