/*
 * Drives CQtPlatform's modal questions by queuing a key press that runs once each dialog's event
 * loop has started, then checks the choice returned or its absence. It also checks that a progress
 * report creates a visible CProgressDlg and that closing it hides the window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CProgressDlg.h"
#include "CQtPlatform.h"

using namespace varnel;

namespace {

// Answers the modal dialog the platform is about to show, from inside its event loop.
void AnswerNextDialog(std::function<void(QWidget*)> answer)
{
    // A zero-delay timer fires only when the modal dialog's loop processes events, which happens
    // after the dialog is shown; a failed ASSERT here leaves only the lambda.
    QTimer::singleShot(0, qApp, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

} // namespace

TEST(CQtPlatformTest, FileFormatQuestionReturnsTheChoiceOrNothing)
{
    CQtPlatform platform;
    CFileFormatRequest request;
    request.nSampleBits = 16;
    request.nTriggerAddress = 5;
    request.nSampleCount = 50;
    // Accepting the defaults gives start 5 from the trigger address, end 50 from the sample count
    // and width 16 from the sample bits.
    AnswerNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    auto choice = platform.AskFileFormat(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->nStart, 5);
    EXPECT_EQ(choice->nEnd, 50);
    EXPECT_EQ(choice->nWidth, 16);

    AnswerNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(platform.AskFileFormat(request).has_value());
}

TEST(CQtPlatformTest, SaveQuestionReturnsTheTypedNameOrNothing)
{
    QTemporaryDir dir;
    CQtPlatform platform;
    CFileDialogRequest request;
    request.bSave = true;
    request.aFilters = {"Sorelscope (*.sig)|*.sig", "ASCII (*.asc)|*.asc"};
    request.strDefaultExt = "sig";
    // The initial name "run" has no extension, so accepting it gets the default "sig" added.
    request.strInitialPath = (dir.path() + QStringLiteral("/run")).toStdString();
    request.nTimeColumnFilter = 1;
    AnswerNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(platform.AskFileName(request).has_value());

    AnswerNextDialog([](QWidget* dialog) {
        // The test depends on the file dialog having a line edit with this object name.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, Qt::Key_Return);
    });
    auto result = platform.AskFileName(request);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(QString::fromStdString(result->strPath), dir.path() + QStringLiteral("/run.sig"));
    // The first filter stays selected, so the result reports no time column, which is tied to
    // filter 1.
    EXPECT_EQ(result->nFilterIndex, 0);
    EXPECT_FALSE(result->bTimeColumn);
}

TEST(CQtPlatformTest, ProgressReportsShowAProgressWindow)
{
    CQtPlatform platform;
    auto progress = platform.CreateProgress(false);
    progress->SetTitle("Saving");
    auto windows = QApplication::topLevelWidgets();
    // Finds the progress window among the top-level widgets by its type and visibility.
    auto it = std::find_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<CProgressDlg*>(w) && w->isVisible(); });
    ASSERT_NE(it, windows.end());
    // Closing the report hides the window it showed.
    progress->Close(-1);
    EXPECT_FALSE((*it)->isVisible());
}
