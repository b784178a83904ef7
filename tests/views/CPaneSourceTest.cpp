#include <gtest/gtest.h>

#include "boards/COutputBoard.h"
#include "support/CFakePlatform.h"
#include "support/CSimRig.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"
#include "views/CPaneSource.h"

using namespace varnel;

namespace {

// A 32-bit signal file whose sample i is 100 + i.
std::string WriteFile(const test::CTempDir& dir, int count)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            data.push_back(static_cast<uint8_t>((100 + i) >> (8 * b)));
    const std::string path = dir.File("pod.sig");
    test::WriteSignalFile(path, test::MakeHeader(32, count), data);
    return path;
}

} // namespace

// Without boards: one 32-bit Counter pod of 2048 samples, State only.
TEST(CPaneSourceTest, BoardlessStartsWithItsOwnCounter)
{
    test::CFakePlatform platform;
    CPaneSource source;
    EXPECT_EQ(source.Pods().GetBits(0), 0); // nothing before Attach
    source.Attach(nullptr, false);
    EXPECT_EQ(source.GetPodCount(), 1);
    EXPECT_EQ(source.GetPatternCount(), 1);
    EXPECT_TRUE(source.IsStateOnly());
    const IPodSource& pods = source.Pods();
    EXPECT_EQ(pods.GetBits(0), 32);
    EXPECT_EQ(pods.GetLength(0), 2048);
    EXPECT_EQ(pods.GetSample(0, 2047), 2047u);
    EXPECT_FALSE(source.TakeModified());
}

// Selecting patterns: out of range, negative or unchanged does nothing; the
// pod follows the current pattern; a shrinking list pulls it back.
TEST(CPaneSourceTest, PatternSelection)
{
    test::CFakePlatform platform;
    CPaneSource source;
    source.Attach(nullptr, false);
    source.GetPatterns().Append(CPatternList::CreatePattern(CPatternItem::KindSquare, 64, 16));
    EXPECT_EQ(source.RefreshPatternInfo(), 2);
    EXPECT_FALSE(source.SelectPattern(-1));
    EXPECT_FALSE(source.SelectPattern(0));
    EXPECT_FALSE(source.SelectPattern(2));
    EXPECT_TRUE(source.SelectPattern(1));
    EXPECT_EQ(source.Pods().GetBits(0), 16);
    EXPECT_EQ(source.Pods().GetLength(0), 64);
    ASSERT_TRUE(source.GetPatterns().Delete(1));
    EXPECT_EQ(source.RefreshPatternInfo(), 1);
    EXPECT_EQ(source.GetPattern(), 0);
    EXPECT_EQ(source.Pods().GetBits(0), 32);
}

// An edit marks the pane and the current pattern; the controller takes the
// flag once.
TEST(CPaneSourceTest, ModifiedIsTakenOnce)
{
    test::CFakePlatform platform;
    CPaneSource source;
    source.Attach(nullptr, false);
    source.GetPatterns().GetAt(0)->m_bModified = 0;
    source.MarkModified();
    EXPECT_EQ(source.GetPatterns().GetAt(0)->m_bModified, 1);
    EXPECT_TRUE(source.TakeModified());
    EXPECT_FALSE(source.TakeModified());
}

// Opening a file without boards puts it at the current position and marks
// the data; a file that does not load leaves the list as it was.
TEST(CPaneSourceTest, OpenFileWithoutBoards)
{
    test::CFakePlatform platform;
    test::CTempDir dir;
    CPaneSource source;
    source.Attach(nullptr, false);
    ASSERT_TRUE(source.OpenFile(0, WriteFile(dir, 300).c_str()));
    EXPECT_EQ(source.GetPatternCount(), 2);
    EXPECT_EQ(source.Pods().GetLength(0), 300);
    EXPECT_EQ(source.Pods().GetSample(0, 5), 105u);
    EXPECT_TRUE(source.TakeModified());

    EXPECT_FALSE(source.OpenFile(0, dir.File("missing.sig").c_str()));
    EXPECT_EQ(source.GetPatternCount(), 2);
    EXPECT_FALSE(source.TakeModified());
}

// With the simulated output chain: one pod per board, a time base, and the
// board told about the pattern selected.
TEST(CPaneSourceTest, AttachedToTheSimulatedChain)
{
    test::CSimRig::COptions options;
    options.strPtxIni = test::DefaultPtxIni("", 2);
    test::CSimRig rig(options);
    rig.Discover();
    ASSERT_NE(rig.Out(), nullptr);
    CPaneSource source;
    source.Attach(rig.Out(), false);
    EXPECT_EQ(source.GetPodCount(), 2);
    EXPECT_EQ(source.Pods().GetPodCount(), 2);
    EXPECT_FALSE(source.IsStateOnly());
    EXPECT_EQ(source.GetPatternCount(), rig.Out()->GetPatternCount());
    EXPECT_EQ(source.Pods().GetBits(0), rig.Out()->m_nBits);
    EXPECT_EQ(source.Pods().GetLength(0), rig.Out()->GetPatternLength(0));
    EXPECT_TRUE(source.GetPatterns().GetCount() == 0); // no own patterns with boards
}
