#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>

#include "boards/COutputBoard.h"
#include "support/CFakePlatform.h"
#include "support/CSimRig.h"
#include "support/CTestPaneHost.h"
#include "support/TestPaths.h"
#include "views/CChannelTable.h"
#include "views/CHexEditModel.h"
#include "views/gui/CDecEdit.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CHexEdit.h"
#include "views/gui/CListWnd.h"
#include "views/gui/CTimingWnd.h"
#include "views/gui/CSizeBar.h"
#include "views/gui/CPaneDlg.h"
#include "views/gui/CPictures.h"
#include "views/gui/CPodSelectDlg.h"

using namespace varnel;

namespace {

// A pane in a test window, as the controller would hold it.
struct PaneFixture : ::testing::Test {
    explicit PaneFixture(const CPaneModes& modes = {})
    {
        window.resize(480, 420);
        pane = new CPaneDlg(host, modes, &window);
        pane->setGeometry(0, 0, 480, 420);
        pane->SetCaption(QStringLiteral(" Digital Output "));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget* Ctl(int id) const { return pane->Control(id); }
    template <class T> T* Get(int id) const { return qobject_cast<T*>(pane->Control(id)); }
    // Chooses a combo item with the keyboard, as a user does.
    void Choose(int id, int index)
    {
        auto* combo = Get<QComboBox>(id);
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    CPatternList& OwnPatterns() { return pane->Source().GetPatterns(); }

    test::CFakePlatform platform;
    test::CTestPaneHost host;
    QWidget window;
    CPaneDlg* pane = nullptr;
};

} // namespace

// Every control of the pane's template with its text and its state at the
// start, before any data is attached (Digital mode).
TEST_F(PaneFixture, EveryControlWithItsTextAndState)
{
    const struct {
        int id;
        const char* text;
        bool bHidden;
    } controls[] = {
        {1030, nullptr, false},   {1031, nullptr, false}, {1035, nullptr, false},          {1036, nullptr, false},
        {1037, nullptr, false},   {1038, "Apply", false}, {1039, "Selection from", false}, {1040, "0", false},
        {1041, "To", false},      {1042, "0", false},     {1043, "Mask:", false},          {1044, "FFFFFFFF", false},
        {1045, "Pattern ", true}, {1046, nullptr, true},  {1047, nullptr, true},           {1048, "of", true},
        {1049, "12", true},       {1050, nullptr, true},  {1051, nullptr, false},          {1052, nullptr, false},
        {1053, nullptr, true},    {1054, nullptr, true},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        QWidget* control = Ctl(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->isHidden(), c.bHidden);
        if (!c.text)
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            text = edit->text();
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(Ctl(1046), Ctl(1047)); // the number field and its arrows are one spin box
    EXPECT_NE(qobject_cast<CDecEdit*>(Ctl(1040)), nullptr);
    EXPECT_NE(qobject_cast<CHexEdit*>(Ctl(1044)), nullptr);

    const QStringList ops{"AND", "OR", "NOT", "XOR", "FILL", "SHL", "SHR", "Counter"};
    const QStringList formats{"DWORD", "WORD", "BYTE", "BINARY", "DECIMAL"};
    const std::pair<int, QStringList> combos[] = {
        {1035, {"Digital", "List", "Analog"}}, {1036, {"Timing", "State"}}, {1037, ops}, {1050, formats}};
    for (const auto& [id, items] : combos) {
        auto* combo = Get<QComboBox>(id);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        EXPECT_EQ(shown, items) << id;
        EXPECT_EQ(combo->currentIndex(), 0) << id;
    }
    // Picture buttons show their pictures.
    const std::pair<int, CPictures::EPicture> pictures[] = {{1030, CPictures::SIZE_INC}, {1031, CPictures::CLOSE},
                                                            {1051, CPictures::TIME_DEC}, {1052, CPictures::TIME_INC},
                                                            {1053, CPictures::VOLT_DEC}, {1054, CPictures::VOLT_INC}};
    for (const auto& [id, picture] : pictures) {
        EXPECT_EQ(Ctl(id)->property("picture").toInt(), picture) << id;
        EXPECT_FALSE(Get<QAbstractButton>(id)->icon().isNull()) << id;
    }
    // The title buttons sit at the top right, the size button 15 pixels left of the close button.
    EXPECT_EQ(Ctl(1031)->geometry().right(), pane->width() - 4);
    EXPECT_EQ(Ctl(1030)->x(), Ctl(1031)->x() - 15);
    // The frame fills the pane below the panel, where the placeholder is.
    EXPECT_EQ(pane->Frame()->geometry(), QRect(0, Ctl(1060)->y(), 480, 420 - Ctl(1060)->y()));
}

// Without boards: one 32-bit Counter pod of 2048 samples, State mode that
// cannot be changed, the pattern selector shown.
TEST_F(PaneFixture, BoardlessPaneShowsItsOwnCounter)
{
    pane->Attach(nullptr, false);
    const IPodSource& pods = pane->Source().Pods();
    ASSERT_EQ(pods.GetPodCount(), 1);
    EXPECT_EQ(pods.GetBits(0), 32);
    EXPECT_EQ(pods.GetLength(0), 2048);
    EXPECT_EQ(pods.GetSample(0, 1000), 1000u);
    EXPECT_EQ(pane->GetDataWidth(), 32);
    EXPECT_EQ(pane->Frame()->GetChannelCount(), 32); // the frame shows the pod
    EXPECT_EQ(pane->Frame()->GetPods(), &pane->Source().Pods());
    auto* time = Get<QComboBox>(1036);
    EXPECT_EQ(time->currentIndex(), 1);
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(pane->GetTimingMode(), 1);
    EXPECT_EQ(pane->GetModes().nTimeMode, 0) << "the forced mode is not the user's choice";
    for (int id = 1045; id <= 1049; ++id)
        EXPECT_FALSE(Ctl(id)->isHidden()) << id;
    EXPECT_EQ(Get<QLabel>(1049)->text(), QStringLiteral("1"));
    EXPECT_EQ(Get<QSpinBox>(1046)->value(), 1);
    EXPECT_FALSE(Ctl(1046)->isEnabled()); // one pattern: nothing to choose
    EXPECT_EQ(Get<QLineEdit>(1044)->text(), QStringLiteral("FFFFFFFF"));
}

// A records pane keeps the selector hidden, also when the panel comes back.
TEST_F(PaneFixture, RecordsPaneKeepsItsSelectorHidden)
{
    pane->Attach(nullptr, true);
    EXPECT_EQ(Get<QLabel>(1045)->text(), QStringLiteral("Records"));
    pane->SetPanelHidden(true);
    pane->SetPanelHidden(false);
    for (int id = 1045; id <= 1049; ++id)
        EXPECT_TRUE(Ctl(id)->isHidden()) << id;
    EXPECT_FALSE(Ctl(1035)->isHidden());
}

// Typing a pattern number selects that pattern; 0 (or a number past the
// count) changes nothing.
TEST_F(PaneFixture, PatternNumberSelectsAndZeroChangesNothing)
{
    pane->Attach(nullptr, false);
    for (int i = 0; i < 2; ++i)
        OwnPatterns().Append(CPatternList::CreatePattern(CPatternItem::KindSquare, 64, 32));
    pane->Reload(false);
    EXPECT_EQ(Get<QLabel>(1049)->text(), QStringLiteral("3"));
    auto* number = Get<QSpinBox>(1046);
    ASSERT_TRUE(number->isEnabled());
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    EXPECT_EQ(pane->Source().GetPattern(), 2);
    EXPECT_EQ(pane->Source().Pods().GetLength(0), 64);

    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("0"));
    Ctl(1040)->setFocus(); // leaving the field does not correct 0 into a pattern
    EXPECT_EQ(pane->Source().GetPattern(), 2);
    EXPECT_EQ(number->value(), 3);
    EXPECT_FALSE(pane->TakeModified());
}

// List hides the time buttons and disables the time mode; back in Digital
// the time mode stays disabled without boards.
TEST_F(PaneFixture, DrawModeSwitchingWithoutBoards)
{
    pane->Attach(nullptr, false);
    Choose(1035, 1);
    EXPECT_EQ(pane->GetDrawMode(), 1);
    EXPECT_EQ(pane->Frame()->GetViewType(), 1);
    EXPECT_FALSE(Ctl(1050)->isHidden());
    EXPECT_TRUE(Ctl(1051)->isHidden());
    EXPECT_TRUE(Ctl(1052)->isHidden());
    EXPECT_FALSE(Ctl(1036)->isEnabled());
    Choose(1035, 0);
    EXPECT_EQ(pane->Frame()->GetViewType(), 0);
    EXPECT_TRUE(Ctl(1050)->isHidden());
    EXPECT_FALSE(Ctl(1051)->isHidden());
    EXPECT_FALSE(Ctl(1036)->isEnabled());
    // Analog is the third item: all four time and volt buttons.
    Choose(1035, 2);
    EXPECT_EQ(pane->GetDrawMode(), 2);
    EXPECT_EQ(pane->Frame()->GetViewType(), 2);
    for (int id = 1051; id <= 1054; ++id)
        EXPECT_FALSE(Ctl(id)->isHidden()) << id;
    EXPECT_FALSE(Ctl(1036)->isEnabled());
    // A mode the combo does not have shows no new view.
    pane->SelectDrawMode(3);
    EXPECT_EQ(pane->GetDrawMode(), -1);
    EXPECT_EQ(pane->Frame()->GetViewType(), -1);
}

struct AnalogPaneFixture : PaneFixture {
    AnalogPaneFixture() : PaneFixture(CPaneModes{2, 0, 3, 5}) {}
};

// Modes given before the pane exists: analog with its combo item selected,
// the list format and the operation with its operands.
TEST_F(AnalogPaneFixture, StartsInTheStoredModes)
{
    EXPECT_EQ(pane->GetDrawMode(), 2);
    EXPECT_EQ(Get<QComboBox>(1035)->currentIndex(), 2);
    EXPECT_EQ(Get<QComboBox>(1035)->currentText(), QStringLiteral("Analog"));
    EXPECT_EQ(pane->Frame()->GetViewType(), 2);
    for (int id = 1051; id <= 1054; ++id)
        EXPECT_FALSE(Ctl(id)->isHidden()) << id;
    EXPECT_TRUE(Ctl(1050)->isHidden());
    EXPECT_EQ(Get<QComboBox>(1050)->currentIndex(), 3);
    EXPECT_EQ(Get<QComboBox>(1037)->currentText(), QStringLiteral("SHL"));
    EXPECT_EQ(Get<QLineEdit>(1044)->text(), QStringLiteral("00000001"));
}

// Enter applies; Escape never closes the pane (in From it restores the value).
TEST_F(PaneFixture, EnterAppliesEscapeKeepsThePane)
{
    pane->Attach(nullptr, false);
    QSignalSpy applied(pane, &CPaneDlg::OperationApplied);
    auto* from = Get<CDecEdit>(1040);
    from->setFocus();
    QTest::keyClick(from, Qt::Key_End);
    QTest::keyClicks(from, QStringLiteral("5"));
    QTest::keyClick(from, Qt::Key_Escape);
    EXPECT_EQ(from->text(), QStringLiteral("0"));
    EXPECT_TRUE(pane->isVisible());
    QTest::keyClick(Ctl(1037), Qt::Key_Escape);
    EXPECT_TRUE(pane->isVisible());

    Choose(1037, 3); // XOR
    auto* mask = Get<CHexEdit>(1044);
    mask->setFocus();
    mask->setCursorPosition(7);
    QTest::keyClick(mask, Qt::Key_3);
    QTest::keyClick(mask, Qt::Key_Return);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied[0][2].toInt(), 3);
    EXPECT_EQ(applied[0][3].value<std::vector<uint32_t>>(), std::vector<uint32_t>{3});
    // Apply hands the focus to the frame, which passes it on to its view.
    EXPECT_TRUE(pane->Frame()->isAncestorOf(QApplication::focusWidget()));
}

// F2 to F12 and Ctrl or Shift combinations reach the main window's
// accelerators, also from inside a text field; Shift+Tab moves nowhere.
TEST_F(PaneFixture, AcceleratorKeysReachTheMainWindow)
{
    int selectAll = 0, f5 = 0;
    auto* actionA = new QAction(&window);
    actionA->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QObject::connect(actionA, &QAction::triggered, [&] { ++selectAll; });
    auto* actionF5 = new QAction(&window);
    actionF5->setShortcut(QKeySequence(Qt::Key_F5));
    QObject::connect(actionF5, &QAction::triggered, [&] { ++f5; });
    window.addAction(actionA);
    window.addAction(actionF5);

    auto* from = Get<CDecEdit>(1040);
    from->setFocus();
    QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(from, Qt::Key_F5);
    EXPECT_EQ(selectAll, 1);
    EXPECT_EQ(f5, 1);
    EXPECT_FALSE(from->hasSelectedText());
    QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_FALSE(from->hasFocus());
}

// F1 asks for the help topic of the control with the focus.
TEST_F(PaneFixture, ContextHelpFollowsTheFocus)
{
    const std::pair<int, int> cases[] = {{1040, 0x50410}, {1044, 0x5040D}, {1035, 0x5040B}, {1037, 0x5040D}};
    for (const auto& [id, topic] : cases) {
        Ctl(id)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_FALSE(platform.m_aHelpTopics.empty());
        EXPECT_EQ(platform.m_aHelpTopics.back(), topic) << id;
    }
    EXPECT_EQ(platform.m_aHelpTopics.size(), std::size(cases));
}

// The size button and a double-click on the title ask for the whole area
// and back; the close button asks to hide the pane; a click activates it.
TEST_F(PaneFixture, TitleButtonsAndActivation)
{
    QTest::mouseClick(Get<QAbstractButton>(1030), Qt::LeftButton);
    EXPECT_EQ(host.m_aSinglePane, std::vector<bool>{true});
    EXPECT_EQ(Ctl(1030)->property("picture").toInt(), CPictures::SIZE_DEC);
    EXPECT_EQ(host.m_aActivated, std::vector<CPaneDlg*>{pane});
    QTest::mouseDClick(pane, Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    EXPECT_EQ(host.m_aSinglePane, (std::vector<bool>{true, false}));
    EXPECT_EQ(Ctl(1030)->property("picture").toInt(), CPictures::SIZE_INC);
    QTest::mouseClick(Get<QAbstractButton>(1031), Qt::LeftButton);
    EXPECT_EQ(host.m_aToggled, std::vector<CPaneDlg*>{pane});
    pane->EnableClose(false);
    EXPECT_FALSE(Ctl(1031)->isEnabled());
    // SetMaximized changes the picture without asking the host.
    pane->SetMaximized(true);
    EXPECT_EQ(Ctl(1030)->property("picture").toInt(), CPictures::SIZE_DEC);
    EXPECT_EQ(host.m_aSinglePane.size(), 2u);
}

// The title strip: engraved lines and the caption, red while active.
TEST_F(PaneFixture, TitleStripPainting)
{
    pane->SetActive(true);
    const QImage image = pane->grab().toImage();
    EXPECT_EQ(image.pixel(20, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 7), qRgb(128, 128, 128));
    auto redPixels = [](const QImage& im) {
        int n = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < im.width(); ++x)
                n += qRed(im.pixel(x, y)) > 200 && qGreen(im.pixel(x, y)) < 80;
        return n;
    };
    EXPECT_GT(redPixels(image), 10);
    pane->SetActive(false);
    EXPECT_EQ(redPixels(pane->grab().toImage()), 0);
}

// Hiding the panel lifts the frame to 20 pixels; showing it puts it back.
TEST_F(PaneFixture, PanelHiding)
{
    pane->Attach(nullptr, false);
    const int panelTop = pane->Frame()->y();
    pane->SetPanelHidden(true);
    for (int id = 1035; id <= 1054; ++id)
        EXPECT_TRUE(Ctl(id)->isHidden()) << id;
    EXPECT_EQ(pane->Frame()->geometry(), QRect(0, 20, 480, 400));
    EXPECT_FALSE(Ctl(1030)->isHidden());
    pane->SetPanelHidden(false);
    EXPECT_EQ(pane->Frame()->y(), panelTop);
    for (int id : {1035, 1036, 1037, 1038, 1044, 1045, 1046, 1049, 1051, 1052})
        EXPECT_FALSE(Ctl(id)->isHidden()) << id;
    EXPECT_TRUE(Ctl(1050)->isHidden());
    // The frame's maximise (its double-click or size button) asks for the same.
    pane->Frame()->ToggleMaximized();
    EXPECT_TRUE(pane->IsPanelHidden());
    EXPECT_EQ(pane->Frame()->y(), 20);
    pane->Frame()->ToggleMaximized();
    EXPECT_FALSE(pane->IsPanelHidden());
}

// The list view's selection reaches the From and To fields.
TEST_F(PaneFixture, ReportSelectionFillsTheRangeFields)
{
    auto* from = Get<CDecEdit>(1040);
    auto* to = Get<CDecEdit>(1042);
    pane->ReportSelection(1, 12);
    EXPECT_EQ(from->GetNumber(), 12);
    EXPECT_EQ(to->GetNumber(), 12);
    pane->ReportSelection(3, 20);
    EXPECT_EQ(from->GetNumber(), 12);
    EXPECT_EQ(to->text(), QStringLiteral("20"));
    EXPECT_TRUE(from->isReadOnly());
    pane->ReportSelection(0, 0);
    EXPECT_FALSE(to->isReadOnly());

    QSignalSpy selected(pane, &CPaneDlg::RowsSelected);
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("10"));
    to->setFocus();
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("5"));
    from->setFocus();
    ASSERT_GE(selected.count(), 1);
    EXPECT_EQ(selected.back()[0].toInt(), 10);
    EXPECT_EQ(selected.back()[1].toInt(), 5);
}

