/*
 * Tests COutputBoardSetup, which lets a setup file read and write the "output board" section for a
 * chain of output boards. Saving and composing write the settings in force. Loading fills only the
 * pending record (m_pSettingsSet) and the pending clock (m_nClockSet), and marks the board
 * modified. Only Configure puts the pending values into force, so the round trip test configures
 * both before saving and after loading. The range tests call each ISetupOutputBoard setter through
 * a member pointer. They check that a refused value leaves every pending byte and the modified
 * flag as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "boards/COutputBoardSetup.h"
#include "support/CSimRig.h"
#include "support/SetupFileFixtures.h"
#include "support/SignalFileFixtures.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A chain of a master and a slave, so that the loop count can be seen to
// reach the slave.
CSimRig::COptions TwoBoards()
{
    CSimRig::COptions o;
    // Two boards, so that settings copied from the master to the slave can be checked.
    o.strPtxIni = DefaultPtxIni("", 2);
    return o;
}

// Everything a setup file can change on the chain: both pending records and
// the pending clock.
struct COutputState {
    // Full byte copies of both pending records, so a change to any field of either board makes the
    // states differ.
    std::vector<uint8_t> aMaster, aSlave;
    int nClockSet;
    bool operator==(const COutputState&) const = default;
};
std::vector<uint8_t> PendingBytes(const COutputBoard& b)
{
    const uint8_t* p = b.m_pSettingsSet->Data();
    return std::vector<uint8_t>(p, p + b.m_pSettingsSet->Size());
}
COutputState StateOf(const COutputBoard& out)
{
    // Reads m_pNext as an output board, which holds because TwoBoards always builds a second
    // board.
    return {PendingBytes(out), PendingBytes(*static_cast<const COutputBoard*>(out.m_pNext)), out.m_nClockSet};
}

// Reads a 16-bit field of the pending record at the given offset.
int Pending16(const CBoard* b, size_t offset)
{
    return static_cast<const COutputBoard*>(b)->m_pSettingsSet->GetI16(offset);
}

} // namespace

TEST(COutputBoardSetup, ChangedSettingsArriveOnAFreshChainThroughAFile)
{
    CTempDir dir;
    const std::string path = dir.File("Varnel.set");
    std::string written;
    {
        CSimRig rig(TwoBoards());
        COutputBoard* out = rig.Discover().Output();
        ASSERT_NE(out, nullptr);
        out->SetTriggerSource(0);
        out->SetTriggerSlope(0);
        out->SetTriggerImpedance(1);
        out->SetTriggerLevel(200);
        out->m_nClockSet = 22;
        out->SetClockImpedance(1);
        out->SetClockLevel(64);
        out->SetLoop(5);
        out->SetSyncOut(2);
        // Configure puts the pending changes into force. Without it, the file would hold the
        // defaults, since saving writes the settings in force.
        out->Configure(); // the file holds the settings in force
        CSetupSystem s;
        COutputBoardSetup setup(*out);
        ASSERT_TRUE(SaveSetup(path, s.With(&setup, nullptr)));
        written = ReadText(path);
    }
    // The clock line carries the clock's name as a trailing comment.
    EXPECT_NE(written.find("clock index\t= 22\t; 10 MHz\r\n"), std::string::npos);

    CSimRig rig(TwoBoards());
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    // Cleared so that the load's own marking can be seen.
    out->m_bModified = 0;
    CSetupSystem s;
    COutputBoardSetup setup(*out);
    // The file is loaded into a new rig, so every value found there came from the file.
    ASSERT_EQ(LoadSetup(rig.m_platform, path, s.With(&setup, nullptr)), CSetupFile::LoadOk);
    EXPECT_EQ(out->m_bModified, 1);
    // Each value is checked in the pending record, where loading put it.
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigSource), 0);
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigSlope), 0);
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigImped), 1);
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigLevel), 200);
    EXPECT_EQ(out->m_nClockSet, 22);
    EXPECT_EQ(Pending16(out, COutputBoard::RecClockImped), 1);
    EXPECT_EQ(Pending16(out, COutputBoard::RecClockLevel), 64);
    EXPECT_EQ(Pending16(out, COutputBoard::RecLoop), 5);
    EXPECT_EQ(Pending16(out->m_pNext, COutputBoard::RecLoop), 5); // the slave follows
    EXPECT_EQ(Pending16(out, COutputBoard::RecSyncOut), 2);
    // Nothing is in force before the next configuration ...
    EXPECT_EQ(out->GetTriggerLevel(), 128);
    EXPECT_EQ(out->m_nClock, 25);
    // ... which puts every setting in force: the board then writes the same section.
    out->Configure();
    // Once configured, the new chain composes exactly the section that was saved.
    EXPECT_EQ(SectionText(CSetupFile::Compose(path, s.With(&setup, nullptr)), "output board"),
              SectionText(written, "output board"));
    // The load and compose made no unexpected platform calls and showed no message.
    EXPECT_EQ(rig.m_platform.m_nUnexpected, 0);
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
}

struct COutputRangeCase {
    const char* szName;
    // A member pointer, so one test body can drive every setter of the interface.
    bool (ISetupOutputBoard::*pSet)(int);
    int nValue;
    bool bAccepted;
};
// Shown by name in test listings (the raw bytes hold pointers).
void PrintTo(const COutputRangeCase& c, std::ostream* os)
{
    *os << c.szName;
}
class COutputBoardSetupRange : public ::testing::TestWithParam<COutputRangeCase> {};
// An accepted value must change the pending state. Every accepted value in the table therefore
// differs from the chain's default shown in the fixed layout test: source 1, slope 1, impedances
// 0, trigger level 128, clock 25, clock level 0, loop 0, sync out 1.
TEST_P(COutputBoardSetupRange, OnlyValuesInsideTheRangeChangeTheSetting)
{
    const COutputRangeCase& c = GetParam();
    CSimRig rig(TwoBoards());
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    out->m_bModified = 0;
    const COutputState before = StateOf(*out);
    COutputBoardSetup setup(*out);
    // The setter's return tells whether the value was taken.
    EXPECT_EQ((setup.*c.pSet)(c.nValue), c.bAccepted);
    if (c.bAccepted) {
        EXPECT_NE(StateOf(*out), before);
        EXPECT_EQ(out->m_bModified, 1);
    } else {
        EXPECT_EQ(StateOf(*out), before);
        EXPECT_EQ(out->m_bModified, 0);
    }
}
using O = ISetupOutputBoard;
// The table shows the boundaries. Trigger source accepts 0 and 4097 but refuses 2 and 4101. Levels
// run from 0 to 256, clock indices stop before 28, the loop fits 16 bits, and sync out refuses 0
// and 3.
INSTANTIATE_TEST_SUITE_P(Settings, COutputBoardSetupRange,
                         ::testing::Values(COutputRangeCase{"SourceTwo", &O::SetTriggerSource, 2, false},
                                           COutputRangeCase{"SourceInputManualCode", &O::SetTriggerSource, 4101, false},
                                           COutputRangeCase{"SourceManual", &O::SetTriggerSource, 4097, true},
                                           COutputRangeCase{"SourceExternal", &O::SetTriggerSource, 0, true},
                                           COutputRangeCase{"SlopeTwo", &O::SetTriggerSlope, 2, false},
                                           COutputRangeCase{"SlopeNegativeValue", &O::SetTriggerSlope, -1, false},
                                           COutputRangeCase{"SlopePositive", &O::SetTriggerSlope, 0, true},
                                           COutputRangeCase{"TriggerImpedanceTwo", &O::SetTriggerImpedance, 2, false},
                                           COutputRangeCase{"TriggerImpedance50Ohm", &O::SetTriggerImpedance, 1, true},
                                           COutputRangeCase{"TriggerLevelNegative", &O::SetTriggerLevel, -1, false},
                                           COutputRangeCase{"TriggerLevelAbove5V", &O::SetTriggerLevel, 257, false},
                                           COutputRangeCase{"TriggerLevel5V", &O::SetTriggerLevel, 256, true},
                                           COutputRangeCase{"ClockNegative", &O::SetClockIndex, -1, false},
                                           COutputRangeCase{"ClockBeyondTheTable", &O::SetClockIndex, 28, false},
                                           COutputRangeCase{"ClockExternal", &O::SetClockIndex, 0, true},
                                           COutputRangeCase{"ClockImpedanceFive", &O::SetClockImpedance, 5, false},
                                           COutputRangeCase{"ClockImpedance50Ohm", &O::SetClockImpedance, 1, true},
                                           COutputRangeCase{"ClockLevelNegative", &O::SetClockLevel, -1, false},
                                           COutputRangeCase{"ClockLevelAbove5V", &O::SetClockLevel, 257, false},
                                           COutputRangeCase{"ClockLevel", &O::SetClockLevel, 30, true},
                                           COutputRangeCase{"LoopNegative", &O::SetLoop, -1, false},
                                           COutputRangeCase{"LoopBeyond16Bits", &O::SetLoop, 65536, false},
                                           COutputRangeCase{"LoopLargest", &O::SetLoop, 65535, true},
                                           COutputRangeCase{"SyncOutZero", &O::SetSyncOut, 0, false},
                                           COutputRangeCase{"SyncOutThree", &O::SetSyncOut, 3, false},
                                           COutputRangeCase{"SyncOutSecond", &O::SetSyncOut, 2, true}),
                         [](const ::testing::TestParamInfo<COutputRangeCase>& info) {
                             // Each case is named by its szName, so failures show readable names.
                             return std::string(info.param.szName);
                         });

// Keys are matched without regard to case, padding or order. Lines starting with ";" or "#" are
// skipped, and a key in the input board section does not reach the output board.
TEST(COutputBoardSetup, AHandWrittenFileIsApplied)
{
    // Mixed case, padded and reordered keys, comments, a value that is no
    // number, a "trigger source" of another section and CR LF line ends.
    const char* text = "; Save the configuration setting for Varnel\r\n"
                       "\r\n\r\n[input board]\r\n\r\n"
                       "trigger source\t= 5\r\n"
                       "\r\n\r\n[Output Board]\r\n\r\n"
                       "; written by hand\r\n"
                       "SYNC OUT     \t= 2\r\n"
                       "Trigger Source\t= 4097\r\n"
                       "trigger slope = 0\r\n"
                       "trigger imped\t= 1\r\n"
                       "# the level in volts is no code\r\n"
                       "trigger level\t= 2.5V\r\n"
                       "clock index\t= 19\t; 1 MHz\r\n"
                       "clock imped  \t= 1\r\n"
                       "CLOCK LEVEL  = 192\r\n"
                       "loop         \t= 3   \r\n";
    CTempDir dir;
    const std::string path = dir.File("hand.set");
    WriteSetupText(path, text);
    CSimRig rig(TwoBoards());
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    CSetupSystem s;
    COutputBoardSetup setup(*out);
    // The loading rig starts from defaults, so each check below shows a value that came from the
    // file.
    ASSERT_EQ(LoadSetup(rig.m_platform, path, s.With(&setup, nullptr)), CSetupFile::LoadOk);
    EXPECT_EQ(Pending16(out, COutputBoard::RecSyncOut), 2);
    // 4097 comes from the output section, not from the 5 in the input section.
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigSource), 4097);
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigSlope), 0);
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigImped), 1);
    // "2.5V" is no number, so the level keeps its default of 128.
    EXPECT_EQ(Pending16(out, COutputBoard::RecTrigLevel), 128); // unchanged
    // The trailing "; 1 MHz" comment is ignored, so the index reads 19.
    EXPECT_EQ(out->m_nClockSet, 19);
    EXPECT_EQ(Pending16(out, COutputBoard::RecClockImped), 1);
    EXPECT_EQ(Pending16(out, COutputBoard::RecClockLevel), 192);
    // The loop also reaches the slave's pending record.
    EXPECT_EQ(Pending16(out->m_pNext, COutputBoard::RecLoop), 3);
    out->Configure();
    EXPECT_EQ(out->GetLoop(), 3);
    EXPECT_EQ(out->GetTriggerSource(), 4097);
    EXPECT_EQ(out->GetClockName(-1), "1 MHz");
    // In force, index 19 names "1 MHz", with a period of 1000 in the same unit that gives 25 for
    // the default clock.
    EXPECT_DOUBLE_EQ(out->GetSamplePeriod(), 1000.0);
}

TEST(COutputBoardSetup, WritesTheSettingsInForceInTheFixedLayout)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    // Pending changes only: the file holds the settings in force.
    out->SetLoop(9);
    out->SetTriggerLevel(3);
    out->m_nClockSet = 3;
    CSetupSystem s;
    COutputBoardSetup setup(*out);
    // Compose builds the file text in memory, so no file is written for "x.set".
    EXPECT_EQ(SectionText(CSetupFile::Compose("x.set", s.With(&setup, nullptr)), "output board"),
              "\r\n\r\n[output board]\r\n\r\n"
              "trigger source\t= 1\r\n"
              "trigger slope\t= 1\r\n"
              "trigger imped\t= 0\r\n"
              "trigger level\t= 128\r\n"
              "clock index\t= 25\t; 40 MHz\r\n"
              "clock imped  \t= 0\r\n"
              "clock level  \t= 0\r\n"
              "loop         \t= 0\r\n"
              "sync out     \t= 1\r\n");
}
