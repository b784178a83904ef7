// varnel-cli convert with the interchange formats, run as the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/CPodFileIO.h"
#include "support/CFakePlatform.h"
#include "support/PodChannels.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

// Synthesises a 12-bit counter of 500 samples into c.sig, then sends it round every interchange
// format and back to a signal file. Each conversion reads the file the step before wrote, so the
// final comparison covers the whole round trip.
TEST(CConvertCommand, ConvertsAcrossTheFormatsAndKeepsTheSamples)
{
    CFakePlatform platform;
    CTempDir dir;
    // The synth run must succeed before any conversion starts, since every later step reads what
    // it wrote.
    ASSERT_EQ(RunProgram(VARNEL_CLI_PATH,
                         {"synth", "--kind", "counter", "--bits", "12", "--length", "500", dir.File("c.sig")}, dir)
                  .status,
              0);
    // .sig -> .vcd -> .sr -> .csv -> .sig: every step keeps every channel.
    const char* chain[] = {"c.sig", "c.vcd", "c.sr", "c.csv", "back.sig"};
    // Because the loop stops at i + 1 < 5, it runs four conversions for five names, the last one
    // from c.csv to back.sig.
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        const auto run = RunProgram(VARNEL_CLI_PATH,
                                    {"convert", dir.File(chain[i]), dir.File(chain[i + 1]), "--period", "1e-8"}, dir);
        // An ASSERT stops the loop at the first failing step, since each later step would read its
        // missing output. The message names the input and the program's error output.
        ASSERT_EQ(run.status, 0) << chain[i] << ": " << run.err;
    }
    std::string error;
    // Both opens share one error string, which the assertion below prints if either open returned
    // nothing.
    auto first = CPodFileIO::Open(dir.File("c.sig"), error);
    auto last = CPodFileIO::Open(dir.File("back.sig"), error);
    ASSERT_TRUE(first && last) << error;
    // ChannelRows holds every channel at every sample, so equal rows mean no level and no channel
    // was lost on the way.
    EXPECT_EQ(ChannelRows(*last), ChannelRows(*first));
}

TEST(CConvertCommand, ABadFileExitsWithStatus2NamingTheLineAndWritesNothing)
{
    CTempDir dir;
    std::ofstream(dir.File("bad.vcd")) << "$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n#1\n1?\n";
    std::ofstream(dir.File("empty.csv")) << "";
    struct Case {
        const char* in;
        const char* message;
    };
    // Both cases write to the same out.sr, so its absence after each run shows that neither failed
    // read left a partial output behind.
    for (const Case& c : {Case{"bad.vcd", "bad.vcd: line 6: value change of the unknown wire '?'"},
                          Case{"empty.csv", "empty.csv: the file is empty"}}) {
        const auto run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File(c.in), dir.File("out.sr")}, dir);
        EXPECT_EQ(run.status, 2) << c.in;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.sr"))) << c.in;
    }
    // --bits given with a .vcd input is refused with the same status 2 as an unreadable file.
    const auto run =
        RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("bad.vcd"), dir.File("o.csv"), "--bits", "8"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--bits reads signal files (.sig) only"), std::string::npos) << run.err;
}

