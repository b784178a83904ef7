/*
 * Checks the frame's pure rules: bar offsets, menu relabelling, show states, command prompt and
 * tooltip strings, and opening the manual. The manual test swaps in a platform whose program
 * folder and document opener it controls, then records what was opened and which messages the user
 * saw.
 */
#include "app/CFrameRules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/CFakePlatform.h"
#include "support/TestPaths.h"

namespace varnel {
namespace {

// The offset is (new - old) / 2 truncated toward zero: 700 gives 100 / 2 = 50, 701 gives 101 / 2 =
// 50, 599 gives -1 / 2 = 0, and 597 gives -3 / 2 = -1.
TEST(CFrameRules, BarOffsetIsHalfTheGrowthRoundedTowardZero)
{
    EXPECT_EQ(CFrameRules::BarOffset(600, 600), 0);
    EXPECT_EQ(CFrameRules::BarOffset(700, 600), 50);
    EXPECT_EQ(CFrameRules::BarOffset(701, 600), 50);
    EXPECT_EQ(CFrameRules::BarOffset(599, 600), 0);
    EXPECT_EQ(CFrameRules::BarOffset(597, 600), -1);
}

// Everything before the first tab is replaced and the rest is kept, so "&Generate\tF5" becomes
// "Stop\tF5". Text with no tab is replaced whole.
TEST(CFrameRules, RelabelledMenuTextKeepsTheAcceleratorPart)
{
    EXPECT_EQ(CFrameRules::RelabelMenuText("&Generate\tF5", "Stop"), "Stop\tF5");
    EXPECT_EQ(CFrameRules::RelabelMenuText("Stop\tF5", "Generate"), "Generate\tF5");
    EXPECT_EQ(CFrameRules::RelabelMenuText("Generate && Capture\tF6", "Stop"), "Stop\tF6");
    EXPECT_EQ(CFrameRules::RelabelMenuText("No accelerator", "Clear"), "Clear");
    EXPECT_EQ(CFrameRules::RelabelMenuText("a\tb\tc", "X"), "X\tb\tc") << "from the first tab on";
}

TEST(CFrameRules, ShowState)
{
    EXPECT_EQ(CFrameRules::ShowState(true, false), 2);
    EXPECT_EQ(CFrameRules::ShowState(false, true), 3);
    EXPECT_EQ(CFrameRules::ShowState(false, false), 5);
}

TEST(CFrameRules, CommandStringsSplitIntoPromptAndTooltip)
{
    // One command string yields both a prompt and a tooltip. An id with no prompt yields an empty
    // prompt, and a text with no tooltip part yields an empty tooltip.
    EXPECT_EQ(CFrameRules::Prompt(40022), "Press to manually trigger the board");
    EXPECT_EQ(CFrameRules::Tooltip(40022), "Trigger manually");
    EXPECT_EQ(CFrameRules::Prompt(40103), "");
    EXPECT_EQ(CFrameRules::Tooltip(57345), "") << "a plain text has no tooltip";
}

// A platform whose program folder and document opener the test chooses.
class CManualPlatform : public test::CFakePlatform {
public:
    std::string ApplicationDirectory() override { return m_strDir; }
    // Every requested path is recorded, whatever m_bViewer says, so the test can see that an open
    // was tried even when no viewer takes the file.
    bool OpenDocument(const std::string& path) override
    {
        m_aOpened.push_back(path);
        return m_bViewer;
    }
    std::string m_strDir;
    bool m_bViewer = true;
    std::vector<std::string> m_aOpened;
};

// The manual is looked for as Varnel.pdf in the program folder. A missing file and a refusing
// viewer both return false and show the same notice. A successful open adds no notice.
TEST(CFrameRules, ManualBesideTheProgramOpensInTheViewerElseTheUserIsTold)
{
    test::CTempDir dir;
    CManualPlatform platform;
    platform.m_strDir = dir.Path();
    const std::string kNoViewer = "Sorry, you need to install a program that opens PDF files.";

    EXPECT_FALSE(CFrameRules::OpenManual()) << "no manual";
    EXPECT_TRUE(platform.m_aOpened.empty());
    ASSERT_EQ(platform.Texts(), std::vector<std::string>{kNoViewer});

    // A PDF header line is enough for the file to exist; its content is never read here.
    std::ofstream(dir.File("Varnel.pdf")) << "%PDF-1.4\n";
    EXPECT_TRUE(CFrameRules::OpenManual());
    EXPECT_EQ(platform.m_aOpened, std::vector<std::string>{dir.File("Varnel.pdf")});
    EXPECT_EQ(platform.Texts().size(), 1u);

    platform.m_bViewer = false;
    EXPECT_FALSE(CFrameRules::OpenManual()) << "no program takes PDF files";
    EXPECT_EQ(platform.Texts().size(), 2u);
    EXPECT_EQ(platform.Texts().back(), kNoViewer);
}

} // namespace
} // namespace varnel
