/*
 * Exercises the main window: its status bar panes, how it routes commands from menus, accelerators
 * and the action bar to a controller, relabelling, minimum size with a centred action bar,
 * placement saved to the profile, the two ways into the About box, and restoring from minimised.
 * Each test builds its own frame against the fixture's fake platform and scripted controller.
 * Commands only reach a controller after SetController has been called. Menu states are queried
 * only when a popup's aboutToShow is emitted.
 */
#include "app/gui/CMainFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/CWindowPlacement.h"
#include "app/gui/CAboutDlg.h"
#include "app/gui/CActionBar.h"
#include "app/gui/CIoView.h"
#include "app/gui/CMenuBuilder.h"
#include "resources/CommandIds.h"
#include "support/CFakePlatform.h"
#include "support/CScriptedController.h"
#include "support/CSimRig.h"

namespace varnel {
namespace {

// The pod texts the About box shows, opened through the logo (route 0) or
// the Help menu (route 1).
std::pair<QString, QString> AboutPods(CMainFrame& frame, int route)
{
    // The lambda fills these by reference while the About box is open, so they are set by the time
    // click() or trigger() returns.
    QString outputPods, inputPods;
    // A zero-delay timer fires only once the modal About box runs its own event loop, because the
    // click or trigger below blocks until that box closes; if no modal widget is active, both
    // strings stay empty and the caller's comparison fails.
    QTimer::singleShot(0, qApp, [&] {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        if (about == nullptr)
            return;
        outputPods = about->Text(CAboutDlg::IDC_OUTPUT_PODS);
        inputPods = about->Text(CAboutDlg::IDC_INPUT_PODS);
        // Accepting ends the modal loop, which lets the blocking click or trigger return.
        about->accept();
    });
    // Route 0 clicks the tool button in the menu bar's top-right corner; route 1 triggers command
    // 32000 in the sixth top-level popup (index 5).
    if (route == 0)
        qobject_cast<QToolButton*>(frame.menuBar()->cornerWidget(Qt::TopRightCorner))->click();
    else
        CMenuBuilder::FindAction(*frame.menuBar()->actions()[5]->menu(), 32000)->trigger();
    return {outputPods, inputPods};
}

// Shares one fake platform and one scripted controller that records each command it executes in
// m_aDone and answers menu-state queries from m_disabled and m_checked.
class CMainFrameTest : public ::testing::Test {
protected:
    // The controller gets the ids it handles; 40025 is not among them, so the frame shows it as
    // unhandled further down.
    CMainFrameTest() : controller({40020, 40021, 40022, 40023, 40024, 40027, 40028, 40029, 40065, 40066})
    {
        platform.SetDriverDirectory("");
        // Two output boards appear as "2 pods" in the About box, while the input count is left at
        // none ("No pod").
        controller.m_nOutputBoards = 2;
    }

    // popup is the index of a top-level menu in the menu bar, for example 4 for the menu holding
    // 40020 to 40029 and 2 for the one holding 59393.
    QAction* MenuItem(CMainFrame& frame, int popup, int id)
    {
        return CMenuBuilder::FindAction(*frame.menuBar()->actions()[popup]->menu(), id);
    }
    // Key clicks only reach an active window; an ASSERT failure here leaves only this helper, so
    // the calling test goes on.
    void ShowActive(CMainFrame& frame)
    {
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    test::CFakePlatform platform;
    test::CScriptedController controller;
};

TEST_F(CMainFrameTest, StatusBarHasTheMessageBoardStatusAndKeyIndicatorPanes)
{
    CMainFrame frame;
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_MESSAGE)->text(), QStringLiteral("For Help, press F1"));
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_BOARD_STATUS)->text(), QStringLiteral(" "));
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_BOARD_STATUS)->width(), 80);
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_CAP)->text(), QStringLiteral("CAP"));
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_NUM)->text(), QStringLiteral("NUM"));
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_SCRL)->text(), QStringLiteral("SCRL"));

    frame.SetMessageText("Capturing");
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_MESSAGE)->text(), QStringLiteral("Capturing"));
    // An empty message brings back the idle prompt instead of leaving the pane blank.
    frame.SetMessageText("");
    EXPECT_EQ(frame.StatusPane(CMainFrame::PANE_MESSAGE)->text(), QStringLiteral("For Help, press F1"));

    // A menu item's prompt shows while it is highlighted.
    MenuItem(frame, 4, 40022)->showStatusText(&frame);
    // The prompt lands in the status bar's temporary message, not in the message pane checked
    // above.
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Press to manually trigger the board"));
}

