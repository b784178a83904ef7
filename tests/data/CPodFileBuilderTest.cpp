/*
 * Checks the pod file builder, which Start gives the pod widths, Append and AppendPacked feed
 * samples to, and Finish turns into a pod source with a first index and a sample period. The
 * fixture points TMPDIR at an empty folder so each test can see that the builder leaves no named
 * file there. It also puts back the process-wide sample limit. The limit and the fake platform's
 * free disk space also govern CPodFileIO::Open, which refuses files before expanding them.
 */
#include "data/CPodFileBuilder.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/CPodFileIO.h"
#include "data/IPodSource.h"
#include "support/CFakePlatform.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// TMPDIR pointed at a fresh folder, and the sample limit put back, for
// one test.
class CPodFileBuilderTest : public ::testing::Test {
protected:
    // An unset TMPDIR is saved as an empty string, and the destructor then unsets it again.
    CPodFileBuilderTest() : m_strOldTmp(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "")
    {
        ::setenv("TMPDIR", tmp.Path().c_str(), 1);
    }
    ~CPodFileBuilderTest() override
    {
        if (m_strOldTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_strOldTmp.c_str(), 1);
        // SetSampleLimit is shared by the whole process, so a limit set in one test would
        // otherwise carry into the next.
        CPodFileBuilder::SetSampleLimit(CPodFileBuilder::DefaultSampleLimit);
    }
    // An empty folder shows the builder's temporary files have no name there, or are gone.
    bool TmpIsEmpty() const { return std::filesystem::is_empty(tmp.Path()); }

