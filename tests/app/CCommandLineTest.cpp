#include "app/CCommandLine.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

struct CCommandLineCase {
    std::vector<std::string> args;
    int nInput;
    int nOutput;
};

TEST(CCommandLine, BoardSelectionSwitchesAreReadWithoutRegardToCaseAndAsAtoiReadsNumbers)
{
    const CCommandLineCase cases[] = {
        {{}, 0, 0},
        {{"/INDOUT=2", "/indin=1"}, 1, 2},
        {{"/InDiN=3"}, 3, 0},
        {{"/indin="}, 0, 0},                               // nothing after it: all boards
        {{"/indin=12abc"}, 12, 0},                         // leading digits only
        {{"/indout=x7"}, 0, 0},                            // no leading digit
        {{"/indin=  +4"}, 4, 0},                           // blanks and a sign, as atoi takes them
        {{"/indin=-1"}, -1, 0},                            // a sign is kept
        {{"/indin=1", "/indin=2"}, 2, 0},                  // the later one wins
        {{"indin=5", "-indout=6", "/indin"}, 0, 0},        // not the switches
        {{"/indout=99999999999999999999"}, 0, 2147483647}, // saturates instead of overflowing
        {{"file.sig", "/indout=1"}, 0, 1},
    };
    for (const auto& c : cases) {
        CCommandLine line;
        line.Parse(c.args);
        EXPECT_EQ(line.m_nSelectedInput, c.nInput) << ::testing::PrintToString(c.args);
        EXPECT_EQ(line.m_nSelectedOutput, c.nOutput) << ::testing::PrintToString(c.args);
    }
}

TEST(CCommandLine, EveryOtherArgumentNamesAFile)
{
    CCommandLine line;
    line.Parse({"capture.sig", "/indin=2", "/home/me/Varnel.set", "indin=5", ""});
    EXPECT_EQ(line.m_aFiles, (std::vector<std::string>{"capture.sig", "/home/me/Varnel.set", "indin=5"}));
    EXPECT_EQ(line.m_nSelectedInput, 2);
}

TEST(CCommandLine, ArgvSkipsTheProgramName)
{
    const char* argv[] = {"/indin=7", "/indout=3"};
    CCommandLine line;
    line.Parse(2, argv);
    EXPECT_EQ(line.m_nSelectedInput, 0) << "argv[0] is the program, not an argument";
    EXPECT_EQ(line.m_nSelectedOutput, 3);
}

} // namespace
} // namespace varnel
