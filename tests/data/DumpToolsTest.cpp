// Dumps written by the simulators engineers use, generated here from the
// small designs in tests/data/dumps/ (Icarus Verilog, GHDL, Verilator, GTKWave, sigrok-cli;
// scripts/deps.sh installs them), read by Varnel and compared value by value with a
// deliberately simple reference reader (dumps/vcd_rows.py) that shares no
// code with Varnel's. The dumps are generated once per run of the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <tuple>

#include "data/CPodFileIO.h"
#include "support/CFakePlatform.h"
#include "support/PodChannels.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// The folder of designs is given at build time through VARNEL_TEST_DUMPS_DIR.
const std::string kDesigns = VARNEL_TEST_DUMPS_DIR;
const char* kSigrok = "/usr/bin/sigrok-cli";

// A tool counts as present only if the file at that path is executable by this process.
bool Have(const char* tool)
{
    return ::access(tool, X_OK) == 0;
}

// Runs a program in the dumps' folder; its standard error on failure.
std::string RunTool(const CTempDir& dir, const std::string& program, const std::vector<std::string>& args)
{
    CProgramStart start;
    start.strWorkingDir = dir.Path();
    const auto run = RunProgram(program, args, dir, start);
    return run.status == 0 ? std::string() : program + ": " + run.err;
}

// The dumps of the designs, made once.
class DumpTools : public testing::Test {
protected:
    // Runs once before the suite's tests. Each tool group runs only when its tool is installed,
    // and failures are collected in s_strErrors, which each test that uses these dumps requires to
    // be empty. The folder is allocated here so the dumps last until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        s_pDir = new CTempDir;
        const CTempDir& dir = *s_pDir;
        if (Have("/usr/bin/iverilog")) {
            s_strErrors += RunTool(dir, "/usr/bin/iverilog", {"-o", dir.File("buses.vvp"), kDesigns + "/buses.v"});
            // vvp runs in the temporary folder, so the dump the simulation writes lands there,
            // where Dump looks for it.
            s_strErrors += RunTool(dir, "/usr/bin/vvp", {"-n", dir.File("buses.vvp"), "+ns=40000"});
            s_strErrors += RunTool(dir, "/usr/bin/iverilog", {"-o", dir.File("long.vvp"), kDesigns + "/long.v"});
            s_strErrors += RunTool(dir, "/usr/bin/vvp", {"-n", dir.File("long.vvp")});
        }
        if (Have(kSigrok)) {
            const std::string logic = dir.File("logic.sr");
            // The demo device provides a session with 300 samples. Restricting the next run to D0
            // to D7 gives a logic-only session of 8 channels.
            s_strErrors += RunTool(dir, kSigrok, {"-d", "demo", "--samples", "300", "-o", dir.File("demo.sr")});
            s_strErrors +=
                RunTool(dir, kSigrok, {"-d", "demo", "-C", "D0,D1,D2,D3,D4,D5,D6,D7", "--samples", "300", "-o", logic});
            // The logic session is converted to CSV without options. The timed CSV below labels
            // channels and adds a time column, which gives both CSV layouts the suite reads.
            s_strErrors += RunTool(dir, kSigrok, {"-i", logic, "-O", "csv", "-o", dir.File("plain.csv")});
            // 24 and 40 channels: sigrok-cli stores the capture in 4 MB
            // entries, so samples of 3 and 5 bytes cross from one entry into
            // the next. Without a rate it stores "0 Hz".
            std::ofstream(dir.File("wide.bin"), std::ios::binary) << WideSamples();
            for (const auto& [name, format] : {std::pair{"wide24.sr", "binary:numchannels=24"},
                                               {"wide40.sr", "binary:numchannels=40:samplerate=1000000"}})
                s_strErrors += RunTool(dir, kSigrok, {"-I", format, "-i", dir.File("wide.bin"), "-o", dir.File(name)});
            s_strErrors +=
                RunTool(dir, kSigrok,
                        {"-i", logic, "-O", "csv:label=channel:header=false:time=true", "-o", dir.File("timed.csv")});
        }
        // GHDL compiles and runs the design in one call and writes its value change dump to
        // levels.vcd.
        if (Have("/usr/bin/ghdl"))
            s_strErrors += RunTool(dir, "/usr/bin/ghdl",
                                   {"-c", "--std=08", "--workdir=" + dir.Path(), kDesigns + "/levels.vhd", "-r",
                                    "levels", "--vcd=" + dir.File("levels.vcd")});
    }
    static void TearDownTestSuite()
    {
        // Deleting the folder ends its lifetime, once, after the last test of the suite.
        delete s_pDir;
        s_pDir = nullptr;
    }

    // Only names a file in the shared folder. Whether the dump exists depends on which tools were
    // installed.
    static std::string Dump(const char* name) { return s_pDir->File(name); }

    // 6,000,000 bytes of samples that differ from their neighbours.
    static std::string WideSamples()
    {
        // An xorshift generator with a fixed seed produces the same bytes on every call. The test
        // below depends on this when it calls WideSamples again to compare.
        std::string bytes(6'000'000, '\0');
        uint64_t x = 88172645463325252u;
        for (char& b : bytes) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            b = char(x);
        }
        return bytes;
    }

    // The reference reader's rows of a dump.
    static std::vector<std::vector<int>> ReferenceRows(const std::string& path)
    {
        // The Python reader prints one row for each sample. Any character other than '1' counts as
        // 0, so a row of "0110" becomes 0, 1, 1, 0.
        const auto run = RunProgram("/usr/bin/python3", {kDesigns + "/vcd_rows.py", path}, *s_pDir);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::vector<int>> rows;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) {
            rows.emplace_back();
            for (char c : line)
                rows.back().push_back(c == '1');
        }
        return rows;
    }

    static CTempDir* s_pDir;
    static std::string s_strErrors;
};