// The dump's timestamps #0 and #1 each give a sample, and the closing #2 ends the dump, so each
// pod holds 2 samples.
TEST(CConvertCommand, SaysWhatItWroteAndWhatItCouldNotReadExactly)
{
    CFakePlatform platform;
    CTempDir dir;
    // Two scopes, so two pods; x on the wire of the second.
    std::ofstream(dir.File("two.vcd")) << "$scope module a $end\n$var wire 4 ! n $end\n$upscope $end\n"
                                          "$scope module b $end\n$var wire 1 # w $end\n$upscope $end\n"
                                          "$enddefinitions $end\n#0\nb1010 !\nx#\n#1\n1#\n#2\n";
    // A .sig holds one pod: one file per pod, each named in the message.
    auto run =
        RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.vcd"), dir.File("out.sig"), "--unknown", "1"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // Output names take -P and the pod number before the extension of out.sig. The 4-bit wire n
    // gives 4 channels, and the single-bit w gives "1 channel" in the singular.
    EXPECT_EQ(run.out, "Wrote 2 samples of pod 0 (4 channels) to " + dir.File("out-P0.sig") +
                           "\nWrote 2 samples of pod 1 (1 channel) to " + dir.File("out-P1.sig") + "\n");
    // The only unknown level is the x on '#' at #0: one channel in one sample.
    EXPECT_NE(run.err.find("1 channel held an unknown level (x, z, u, w or -) in 1 sample; read as 1."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.sig")));
    std::string error;
    auto second = CPodFileIO::Open(dir.File("out-P1.sig"), error);
    ASSERT_TRUE(second) << error;
    // With --unknown 1, that x at #0 reads back as level 1 in the first sample of pod 1's file.
    EXPECT_EQ(second->GetSample(0, 0), 1u);
    // With --pod, that pod only.
    run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.vcd"), dir.File("one.sig"), "--pod", "1"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote 2 samples of pod 1 (1 channel) to " + dir.File("one.sig") + "\n");
    // An out-of-range pod exits with status 1, not the 2 of an unreadable input.
    run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.vcd"), dir.File("one.sig"), "--pod", "2"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--pod 2: the input holds 2 pods (0 to 1)"), std::string::npos) << run.err;
    run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.vcd"), dir.File("o.sr"), "--unknown", "maybe"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--unknown must be 0, 1 or previous"), std::string::npos) << run.err;
}

// Two dump scopes become two pods in the .sr session. Reading that session back gives one pod of 4
// + 3 = 7 channels, so converting it to .sig writes out.sig itself.
TEST(CConvertCommand, ASessionBecomesOneSignalFileAPodAsTheDumpItCameFromDoes)
{
    CFakePlatform platform;
    CTempDir dir;
    // Samples start at #0, #1 and #2, and the closing #3 ends the dump, which gives the 3 samples
    // the report states.
    std::ofstream(dir.File("two.vcd")) << "$scope module a $end\n$var wire 4 ! n $end\n$upscope $end\n"
                                          "$scope module b $end\n$var wire 3 # w $end\n$upscope $end\n"
                                          "$enddefinitions $end\n#0\nb1010 !\nb101 #\n#1\nb11 #\n#2\nb0110 !\n#3\n";
    auto run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.vcd"), dir.File("two.sr")}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    // The dump itself is read directly, as the reference for what the session must hold.
    const auto dump = CPodFileIO::Open(dir.File("two.vcd"), error);
    ASSERT_TRUE(dump) << error;
    // Seven probes of one session are a single pod: OUT itself.
    run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.sr"), dir.File("out.sig")}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote 3 samples of pod 0 (7 channels) to " + dir.File("out.sig") + "\n");
    const auto pod = CPodFileIO::Open(dir.File("out.sig"), error);
    ASSERT_TRUE(pod) << error;
    auto rows = ChannelRows(*pod); // the signal file's 8 channels: the last is 0
    // Trimming each row to 7 channels drops the signal file's eighth channel. What remains can
    // then be compared with the dump's two pods as ChannelRows lays them out.
    for (auto& row : rows)
        row.resize(7);
    EXPECT_EQ(rows, ChannelRows(*dump));

    // A session reads as one pod, so --pod 1 is out of range and exits with status 1. The message
    // keeps the plural "pods" even for a count of one.
    run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("two.sr"), dir.File("o.sig"), "--pod", "1"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--pod 1: the input holds 1 pods (0 to 0)"), std::string::npos) << run.err;
    std::ofstream(dir.File("bad.sr")) << "not a zip";
    // A file that is not a zip archive fails with status 2 and leaves no o.sig behind.
    run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("bad.sr"), dir.File("o.sig")}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("bad.sr: this is not a zip archive"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.sig")));
}
