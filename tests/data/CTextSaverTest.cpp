/*
 * Saving is tested through the text export. A pattern item is saved as lines of ten-digit values,
 * with or without a time column in front, and pod sources are saved through CTextSaver. The tests
 * check the free-space check made before any progress is shown, the progress positions and
 * messages, times before zero for pretrigger samples, and that a failed save leaves the old target
 * unchanged. CSpacePlatform lets a test choose the free space the save sees and records which
 * paths were asked about.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "data/CTextSaver.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A scripted platform whose volumes have a chosen amount of free space.
class CSpacePlatform : public CFakePlatform {
public:
    // Records every path asked about and answers with m_nFree. The default maximum means any file
    // fits.
    uint64_t FreeDiskSpace(const std::string& path) override
    {
        m_aQueried.push_back(path);
        return m_nFree;
    }
    uint64_t m_nFree = std::numeric_limits<uint64_t>::max();
    std::vector<std::string> m_aQueried;
};

// Splits text into lines, and each line keeps its newline so the tests can compare whole lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return lines;
}

} // namespace

TEST(CTextSaver, LinesWithAndWithoutTheTimeColumn)
{
    CSpacePlatform platform;
    CTempDir dir;
    CPatternItem item;
    ASSERT_TRUE(item.Create(100, 32, CPatternItem::KindCounter));
    item.m_pData[0] = 0xFF;
    item.m_pData[1] = 0xFF;
    item.m_pData[2] = 0xFF;
    item.m_pData[3] = 0xFF;

    // The queued file answers the dialog that Save(true) opens. The two queued answers differ only
    // in their last field, and the outputs differ only in the time column.
    platform.QueueFile({dir.File("plain.asc"), 1, false});
    ASSERT_TRUE(item.Save(true));
    auto plain = Lines(ReadText(dir.File("plain.asc")));
    ASSERT_EQ(plain.size(), 100u);
    for (const auto& line : plain)
        ASSERT_EQ(line.size(), 11u) << line;
    EXPECT_EQ(plain[0], "4294967295\n");
    EXPECT_EQ(plain[2], "0000000002\n");

    platform.QueueFile({dir.File("timed.asc"), 1, true});
    ASSERT_TRUE(item.Save(true));
    auto timed = Lines(ReadText(dir.File("timed.asc")));
    ASSERT_EQ(timed.size(), 100u);
    EXPECT_EQ(timed[0], "0.000000000\t4294967295\n");
    EXPECT_EQ(timed[1], "0.000000001\t0000000001\n");
    // 23 = 11 + 12, where 12 is the time column "0.000000000" and its tab. The plain line stays at
    // 11.
    EXPECT_EQ(CSignalFile::TextLineLength(CSignalSaveInfo{"", 4, true, 1, 0}), 23);
    EXPECT_EQ(CSignalFile::TextLineLength(CSignalSaveInfo{"", 4, false, 1, 0}), 11);

    // A text save does not rename the item or attach a file to it.
    EXPECT_EQ(item.m_nKind, CPatternItem::KindCounter);
    // There is one progress record for each save, and [1] is the timed save.
    ASSERT_EQ(platform.m_aProgress.size(), 2u);
    const auto& p = platform.m_aProgress[1];
    EXPECT_FALSE(p.bShowClose);
    EXPECT_EQ(p.strTitle, "Saving file to disk.  Please wait...");
    EXPECT_EQ(p.nHi, 100);
    EXPECT_EQ(p.nPos, 100);
    EXPECT_EQ(p.nCloseSeconds, 1);
    // 100 timed lines of 23 bytes make 2300 bytes, reported as 2 K.
    EXPECT_EQ(p.strMessage.rfind("2 K of 2 K saved,\nTime used = 0 minute", 0), 0u) << p.strMessage;
}

TEST(CTextSaver, NarrowWidthsGiveTheirMaskedValues)
{
    CSpacePlatform platform;
    CTempDir dir;
    struct Case {
        int bits;
        int length;
        uint32_t word;
        const char* first;
    };
    // A 12-bit width masks 0xF800 down to 0x800 = 2048, while 16 bits keep all of 63488. The 8-bit
    // case fills 256 samples with their own index.
    const Case cases[] = {
        {8, 256, 0, "0000000000\n"},
        {12, 1, 0xF800, "0000002048\n"},
        {16, 1, 0xF800, "0000063488\n"},
    };
    for (const auto& c : cases) {
        CPatternItem item;
        ASSERT_TRUE(item.Create(c.length, c.bits, CPatternItem::KindEmpty));
        if (c.bits == 8) {
            for (int i = 0; i < c.length; ++i)
                item.m_pData[i] = static_cast<uint8_t>(i);
        } else {
            item.m_pData[0] = static_cast<uint8_t>(c.word);
            item.m_pData[1] = static_cast<uint8_t>(c.word >> 8);
        }
        const std::string path = dir.File("n.asc");
        ASSERT_TRUE(item.Save(false, path.c_str()));
        auto lines = Lines(ReadText(path));
        ASSERT_EQ(lines.size(), size_t(c.length)) << c.bits;
        EXPECT_EQ(lines[0], c.first) << c.bits;
        if (c.bits == 8) {
            EXPECT_EQ(lines[255], "0000000255\n");
        }
        // Fewer than 100 samples still end at position 100.
        EXPECT_EQ(platform.m_aProgress.back().nPos, 100);
    }
}

TEST(CTextSaver, NotEnoughFreeSpaceRefusesBeforeAnyProgress)
{
    CSpacePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("full.asc");
    WriteBytes(path, {'k', 'e', 'e', 'p'});
    CPatternItem item;
    ASSERT_TRUE(item.Create(2048, 32, CPatternItem::KindCounter));
    // 2048 lines of 11 bytes make 22528 bytes, shown as 22KB. Free space equal to the file size is
    // refused.
    platform.m_nFree = 11 * 2048; // exactly the size: not more than it
    EXPECT_FALSE(item.Save(false, path.c_str()));
    EXPECT_TRUE(platform.m_aProgress.empty());
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Drive <" + platform.VolumeRoot(dir.Path()) +
                                                         "> does not have enough free space for a 22KB file. "});
    EXPECT_EQ(ReadText(path), "keep");
}

// --- any pod source ----------------------------------------------------------

namespace {

// Opens a text save of path the way the save dialog leaves it.
void OpenText(CSignalFile& out, CSignalSaveInfo& info, const std::string& path, bool timeColumn, double periodNs)
{
    // Opening through OpenForSave with this path has to pick the text type before the time column
    // and period are set.
    ASSERT_TRUE(out.OpenForSave(&info, path.c_str(), false));
    ASSERT_EQ(info.m_nType, CSignalSaveInfo::TypeText);
    info.m_bTimeColumn = timeColumn;
    info.m_dPeriod = periodNs;
}

} // namespace

TEST(CTextSaver, APodWithPretriggerStartsItsTimesBeforeZero)
{
    CSpacePlatform platform;
    CTempDir dir;
    CVectorPods pods;
    pods.AddPod(4, 1);
    // The 12-bit pod masks 0xF001 to 1, and its -2 starts the samples two periods before zero.
    // With a 10 ns period the first time is -20 ns.
    pods.AddPod(12, {0xF001, 2, 3, 4}, -2);
    const std::string path = dir.File("pre.asc");
    CSignalFile out;
    CSignalSaveInfo info;
    OpenText(out, info, path, true, 10);
    ASSERT_TRUE(CTextSaver::Save(out, info, pods, 1));
    EXPECT_EQ(Lines(ReadText(path)),
              (std::vector<std::string>{"-0.000000020\t0000000001\n", "-0.000000010\t0000000002\n",
                                        "0.000000000\t0000000003\n", "0.000000010\t0000000004\n"}));
}

TEST(CTextSaver, ARunWithNoDataLeavesTheTargetAsItWas)
{
    CSpacePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("hole.asc");
    WriteBytes(path, {'o', 'l', 'd'});
    CVectorPods pods;
    pods.AddPod(8, std::vector<uint32_t>(1000, 7));
    pods.AddHole(0, 600, 1);
    CSignalFile out;
    CSignalSaveInfo info;
    OpenText(out, info, path, false, 1);
    // The hole in the pod leaves the save with no data run, so it fails and the target keeps its
    // earlier bytes.
    EXPECT_FALSE(CTextSaver::Save(out, info, pods, 0));
    EXPECT_EQ(ReadText(path), "old");
}

TEST(CTextSaver, ProgressStepsEvery131072BytesOfSamples)
{
    CSpacePlatform platform;
    platform.UseManualClock();
    CTempDir dir;
    CVectorPods pods;
    // There are 100000 samples of 32 bits: 400000 bytes of samples and 11 text bytes per sample.
    pods.AddPod(32, 100000);
    const std::string path = dir.File("long.asc");
    CSignalFile out;
    CSignalSaveInfo info;
    OpenText(out, info, path, false, 1);
    ASSERT_TRUE(CTextSaver::Save(out, info, pods, 0));
    EXPECT_EQ(ReadText(path).size(), 100000u * 11);
    ASSERT_EQ(platform.m_aProgress.size(), 1u);
    const auto& p = platform.m_aProgress[0];
    // 131072 bytes is 32768 samples, 32.768% of the total, shown as 32. Steps at 65536 and 98304
    // samples give 65 and 98, and the end gives 100.
    EXPECT_EQ(p.aPositions, (std::vector<int>{32, 65, 98, 100}));
    ASSERT_EQ(p.aMessages.size(), 4u);
    // 32768 lines × 11 bytes = 360448 bytes = 352 K, out of 1100000 bytes = 1074 K.
    EXPECT_EQ(p.aMessages[0], "352 K of 1074 K saved,\nTime used = 0 minute 0 second");
    EXPECT_EQ(p.aMessages[3], "1074 K of 1074 K saved,\nTime used = 0 minute 0 second");
}