CTempDir* DumpTools::s_pDir = nullptr;
std::string DumpTools::s_strErrors;

} // namespace

TEST_F(DumpTools, IcarusAndGhdlDumpsReadAsTheReferenceReaderReadsThem)
{
    if (!Have("/usr/bin/iverilog") || !Have("/usr/bin/ghdl") || !Have("/usr/bin/python3"))
        GTEST_SKIP() << "iverilog, ghdl or python3 is not installed (scripts/deps.sh)";
    // A failed setup run fails here instead of being read as a missing dump.
    ASSERT_EQ(s_strErrors, "");
    CFakePlatform platform;
    for (const char* name : {"buses.vcd", "levels.vcd"}) {
        const auto reference = ReferenceRows(Dump(name));
        ASSERT_GT(reference.size(), 10u) << name;
        // The usual buffer and a small one: value changes cross many refills.
        for (const size_t buffer : {size_t(0), size_t(7)}) {
            CPodOpenOptions options;
            options.nTextBufferBytes = buffer;
            std::string error, notice;
            auto pods = CPodFileIO::Open(Dump(name), options, error, notice);
            ASSERT_TRUE(pods) << name << ": " << error;
            // Both buffer sizes have to give exactly the reference rows.
            EXPECT_TRUE(ChannelRows(*pods) == reference) << name << ", buffer " << buffer;
            // Both dumps hold unknown levels; the buses hold a real.
            EXPECT_NE(notice.find("held an unknown level"), std::string::npos) << name << ": " << notice;
        }
    }
}

// The buses design built by Verilator (a two-state simulator: its dump has no
// $dumpvars section, declares a signal seen from two scopes under one code
// and states the time scale as one word), and that dump as GTKWave writes it
// back from its own FST format.
TEST_F(DumpTools, VerilatorAndGtkwaveDumpsReadAsTheReferenceReaderReadsThem)
{
    if (!Have("/usr/bin/verilator") || !Have("/usr/bin/vcd2fst") || !Have("/usr/bin/fst2vcd") ||
        !Have("/usr/bin/python3"))
        GTEST_SKIP() << "verilator, gtkwave or python3 is not installed (scripts/deps.sh)";
    CFakePlatform platform;
    const CTempDir dir;
    // Verilator builds the design into a runnable binary under obj.
    ASSERT_EQ(RunTool(dir, "/usr/bin/verilator",
                      {"--binary", "--trace", "-Wno-fatal", "-Wno-lint", "-Wno-style", "--Mdir", dir.File("obj"), "-o",
                       "buses", kDesigns + "/buses.v"}),
              "");
    // The binary runs in the temporary folder, which is where buses.vcd is read from below.
    ASSERT_EQ(RunTool(dir, dir.File("obj/buses"), {"+ns=2000"}), "");
    const std::string verilated = dir.File("buses.vcd"), gtkwave = dir.File("gtkwave.vcd");
    // The Verilator dump is converted to FST and back, so the second dump is written by GTKWave's
    // tools from the same run.
    ASSERT_EQ(RunTool(dir, "/usr/bin/vcd2fst", {verilated, dir.File("buses.fst")}), "");
    ASSERT_EQ(RunTool(dir, "/usr/bin/fst2vcd", {"-f", dir.File("buses.fst"), "-o", gtkwave}), "");
    for (const std::string& path : {verilated, gtkwave}) {
        const auto reference = ReferenceRows(path);
        ASSERT_GT(reference.size(), 1000u) << path;
        std::string error, notice;
        auto pods = CPodFileIO::Open(path, CPodOpenOptions{}, error, notice);
        ASSERT_TRUE(pods) << path << ": " << error;
        EXPECT_TRUE(ChannelRows(*pods) == reference) << path;
        // Both dumps skip only the real variable r.
        EXPECT_EQ(notice, "Skipped the variables that are not bits: r (real).") << path;
    }
}