TEST_F(CMainFrameTest, BoardStatusTextIsShown)
{
    CMainFrame frame;
    QLabel* pane = frame.StatusPane(CMainFrame::PANE_BOARD_STATUS);
    frame.SetBoardStatus("Waiting");
    EXPECT_EQ(pane->text(), QStringLiteral("Waiting"));
    frame.SetBoardStatus("Triggered");
    EXPECT_EQ(pane->text(), QStringLiteral("Triggered"));
}

TEST_F(CMainFrameTest, ControllerComesFirstAndMenuStatesAreAskedWhenTheMenuOpens)
{
    CMainFrame frame;
    // The frame takes this widget into its own central widget (see the parent check), so the test
    // does not delete it.
    auto* central = new QWidget;
    central->setMinimumWidth(900);
    frame.SetController(&controller, central);
    EXPECT_EQ(frame.centralWidget()->findChild<QWidget*>() != nullptr, true);
    EXPECT_EQ(central->parentWidget(), frame.centralWidget());
    // The frame's minimum width follows the central widget's minimum width, here 900.
    EXPECT_EQ(frame.MinWidth(), 900);
    EXPECT_GE(frame.width(), 900);

    controller.m_disabled = {40024};
    controller.m_checked = {40029};
    QMenu* action = frame.menuBar()->actions()[4]->menu();
    // Emitting the signal stands in for opening the menu; the enabled and checked states are only
    // refreshed at this point.
    emit action->aboutToShow();
    EXPECT_FALSE(MenuItem(frame, 4, 40024)->isEnabled());
    EXPECT_TRUE(MenuItem(frame, 4, 40020)->isEnabled());
    EXPECT_TRUE(MenuItem(frame, 4, 40029)->isChecked());
    EXPECT_FALSE(MenuItem(frame, 4, 40025)->isEnabled()) << "a command nobody handles is disabled";
    EXPECT_TRUE(MenuItem(frame, 5, 32000)->isEnabled());

    // One item from the menu at index 4 and one from the menu at index 2 both reach the
    // controller, which records them in order.
    MenuItem(frame, 4, 40020)->trigger();
    MenuItem(frame, 2, 40066)->trigger();
    EXPECT_EQ(controller.m_aDone, (std::vector<int>{40020, 40066}));
    // The action bar is refreshed after every command.
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(frame.ActionBar()->Control(40024))->isEnabled());
}

TEST_F(CMainFrameTest, AcceleratorsSendTheirCommandsAndDisabledOnesDoNothing)
{
    CMainFrame frame;
    frame.SetController(&controller, new QWidget);
    ShowActive(frame);
    controller.m_disabled = {40027};
    // Each of these keys must send its id exactly once, in this order.
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_F5, 40020}, {Qt::Key_F6, 40023}, {Qt::Key_F7, 40021},
                                            {Qt::Key_F8, 40022}, {Qt::Key_F2, 40024}, {Qt::Key_F4, 40028}};
    std::vector<int> expected;
    for (auto [key, id] : keys) {
        QTest::keyClick(&frame, key);
        expected.push_back(id);
    }
    QTest::keyClick(&frame, Qt::Key_F3);
    EXPECT_EQ(controller.m_aDone, expected) << "F3 is disabled while no compare results are shown";

    // F1 asks for the manual, which is not beside the test program.
    QTest::keyClick(&frame, Qt::Key_F1);
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(platform.Texts(),
              std::vector<std::string>(2, "Sorry, you need to install a program that opens PDF files."));
}