// A pane attached to the simulated output boards: one pod per board, the
// time mode free in Digital mode, and Save asks which pod.
TEST(CPaneDlgBoardsTest, AttachedToTheSimulatedChain)
{
    test::CSimRig::COptions options;
    options.strPtxIni = test::DefaultPtxIni("", 2);
    test::CSimRig rig(options);
    rig.Discover();
    ASSERT_NE(rig.Out(), nullptr);
    test::CTestPaneHost host;
    CPaneDlg pane(host);
    pane.resize(480, 400);
    pane.SetCaption(QStringLiteral(" Digital Output "));
    pane.show();
    pane.Attach(rig.Out(), false);

    const IPodSource& pods = pane.Source().Pods();
    ASSERT_EQ(pods.GetPodCount(), 2);
    EXPECT_EQ(pane.GetDataWidth(), pods.GetBits(0) + pods.GetBits(1));
    EXPECT_GT(pods.GetLength(0), 0);
    auto* time = qobject_cast<QComboBox*>(pane.Control(1036));
    EXPECT_TRUE(time->isEnabled());
    // The timing view starts in the time mode the combo shows, and the
    // operation combo shows "Counter" whole.
    EXPECT_EQ(time->currentIndex(), 0); // Timing
    EXPECT_FALSE(pane.Frame()->GetTimingView()->m_bStateMode);
    auto* op = qobject_cast<QComboBox*>(pane.Control(1037));
    EXPECT_LE(op->fontMetrics().horizontalAdvance(QStringLiteral("Counter")), CPaneDlg::ComboTextRoom(*op));
    EXPECT_EQ(qobject_cast<CHexEdit*>(pane.Control(1044))->text().size(), 18);

    // List disables the time mode, Digital gives it back: the boards run on
    // their internal clock.
    pane.SelectDrawMode(1);
    EXPECT_FALSE(time->isEnabled());
    pane.SelectDrawMode(0);
    EXPECT_TRUE(time->isEnabled());

    // Save with two pods asks which one; Cancel saves nothing and asks for no file.
    QTimer::singleShot(0, &pane, [] {
        auto* dialog = qobject_cast<CPodSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(dialog->Control(CPodSelectDlg::IDC_TOTAL))->text(),
                  QStringLiteral("Total pods in Digital Output :"));
        dialog->reject();
    });
    pane.SaveFile();
    EXPECT_TRUE(rig.m_platform.m_aFileRequests.empty());
}