TEST_F(DumpTools, AMillionStepRunReadsEveryStep)
{
    if (!Have("/usr/bin/iverilog"))
        GTEST_SKIP() << "iverilog is not installed (scripts/deps.sh)";
    ASSERT_EQ(s_strErrors, "");
    CFakePlatform platform;
    std::string error;
    auto pods = CPodFileIO::Open(Dump("long.vcd"), error);
    ASSERT_TRUE(pods) << error;
    ASSERT_EQ(pods->GetPodCount(), 1);
    // 1000001 steps are the samples 0 to 1000000. Each value is expected to be its index masked to
    // 20 bits, so it wraps after 1048575.
    ASSERT_EQ(pods->GetLength(0), 1000001);
    EXPECT_NEAR(pods->GetSamplePeriod(), 1e-9, 1e-18);
    int wrong = 0;
    for (int i = 0; i < pods->GetLength(0); ++i)
        wrong += pods->GetSample(0, i) != uint32_t(i & 0xFFFFF);
    EXPECT_EQ(wrong, 0);
}

TEST_F(DumpTools, SigrokCliSessionsAndBothItsCsvLayoutsReadAlike)
{
    if (!Have(kSigrok))
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/deps.sh)";
    ASSERT_EQ(s_strErrors, "");
    CFakePlatform platform;
    struct Case {
        const char* name;
        double period;
        const char* notice;
    };
    std::vector<std::vector<int>> session;
    // The first case's rows become the reference that the other three layouts must equal. The
    // timed CSV gives no period, so its expected period is 0.
    for (const Case& c :
         {Case{"logic.sr", 5e-6, ""}, Case{"plain.csv", 5e-6, ""},
          Case{"timed.csv", 0, "the time column names no unit: the sample period is not kept."},
          Case{"demo.sr", 5e-6, "5 analog channels are not read; Varnel reads the logic channels only."}}) {
        std::string error, notice;
        auto pods = CPodFileIO::Open(Dump(c.name), CPodOpenOptions{}, error, notice);
        ASSERT_TRUE(pods) << c.name << ": " << error;
        EXPECT_EQ(TotalChannels(*pods), 8) << c.name;
        EXPECT_NEAR(pods->GetSamplePeriod(), c.period, 1e-12) << c.name;
        EXPECT_EQ(notice, c.notice) << c.name;
        if (session.empty())
            session = ChannelRows(*pods);
        // Every layout holds the 300 samples requested from the demo device.
        EXPECT_EQ(session.size(), 300u);
        EXPECT_TRUE(ChannelRows(*pods) == session) << c.name;
    }
}

TEST_F(DumpTools, SigrokCliSessionsWhoseSamplesCrossTheirEntriesReadEverySample)
{
    if (!Have(kSigrok))
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/deps.sh)";
    ASSERT_EQ(s_strErrors, "");
    CFakePlatform platform;
    const std::string bytes = WideSamples();
    for (const auto& [name, unit, period] : {std::tuple{"wide24.sr", 3, 0.0}, {"wide40.sr", 5, 1e-6}}) {
        std::string error;
        auto pods = CPodFileIO::Open(Dump(name), error);
        ASSERT_TRUE(pods) << name << ": " << error;
        // 6000000 bytes give 2000000 samples of 3 bytes or 1200000 samples of 5 bytes.
        const int count = int(bytes.size()) / unit;
        ASSERT_EQ(TotalChannels(*pods), 8 * unit) << name;
        ASSERT_EQ(pods->GetLength(0), count) << name;
        // The 24-channel session was made without a rate, so its period is not checked.
        if (period > 0) {
            EXPECT_NEAR(pods->GetSamplePeriod(), period, 1e-15) << name;
        }
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            const auto* s = reinterpret_cast<const uint8_t*>(&bytes[size_t(i) * size_t(unit)]);
            uint64_t v = 0;
            // Bytes are assembled with byte 0 as the lowest, so the bytes 01 02 03 give 0x030201.
            for (int b = unit - 1; b >= 0; --b)
                v = v << 8 | s[b];
            // Pod 0 has to hold the low 32 bits. With 5-byte samples, pod 1 has to hold the bits
            // above 32.
            wrong += pods->GetSample(0, i) != uint32_t(v) || (unit > 4 && pods->GetSample(1, i) != uint32_t(v >> 32));
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}
