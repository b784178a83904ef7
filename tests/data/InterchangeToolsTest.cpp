// The interchange files checked against the tools engineers read them with,
// not against our own readers: sigrok-cli reads the VCD and session files
// Varnel writes sample by sample as Varnel holds them, Varnel reads the VCD
// that sigrok-cli writes, and GTKWave's vcd2fst converts Varnel's VCD without
// a complaint. (scripts/deps.sh installs the tools.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "data/CPodFileIO.h"
#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "support/PodChannels.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

const char* kSigrok = "/usr/bin/sigrok-cli";
const char* kVcd2Fst = "/usr/bin/vcd2fst";

// Pods of 8 and 12 bits, 300 samples at 1 MHz from index -4 (pretrigger):
// channel 0 changes with every sample, the others at their own paces.
CVectorPods ToolPods()
{
    CVectorPods pods;
    for (int bits : {8, 12}) {
        std::vector<uint32_t> values;
        for (uint32_t i = 0; i < 300; ++i)
            values.push_back(((i * 0x9E3779B9u) >> (bits == 8 ? 5 : 11) & ~1u) | (i & 1));
        pods.AddPod(bits, values, -4, false);
    }
    pods.SetSamplePeriod(1e-6);
    return pods;
}

// The rows of channel bits of sigrok-cli's CSV output (comments, the
// column-type row and META rows left out).
std::vector<std::vector<int>> SigrokRows(const std::string& csv)
{
    std::vector<std::vector<int>> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == ';' || line.rfind("logic", 0) == 0 || line.rfind("META", 0) == 0)
            continue;
        std::vector<int> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(cell == "1" ? 1 : cell == "0" ? 0 : -1);
        rows.push_back(row);
    }
    return rows;
}

bool Have(const char* tool)
{
    return ::access(tool, X_OK) == 0;
}

} // namespace

TEST(InterchangeTools, SigrokReadsVarnelsVcdAndSessionSampleBySample)
{
    if (!Have(kSigrok))
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/deps.sh)";
    CFakePlatform platform;
    CTempDir dir;
    const CVectorPods pods = ToolPods();
    const auto expected = ChannelRows(pods);
    ASSERT_EQ(expected.size(), 300u);
    struct Case {
        const char* file;
        std::vector<std::string> args;
    };
    for (const Case& c :
         {Case{"v.sr", {"-i", "v.sr", "-O", "csv"}}, Case{"v.vcd", {"-I", "vcd", "-i", "v.vcd", "-O", "csv"}}}) {
        std::string error;
        ASSERT_TRUE(CPodFileIO::Save(pods, dir.File(c.file), {}, error)) << error;
        std::vector<std::string> args = c.args;
        for (auto& a : args)
            if (a == c.file)
                a = dir.File(c.file);
        const CProgramRun run = RunProgram(kSigrok, args, dir);
        ASSERT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(SigrokRows(run.out), expected) << c.file;
        EXPECT_NE(run.out.find("Channels (20/20): B0, B1,"), std::string::npos) << c.file << ": " << run.out;
        EXPECT_NE(run.out.find(std::string(c.file) == "v.sr" ? "Samplerate: 1 MHz" : "samplerate: 1000000"),
                  std::string::npos)
            << c.file << ": " << run.out;
    }
}

TEST(InterchangeTools, VarnelReadsTheVcdSigrokWrites)
{
    if (!Have(kSigrok))
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/deps.sh)";
    CFakePlatform platform;
    CTempDir dir;
    const CVectorPods pods = ToolPods();
    std::string error;
    ASSERT_TRUE(CPodFileIO::Save(pods, dir.File("in.sr"), {}, error)) << error;
    const CProgramRun run =
        RunProgram(kSigrok, {"-i", dir.File("in.sr"), "-O", "vcd", "-o", dir.File("theirs.vcd")}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    auto back = CPodFileIO::Open(dir.File("theirs.vcd"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(ChannelRows(*back), ChannelRows(pods));
    EXPECT_NEAR(back->GetSamplePeriod(), 1e-6, 1e-12);
}

TEST(InterchangeTools, Vcd2fstConvertsVarnelsVcdWithoutComplaint)
{
    if (!Have(kVcd2Fst))
        GTEST_SKIP() << "vcd2fst (gtkwave) is not installed (scripts/deps.sh)";
    CFakePlatform platform;
    CTempDir dir;
    CVectorPods pods = ToolPods();
    CVectorPods state; // State data: no period, 1 sample = 1 ns
    state.AddPod(32, {1, 2, 3, 0xFFFFFFFFu}, 0, false);
    for (const auto& [name, source] : {std::pair<const char*, const CVectorPods*>{"timed.vcd", &pods},
                                       std::pair<const char*, const CVectorPods*>{"state.vcd", &state}}) {
        std::string error;
        ASSERT_TRUE(CPodFileIO::Save(*source, dir.File(name), {}, error)) << error;
        const std::string fst = dir.File(std::string(name) + ".fst");
        const CProgramRun run = RunProgram(kVcd2Fst, {dir.File(name), fst}, dir);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
        std::string out = run.out;
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        EXPECT_EQ(out.find("error"), std::string::npos) << name << ": " << run.out;
        EXPECT_EQ(out.find("warn"), std::string::npos) << name << ": " << run.out;
        EXPECT_GT(std::filesystem::file_size(fst), 0u) << name;
    }
}
