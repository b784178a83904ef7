// varnel-cli run, run as the built program on the simulated boards it
// finds beside itself, with the wire's faults set through the simulator's
// configuration folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// The simulator's configuration: one board of each kind, real time, and
// the given lines of SORELSCP.INC after its [Driver] section.
struct CBench {
    // dir is the working folder for every run and its outputs. config is the simulator's folder,
    // handed to the program through VARNEL_SIM_CONFIG_DIR.
    CTempDir dir;
    CTempDir config;
    explicit CBench(const std::string& sorelExtra = "")
    {
        // sorelExtra follows the [Driver] keys, so it can add [Wire] or [Faults] sections. One
        // case adds a second [Driver] with Boards=0 and expects no input board to be found.
        std::ofstream(config.File("SORELSCP.INC")) << "[Driver]\nBoards=1\nTimeScale=1\n" << sorelExtra;
        std::ofstream(config.File("PATTRIX.INC")) << "[Driver]\nBoards=1\nTimeScale=1\n";
    }
    // args and env are taken by value, so "run" and the configuration variable are added without
    // touching the caller's vectors. The configuration variable goes after any variables the
    // caller gave.
    CProgramRun Run(std::vector<std::string> args, std::vector<std::string> env = {}) const
    {
        args.insert(args.begin(), "run");
        env.push_back("VARNEL_SIM_CONFIG_DIR=" + config.Path());
        return RunProgram(VARNEL_CLI_PATH, args, dir, CProgramStart{env, ""});
    }
};

// The positions of the rows "  position  pod  A  B" of a report.
std::vector<int> ListedPositions(const std::string& out)
{
    // Only rows of the form "position pod A B" are kept. For example, "         5    0  0x05
    // 0x01" yields 5, while "Compared 64 ..." fails the first %d and is skipped.
    std::vector<int> positions;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        int position = 0, pod = 0;
        // %15s leaves one byte of each 16-byte buffer for the terminator, so a long field cannot
        // overflow it.
        char a[16], b[16];
        // Requiring the third field to start with '0' keeps only rows whose A value is written as
        // 0x...
        if (std::sscanf(line.c_str(), "%d %d %15s %15s", &position, &pod, a, b) == 4 && a[0] == '0')
            positions.push_back(position);
    }
    return positions;
}

} // namespace

TEST(CRunCommand, AStuckBitReportsExactlyThePositionsWhereThePatternHasItSet)
{
    // Stuck0=0x4 holds bit 2 low. Counter values 0 to 63 therefore differ exactly where bit 2 is
    // set: 4–7, 12–15, … 60–63, which makes 32 positions, the first 4 and the last 63.
    CBench bench("[Wire]\nStuck0=0x4\n");
    // --max 100 is above the 32 differences, so every differing position is listed. Any difference
    // makes the run exit with status 1.
    const CProgramRun run = bench.Run({"--synth", "counter", "--synth-length", "64", "--max", "100"});
    ASSERT_EQ(run.status, 1) << run.err << run.out;
    std::vector<int> expected;
    for (int k = 0; k < 64; ++k)
        if (k & 0x4)
            expected.push_back(k);
    EXPECT_EQ(ListedPositions(run.out), expected) << run.out;
    EXPECT_NE(run.out.find("Compared 64 positions (1 pod, low 8 bits, offsets 0,0): 32 differing positions, first "
                           "4, last 63.\n"),
              std::string::npos)
        << run.out;
    // At position 5 the pattern has 0x05, and the stuck bit 2 leaves 0x01 in the capture.
    EXPECT_NE(run.out.find("         5    0  0x05        0x01\n"), std::string::npos) << run.out;
}

TEST(CRunCommand, ACleanWireMatchesInEitherOrderAndTheCaptureIsSaved)
{
    CBench bench;
    const std::string pattern = bench.dir.File("pattern.sig");
    // A 32-bit sine of 3000 samples is compared only in its low 8 bits on the single pod, as the
    // report line below states.
    ASSERT_EQ(
        RunProgram(VARNEL_CLI_PATH, {"synth", "--kind", "sine", "--bits", "32", "--length", "3000", pattern}, bench.dir)
            .status,
        0);
    // Both orders of starting the generator and the capture must give a clean match.
    for (const char* order : {"generate-first", "capture-first"}) {
        const std::string capture = bench.dir.File(std::string(order) + ".sig");
        const CProgramRun run = bench.Run({pattern, "--order", order, "--capture", capture, "--repeat", "2"});
        ASSERT_EQ(run.status, 0) << order << "\n" << run.err << run.out;
        EXPECT_NE(run.out.find("Cycle 2 of 2\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Compared 3000 positions (1 pod, low 8 bits, offsets 0,0): no differences."),
                  std::string::npos)
            << run.out;
        // The saved capture keeps its trigger: compare lines it up with the
        // pattern as run did.
        const CProgramRun again = RunProgram(VARNEL_CLI_PATH, {"compare", pattern, capture}, bench.dir);
        // Comparing the saved capture with the pattern again must also give status 0, which shows
        // the trigger position was kept in the file.
        EXPECT_EQ(again.status, 0) << again.err << again.out;
    }
}

