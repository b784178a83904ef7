// varnel-cli, run as the built program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/CFakePlatform.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "support/ProgramRun.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Runs the built varnel-cli with the given arguments through RunProgram with the temporary folder;
// the result carries the exit status and the captured standard output and error, which every check
// below reads.
CProgramRun RunCli(const CTempDir& dir, const std::vector<std::string>& args)
{
    return RunProgram(VARNEL_CLI_PATH, args, dir);
}

} // namespace

TEST(CCliApp, SynthWritesAFileThatReadsBackIdentically)
{
    // The fake platform gathers messages in m_aMessages; the last check requires that building,
    // loading and comparing the patterns in process reported nothing at all.
    CFakePlatform platform;
    CTempDir dir;
    // The name holds a space, an ampersand and quotes, so any splitting or quoting of the path on
    // its way to the program would write a different file and the reload would fail.
    const std::string path = dir.File("with space & 'quote'.sig");
    struct Case {
        const char* kind;
        int bits;
        int kindCode;
        int length; // 300000 32-bit samples take more than one block
    };
    // Each case writes the file through the program and compares it, sample by sample, with a
    // pattern built in process by Create; all cases reuse one path, so each run overwrites the
    // file of the one before.
    for (const Case& c :
         {Case{"counter", 16, CPatternItem::KindCounter, 1000}, Case{"sine", 32, CPatternItem::KindSine, 1000},
          Case{"ttl", 8, CPatternItem::KindTtl, 1000}, Case{"triangle", 32, CPatternItem::KindTriangle, 300000}}) {
        // The length is given in the joined --length=N spelling while --kind and --bits take a
        // separate value, so both option spellings are exercised in one command.
        auto run = RunCli(dir, {"synth", "--kind", c.kind, "--bits", std::to_string(c.bits),
                                "--length=" + std::to_string(c.length), path});
        ASSERT_EQ(run.status, 0) << run.err;
        CPatternItem expected;
        ASSERT_TRUE(expected.Create(c.length, c.bits, c.kindCode));
        CPatternItem back;
        ASSERT_TRUE(back.LoadFile(c.bits, path.c_str()));
        // The length is checked before the loop so that GetSample is never asked for an index past
        // what the file held.
        ASSERT_EQ(back.m_nLength, c.length);
        for (int i = 0; i < c.length; ++i)
            ASSERT_EQ(back.GetSample(i), expected.GetSample(i)) << c.kind << " " << i;
    }
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CCliApp, SynthWritesTextAndInterchangeFilesAsThePatternSaveDoes)
{
    // Lengths past one block of the streamed pattern, in the widths whose
    // words are wider than their samples too.
    CFakePlatform platform;
    CTempDir dir;
    struct Case {
        const char* kind;
        int bits;
        int kindCode;
        int length;
        const char* ext;
    };
    // The extension of the output name picks the format; the program's file is set against what
    // CPatternItem::Save writes for the same pattern under the same extension.
    for (const Case& c : {Case{"triangle", 12, CPatternItem::KindTriangle, 150001, "asc"},
                          Case{"counter", 24, CPatternItem::KindCounter, 140000, "vcd"},
                          Case{"sine", 8, CPatternItem::KindSine, 131073, "csv"},
                          Case{"counter", 32, CPatternItem::KindCounter, 70000, "sr"}}) {
        const std::string made = dir.File(std::string("made.") + c.ext);
        const std::string saved = dir.File(std::string("saved.") + c.ext);
        auto run = RunCli(dir, {"synth", "--kind", c.kind, "--bits", std::to_string(c.bits),
                                "--length=" + std::to_string(c.length), made});
        ASSERT_EQ(run.status, 0) << run.err;
        CPatternItem item;
        ASSERT_TRUE(item.Create(c.length, c.bits, c.kindCode));
        ASSERT_TRUE(item.Save(false, saved.c_str()));
        // Every format but .sr is compared as whole text, so spacing, number formatting and line
        // ends must match as well as the values.
        if (std::string(c.ext) != "sr") {
            EXPECT_EQ(ReadText(made), ReadText(saved)) << c.ext;
            continue;
        }
        // A session archive holds times of its own: its samples are compared,
        // read back by the program too (libzip is loaded only for them).
        const std::string back = dir.File("back.sig");
        // convert reads the archive through the program and writes a .sig, so the archive is
        // checked by the program's reader as well as by the in-process LoadFile below.
        run = RunCli(dir, {"convert", made, back});
        ASSERT_EQ(run.status, 0) << run.err;
        CPatternItem converted;
        ASSERT_TRUE(converted.LoadFile(c.bits, back.c_str()));
        ASSERT_EQ(converted.m_nLength, c.length);
        CPatternItem read;
        ASSERT_TRUE(read.LoadFile(c.bits, made.c_str()));
        ASSERT_EQ(read.m_nLength, c.length);
        // Both readings must equal the in-process pattern at every index; a fault in the writer or
        // in either reader stops at the first differing sample.
        for (int i = 0; i < c.length; ++i) {
            ASSERT_EQ(read.GetSample(i), item.GetSample(i)) << i;
            ASSERT_EQ(converted.GetSample(i), item.GetSample(i)) << i;
        }
    }
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CCliApp, InfoPrintsTheHeaderFieldsByName)
{
    CTempDir dir;
    const std::string path = dir.File("i.sig");
    // A 12-bit square pattern of 5 samples; the info output is searched line by line, since each
    // field name is padded to a fixed column before its value.
    ASSERT_EQ(RunCli(dir, {"synth", "--kind", "square", "--bits", "12", "--length", "5", path}).status, 0);
    auto run = RunCli(dir, {"info", path});
    ASSERT_EQ(run.status, 0) << run.err;
    // nEndAddress is the last index of the 5 samples, 5 - 1 = 4.
    for (const char* line :
         {"szVersion            SS V.3.00\n", "nSampleCount         5\n", "nSampleBits          12\n",
          "nSampleResolution    2048\n", "nEndAddress          4\n", "file length          522\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
}

TEST(CCliApp, ConvertAppliesTheReadOptionsAndWidth)
{
    CTempDir dir;
    const std::string in = dir.File("in.sig");
    // Samples 0x80, 0x81, 0x01, 0x02 with the trigger at sample 1.
    CSignalHeader h = MakeHeader(8, 4);
    h.nTriggerAddress = 1;
    WriteSignalFile(in, h, {0x80, 0x81, 0x01, 0x02});
    struct Case {
        std::vector<std::string> options;
        std::string text;
    };
    // Worked values: from the trigger, 0x81 sign-extended to 32 bits is 0xFFFFFF81 = 4294967169;
    // --to 2 stops before index 2, leaving two lines; straight-zero keeps 0x80 as 128; multiplexed
    // joins byte pairs low byte first, 0x81 * 256 + 0x80 = 33152 and 0x02 * 256 + 0x01 = 513,
    // halving the count; start bit 4 width 4 takes (0x80 >> 4) & 0xF = 8 and 0 from 0x01; the time
    // column counts from the trigger sample.
    const Case cases[] = {
        {{"--bits", "32"}, "4294967169\n0000000001\n0000000002\n"},
        {{"--bits", "32", "--from-start", "--to", "2"}, "4294967168\n4294967169\n"},
        {{"--bits", "32", "--read-option", "straight-zero", "--from-start"},
         "0000000128\n0000000129\n0000000001\n0000000002\n"},
        {{"--bits", "16", "--read-option", "multiplexed", "--from-start"}, "0000033152\n0000000513\n"},
        {{"--read-option", "straight-zero", "--start-bit", "4", "--width", "4", "--from-start"},
         "0000000008\n0000000008\n0000000000\n0000000000\n"},
        {{"--bits", "8", "--time-column"},
         "0.000000000\t0000000129\n0.000000001\t0000000001\n0.000000002\t0000000002\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"convert", in, dir.File("out.asc")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto run = RunCli(dir, args);
        ASSERT_EQ(run.status, 0) << run.err;
        // Every case has at least two options, so options[1] is always there to label a failure.
        EXPECT_EQ(ReadText(dir.File("out.asc")), c.text) << c.options[1];
    }
    // To a signal file of another width, and back.
    ASSERT_EQ(RunCli(dir, {"convert", in, dir.File("w.sig"), "--bits", "16", "--from-start"}).status, 0);
    CFakePlatform platform;
    CSignalFile wide;
    ASSERT_EQ(wide.Open(dir.File("w.sig").c_str(), 16, false, false), CSignalFile::OpenOk);
    EXPECT_EQ(wide.m_header.nSampleBits, 16);
    EXPECT_EQ(wide.GetSampleCount(), 4);
    EXPECT_EQ(wide.RawSample(0), 0xFFFFFF80u);
}

TEST(CCliApp, BadArgumentsAndUnreadableFilesFailClearly)
{
    CTempDir dir;
    const std::string bad = dir.File("bad.sig");
    // 600 zero bytes make a file that exists but whose header fields are all zero, so reading
    // fails with the format message and not the missing-file one.
    WriteBytes(bad, std::vector<uint8_t>(600, 0));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 2 marks a fault in the arguments, found before any file is touched, and 1 a failure
    // while doing the work; start bit 28 with width 8 reaches 28 + 8 = 36 > 32 and is refused with
    // 2 even though the file itself is bad.
    const Case cases[] = {
        {{}, 2, "Usage: varnel-cli COMMAND"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"synth", "--kind", "wobble", "x.sig"}, 2, "unknown kind 'wobble'"},
        {{"synth", "--kind", "sine", "--bits", "9", "x.sig"}, 2, "--bits must be 8, 12, 16, 24 or 32"},
        {{"synth", "--kind", "sine", "--length", "-4", "x.sig"}, 2, "--length must be a whole number"},
        {{"synth", "--kind", "sine", "--bits"}, 2, "option --bits needs a value"},
        {{"synth", "--kind", "sine", "--colour", "red", "x.sig"}, 2, "unknown option --colour"},
        {{"synth", "--kind", "sine", dir.File("no/folder/x.sig")}, 1, "could not save"},
        {{"info"}, 2, "give exactly one signal file"},
        {{"info", dir.File("missing.sig")}, 1, "File could not be found!"},
        {{"info", bad}, 1, "This file does not comply with Sorel signal format."},
        {{"convert", bad, dir.File("o.asc")}, 1, "This file does not comply"},
        {{"convert", bad, dir.File("o.asc"), "--start-bit", "28", "--width", "8"}, 2, "must not exceed 32"},
        {{"convert", bad, dir.File("o.asc"), "--read-option", "sideways"}, 2, "unknown read option 'sideways'"},
    };
    for (const auto& c : cases) {
        auto run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run.err;
    }
    // --help prints the command's usage on standard output with status 0; rfind from position 0
    // checks that the output begins with it.
    for (const char* command : {"synth", "info", "convert"}) {
        auto run = RunCli(dir, {command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind(std::string("Usage: varnel-cli ") + command, 0), 0u) << run.out;
    }
}

TEST(CCliApp, DoubleDashEndsTheOptions)
{
    CTempDir dir;
    // The working directory is the temporary folder, so bare names such as -h are created and
    // found there.
    CProgramStart here;
    here.strWorkingDir = dir.Path();
    // Files named like options, given after "--".
    for (const char* name : {"-h", "--x.sig", "--"}) {
        auto made = RunProgram(VARNEL_CLI_PATH,
                               {"synth", "--kind", "counter", "--bits", "8", "--length", "3", "--", name}, dir, here);
        ASSERT_EQ(made.status, 0) << name << ": " << made.err;
        ASSERT_TRUE(std::filesystem::exists(dir.File(name))) << name;
        auto info = RunProgram(VARNEL_CLI_PATH, {"info", "--", name}, dir, here);
        EXPECT_EQ(info.status, 0) << name << ": " << info.err;
        EXPECT_NE(info.out.find("nSampleCount         3\n"), std::string::npos) << name << ": " << info.out;
        // The output name -h.asc also comes after the double dash, so both operands are taken as
        // files.
        auto converted = RunProgram(VARNEL_CLI_PATH, {"convert", "--bits", "8", "--", name, "-h.asc"}, dir, here);
        EXPECT_EQ(converted.status, 0) << name << ": " << converted.err;
        // The same samples as the file reached by its full name.
        ASSERT_EQ(RunCli(dir, {"convert", "--bits", "8", dir.File(name), dir.File("full.asc")}).status, 0);
        const std::string text = ReadText(dir.File("-h.asc"));
        EXPECT_EQ(text, ReadText(dir.File("full.asc"))) << name;
        // Three newlines, one for each of the 3 synthesised samples.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << name;
    }
    // Before "--" an option stays an option.
    EXPECT_EQ(RunProgram(VARNEL_CLI_PATH, {"info", "--x.sig"}, dir, here).status, 2);
}

TEST(CCliApp, ConvertShowsTheShortFileNoticeOnce)
{
    CTempDir dir;
    const std::string in = dir.File("short.sig");
    // The header claims 8 samples but only 4 are written, making the file shorter than its header
    // says.
    WriteSignalFile(in, MakeHeader(8, 8), {1, 2, 3, 4});
    // The default width, the matching width and a wider one must each print the notice exactly
    // once; the second search starts past the first match.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--bits", "8"}, {"--bits", "16"}}) {
        std::vector<std::string> args{"convert", in, dir.File("out.asc")};
        args.insert(args.end(), options.begin(), options.end());
        auto run = RunCli(dir, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string notice = "shorter than its header says";
        const size_t first = run.err.find(notice);
        EXPECT_NE(first, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(notice, first + 1), std::string::npos) << run.err;
    }
}

TEST(CCliApp, AFileThatCannotBeReadSaysWhy)
{
    CTempDir dir;
    // Permissions do not bind the super-user: the commands then run as an
    // ordinary user, who may use the folder but not read the file.
    chmod(dir.Path().c_str(), 0777);
    const std::string locked = dir.File("locked.sig");
    WriteSignalFile(locked, MakeHeader(8, 1), {1});
    // Mode 0200 leaves the owner write-only, so the file exists but cannot be opened for reading.
    chmod(locked.c_str(), 0200);
    // The commands run in a child and report through the returned string, which stays empty only
    // when both commands behaved as expected.
    const std::string problem = RunInChild(
        [&] {
            std::string problems;
            for (const std::vector<std::string>& args :
                 {std::vector<std::string>{"info", locked}, {"convert", locked, dir.File("o.asc")}}) {
                auto run = RunCli(dir, args);
                // The expected error is the program's not-found message for the path, followed by
                // the system's reason on a line of its own.
                const std::string expected =
                    "varnel-cli: " + locked + ": File could not be found!\nPermission denied\n";
                if (run.status != 1 || run.err != expected)
                    problems += args[0] + ": " + std::to_string(run.status) + " " + run.err;
            }
            return problems;
        },
        20, true);
    EXPECT_EQ(problem, "");
}

TEST(CCliApp, TheSampleLimitRefusesAFileThatExpandsPastItAndCanBeRaised)
{
    CTempDir dir;
    const std::string head = "$var wire 1 ! a $end\n$enddefinitions $end\n";
    // One sample per time step from 0: small.vcd ends at time 1000 and expands to 1001 samples,
    // while huge.vcd, ending at 2147483646, expands past the default limit of 1073741824.
    std::ofstream(dir.File("huge.vcd")) << head << "#0\n1!\n#1\n0!\n#2147483646\n1!\n";
    std::ofstream(dir.File("small.vcd")) << head << "#0\n1!\n#1\n0!\n#1000\n1!\n";
    const std::string out = dir.File("out.sig");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says; // on standard error
    };
    // A limit of 1000 refuses the 1001 samples and a limit of 1001 accepts them, so a file exactly
    // at the limit passes; 0 is out of range and a trailing --max-samples with no value is
    // refused.
    const Case cases[] = {
        {{"convert", dir.File("huge.vcd"), out}, 2, "the limit is 1073741824 samples (--max-samples raises it)"},
        {{"convert", "--max-samples", "1000", dir.File("small.vcd"), out}, 2, "expands to 1001 samples"},
        {{"convert", dir.File("small.vcd"), out, "--max-samples=1001"}, 0, ""},
        {{"compare", "--max-samples", "0", out, out}, 2, "--max-samples must be a whole number from 1 to 2147483647"},
        {{"info", out, "--max-samples"}, 2, "--max-samples needs a number"},
    };
    for (const Case& c : cases) {
        const CProgramRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run.err;
    }
}