// The list view takes the pane's list format, Apply and From/To: a range
// typed into the fields becomes a row selection, clamped to the rows there
// are, and Apply works on it.
TEST_F(PaneFixture, ListViewTakesFormatApplyAndRange)
{
    pane->Attach(nullptr, false);
    Choose(1035, 1); // List
    Choose(1050, 2); // BYTE
    CListWnd* list = pane->Frame()->GetListView();
    EXPECT_EQ(list->GetListFormat(), 2);
    EXPECT_EQ(pane->Frame()->GetSizeBar()->GetMode(), 1);

    Choose(1037, 4); // FILL, operand 0xFFFFFFFF
    auto* from = Get<CDecEdit>(1040);
    auto* to = Get<CDecEdit>(1042);
    to->setFocus();
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("3"));
    QTest::mouseClick(Get<QAbstractButton>(1038), Qt::LeftButton);
    const IPodSource& pods = pane->Source().Pods();
    EXPECT_EQ(pods.GetSample(0, 3), 0xFFFFFFFFu);
    EXPECT_EQ(pods.GetSample(0, 4), 4u);

    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("10"));
    to->setFocus();
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("99999"));
    from->setFocus();
    EXPECT_TRUE(pane->HasListSelection());
    EXPECT_EQ(list->GetSelection().FirstRow(), 10);
    EXPECT_EQ(list->GetSelection().LastRow(), 2047);
    EXPECT_EQ(to->GetNumber(), 2047);
}

