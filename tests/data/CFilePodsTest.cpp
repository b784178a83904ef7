// What a signal file's pod adds to the shared pod cases
// (PodSourceContractTest.cpp): the read options decide index and width, and
// the file streams through a window.
#include <gtest/gtest.h>

#include "data/CFilePods.h"
#include "data/CSignalFile.h"
#include "support/CFakePlatform.h"
#include "support/SampleWords.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A file of count samples of the given width, trigger at trigger, whose
// stored sample k holds k * 7 + 3.
std::string WriteFile(const CTempDir& dir, int bits, int count, int trigger)
{
    CSignalHeader h = MakeHeader(bits, count);
    h.nTriggerAddress = trigger;
    const int size = h.StorageSize();
    std::vector<uint8_t> data(size_t(count) * size);
    for (int k = 0; k < count; ++k)
        StoreWord(&data[size_t(k) * size], size, uint32_t(k) * 7 + 3);
    const std::string path = dir.File("f.sig");
    WriteSignalFile(path, h, data);
    return path;
}

} // namespace

TEST(CFilePods, IndexZeroIsTheTriggerSampleWhereverTheReadStarts)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = WriteFile(dir, 32, 1000, 300);
    struct Case {
        bool bFromStart;
        int nFirst, nLength;
    };
    for (const Case c : {Case{true, -300, 1000}, Case{false, 0, 700}}) {
        CSignalFile file;
        ASSERT_EQ(file.Open(path.c_str(), 32, false, c.bFromStart), CSignalFile::OpenOk);
        CFilePods pods(file, 2e-8);
        EXPECT_EQ(pods.GetFirstIndex(0), c.nFirst) << c.bFromStart;
        EXPECT_EQ(pods.GetLength(0), c.nLength) << c.bFromStart;
        EXPECT_EQ(pods.GetSample(0, 0), 300u * 7 + 3) << c.bFromStart;
        EXPECT_EQ(pods.GetSamplePeriod(), 2e-8);
    }
    EXPECT_TRUE(platform.m_aFormatRequests.empty());
}

TEST(CFilePods, WidthFollowsTheReadOptions)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = WriteFile(dir, 32, 64, 0);
    struct Case {
        const char* szName;
        int nRead;
        CFileFormatChoice choice;
        int nBits, nLength;
        uint32_t nLast; // the value of the last sample, 0: not checked
    };
    const Case cases[] = {
        // Bits 4..13 of each word, zero-filled: a 10-bit pod.
        {"BitField", 12, {0, 64, 4, 10, CSignalFile::ReadZeroFilled}, 10, 64, ((63u * 7 + 3) >> 4) & 0x3FF},
        // 5 bits would be stored in 1 byte, the 12 bits read take 2: the pod
        // is as wide as the samples read.
        {"NarrowInWide", 12, {0, 64, 0, 5, CSignalFile::ReadZeroFilled}, 12, 64, (63u * 7 + 3) & 0x1F},
        // Two 16-bit halves make one 32-bit sample: half as many samples.
        {"Multiplexed", 32, {0, 64, 0, 16, CSignalFile::ReadMultiplexed}, 32, 32, 0},
    };
    for (const Case& c : cases) {
        CSignalFile file;
        if (c.nRead != 32)
            platform.QueueFileFormat(c.choice); // asked because the widths differ
        ASSERT_EQ(file.Open(path.c_str(), c.nRead, false, false), CSignalFile::OpenOk) << c.szName;
        if (c.nRead == 32) {
            ASSERT_TRUE(file.ApplyFormatChoice(c.choice)) << c.szName;
        }
        CFilePods pods(file);
        EXPECT_EQ(pods.GetBits(0), c.nBits) << c.szName;
        EXPECT_EQ(pods.GetLength(0), c.nLength) << c.szName;
        EXPECT_EQ(pods.GetFirstIndex(0), 0) << c.szName;
        if (c.nLast) {
            EXPECT_EQ(pods.GetSample(0, c.nLength - 1), c.nLast) << c.szName;
        }
    }
    EXPECT_EQ(platform.m_nUnexpected, 0);
}

TEST(CFilePods, ReadsAFileLongerThanItsWindowWithOrWithoutEditsKeptApart)
{
    CFakePlatform platform;
    CTempDir dir;
    const int count = CFilePods::WindowSamples * 3 + 17;
    const std::string path = WriteFile(dir, 16, count, 0);
    // The edits kept apart from the file show in its windows.
    for (const bool edited : {false, true}) {
        CSignalFile file;
        ASSERT_EQ(file.Open(path.c_str(), 16, false, false), CSignalFile::OpenOk);
        if (edited) {
            ASSERT_TRUE(file.KeepChangesApart());
            const uint8_t word[2] = {0x34, 0x12};
            ASSERT_TRUE(file.WriteDelivered(word, 40000, 1, 2));
        }
        CFilePods pods(file);
        ASSERT_EQ(pods.GetLength(0), count);
        for (int i = count - 1; i >= 0; --i) {
            bool ok = false;
            const uint32_t expected = edited && i == 40000 ? 0x1234 : (uint32_t(i) * 7 + 3) & 0xFFFF;
            ASSERT_EQ(pods.GetSample(0, i, &ok), expected) << i;
            ASSERT_TRUE(ok);
        }
        // A run in the window ends with it, and the next one goes on from
        // there.
        const auto run = pods.GetRun(0, 5, count);
        EXPECT_EQ(run.size(), size_t(CFilePods::WindowSamples - 5) * 2);
        const auto next = pods.GetRun(0, 5 + CFilePods::WindowSamples, 1);
        ASSERT_EQ(next.size(), 2u);
        EXPECT_EQ(LoadWord(next.data(), 2), (uint32_t(5 + CFilePods::WindowSamples) * 7 + 3) & 0xFFFF);
        EXPECT_EQ(LoadWord(pods.GetRun(0, count - 1, 9).data(), 2), (uint32_t(count - 1) * 7 + 3) & 0xFFFF);
    }
    EXPECT_EQ(ReadBytes(path).size(), 512u + size_t(count) * 2); // the edit stayed apart
}

TEST(CFilePods, AFileThatIsNotOpenHasNoPods)
{
    CFakePlatform platform;
    CSignalFile file;
    CFilePods pods(file);
    EXPECT_EQ(pods.GetPodCount(), 0);
    EXPECT_EQ(pods.GetBits(0), 0);
    EXPECT_TRUE(pods.GetRun(0, 0, 1).empty());
}
