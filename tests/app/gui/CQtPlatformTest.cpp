/*
 * Drives the Qt platform's modal dialogs, progress window and clipboard. Each question is answered
 * by queuing a keystroke with AnswerNextDialog before the blocking call, so the answer runs inside
 * that dialog's event loop. One test saves a pattern through the save dialog and compares it byte
 * for byte with the command-line program's output.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "data/CPatternItem.h"
#include "app/gui/CProgressDlg.h"
#include "app/gui/CQtPlatform.h"
#include "support/ProgramRun.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;

namespace {

// Answers the modal dialog the platform is about to show, from inside its event loop.
void AnswerNextDialog(std::function<void(QWidget*)> answer)
{
    // With zero delay, the timer runs once the platform's dialog has entered its modal loop; an
    // ASSERT failure returns only from this lambda.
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
    // Return accepts the defaults taken from the request: start = trigger address 5, end = sample
    // count 50, width = sample bits 16.
    request.nSampleCount = 50;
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
    // Each filter is written as label|pattern; the answer reports which filter was chosen by its
    // index.
    request.aFilters = {"Sorelscope (*.sig)|*.sig", "ASCII (*.asc)|*.asc"};
    request.strDefaultExt = "sig";
    request.strInitialPath = (dir.path() + QStringLiteral("/run")).toStdString();
    request.nTimeColumnFilter = 1;
    AnswerNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(platform.AskFileName(request).has_value());

    AnswerNextDialog([](QWidget* dialog) {
        // fileNameEdit is the object name of the name field in Qt's own file dialog, which the
        // lookup depends on.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, Qt::Key_Return);
    });
    auto result = platform.AskFileName(request);
    ASSERT_TRUE(result.has_value());
    // The initial path "run" has no extension, so the default extension "sig" is appended.
    EXPECT_EQ(QString::fromStdString(result->strPath), dir.path() + QStringLiteral("/run.sig"));
    EXPECT_EQ(result->nFilterIndex, 0);
    // Filter 0 is chosen while the time-column filter is 1, so no time column is asked for.
    EXPECT_FALSE(result->bTimeColumn);
}

TEST(CQtPlatformTest, ProgressReportsShowAProgressWindow)
{
    CQtPlatform platform;
    auto progress = platform.CreateProgress(false);
    progress->SetTitle("Saving");
    auto windows = QApplication::topLevelWidgets();
    auto it = std::find_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<CProgressDlg*>(w) && w->isVisible(); });
    ASSERT_NE(it, windows.end());
    // Close(-1) hides the window at once, which is what the check right after relies on.
    progress->Close(-1);
    EXPECT_FALSE((*it)->isVisible());
}

// A pattern saved through the window application's save dialog and the same
// pattern made by varnel-cli are the same file, but for the time stamp.
TEST(CQtPlatformTest, PatternSavedThroughTheDialogEqualsTheCommandLineFile)
{
    test::CTempDir dir;
    CQtPlatform platform;
    // While this scope lives, item.Save goes through this platform and therefore through the
    // dialog answered below.
    CPlatformScope scope(platform);
    CPatternItem item;
    // 1000 samples of 12 bits in the triangle kind, the same values passed to the command line
    // below.
    ASSERT_TRUE(item.Create(1000, 12, CPatternItem::KindTriangle));
    const std::string guiPath = dir.File("from the window.sig");
    AnswerNextDialog([guiPath](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(guiPath));
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(item.Save(true));

    const std::string cliPath = dir.File("from the command line.sig");
    auto run = test::RunProgram(VARNEL_CLI_PATH,
                                {"synth", "--kind", "triangle", "--bits", "12", "--length", "1000", cliPath}, dir);
    ASSERT_EQ(run.status, 0) << run.err;

    auto gui = test::ReadBytes(guiPath);
    auto cli = test::ReadBytes(cliPath);
    // A 512-byte header plus 2000 bytes of data, that is, 2 bytes for each of the 1000 samples.
    ASSERT_EQ(gui.size(), 512u + 2000u);
    ASSERT_EQ(cli.size(), gui.size());
    // The date (327..328) and time (351..354) of the header write may differ.
    for (size_t at : {327u, 328u, 351u, 352u, 353u, 354u})
        gui[at] = cli[at] = 0;
    EXPECT_TRUE(gui == cli);
}

// A CF_VARNEL block travels under its own MIME type and nothing else, so
// another instance (or another program) finds exactly that on the clipboard.
TEST(CQtPlatformTest, ClipboardBlocksTravelUnderTheirMimeType)
{
    CQtPlatform platform;
    const std::vector<uint8_t> block{1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    // With empty text, the only format on the clipboard is the block's own MIME type.
    platform.SetClipboardBlock("CF_VARNEL", block, "");
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->formats(), QStringList{QStringLiteral("application/x-varnel-cf")});
    EXPECT_EQ(platform.GetClipboardBlock("CF_VARNEL"), block);

    // Setting text replaces the clipboard contents, so the block is no longer found there.
    QApplication::clipboard()->setText(QStringLiteral("not a block"));
    EXPECT_FALSE(platform.GetClipboardBlock("CF_VARNEL").has_value());
    EXPECT_EQ(platform.GetClipboardText(), "not a block");

    // With text beside it, other programs read the text.
    platform.SetClipboardBlock("CF_VARNEL", block, "12AB\n");
    EXPECT_TRUE(platform.HasClipboardData("CF_VARNEL"));
    EXPECT_TRUE(platform.HasClipboardData(IPlatform::kClipboardText));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12AB\n"));
}
