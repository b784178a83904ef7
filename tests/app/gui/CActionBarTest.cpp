/*
 * These tests drive a CActionBar whose command callback sends each id through a CCommandRouter,
 * and the router's only target is a scripted controller. The controller records every command it
 * receives in m_aDone and answers state queries from m_disabled and m_checked, so a test sets
 * those sets, calls RefreshStates and then reads the buttons. The tests cover button labels and
 * tips, enabled and checked display, relabelling of buttons together with their Action menu items,
 * right-click handling and horizontal shifting of the controls.
 */
#include "app/gui/CActionBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/CCommandRouter.h"
#include "app/gui/CBitmapButton.h"
#include "app/gui/CMenuBuilder.h"
#include "resources/CommandIds.h"
#include "support/CScriptedController.h"

namespace varnel {
namespace {

class CActionBarTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order (controller, router, bar), so router already
    // exists when bar stores it and when its callback captures this.
    CActionBarTest()
        : controller(
              {40020, 40021, 40022, 40023, 40024, 40025, 40027, 40028, 40029, 40040, 40041, 40043, 40044, 40045}),
          bar(router, [this](int id) { router.Route(id); })
    {
        router.AddTarget(&controller);
        // The bar is sized to its hint and shown so the button geometries read by the right-click
        // tests are laid out.
        bar.resize(bar.sizeHint());
        bar.show();
    }
    ~CActionBarTest() override
    {
        // A right-click test may leave the order popup open, so it is closed here before the bar
        // is destroyed.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(bar.Control(id)); }
    // Sends a mouse-reason context-menu event straight to the bar; pos is in bar coordinates and
    // the global point is derived with mapToGlobal.
    void RightClick(QPoint pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, bar.mapToGlobal(pos));
        QApplication::sendEvent(&bar, &event);
    }

