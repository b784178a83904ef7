#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/gui/CProgressDlg.h"
#include "app/gui/CQtProgress.h"

using namespace varnel;

namespace {

QString Text(CProgressDlg* dlg, int id)
{
    return qobject_cast<QLabel*>(dlg->Control(id))->text();
}

// Lets the event loop delete what asked to be deleted.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitForDeletion(const QPointer<CProgressDlg>& dlg)
{
    return QTest::qWaitFor([&] { return dlg.isNull(); }, 5000);
}

} // namespace

TEST(CProgressDlgTest, TitleAndMessageByTextAndStringId)
{
    QPointer<CProgressDlg> dlg = new CProgressDlg(true);
    dlg->SetMessage(QStringLiteral("Differences found."), true);
    EXPECT_EQ(Text(dlg, CProgressDlg::IDC_MESSAGE), QStringLiteral("\nDifferences found."));

    dlg->SetTitle(59153);
    dlg->SetMessage(59150, false);
    dlg->SetMessage(59154, true);
    EXPECT_EQ(Text(dlg, CProgressDlg::IDC_TITLE),
              QStringLiteral("Compare the data between Digital input and Digital output"));
    EXPECT_EQ(Text(dlg, CProgressDlg::IDC_MESSAGE), QStringLiteral("Please wait ...\nNo differences found."));
    dlg->SetTitle(QStringLiteral("Saving"));
    EXPECT_EQ(Text(dlg, CProgressDlg::IDC_TITLE), QStringLiteral("Saving"));

    // However wide the desktop font, the title is shown in full.
    auto* title = qobject_cast<QLabel*>(dlg->Control(CProgressDlg::IDC_TITLE));
    dlg->SetTitle(QString(120, QLatin1Char('W')));
    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
    EXPECT_LE(title->geometry().right(), dlg->width());
    dlg->Close(-1);
}

TEST(CProgressDlgTest, BarIsHiddenUntilARangeIsSetAndClampsPositions)
{
    QPointer<CProgressDlg> dlg = new CProgressDlg(false);
    auto* bar = qobject_cast<QProgressBar*>(dlg->Control(CProgressDlg::IDC_PROGRESS));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(dlg->Control(CProgressDlg::IDC_CLOSE)->isVisible());
    dlg->SetRange(10, 100000);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(bar->maximum(), 100000);
    dlg->SetPos(250000);
    EXPECT_EQ(bar->value(), 100000);
    dlg->SetPos(-5);
    EXPECT_EQ(bar->value(), 10);
    dlg->Close(-1);
}

TEST(CProgressDlgTest, CloseAtOnceHidesDeletesAndRestoresTheCursor)
{
    QPointer<CProgressDlg> dlg = new CProgressDlg(true);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    dlg->SetMessage(59151, false);
    dlg->Close(-1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    FlushDeletes();
    EXPECT_TRUE(dlg.isNull());
}

TEST(CProgressDlgTest, SelfClosesWhenItsTimerFires)
{
    QPointer<CProgressDlg> dlg = new CProgressDlg(false);
    dlg->Close(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(WaitForDeletion(dlg));
}

// The Close button wins over a pending self-close, which then never acts.
TEST(CProgressDlgTest, CloseButtonBeforeTheTimerDeletesAtOnce)
{
    for (Qt::Key key : {Qt::Key_unknown, Qt::Key_Escape}) {
        QPointer<CProgressDlg> dlg = new CProgressDlg(true);
        dlg->Close(0);
        if (key == Qt::Key_unknown)
            QTest::mouseClick(qobject_cast<QPushButton*>(dlg->Control(CProgressDlg::IDC_CLOSE)), Qt::LeftButton);
        else
            QTest::keyClick(dlg, key);
        EXPECT_FALSE(dlg->isVisible());
        FlushDeletes();
        EXPECT_TRUE(dlg.isNull());
        QTest::qWait(20); // lets the killed timer's period pass
    }
    // Without a Close button the window cannot be closed by the user.
    QPointer<CProgressDlg> dlg = new CProgressDlg(false);
    QTest::keyClick(dlg, Qt::Key_Escape);
    FlushDeletes();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
    dlg->Close(-1);
}

// The platform's report never touches a window the user already closed,
// and a report dropped without Close takes its window with it.
TEST(CProgressDlgTest, PlatformReportOutlivesItsWindowSafely)
{
    {
        CQtProgress report(true);
        QPointer<CProgressDlg> dlg = report.Dialog();
        report.SetTitle("Initialization");
        EXPECT_EQ(Text(dlg, CProgressDlg::IDC_TITLE), QStringLiteral("Initialization"));
        QTest::mouseClick(qobject_cast<QPushButton*>(dlg->Control(CProgressDlg::IDC_CLOSE)), Qt::LeftButton);
        FlushDeletes();
        ASSERT_TRUE(dlg.isNull());
        report.SetMessage("late", true);
        report.SetRange(0, 10);
        report.SetPos(5);
        report.Close(1);
    }
    QPointer<CProgressDlg> dropped;
    {
        CQtProgress report(false);
        dropped = report.Dialog();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    FlushDeletes();
    EXPECT_TRUE(dropped.isNull());
}

// A window that allows Cancel turns its button into Cancel and blocks the
// other windows; Cancel (the button or Escape) is noticed at the next
// question and leaves the window to the operation's Close.
TEST(CProgressDlgTest, CancelIsNoticedBetweenSteps)
{
    for (Qt::Key key : {Qt::Key_unknown, Qt::Key_Escape}) {
        QPointer<CProgressDlg> dlg = new CProgressDlg(false);
        dlg->AllowCancel();
        auto* button = qobject_cast<QPushButton*>(dlg->Control(CProgressDlg::IDC_CLOSE));
        EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(dlg->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(dlg->IsCancelled());
        if (key == Qt::Key_unknown)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(dlg, key);
        EXPECT_TRUE(dlg->IsCancelled());
        EXPECT_TRUE(dlg->isVisible());
        dlg->Close(-1);
        FlushDeletes();
        EXPECT_TRUE(dlg.isNull());
    }
}
