/*
 * Tests the delete-selection dialog by building it from a start pod, start bit, end pod and end
 * bit, then reading its widgets through Control ids. Clicks and keys are queued on a zero-delay
 * timer so that they run inside the event loop that exec() starts, and exec()'s return value and
 * GetChoice() are then checked.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "views/gui/CDeleteSelDlg.h"

using namespace varnel;

TEST(CDeleteSelDlgTest, ShowsWhereTheBlockStartsAndEnds)
{
    // The four numbers come back as the four labels, in the same order.
    CDeleteSelDlg dlg(1, 4, 2, 11);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Delete selection"));
    const std::pair<int, const char*> figures[] = {{CDeleteSelDlg::IDC_START_POD, "1"},
                                                   {CDeleteSelDlg::IDC_START_BIT, "4"},
                                                   {CDeleteSelDlg::IDC_END_POD, "2"},
                                                   {CDeleteSelDlg::IDC_END_BIT, "11"}};
    for (const auto& [id, text] : figures)
        EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(id))->text(), QString::fromLatin1(text)) << id;
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dlg.Control(CDeleteSelDlg::IDC_CLEAR))->isChecked());
    EXPECT_EQ(dlg.GetChoice(), CDeleteSelDlg::CLEAR);
}

// Each radio button clicked, then OK: the dialog is accepted with that
// choice; the radios exclude each other.
TEST(CDeleteSelDlgTest, OkStoresTheClickedChoice)
{
    // The choice values follow the radio ids, so IDC_CLEAR + choice names the radio for that
    // choice.
    for (int choice = CDeleteSelDlg::CLEAR; choice <= CDeleteSelDlg::MOVE_DOWN; ++choice) {
        CDeleteSelDlg dlg(1, 0, 1, 7);
        auto* radio = qobject_cast<QRadioButton*>(dlg.Control(CDeleteSelDlg::IDC_CLEAR + choice));
        // exec() blocks in its own event loop, so the clicks have to be queued to run once that
        // loop is going.
        QTimer::singleShot(0, &dlg, [&] {
            // The click lands 4 pixels in, halfway down the button.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
            QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(1)), Qt::LeftButton);
        });
        ASSERT_EQ(dlg.exec(), QDialog::Accepted) << choice;
        EXPECT_EQ(dlg.GetChoice(), choice);
        int checked = 0;
        // Every radio id is counted to check that exactly one stays checked.
        for (int id = CDeleteSelDlg::IDC_CLEAR; id <= CDeleteSelDlg::IDC_MOVE_DOWN; ++id)
            checked += qobject_cast<QRadioButton*>(dlg.Control(id))->isChecked();
        EXPECT_EQ(checked, 1);
    }
}

// Enter accepts the choice shown (Clear selection at start); Escape cancels.
TEST(CDeleteSelDlgTest, EnterAcceptsAndEscapeCancels)
{
    CDeleteSelDlg dlg(2, 0, 2, 15);
    // No radio is clicked, so Return accepts the choice the dialog started with.
    QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Return); });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetChoice(), CDeleteSelDlg::CLEAR);

    // The first dialog has already been accepted, so Escape is tried on a new one.
    CDeleteSelDlg cancelled(2, 0, 2, 15);
    QTimer::singleShot(0, &cancelled, [&] { QTest::keyClick(&cancelled, Qt::Key_Escape); });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}
