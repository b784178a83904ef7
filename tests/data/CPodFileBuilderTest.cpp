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
        CPodFileBuilder::SetSampleLimit(CPodFileBuilder::DefaultSampleLimit);
    }
    bool TmpIsEmpty() const { return std::filesystem::is_empty(tmp.Path()); }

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
    const std::string data(n, '\0');
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : {std::pair{"version", &version}, {"metadata", &metadata}, {"logic-1-1", &data}})
        ASSERT_GE(zip_file_add(zip, name, zip_source_buffer(zip, text->data(), text->size(), 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
}

} // namespace

TEST_F(CPodFileBuilderTest, TheTemporaryFilesHaveNoNameWhileTheyAreWritten)
{
    CPodFileBuilder builder;
    ASSERT_TRUE(builder.Start({8, 20})) << builder.Error();
    for (uint32_t i = 0; i < 100000; ++i) {
        const uint32_t values[] = {i, i * 3};
        ASSERT_TRUE(builder.Append(values));
    }
    EXPECT_TRUE(TmpIsEmpty()) << "a program killed now would leave them behind";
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
    WriteText(dir.File("huge.vcd"), head + "#0\n1!\n#1\n0!\n#2147483646\n1!\n");
    WriteText(dir.File("small.vcd"), head + "#0\n1!\n#1\n0!\n#1000\n1!\n");
    WriteSession(dir.File("zeros.sr"), 1000);
    struct Case {
        const char* name;
        int64_t limit;
        std::optional<uint64_t> free;
        const char* message; // nullptr: it opens
    };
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
        platform.SetFreeDiskSpace(c.free);
        std::string error;
        auto source = CPodFileIO::Open(dir.File(c.name), error);
        if (!c.message) {
            EXPECT_TRUE(source) << c.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(source) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(TmpIsEmpty());
    }
}
