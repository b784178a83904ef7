/*
 * Checks the status bar texts for run, compare and file commands, built from the command id and
 * the state before and after.
 */
#include "app/CStatusMessages.h"

#include <gtest/gtest.h>

#include "app/CCompareSettings.h"
#include "resources/CommandIds.h"

namespace varnel {
namespace {

// The texts follow the state change. Off to on names the stop key, and on to off tells what the
// Input pane shows. For Generate, off to off means the loops started and ended at once. A command
// with no run text, here Compare, gives an empty string.
TEST(CStatusMessages, EachRunCommandSaysWhatItDid)
{
    struct Case {
        int id;
        bool bWas, bNow;
        const char* text;
    };
    const Case cases[] = {
        {cmd::kGenerate, false, true, "Generating. Press F5 to stop."},
        {cmd::kGenerate, true, false, "Generate stopped."},
        {cmd::kGenerate, false, false, "Generate started: the output board plays its loops."},
        {cmd::kCapture, false, true, "Capturing. Press F7 to stop."},
        {cmd::kCapture, true, false, "Capture stopped: the Input pane shows the last complete acquisition."},
        {cmd::kGenerateCapture, false, true, "Generating and capturing. Press F6 to stop."},
        {cmd::kGenerateCapture, true, false,
         "Generate and Capture stopped: the Input pane shows the last complete acquisition."},
        {cmd::kCompare, false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStatusMessages::Run(c.id, c.bWas, c.bNow), c.text) << c.id << c.bWas << c.bNow;
}

// The input sample is the first difference plus the input offset: 40 + 100 = 140. A count of -1
// means the compare was cancelled.
TEST(CStatusMessages, CompareGivesTheCountAndTheFirstDifference)
{
    CCompareSettings s;
    s.m_nFirstDiff = 40;
    s.m_nInputOffset = 100;
    EXPECT_EQ(CStatusMessages::Compare(0, s), "No differences found.");
    EXPECT_EQ(CStatusMessages::Compare(12, s), "12 Differences found. First at position 40 (Input sample 140).");
    EXPECT_EQ(CStatusMessages::Compare(-1, s), "Compare cancelled.");
}

// The third argument is a pane name for data files and a file name for setups. A failed command
// gives an empty text.
TEST(CStatusMessages, FileCommandsNameWhatWasLoadedOrSaved)
{
    EXPECT_EQ(CStatusMessages::File(cmd::kFileOpen, true, "Output"), "File loaded into the Output pane.");
    EXPECT_EQ(CStatusMessages::File(cmd::kFileSaveAs, true, "Input"), "Input data saved.");
    EXPECT_EQ(CStatusMessages::File(cmd::kOpenSetup, true, "bench.set"), "Setup loaded from bench.set.");
    EXPECT_EQ(CStatusMessages::File(cmd::kSaveSetupAs, true, "bench.set"), "Setup saved to bench.set.");
    EXPECT_EQ(CStatusMessages::File(cmd::kFileSave, false, "Output"), "");
}

} // namespace
} // namespace varnel