// To -1, or an empty To, is "to the last row" wherever the range is read:
// leaving the field selects From..last and Apply works on exactly those rows.
TEST_F(PaneFixture, ToMinusOneOrEmptyMeansTheLastRow)
{
    pane->Attach(nullptr, false);
    Choose(1035, 1); // List
    Choose(1037, 2); // NOT
    CListWnd* list = pane->Frame()->GetListView();
    auto* from = Get<CDecEdit>(1040);
    auto* to = Get<CDecEdit>(1042);
    const IPodSource& pods = pane->Source().Pods();
    const struct {
        const char* szFrom;
        const char* szTo;
    } cases[] = {{"30", "-1"}, {"2040", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szTo);
        from->setFocus();
        from->selectAll();
        QTest::keyClicks(from, QString::fromLatin1(c.szFrom));
        to->setFocus();
        to->selectAll();
        QTest::keyClick(to, Qt::Key_Backspace);
        QTest::keyClicks(to, QString::fromLatin1(c.szTo));
        from->setFocus();
        EXPECT_EQ(to->text(), QStringLiteral("-1"));
        EXPECT_EQ(list->GetSelection().FirstRow(), atoi(c.szFrom));
        EXPECT_EQ(list->GetSelection().LastRow(), 2047);
    }
    // Apply over 2040..last: the counter's rows before stay, the rest invert.
    QTest::mouseClick(Get<QAbstractButton>(1038), Qt::LeftButton);
    EXPECT_EQ(pods.GetSample(0, 0), 0u);
    EXPECT_EQ(pods.GetSample(0, 2039), 2039u);
    EXPECT_EQ(pods.GetSample(0, 2040), ~2040u);
    EXPECT_EQ(pods.GetSample(0, 2047), ~2047u);
}