    // Members are built before the constructor body runs, so tmp already exists when its path is
    // put in TMPDIR.
    CFakePlatform platform;
    CTempDir tmp;
    CTempDir dir;

private:
    std::string m_strOldTmp;
};

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A session of one 8-channel chunk of n zero samples.
void WriteSession(const std::string& path, size_t n)
{
    static const std::string version = "2";
    static const std::string metadata =
        "[device 1]\ncapturefile=logic-1\ntotal probes=8\nsamplerate=1 MHz\nunitsize=1\n";
    // zip_source_buffer with 0 for freep does not take the text over, so each buffer must live
    // until zip_close writes the archive.
    const std::string data(n, '\0');
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(zip, nullptr);
    // The metadata gives 8 probes and a unit size of 1, so each byte of the logic-1-1 chunk is one
    // sample and n zeros make n samples.
    for (const auto& [name, text] : {std::pair{"version", &version}, {"metadata", &metadata}, {"logic-1-1", &data}})
        ASSERT_GE(zip_file_add(zip, name, zip_source_buffer(zip, text->data(), text->size(), 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
}

} // namespace

TEST_F(CPodFileBuilderTest, TheTemporaryFilesHaveNoNameWhileTheyAreWritten)
{
    CPodFileBuilder builder;
    // Two pods of 8 and 20 bits; each Append gives one value per pod.
    ASSERT_TRUE(builder.Start({8, 20})) << builder.Error();
    for (uint32_t i = 0; i < 100000; ++i) {
        const uint32_t values[] = {i, i * 3};
        ASSERT_TRUE(builder.Append(values));
    }
    EXPECT_TRUE(TmpIsEmpty()) << "a program killed now would leave them behind";
    // First index -2: appended sample k sits at index k - 2, so index 298 holds value 300, which
    // is 44 in 8 bits, and index 99997 holds 299997 masked to 20 bits.
    auto source = builder.Finish(-2, 1e-6);
    ASSERT_TRUE(source) << builder.Error();
    ASSERT_EQ(source->GetPodCount(), 2);
    EXPECT_EQ(source->GetLength(1), 100000);
    EXPECT_EQ(source->GetSample(0, 300 - 2), 300u & 0xFF);
    EXPECT_EQ(source->GetSample(1, 99999 - 2), (99999u * 3) & 0xFFFFF);
    EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(CPodFileBuilderTest, AFileThatExpandsPastTheLimitOrTheFreeSpaceIsRefusedBeforeExpanding)
{
    const std::string head = "$var wire 1 ! a $end\n$enddefinitions $end\n";
    // The huge dump's time stamps run from 0 to 2147483646, which is 2147483647 samples. The small
    // one runs from 0 to 1000, which is 1001 samples.
    WriteText(dir.File("huge.vcd"), head + "#0\n1!\n#1\n0!\n#2147483646\n1!\n");
    WriteText(dir.File("small.vcd"), head + "#0\n1!\n#1\n0!\n#1000\n1!\n");
    WriteSession(dir.File("zeros.sr"), 1000);
    struct Case {
        const char* name;
        int64_t limit;
        std::optional<uint64_t> free;
        const char* message; // nullptr: it opens
    };
    // Free space is measured at one byte per sample for these 1-bit and 8-channel files: 1001
    // samples need 1001 bytes, and 1000 samples do not fit in 999 bytes.
    const Case cases[] = {
        {"huge.vcd", CPodFileBuilder::DefaultSampleLimit, {}, "expands to 2147483647 samples; the limit is 1073741824"},
        {"small.vcd", 1000, {}, "expands to 1001 samples; the limit is 1000 samples (--max-samples raises it)"},
        {"small.vcd", 1001, {}, nullptr},
        {"small.vcd", 1001, 1000, "(1001 bytes), more than the 1000 bytes free"},
        {"zeros.sr", 999, {}, "expands to 1000 samples; the limit is 999"},
        {"zeros.sr", 1000, {}, nullptr},
        {"zeros.sr", 1000, 999, "more than the 999 bytes free"},
    };
    for (const Case& c : cases) {
        CPodFileBuilder::SetSampleLimit(c.limit);
        // An empty optional leaves the fake's free space unlimited.
        platform.SetFreeDiskSpace(c.free);
        std::string error;
        auto source = CPodFileIO::Open(dir.File(c.name), error);
        if (!c.message) {
            EXPECT_TRUE(source) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(source) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // A refused open writes nothing, so the check comes before any expansion.
        EXPECT_TRUE(TmpIsEmpty());
    }
}

TEST_F(CPodFileBuilderTest, PackedAndRepeatedSamplesLandInEveryPodAsSingleOnesDo)
{
    // Samples of stride bytes; pod p takes the word at byte 4 p. Strides that
    // end inside a pod's word (3 bytes for 24 bits) and that are wider than
    // the pods (4 bytes for 8 bits), and 32-bit pods that split each sample
    // into whole words (with bytes to spare at 16). 20,000 samples cross the
    // builder's pieces and its buffer flushes.
    struct Case {
        std::vector<int> bits;
        size_t stride;
    };
    const std::vector<int> words(8, 32);
    // For {32, 8} with stride 5, pod 0 takes bytes 0..3 and pod 1 only byte 4. For {32, 20} with
    // stride 7, pod 1 takes bytes 4..6, masked to 20 bits. The last two cases use 5 and 8 pods of
    // 32 bits.
    const Case cases[] = {{{8}, 1},
                          {{8}, 4},
                          {{16}, 2},
                          {{12}, 2},
                          {{24}, 3},
                          {{32}, 4},
                          {{32, 8}, 5},
                          {{32, 20}, 7},
                          {{32, 32}, 8},
                          {{32, 32, 32}, 16},
                          {{words.begin(), words.begin() + 5}, 20},
                          {words, 32}};
    const int64_t n = 20000;
    for (const Case& c : cases) {
        std::vector<uint8_t> packed(size_t(n) * c.stride);
        // A fixed-seed linear congruential step fills the samples with the same bytes on every
        // run, from bits 16..23 of each state.
        uint32_t state = 99;
        for (uint8_t& byte : packed)
            byte = uint8_t((state = state * 1103515245u + 12345u) >> 16);
        CPodFileBuilder builder;
        ASSERT_TRUE(builder.Start(c.bits)) << builder.Error();
        // The split at 7 samples makes the second call start in the middle of the builder's flow.
        ASSERT_TRUE(builder.AppendPacked(packed.data(), c.stride, 7));
        ASSERT_TRUE(builder.AppendPacked(packed.data() + 7 * c.stride, c.stride, n - 7));
        const uint32_t repeated[] = {0xDEADBEEF, 0x12345678, 3, 4, 5, 6, 7, 0x80000008};
        ASSERT_TRUE(builder.Append(repeated, 5000));
        auto source = builder.Finish(0, 1e-6);
        ASSERT_TRUE(source) << builder.Error();
        for (size_t pod = 0; pod < c.bits.size(); ++pod) {
            // A shift by 32 is undefined in C++, so full-width pods get their mask directly.
            const uint32_t mask = c.bits[pod] == 32 ? 0xFFFFFFFFu : (1u << c.bits[pod]) - 1;
            ASSERT_EQ(source->GetLength(int(pod)), n + 5000);
            for (int64_t k = 0; k < n; ++k) {
                uint32_t want = 0;
                // The expected value is built low byte first from up to 4 bytes at 4 * pod and
                // stops at the stride's end. With stride 3 and 24 bits it reads bytes 0..2.
                for (size_t b = 0; b < 4 && 4 * pod + b < c.stride; ++b)
                    want |= uint32_t(packed[size_t(k) * c.stride + 4 * pod + b]) << (8 * b);
                ASSERT_EQ(source->GetSample(int(pod), int(k)), want & mask) << "stride " << c.stride << " sample " << k;
            }
            // The repeated block gives pod p the value repeated[p] in all 5000 samples, masked to
            // its width.
            for (int64_t k = n; k < n + 5000; ++k)
                ASSERT_EQ(source->GetSample(int(pod), int(k)), repeated[pod] & mask) << "sample " << k;
        }
    }
}

TEST_F(CPodFileBuilderTest, ARepeatPastTheSampleLimitFails)
{
    // With the limit at 100000, exactly 100000 samples are accepted and the next one is refused
    // with a message naming the limit.
    CPodFileBuilder::SetSampleLimit(100000);
    CPodFileBuilder builder;
    ASSERT_TRUE(builder.Start({8}));
    const uint32_t value = 1;
    EXPECT_TRUE(builder.Append(&value, 100000));
    EXPECT_FALSE(builder.Append(&value, 1));
    EXPECT_NE(builder.Error().find("more than 100000 samples"), std::string::npos) << builder.Error();
}