TEST_F(CMainFrameTest, StatusBarCommandHidesAndShowsItWithACheckMark)
{
    CMainFrame frame;
    ShowActive(frame);
    QMenu* view = frame.menuBar()->actions()[2]->menu();
    emit view->aboutToShow();
    // The status bar starts visible, so its item is checked when the menu opens.
    EXPECT_TRUE(MenuItem(frame, 2, 59393)->isChecked());
    MenuItem(frame, 2, 59393)->trigger();
    EXPECT_FALSE(frame.statusBar()->isVisible());
    emit view->aboutToShow();
    EXPECT_FALSE(MenuItem(frame, 2, 59393)->isChecked());
    // Execute runs the same toggle without going through the menu.
    frame.Execute(59393);
    EXPECT_TRUE(frame.statusBar()->isVisible());
}

TEST_F(CMainFrameTest, RelabellingGoesToTheActionBarAndTheActionMenu)
{
    CMainFrame frame;
    // The generate state relabels 40020 as Stop, both in the menu and on the bar; the menu text
    // keeps its accelerator suffix after the tab.
    frame.SetGenerateState(true);
    EXPECT_EQ(MenuItem(frame, 4, 40020)->text(), QStringLiteral("Stop\tF5"));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(frame.ActionBar()->Control(40020))->text(), QStringLiteral("Stop"));
    frame.SetGenerateState(false);
    EXPECT_EQ(MenuItem(frame, 4, 40020)->text(), QStringLiteral("Generate\tF5"));
    frame.SetFrameTitle("Varnel - Demo");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Varnel - Demo"));
}

TEST_F(CMainFrameTest, MinimumSizeAndTheActionBarStaysCentred)
{
    CMainFrame frame;
    frame.show();
    // Any size smaller than the minimum is raised to MinWidth by 450.
    frame.resize(100, 100);
    EXPECT_EQ(frame.size(), QSize(frame.MinWidth(), 450));
    EXPECT_EQ(frame.BarOffset(), 0);
    std::map<int, QPoint> before;
    // Only the ids in this range that have a control on the bar are recorded, and there are 11 of
    // them.
    for (int id = 40020; id <= 40041; ++id)
        if (QWidget* control = frame.ActionBar()->Control(id))
            before[id] = control->pos();
    ASSERT_EQ(before.size(), 11u);

    frame.resize(frame.MinWidth() + 100, 500);
    // Lets the resize be handled before the offset and positions are read.
    QApplication::processEvents();
    // The offset is half the extra width: 100 / 2 = 50, so every control shifts right by 50.
    EXPECT_EQ(frame.BarOffset(), 50);
    for (auto [id, pos] : before)
        EXPECT_EQ(frame.ActionBar()->Control(id)->pos(), pos + QPoint(50, 0)) << id;
    frame.resize(frame.MinWidth() + 33, 500);
    QApplication::processEvents();
    // With 33 extra pixels the integer half is 16.
    EXPECT_EQ(frame.BarOffset(), 16);
    EXPECT_EQ(frame.ActionBar()->Control(40020)->pos(), before[40020] + QPoint(16, 0));
}