// After a mouse selection the From and To fields are wholly read-only (no
// digits either) and look it; when the selection goes they are editable.
TEST_F(PaneFixture, RangeFieldsOfAMouseSelectionAreWhollyReadOnly)
{
    pane->Attach(nullptr, false);
    Choose(1035, 1); // List
    CListWnd* list = pane->Frame()->GetListView();
    auto* to = Get<CDecEdit>(1042);
    QWidget* vp = list->viewport();
    const auto cell = [&](int row) { return QPoint(5 + list->m_cxChar, row * list->m_cyChar + list->m_cyChar / 2); };
    QTest::mousePress(vp, Qt::LeftButton, {}, cell(5));
    QTest::mouseMove(vp, cell(8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cell(8));
    ASSERT_EQ(to->text(), QStringLiteral("8"));
    EXPECT_TRUE(to->isReadOnly());
    EXPECT_EQ(to->palette().color(QPalette::Base), to->palette().color(QPalette::Window));

    QTest::mouseClick(to, Qt::LeftButton);
    QTest::keyClick(to, Qt::Key_End);
    QTest::keyClicks(to, QStringLiteral("12"));
    QTest::keyClick(to, Qt::Key_Backspace);
    list->setFocus();
    EXPECT_EQ(to->text(), QStringLiteral("8"));
    EXPECT_EQ(list->GetSelection().FirstRow(), 5);
    EXPECT_EQ(list->GetSelection().LastRow(), 8);

    // A key that clears the selection gives the fields back.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(list->HasSelection());
    EXPECT_FALSE(to->isReadOnly());
    EXPECT_NE(to->palette().color(QPalette::Base), to->palette().color(QPalette::Window));
}

// A dump opened in the pane shows its wires' names in the label bar, after
// the channel numbers.
TEST_F(PaneFixture, ADumpOpensWithItsWireNamesInTheLabelBar)
{
    test::CTempDir dir;
    std::ofstream(dir.File("names.vcd")) << "$timescale 1 ns $end\n$var wire 1 ! clk $end\n"
                                            "$var wire 2 \" bus [1:0] $end\n$enddefinitions $end\n"
                                            "#0\n0!\nb10 \"\n#10\n1!\n#20\n";
    ASSERT_TRUE(pane->OpenFile(dir.File("names.vcd").c_str()));
    CDrawFrame* frame = pane->Frame();
    std::string shown;
    for (int i = 0; i < frame->GetVisibleChannelCount(); ++i)
        shown += std::string(frame->GetChannelTable().GetChannel(frame->GetVisibleChannel(i))->szLabel) + " ";
    EXPECT_EQ(shown.substr(0, 30), "B0:clk B1:bus[0] B2:bus[1] B3:");
}