TEST(CRunCommand, JsonReportsEveryCycle)
{
    // Stuck1=0x1 holds bit 0 high. In a counter of 16, every even position differs: 8 differences,
    // the first at 0 and the last at 14.
    CBench bench("[Wire]\nStuck1=0x1\n");
    const CProgramRun run =
        bench.Run({"--synth", "counter", "--synth-length", "16", "--repeat", "2", "--json", "--max", "1"});
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string cycle =
        "\"b\":\"capture\",\"pods\":1,\"width\":8,\"offsets\":[0,0],\"compared\":16,\"differences\":8,\"first\":0,"
        "\"last\":14,\"listed\":[{\"position\":0,\"pods\":[{\"pod\":0,\"a\":\"0x00\",\"b\":\"0x01\"}]}],\"more\":7";
    // rfind from position 0 succeeds only at the very start, so this checks that the output opens
    // with cycle 1.
    EXPECT_EQ(run.out.rfind("{\"cycles\":[{\"cycle\":1,\"a\":\"generated pattern\",", 0), 0u) << run.out;
    // Cycle 2 must carry the same comparison body as cycle 1, since the stuck bit and the pattern
    // do not change.
    EXPECT_NE(run.out.find("{\"cycle\":2,\"a\":\"generated pattern\"," + cycle), std::string::npos) << run.out;
}

TEST(CRunCommand, ASetupFileSetsTheCapture)
{
    CBench bench;
    const std::string setup = bench.dir.File("Varnel.set");
    // A trigger depth of 256 with no pretrigger sets how much the run captures and compares.
    std::ofstream(setup) << "[input board]\ntrigger depth = 256\npretrigger = 0\n";
    const CProgramRun run = bench.Run({"--synth", "triangle", "--setup", setup});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("Compared 256 positions"), std::string::npos) << run.out;
}

// Every case must exit with status 2 and name its trouble in the error output. Each case gets a
// new bench, so one case's faults never carry into the next.
TEST(CRunCommand, NeverHangsAndTroubleExitsWithTwo)
{
    struct Case {
        std::string sorel;
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* says;
    };
    // An empty folder passed as VARNEL_DRIVER_DIR leaves the program with no drivers to find.
    CTempDir noDrivers;
    const Case cases[] = {
        {"[Faults]\nTriggerNeverComes=1\n",
         {"--synth", "counter", "--capture-timeout", "300"},
         {},
         "cycle 1: the trigger did not come within"},
        {"[Faults]\nCaptureNeverEnds=1\n",
         {"--synth", "counter", "--capture-timeout", "300"},
         {},
         "cycle 1: the capture did not end within"},
        {"", {"--synth", "counter"}, {"VARNEL_DRIVER_DIR=" + noDrivers.Path()}, "Boards are needed"},
        {"[Driver]\nBoards=0\n", {"--synth", "counter"}, {}, "no input board was found"},
        {"", {}, {}, "give pattern files or --synth KIND"},
        {"", {"--synth", "counter", "--order", "sideways"}, {}, "--order must be generate-first or capture-first"},
        {"", {"missing.sig"}, {}, "missing.sig"},
        {"", {"--synth", "counter", "--expect", "missing.csv"}, {}, "missing.csv"},
        {"", {"--synth", "counter", "--in-clock", "999"}, {}, "--in-clock 999 is not a setting the board has"},
        {"", {"--synth", "counter", "--trigger-source", "7"}, {}, "--trigger-source 7 is not a setting the board has"},
        {"", {"--synth", "counter", "--offsets", "0,100000"}, {}, "nothing to compare"},
    };
    for (const Case& c : cases) {
        CBench bench(c.sorel);
        const CProgramRun run = bench.Run(c.args, c.env);
        EXPECT_EQ(run.status, 2) << c.says << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run.err;
    }
}

// With the trigger never arriving, --trigger-timeout forces the capture instead of failing. The
// run may then exit 0 or 1 but never 2, and it still compares 2048 positions.
TEST(CRunCommand, AForcedTriggerIsSaidAndTheCaptureCompared)
{
    CBench bench("[Faults]\nTriggerNeverComes=1\n");
    const CProgramRun run = bench.Run({"--synth", "counter", "--trigger-timeout", "20"});
    EXPECT_NE(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("the capture was forced (Auto)"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Compared 2048 positions"), std::string::npos) << run.out;
}