TEST_F(CMainFrameTest, PlacementIsRememberedAndAMaximisedCloseKeepsTheLastNormalPlacement)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // The first start: a size that suits the screen, centred on it.
        CMainFrame frame;
        // The expected first-start rectangle comes from the same placement function, given the
        // available area and the minimum size.
        const CPlaceRect first =
            CWindowPlacement::FirstStart({area.x(), area.y(), area.width(), area.height()}, frame.MinWidth(), 450);
        EXPECT_EQ(QRect(frame.pos(), frame.size()), QRect(first.x, first.y, first.cx, first.cy));
        frame.ShowFromProfile();
        frame.move(120, 80);
        frame.resize(frame.MinWidth() + 40, 500);
        // Closing writes the placement to the "Settings" section, where Show is 5 for a normal
        // frame.
        frame.close();
    }
    EXPECT_EQ(platform.GetProfileInt("Settings", "Show", 0), 5);
    EXPECT_EQ(platform.GetProfileInt("Settings", "x", 0), 120);
    EXPECT_EQ(platform.GetProfileInt("Settings", "y", 0), 80);
    EXPECT_EQ(platform.GetProfileInt("Settings", "cy", 0), 500);
    // cx is read back instead of being assumed, and the next frame must come back at exactly that
    // width.
    const int cx = platform.GetProfileInt("Settings", "cx", 0);
    {
        CMainFrame frame;
        // A new frame already has the stored placement before it is shown.
        EXPECT_EQ(frame.pos(), QPoint(120, 80));
        EXPECT_EQ(frame.size(), QSize(cx, 500));
        frame.ShowFromProfile();
        frame.showMaximized();
        QApplication::processEvents();
        frame.close();
    }
    // After a maximised close, Show is 3, and the x and y values still hold the last normal
    // placement.
    EXPECT_EQ(platform.GetProfileInt("Settings", "Show", 0), 3);
    EXPECT_EQ(platform.GetProfileInt("Settings", "x", 0), 120) << "a maximised frame keeps the normal placement";
    {
        CMainFrame frame;
        frame.ShowFromProfile();
        EXPECT_TRUE(frame.isMaximized());
    }
    // A placement from a larger screen or another scale comes back on this one.
    for (auto [key, value] : {std::pair{"x", 3000}, {"y", 2000}, {"cx", 4000}, {"cy", 3000}, {"Show", 5}})
        platform.WriteProfileInt("Settings", key, value);
    // A stored rectangle larger than this screen is pulled back inside the available area; with cx
    // 4000 and cy 3000 it fills the area exactly.
    CMainFrame frame;
    EXPECT_TRUE(area.contains(QRect(frame.pos(), frame.size()))) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.size(), area.size());
}

TEST_F(CMainFrameTest, LogoItemAndHelpMenuOpenTheAboutBoxWithTheControllersBoardCounts)
{
    CMainFrame frame;
    frame.SetController(&controller, new QWidget);
    ShowActive(frame);
    auto* logo = frame.menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(logo, nullptr);
    // The logo's object name ties it to command 32000, the same command the Help menu item
    // triggers.
    EXPECT_EQ(logo->objectName(), QStringLiteral("cmd32000"));
    for (int route = 0; route < 2; ++route)
        EXPECT_EQ(AboutPods(frame, route), std::make_pair(QStringLiteral("2 pods"), QStringLiteral("No pod"))) << route;
}

TEST(CMainFrameWithController, AboutCountsTheBoardsTheRealControllerFound)
{
    test::CSimRig rig;
    CMainFrame frame;
    // The view serves both as the controller and as the central widget, and it is initialised only
    // after the frame knows about it.
    auto* view = new CIoView(frame);
    frame.SetController(view, view);
    view->Initialize();
    frame.show();
    // Being exposed is enough here, because route 1 triggers the menu action directly and needs no
    // keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(AboutPods(frame, 1), std::make_pair(QStringLiteral("1 pod"), QStringLiteral("1 pod")));
}

TEST_F(CMainFrameTest, BringToFrontRestoresAMinimisedFrame)
{
    CMainFrame frame;
    frame.showMinimized();
    // Lets the minimised state take effect before it is checked.
    QApplication::processEvents();
    ASSERT_TRUE(frame.isMinimized());
    frame.BringToFront();
    QApplication::processEvents();
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_TRUE(frame.isVisible());
}

} // namespace
} // namespace varnel
