/*
 * Builds dialogs from CDialogTemplate with CDialogBuilder and checks what comes out. Geometry is
 * given in dialog units and scaled by the dialog font. Styles become widget state, and controls
 * are found by id. Radio groups stay separate, keyboard focus enters a group at its checked radio,
 * and the default and Cancel buttons accept or reject. A dialog's own widgets can replace
 * controls. A dialog larger than the screen gets a scroll area. The font must be set before Build,
 * since the dialog units are measured from it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "platform/gui/CDialogBuilder.h"

using namespace varnel;

namespace {

using K = EControlKind;

// Template id 900, "Sample", 200 by 100 units. The controls are given as id, kind, text, x, y,
// width, height and styles. CS_GROUP opens radio groups at 101 and 103, and the OK button closes
// the second group. The edit 105 with the spin 106 after it becomes one spin box. The static
// control has no id of its own and is not registered.
CDialogTemplate SampleTemplate()
{
    return {900,
            "Sample",
            200,
            100,
            "MS Sans Serif",
            8,
            {
                {kStaticId, K::Static, "Label", 10, 20, 40, 8, 0},
                {101, K::Radio, "A1", 10, 30, 40, 10, CS_GROUP | CS_CHECKED},
                {102, K::Radio, "A2", 10, 40, 40, 10, 0},
                {103, K::Radio, "B1", 60, 30, 40, 10, CS_GROUP},
                {104, K::Radio, "B2", 60, 40, 40, 10, CS_CHECKED},
                {105, K::Edit, "17", 110, 30, 40, 12, CS_DISABLED},
                {106, K::Spin, "", 150, 30, 11, 12, CS_DISABLED},
                {107, K::Check, "Box", 110, 50, 40, 10, CS_CHECKED},
                {108, K::Progress, "", 10, 60, 150, 10, CS_HIDDEN},
                {1, K::Button, "OK", 90, 80, 50, 14, CS_DEFAULT | CS_GROUP},
                {2, K::Button, "Cancel", 145, 80, 50, 14, 0},
            }};
}

// The dialog-unit rectangle in pixels, from the font's own metrics.
QRect Expected(const QFont& font, int x, int y, int cx, int cy)
{
    QFontMetrics metrics(font);
    double letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width is rounded to whole pixels before scaling. With an average of 7 and a
    // height of 16, x 10 maps to lround(17.5) = 18 and y 20 maps to 40.
    double avg = std::lround(letters / 52.0);
    double height = metrics.height();
    auto h = [&](int du) { return static_cast<int>(std::lround(du * avg / 4)); };
    auto v = [&](int du) { return static_cast<int>(std::lround(du * height / 8)); };
    return QRect(h(x), v(y), h(cx), v(cy));
}

// builder is declared after dialog, so it is built around a live dialog and destroyed before it.
struct BuiltDialog {
    QDialog dialog;
    CDialogBuilder builder{dialog};
    explicit BuiltDialog(const QFont& font)
    {
        // The font has to be set before Build, because the geometry is measured from it.
        dialog.setFont(font);
        builder.Build(SampleTemplate());
    }
};

} // namespace

// Geometry follows the dialog font: the same template is larger in a larger font.
TEST(CDialogBuilderTest, PlacesControlsAtDialogUnitsScaledByTheFont)
{
    for (int points : {8, 14}) { // both fit the test screen
        SCOPED_TRACE(points);
        QFont font(QStringLiteral("DejaVu Sans"), points);
        BuiltDialog built(font);
        EXPECT_EQ(built.dialog.windowTitle(), QStringLiteral("Sample"));
        // The dialog's size comes from the template's 200 by 100 units.
        EXPECT_EQ(built.dialog.size(), Expected(font, 0, 0, 200, 100).size());
        EXPECT_EQ(built.builder.Control(108)->geometry(), Expected(font, 10, 60, 150, 10));
        // Check boxes keep their place and end where their text ends.
        EXPECT_EQ(built.builder.Control(107)->pos(), Expected(font, 110, 50, 40, 10).topLeft());
        EXPECT_EQ(built.builder.Control(1)->geometry(), Expected(font, 90, 80, 50, 14));
        // The edit and its spin are one spin box over both rectangles.
        EXPECT_EQ(built.builder.Control(105)->geometry(), Expected(font, 110, 30, 51, 12));
    }
}

TEST(CDialogBuilderTest, AppliesStylesAndFindsControlsById)
{
    BuiltDialog built(QApplication::font());
    CDialogBuilder& b = built.builder;
    auto* spin = b.Get<QSpinBox>(105);
    ASSERT_NE(spin, nullptr);
    // The spin's id leads to the same widget as its edit.
    EXPECT_EQ(b.Control(106), spin);
    // The edit's text "17" becomes the spin box value, and CS_DISABLED on the edit disables the
    // whole box.
    EXPECT_EQ(spin->value(), 17);
    EXPECT_FALSE(spin->isEnabled());
    EXPECT_TRUE(b.Get<QCheckBox>(107)->isChecked());
    EXPECT_TRUE(b.Get<QProgressBar>(108)->isHidden());
    EXPECT_TRUE(b.Get<QPushButton>(1)->isDefault());
    EXPECT_FALSE(b.Get<QPushButton>(2)->isDefault());
    // A static control and an unknown id both give null.
    EXPECT_EQ(b.Control(kStaticId), nullptr);
    EXPECT_EQ(b.Control(999), nullptr);
}

// Radios exclude each other within their group only.
TEST(CDialogBuilderTest, RadioGroupsAreIndependent)
{
    BuiltDialog built(QApplication::font());
    // The dialog is shown so that mouse clicks reach the radios.
    built.dialog.show();
    CDialogBuilder& b = built.builder;
    // Clicking 102 clears 101, but 104 in the other group stays checked.
    QTest::mouseClick(b.Get<QRadioButton>(102), Qt::LeftButton);
    EXPECT_TRUE(b.Get<QRadioButton>(102)->isChecked());
    EXPECT_FALSE(b.Get<QRadioButton>(101)->isChecked());
    EXPECT_TRUE(b.Get<QRadioButton>(104)->isChecked());
    QTest::mouseClick(b.Get<QRadioButton>(103), Qt::LeftButton);
    EXPECT_TRUE(b.Get<QRadioButton>(103)->isChecked());
    EXPECT_FALSE(b.Get<QRadioButton>(104)->isChecked());
    EXPECT_TRUE(b.Get<QRadioButton>(102)->isChecked());
}

// Keyboard: Tab enters a radio group at its checked radio, arrows move the choice.
TEST(CDialogBuilderTest, TabEntersRadioGroupsAtTheCheckedRadio)
{
    BuiltDialog built(QApplication::font());
    built.dialog.show();
    built.dialog.activateWindow();
    // Keyboard focus works only in an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&built.dialog));
    CDialogBuilder& b = built.builder;
    b.Control(101)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab skips the unchecked 103 and lands on 104, the checked radio of the next group.
    EXPECT_EQ(QApplication::focusWidget(), b.Control(104));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // The arrow moves both focus and check to 103 within its group; 101 in the other group stays
    // checked.
    EXPECT_EQ(QApplication::focusWidget(), b.Control(103));
    EXPECT_TRUE(b.Get<QRadioButton>(103)->isChecked());
    EXPECT_TRUE(b.Get<QRadioButton>(101)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab returns to the first group at its checked radio.
    EXPECT_EQ(QApplication::focusWidget(), b.Control(101));
}

// Enter presses the default button (OK accepts), Escape and Cancel reject.
TEST(CDialogBuilderTest, EnterAcceptsAndEscapeOrCancelRejects)
{
    {
        BuiltDialog built(QApplication::font());
        built.dialog.show();
        QTest::keyClick(&built.dialog, Qt::Key_Return);
        // Return presses the CS_DEFAULT button, OK, which accepts.
        EXPECT_EQ(built.dialog.result(), QDialog::Accepted);
    }
    {
        BuiltDialog built(QApplication::font());
        built.dialog.show();
        QTest::keyClick(&built.dialog, Qt::Key_Escape);
        EXPECT_EQ(built.dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(built.dialog.isVisible());
    }
    {
        BuiltDialog built(QApplication::font());
        built.dialog.show();
        // The button with id 2 rejects the dialog and hides it.
        QTest::mouseClick(built.builder.Get<QPushButton>(2), Qt::LeftButton);
        EXPECT_EQ(built.dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(built.dialog.isVisible());
    }
}

// A dialog's own widget class takes a control's place: placed, hidden and
// found by id like the widget the builder would have made.
TEST(CDialogBuilderTest, SubstitutedControlsArePlacedAndRegistered)
{
    CDialogTemplate t{900,
                      "",
                      100,
                      40,
                      "MS Sans Serif",
                      8,
                      {
                          {10, EControlKind::Edit, "", 4, 4, 40, 12, CS_HIDDEN},
                          {11, EControlKind::Edit, "", 50, 4, 40, 12, 0},
                      }};
    QWidget host;
    CDialogBuilder builder(host);
    QLabel* made = nullptr;
    // The factory receives the host as parent, and the pointer it returns is what gets registered
    // under id 10.
    builder.Substitute(10, [&made](QWidget& parent) { return made = new QLabel(&parent); });
    builder.Build(t);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(builder.Control(10), made);
    EXPECT_EQ(made->parentWidget(), &host);
    // MapDialogRect applies the same dialog-unit conversion used for the controls the builder
    // makes itself.
    EXPECT_EQ(made->geometry(), builder.MapDialogRect(QRect(4, 4, 40, 12)));
    // CS_HIDDEN from the template is applied to the substitute as well.
    EXPECT_TRUE(made->isHidden());
    // Ids without a substitute are still built as usual.
    EXPECT_NE(builder.Get<QLineEdit>(11), nullptr);
}

// A dialog's own spin box replaces an edit and its arrows together: one
// widget over both rectangles, found by both ids, and no second spin box.
TEST(CDialogBuilderTest, SubstitutedEditTakesItsSpinAlong)
{
    CDialogTemplate t{901,
                      "",
                      100,
                      40,
                      "MS Sans Serif",
                      8,
                      {
                          {10, EControlKind::Edit, "", 4, 4, 40, 12, 0},
                          {11, EControlKind::Spin, "", 44, 4, 10, 12, 0},
                          {12, EControlKind::Edit, "", 60, 4, 30, 12, 0},
                      }};
    QWidget host;
    CDialogBuilder builder(host);
    QSpinBox* made = nullptr;
    builder.Substitute(10, [&made](QWidget& parent) { return made = new QSpinBox(&parent); });
    builder.Build(t);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(builder.Control(10), made);
    EXPECT_EQ(builder.Control(11), made);
    // The width is 50 units: 40 for the edit and 10 for the spin that follows it.
    EXPECT_EQ(made->geometry(), builder.MapDialogRect(QRect(4, 4, 50, 12)));
    // The builder made no spin box of its own for id 11.
    EXPECT_EQ(host.findChildren<QSpinBox*>().size(), 1);
    // Edit 12 has no spin after it, so it stays a plain line edit.
    EXPECT_NE(builder.Get<QLineEdit>(12), nullptr);
}

// A dialog larger than its screen fits on it: its controls scroll, each
// button still there and working; a dialog that fits keeps its layout.
TEST(CDialogBuilderTest, ADialogLargerThanTheScreenScrollsInsideIt)
{
    QDialog probe;
    const QSize room = probe.screen()->availableGeometry().size();
    // This inverts the mapping: pixels times 4 over the base width gives horizontal units. A
    // 1920-pixel screen with an 8-pixel base unit gives 2 * 1920 * 4 / 8 = 1920 units, which maps
    // back to 3840 pixels.
    const QSize units = CDialogBuilder::BaseUnits(probe.font());
    // Twice the screen each way, in dialog units; Cancel at the far corner.
    const int cx = 2 * room.width() * 4 / units.width();
    const int cy = 2 * room.height() * 8 / units.height();
    CDialogTemplate t{902,
                      "Large",
                      cx,
                      cy,
                      "MS Sans Serif",
                      8,
                      {
                          {1, EControlKind::Button, "OK", 4, 4, 50, 14, CS_DEFAULT},
                          {2, EControlKind::Button, "Cancel", cx - 54, cy - 18, 50, 14, 0},
                          {10, EControlKind::Edit, "", 60, 4, 40, 12, CS_HIDDEN},
                      }};
    QDialog dialog;
    CDialogBuilder builder(dialog);
    builder.Build(t);
    EXPECT_LE(dialog.width(), room.width());
    // The dialog is clamped to the screen's available area.
    EXPECT_LE(dialog.height(), room.height());
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    auto* cancel = builder.Get<QPushButton>(2);
    ASSERT_NE(cancel, nullptr);
    // Every control moves into the scroll area's inner widget.
    EXPECT_EQ(cancel->parentWidget(), scroll->widget());
    // Geometry inside the inner widget stays as mapped from the template.
    EXPECT_EQ(cancel->geometry(), builder.MapDialogRect(QRect(cx - 54, cy - 18, 50, 14)));
    EXPECT_TRUE(builder.Control(10)->isHidden());
    dialog.show();
    // Cancel is scrolled into view before the click.
    scroll->ensureWidgetVisible(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    QDialog small;
    CDialogBuilder smallBuilder(small);
    smallBuilder.Build(SampleTemplate());
    // A dialog that fits gets no scroll area.
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);
    // OK, near the top left, also moved into the inner widget, not just the controls beyond the
    // screen.
    EXPECT_EQ(builder.Get<QPushButton>(1)->parentWidget(), scroll->widget());
}
