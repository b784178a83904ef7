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

TEST(CConvertCommand, ConvertsAcrossTheFormatsAndKeepsTheSamples)
{
    CFakePlatform platform;
    CTempDir dir;
    ASSERT_EQ(RunProgram(VARNEL_CLI_PATH,
                         {"synth", "--kind", "counter", "--bits", "12", "--length", "500", dir.File("c.sig")}, dir)
                  .status,
              0);
    // .sig -> .vcd -> .sr -> .csv -> .sig: every step keeps every channel.
    const char* chain[] = {"c.sig", "c.vcd", "c.sr", "c.csv", "back.sig"};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        const auto run = RunProgram(VARNEL_CLI_PATH,
                                    {"convert", dir.File(chain[i]), dir.File(chain[i + 1]), "--period", "1e-8"}, dir);
        ASSERT_EQ(run.status, 0) << chain[i] << ": " << run.err;
    }
    std::string error;
    auto first = CPodFileIO::Open(dir.File("c.sig"), error);
    auto last = CPodFileIO::Open(dir.File("back.sig"), error);
    ASSERT_TRUE(first && last) << error;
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
    for (const Case& c : {Case{"bad.vcd", "bad.vcd: line 6: value change of the unknown wire '?'"},
                          Case{"empty.csv", "empty.csv: the file is empty"}}) {
        const auto run = RunProgram(VARNEL_CLI_PATH, {"convert", dir.File(c.in), dir.File("out.sr")}, dir);
        EXPECT_EQ(run.status, 2) << c.in;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.sr"))) << c.in;
    }
    const auto run =
        RunProgram(VARNEL_CLI_PATH, {"convert", dir.File("bad.vcd"), dir.File("o.csv"), "--bits", "8"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--bits reads signal files (.sig) only"), std::string::npos) << run.err;
}