    test::CScriptedController controller;
    CCommandRouter router;
    CActionBar bar;
};

TEST_F(CActionBarTest, ButtonsOfTemplate171SendTheirCommandsAndShowTheRoutersStates)
{
    const std::pair<int, const char*> labels[] = {
        {40020, "Generate"},
        {40029, "Sync Scroll"},
        {40023, "Generate and Capture"},
        {40022, "Manual Trigger"},
        {40021, "Capture"},
        {40040, "Setup Output"},
        {40024, "Compare"},
        {40025, "Move Input to Output"},
        {40041, "Setup Input"},
    };
    for (auto [id, label] : labels) {
        ASSERT_NE(Button(id), nullptr) << id;
        EXPECT_EQ(Button(id)->text().toStdString(), label);
    }
    EXPECT_EQ(Button(40022)->toolTip(), QStringLiteral("Trigger manually"));
    EXPECT_EQ(Button(40022)->statusTip(), QStringLiteral("Press to manually trigger the board"));
    // The picture buttons take their pictures' sizes.
    EXPECT_EQ(qobject_cast<CBitmapButton*>(Button(40027))->size(), QSize(60, 21));
    EXPECT_EQ(qobject_cast<CBitmapButton*>(Button(40028))->size(), QSize(65, 21));

    // The bar holds no states of its own: after RefreshStates each button shows what the router
    // reports for its id.
    controller.m_disabled = {40027, 40028};
    controller.m_checked = {40029};
    bar.RefreshStates();
    EXPECT_FALSE(Button(40027)->isEnabled());
    EXPECT_TRUE(Button(40020)->isEnabled());
    EXPECT_TRUE(Button(40029)->isChecked());

    // Each click routes its id once, in click order, so m_aDone lists 40020 then 40029.
    Button(40020)->click();
    Button(40029)->click();
    EXPECT_EQ(controller.m_aDone, (std::vector<int>{40020, 40029}));
    EXPECT_TRUE(Button(40029)->isChecked()) << "the check follows the router, not the click's own toggle";
}

TEST_F(CActionBarTest, RelabellingChangesTheButtonAndTheActionMenuItemKeepingItsAccelerator)
{
    QMenuBar menuBar;
    CMenuBuilder::FillMenuBar(menuBar, 128, router, [](int) {});
    bar.SetMenuBar(&menuBar);
    // The fifth top-level menu is taken as the Action menu, and the title check guards that
    // position.
    QMenu* action = menuBar.actions()[4]->menu();
    ASSERT_EQ(action->title(), QStringLiteral("&Action"));

    // Two rounds show that switching to Stop and back can repeat, and each time the text after the
    // tab is kept.
    for (int round = 0; round < 2; ++round) {
        bar.SetGenerateState(true);
        EXPECT_EQ(Button(40020)->text(), QStringLiteral("Stop"));
        EXPECT_EQ(CMenuBuilder::FindAction(*action, 40020)->text(), QStringLiteral("Stop\tF5"));
        bar.SetGenerateState(false);
    }
    EXPECT_EQ(Button(40020)->text(), QStringLiteral("Generate"));
    EXPECT_EQ(CMenuBuilder::FindAction(*action, 40020)->text(), QStringLiteral("Generate\tF5"));

    // The other state setters relabel only their own item; each keeps its own accelerator, for
    // example F6 for 40023 and F2 for 40024.
    bar.SetGenCapState(true);
    EXPECT_EQ(CMenuBuilder::FindAction(*action, 40023)->text(), QStringLiteral("Stop\tF6"));
    bar.SetCaptureState(true);
    EXPECT_EQ(CMenuBuilder::FindAction(*action, 40021)->text(), QStringLiteral("Stop\tF7"));
    bar.SetCompareState(true);
    EXPECT_EQ(Button(40024)->text(), QStringLiteral("Clear"));
    EXPECT_EQ(CMenuBuilder::FindAction(*action, 40024)->text(), QStringLiteral("Clear\tF2"));
    bar.SetCompareState(false);
    EXPECT_EQ(CMenuBuilder::FindAction(*action, 40024)->text(), QStringLiteral("Compare\tF2"));
}

TEST_F(CActionBarTest, RightClickOnGenerateAndCaptureOpensTheOrderPopupWithTheOrderInForceChecked)
{
    const QRect genCap = Button(40023)->geometry();
    // One round has no checked order command and the other has 40044 checked, so the popup must
    // mark 40045 and then 40044 in turn.
    for (bool bGenerateFirst : {false, true}) {
        controller.m_checked = bGenerateFirst ? std::set<int>{40044} : std::set<int>{};
        RightClick(genCap.center());
        QMenu* popup = bar.Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(CMenuBuilder::FindAction(*popup, 40044)->isChecked(), bGenerateFirst);
        EXPECT_EQ(CMenuBuilder::FindAction(*popup, 40045)->isChecked(), !bGenerateFirst);
        // Its left edge lies 10 pixels left of the button's inner right edge.
        EXPECT_EQ(popup->pos(), bar.mapToGlobal(QPoint(genCap.right() - 10, genCap.top() + 1)));
        // Triggering the item routes its id, and both rounds pick 40045, which gives the expected
        // {40045, 40045}.
        CMenuBuilder::FindAction(*popup, 40045)->trigger();
        // Closed so that the next round opens a new popup.
        popup->close();
    }
    EXPECT_EQ(controller.m_aDone, (std::vector<int>{40045, 40045}));
}

TEST_F(CActionBarTest, RightClickOnCompareSendsSetupCompareAndTheOutermostPixelDoesNothing)
{
    controller.m_disabled = {40024}; // the bar does not look at the buttons' states
    bar.RefreshStates();
    const QRect compare = Button(40024)->geometry();
    RightClick(compare.center());
    EXPECT_EQ(controller.m_aDone, std::vector<int>{40043});

    // These right-clicks land on outermost pixels: the Compare button's top-left, the Generate and
    // Capture button's bottom-right and the bar's origin. None of them routes a command or opens a
    // popup.
    RightClick(compare.topLeft());
    RightClick(Button(40023)->geometry().bottomRight());
    RightClick(QPoint(0, 0));
    EXPECT_EQ(controller.m_aDone, std::vector<int>{40043});
    EXPECT_EQ(bar.Popup(), nullptr);
}

TEST_F(CActionBarTest, ShiftControlsMovesEveryButton)
{
    std::map<int, QPoint> before;
    // Every id from 40020 to 40041 that has a control is recorded, and the assert expects 11 of
    // them.
    for (int id = 40020; id <= 40041; ++id)
        if (bar.Control(id))
            before[id] = bar.Control(id)->pos();
    ASSERT_EQ(before.size(), 11u);
    // Shifts add up: 50 followed by -20 moves each control 30 pixels to the right and leaves y
    // unchanged.
    bar.ShiftControls(50);
    bar.ShiftControls(-20);
    for (auto [id, pos] : before)
        EXPECT_EQ(bar.Control(id)->pos(), pos + QPoint(30, 0)) << id;
}

} // namespace
} // namespace varnel
