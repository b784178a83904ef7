/*
 * Builds the About dialog with the output driver library loaded from the test driver folder. It
 * checks each text field: version, pod counts, driver versions, then the host system and memory.
 */
#include "app/gui/CAboutDlg.h"

#include <gtest/gtest.h>

#include "app/CAboutInfo.h"
#include "boards/CDriverLibrary.h"
#include "boards/CPtxDriver.h"
#include "boards/CSorelDriver.h"
#include "support/CFakePlatform.h"
#include "support/TestPaths.h"

namespace varnel {
namespace {

TEST(CAboutDlg, ShowsVersionsBoardCountsAndTheSystem)
{
    test::CFakePlatform platform;
    // The driver folder must be set before Open so the output library can be found.
    platform.SetDriverDirectory(test::DriverDir());
    CDriverLibrary output;
    ASSERT_TRUE(output.Open(CPtxDriver::FileName));

    // The arguments are the output and input pod counts: 2 gives "2 pods" and 0 gives "No pod".
    CAboutDlg about(2, 0);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Varnel"));
    EXPECT_EQ(about.Text(CAboutDlg::IDC_VERSION).toStdString(), CAboutInfo::FormatVersionText(VARNEL_VERSION));
    EXPECT_EQ(about.Text(CAboutDlg::IDC_OUTPUT_PODS), QStringLiteral("2 pods"));
    EXPECT_EQ(about.Text(CAboutDlg::IDC_OUTPUT_DRIVER), QStringLiteral("2.10.00"));
    EXPECT_EQ(about.Text(CAboutDlg::IDC_INPUT_PODS), QStringLiteral("No pod"));
    // The input driver version reads "n/a" only when that library is not loaded, so the check is
    // skipped otherwise.
    if (CAboutInfo::LoadedLibraryVersion(CSorelDriver::FileName).empty()) {
        EXPECT_EQ(about.Text(CAboutDlg::IDC_INPUT_DRIVER), QStringLiteral("n/a")) << "no input library loaded";
    }
    // The system fields depend on the host, so only their form is checked, and the platform text
    // is expected to start with "Linux ".
    EXPECT_TRUE(about.Text(CAboutDlg::IDC_PLATFORM).startsWith(QStringLiteral("Linux ")));
    EXPECT_FALSE(about.Text(CAboutDlg::IDC_PROCESSOR).isEmpty());
    EXPECT_TRUE(about.Text(CAboutDlg::IDC_TOTAL_MEMORY).endsWith(QStringLiteral(" MB")));
    EXPECT_TRUE(about.Text(CAboutDlg::IDC_FREE_MEMORY).endsWith(QStringLiteral("% Free")));
}

} // namespace
} // namespace varnel
