/*
 * Tests for the pod selection dialog. The constructor takes a pod count and a pane name, and from
 * them fills the title, two labels and a combo box of "Pod N" items. The second test starts the
 * dialog with exec and schedules its clicks on a zero-delay timer. Accepting returns a 0-based pod
 * index, and Cancel rejects.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "views/gui/CPodSelectDlg.h"

using namespace varnel;

TEST(CPodSelectDlgTest, ShowsThePodsOfThePane)
{
    CPodSelectDlg dlg(3, QStringLiteral(" Digital Output "));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Pod Selection"));
    // The pane name keeps its spaces. "Total pods in" + " Digital Output " + ":" gives the text
    // checked here.
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(CPodSelectDlg::IDC_TOTAL))->text(),
              QStringLiteral("Total pods in Digital Output :"));
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(CPodSelectDlg::IDC_POD_COUNT))->text(), QStringLiteral("3"));
    auto* combo = qobject_cast<QComboBox*>(dlg.Control(CPodSelectDlg::IDC_POD));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Pod 1"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Pod 3"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(dlg.GetPod(), 0);
}

// OK returns the pod chosen, 0-based; Cancel rejects.
TEST(CPodSelectDlgTest, OkReturnsTheChosenPod)
{
    CPodSelectDlg dlg(2, QStringLiteral(" Digital Input "));
    auto* combo = qobject_cast<QComboBox*>(dlg.Control(CPodSelectDlg::IDC_POD));
    // exec blocks in its own event loop, so the input is queued to run only once that loop is
    // running.
    QTimer::singleShot(0, &dlg, [&] {
        combo->setFocus();
        // Down moves from "Pod 1" to "Pod 2", so GetPod gives 1.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(1)), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetPod(), 1);

    CPodSelectDlg cancelled(2, QStringLiteral(" Digital Input "));
    QTimer::singleShot(0, &cancelled,
                       [&] { QTest::mouseClick(qobject_cast<QPushButton*>(cancelled.Control(2)), Qt::LeftButton); });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}
