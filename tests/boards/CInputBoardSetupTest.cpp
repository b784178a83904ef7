/*
 * Checks the input board's section of a setup file. CInputBoardSetup writes the settings in force
 * in a fixed key layout, while loading stores values as pending changes that take effect only
 * after Configure or Prepare. One test saves from one rig and loads into a fresh one; a
 * parameterised table calls each setter with values at and past its limits; and the last two tests
 * cover a hand-written file and the written layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "boards/CInputBoardSetup.h"
#include "support/CSimRig.h"
#include "support/InputBoardState.h"
#include "support/SetupFileFixtures.h"
#include "support/SignalFileFixtures.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Rig options that add extra text to the input driver's configuration only.
CSimRig::COptions Sorel(const std::string& extra)
{
    CSimRig::COptions o;
    o.strSorelIni = DefaultSorelIni(extra);
    return o;
}

// Reads a 16-bit field of the pending information set at the given record offset; such values are
// pending, not yet in force.
int Pending16(const CInputBoard& in, size_t offset)
{
    return in.m_pInfoSet->GetI16(offset);
}

} // namespace

TEST(CInputBoardSetup, ChangedSettingsArriveOnAFreshBoardThroughAFile)
{
    CTempDir dir;
    const std::string path = dir.File("Varnel.set");
    const std::string ini = "[Board1]\nMultipleRecord=1\n";
    std::string written;
    {
        CSimRig rig(Sorel(ini));
        CInputBoard* in = rig.Discover().Input();
        ASSERT_NE(in, nullptr);
        // Settings are changed in three ways: through fields, through setters and by writing the
        // pending record directly.
        in->m_nTransfer = 2;
        in->SetBoardMode(2);
        in->m_pInfoSet->SetI32(CInputBoard::RecRecordCount, 4);
        in->m_pInfoSet->SetI16(CInputBoard::RecRange, 3);
        in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 5);
        in->m_pInfoSet->SetI16(CInputBoard::RecTrigSlope, 2);
        in->SetTriggerLevel(77);
        in->SetDepth(4096);
        in->m_nTriggerTimeout = 250;
        in->SetPretrigger(1000);
        in->m_nClockSet = 18;
        in->m_nClockEdge = 128;
        in->m_pInfoSet->SetI16(CInputBoard::RecExtDelay, 12);
        in->m_pInfoSet->SetF32(CInputBoard::RecExtRate, 2500000.75f);
        in->SetLoop(1);
        // Without this Configure the saved file would still hold the old settings, as the last
        // test shows for pending changes.
        in->Configure(); // the file holds the settings in force
        CSetupSystem s;
        CInputBoardSetup setup(*in);
        // Only the input board slot of the setup system is filled, so only its section and the
        // shared ones are written.
        ASSERT_TRUE(SaveSetup(path, s.With(nullptr, &setup)));
        written = ReadText(path);
    }
    // The clock index is written with the clock's name after a semicolon.
    EXPECT_NE(written.find("clock index\t= 18\t; 1 MHz\r\n"), std::string::npos);

    CSimRig rig(Sorel(ini));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // The flag is cleared so that the load's marking of the board can be seen.
    in->m_bModified = 0;
    CSetupSystem s;
    CInputBoardSetup setup(*in);
    ASSERT_EQ(LoadSetup(rig.m_platform, path, s.With(nullptr, &setup)), CSetupFile::LoadOk);
    EXPECT_EQ(in->m_bModified, 1);
    EXPECT_EQ(in->m_nTransfer, 2);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecWidthCode), 2);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecGranularity), 16); // halved by the width code
    EXPECT_EQ(in->m_pInfoSet->GetI32(CInputBoard::RecRecordCount), 4);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecRange), 3);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecTrigSource), 5);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecTrigSlope), 2);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecTrigLevel), 77);
    EXPECT_EQ(in->m_pInfoSet->GetI32(CInputBoard::RecDepth), 4096);
    EXPECT_EQ(in->m_nTriggerTimeout, 250);
    EXPECT_EQ(in->m_nPretriggerSet, 1000);
    EXPECT_EQ(in->m_nClockSet, 18);
    EXPECT_EQ(in->m_nClockEdge, 128);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecExtDelay), 12);
    // 2500000.75 was set but 2500000.0 comes back, so only the integer part survives the file.
    EXPECT_EQ(in->m_pInfoSet->GetF32(CInputBoard::RecExtRate), 2500000.0f); // the integer part
    EXPECT_EQ(in->GetLoop(), 1);
    // Nothing is in force before the next configuration ...
    EXPECT_EQ(in->GetDepth(), 2048u);
    EXPECT_EQ(in->m_nClock, 27);
    // ... which puts every setting in force: the board then writes the same section.
    in->Configure();
    EXPECT_EQ(SectionText(CSetupFile::Compose(path, s.With(nullptr, &setup)), "input board"),
              SectionText(written, "input board"));
    // No unexpected driver call was counted and no message was shown during the round trip.
    EXPECT_EQ(rig.m_platform.m_nUnexpected, 0);
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
}

// One setter case: the setter as a member pointer, the value passed to it, whether it is accepted,
// extra configuration text for the simulated board, and the width code set before the call.
struct CInputRangeCase {
    const char* szName;
    bool (ISetupInputBoard::*pSet)(int);
    int nValue;
    bool bAccepted;
    const char* szIni = ""; // the simulated board's configuration
    int nWidthCode = 1;     // the pending width code beforehand
};
// Shown by name in test listings (the raw bytes hold pointers).
void PrintTo(const CInputRangeCase& c, std::ostream* os)
{
    *os << c.szName;
}
class CInputBoardSetupRange : public ::testing::TestWithParam<CInputRangeCase> {};
TEST_P(CInputBoardSetupRange, OnlyValuesInsideTheRangeChangeTheSetting)
{
    const CInputRangeCase& c = GetParam();
    CSimRig rig(Sorel(c.szIni));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // The width code is set before the flag is cleared and the state is taken, so it does not
    // count as a change made by the setter.
    in->SetBoardMode(c.nWidthCode);
    in->m_bModified = 0;
    const CInputState before = StateOf(*in);
    CInputBoardSetup setup(*in);
    // Calls the chosen setter through the member pointer on a fresh CInputBoardSetup.
    EXPECT_EQ((setup.*c.pSet)(c.nValue), c.bAccepted);
    if (c.bAccepted) {
        EXPECT_NE(StateOf(*in), before);
        EXPECT_EQ(in->m_bModified, 1);
    } else {
        EXPECT_EQ(StateOf(*in), before);
        EXPECT_EQ(in->m_bModified, 0);
    }
}
using I = ISetupInputBoard;
// On a twelve-bit board the level times 16 must fit in 16 bits: 2047 times 16 is 32752 and is
// accepted, while 2048 gives 32768 and -2049 gives -32784, both refused.
const char* const kTwelveBits = "[Board1]\nSampleBits=12\n";
// Enables multiple records, so that a record count of 2 is accepted; without it the same count is
// refused.
const char* const kMultipleRecord = "[Board1]\nMultipleRecord=1\n";
// The memory limits the table shows are 1048576 samples for depth, pretrigger and record count,
// and 524288 for depth at width code 2, where 524289 is refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, CInputBoardSetupRange,
    ::testing::Values(CInputRangeCase{"TransferNine", &I::SetTransfer, 9, false},
                      CInputRangeCase{"TransferNegative", &I::SetTransfer, -1, false},
                      CInputRangeCase{"TransferRealTime", &I::SetTransfer, 3, true},
                      CInputRangeCase{"TransferSampleBySample", &I::SetTransfer, 0, true},
                      CInputRangeCase{"BoardModeZero", &I::SetBoardMode, 0, false},
                      CInputRangeCase{"BoardModeFour", &I::SetBoardMode, 4, false},
                      CInputRangeCase{"BoardMode32BitOnOtherTypes", &I::SetBoardMode, 3, false},
                      CInputRangeCase{"BoardMode32BitOnType258", &I::SetBoardMode, 3, true, "[Board1]\nType=258\n"},
                      CInputRangeCase{"BoardMode16Bit", &I::SetBoardMode, 2, true},
                      CInputRangeCase{"RecordsZero", &I::SetMultipleRecord, 0, false, kMultipleRecord},
                      CInputRangeCase{"RecordsWithoutCapability", &I::SetMultipleRecord, 2, false},
                      CInputRangeCase{"RecordsWithCapability", &I::SetMultipleRecord, 2, true, kMultipleRecord},
                      CInputRangeCase{"RecordsBeyondTheMemory", &I::SetMultipleRecord, 1048577, false, kMultipleRecord},
                      CInputRangeCase{"InputRangeTwo", &I::SetInputRange, 2, false},
                      CInputRangeCase{"InputRangeUser", &I::SetInputRange, 4, true},
                      CInputRangeCase{"SourceSix", &I::SetTriggerSource, 6, false},
                      CInputRangeCase{"SourceOutputManualCode", &I::SetTriggerSource, 4097, false},
                      CInputRangeCase{"SourceManual", &I::SetTriggerSource, 4101, true},
                      CInputRangeCase{"SlopeZero", &I::SetTriggerSlope, 0, false},
                      CInputRangeCase{"SlopeNegative", &I::SetTriggerSlope, 2, true},
                      CInputRangeCase{"LevelBeyond16Bits", &I::SetTriggerLevel, 32768, false},
                      CInputRangeCase{"LevelBelow16Bits", &I::SetTriggerLevel, -32769, false},
                      CInputRangeCase{"Level8Bit", &I::SetTriggerLevel, 200, true},
                      CInputRangeCase{"LevelTimes16Overflows", &I::SetTriggerLevel, 2048, false, kTwelveBits},
                      CInputRangeCase{"LevelTimes16Underflows", &I::SetTriggerLevel, -2049, false, kTwelveBits},
                      CInputRangeCase{"LevelTimes16Fits", &I::SetTriggerLevel, 2047, true, kTwelveBits},
                      CInputRangeCase{"DepthNegative", &I::SetTriggerDepth, -1, false},
                      CInputRangeCase{"DepthBeyondTheMemory", &I::SetTriggerDepth, 1048577, false},
                      CInputRangeCase{"DepthWholeMemory", &I::SetTriggerDepth, 1048576, true},
                      CInputRangeCase{"DepthBeyondTheMemoryAt16Bit", &I::SetTriggerDepth, 524289, false, "", 2},
                      CInputRangeCase{"DepthZeroTakesTheGranularity", &I::SetTriggerDepth, 0, true},
                      CInputRangeCase{"TimeoutNegative", &I::SetTriggerTimeout, -1, false},
                      CInputRangeCase{"TimeoutNone", &I::SetTriggerTimeout, 0, true},
                      CInputRangeCase{"PretriggerNegative", &I::SetPretrigger, -4, false},
                      CInputRangeCase{"PretriggerBeyondTheMemory", &I::SetPretrigger, 1048577, false},
                      CInputRangeCase{"PretriggerZero", &I::SetPretrigger, 0, true},
                      CInputRangeCase{"ClockNegative", &I::SetClockIndex, -1, false},
                      CInputRangeCase{"ClockBeyondTheTable", &I::SetClockIndex, 48, false},
                      CInputRangeCase{"ClockExternal", &I::SetClockIndex, 47, true},
                      CInputRangeCase{"EdgeOne", &I::SetClockEdge, 1, false},
                      CInputRangeCase{"EdgeFalling", &I::SetClockEdge, 128, true},
                      CInputRangeCase{"DelayBeyond16Bits", &I::SetExtClockDelay, 65536, false},
                      CInputRangeCase{"DelayBelow16Bits", &I::SetExtClockDelay, -32769, false},
                      CInputRangeCase{"Delay", &I::SetExtClockDelay, 1000, true},
                      CInputRangeCase{"RateZero", &I::SetExtClockRate, 0, false},
                      CInputRangeCase{"RateNegative", &I::SetExtClockRate, -5, false},
                      CInputRangeCase{"RateOneHz", &I::SetExtClockRate, 1, true},
                      CInputRangeCase{"LoopNegative", &I::SetLoop, -1, false},
                      CInputRangeCase{"LoopOneShot", &I::SetLoop, 1, true}),
    [](const ::testing::TestParamInfo<CInputRangeCase>& info) { return std::string(info.param.szName); });

TEST(CInputBoardSetup, AHandWrittenFileIsApplied)
{
    // Mixed case, padded and reordered keys, comments, an ignored key, a
    // "trigger source" of another section and CR LF line ends.
    const char* text = "; Save the configuration setting for Varnel\r\n"
                       "; Please read the Readme.txt for detail\r\n\r\n"
                       "[Option]\r\n"
                       "sync scroll\t= 1\r\n"
                       "\r\n\r\n[INPUT BOARD]\r\n\r\n"
                       "# written by hand\r\n"
                       "Data Transfer   = 0\r\n"
                       "BOARD MODE  \t= 2\r\n"
                       "trigger source\t= 5   ; software\r\n"
                       "Trigger Slope = 2\r\n"
                       "trigger level\t= 99\r\n"
                       "trigger depth = 1000\r\n"
                       "trigger timeout = 0\r\n"
                       "pretrigger \t= 13\r\n"
                       "clock index\t= 21\t; 5 MHz\r\n"
                       "clock edge\t= 5\r\n"
                       "ext clock imped\t= 1\r\n"
                       "ext clock delay\t= 3\r\n"
                       "ext clock rate\t= 1234567\r\n"
                       "loop       \t= 1\r\n"
                       "unknown key = 7\r\n"
                       "INPUT RANGE\t= 4\r\n"
                       "\r\n\r\n[output board]\r\n\r\n"
                       "trigger source\t= 0\r\n";
    CTempDir dir;
    const std::string path = dir.File("hand.set");
    // The text is written as given, CR LF line ends included, before it is loaded.
    WriteSetupText(path, text);
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    CSetupSystem s;
    CInputBoardSetup setup(*in);
    // The [output board] section's own trigger source of 0 must not reach the input board.
    ASSERT_EQ(LoadSetup(rig.m_platform, path, s.With(nullptr, &setup)), CSetupFile::LoadOk);
    EXPECT_EQ(s.options.sync.value, 1);
    EXPECT_EQ(in->m_nTransfer, 0);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecWidthCode), 2);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecTrigSource), 5);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecTrigSlope), 2);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecTrigLevel), 99);
    // The requested depth of 1000 is stored as 1008, the next multiple of the granularity 16 at
    // width code 2.
    EXPECT_EQ(in->m_pInfoSet->GetI32(CInputBoard::RecDepth), 1008); // granularity 16 at 16 bit
    EXPECT_EQ(in->m_nTriggerTimeout, 0);
    // The pretrigger of 13 is likewise stored as 16.
    EXPECT_EQ(in->m_nPretriggerSet, 16);
    EXPECT_EQ(in->m_nClockSet, 21);
    // The file's 5 ends up as 128, the value the setter table accepts as the falling edge.
    EXPECT_EQ(in->m_nClockEdge, 128);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecExtDelay), 3);
    EXPECT_EQ(in->m_pInfoSet->GetF32(CInputBoard::RecExtRate), 1234567.0f);
    EXPECT_EQ(in->GetLoop(), 1);
    EXPECT_EQ(Pending16(*in, CInputBoard::RecRange), 4);
    // A key missing from the file leaves the board's value as it was, here 1.
    EXPECT_EQ(in->m_pInfoSet->GetI32(CInputBoard::RecRecordCount), 1); // not in the file
    // Prepare puts the pending values in force: the rounded depth and pretrigger, 16-bit samples
    // from board mode 2, and clock index 21.
    in->Prepare();
    EXPECT_EQ(in->GetDepth(), 1008u);
    EXPECT_EQ(in->GetPretrigger(), 16);
    EXPECT_EQ(in->m_nBits, 16);
    EXPECT_EQ(in->GetClockName(-1), "5 MHz");
}

TEST(CInputBoardSetup, WritesTheSettingsInForceInTheFixedLayout)
{
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // Pending changes only: the file holds the settings in force.
    in->SetDepth(4096);
    in->SetPretrigger(64);
    in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 5);
    in->m_pInfoSet->SetI16(CInputBoard::RecExtDelay, 7);
    in->m_nClockSet = 18;
    CSetupSystem s;
    CInputBoardSetup setup(*in);
    EXPECT_EQ(SectionText(CSetupFile::Compose("x.set", s.With(nullptr, &setup)), "input board"),
              "\r\n\r\n[input board]\r\n\r\n"
              "data transfer\t= 1\r\n"
              "board mode  \t= 1\r\n"
              "multiple record\t= 1\r\n"
              "input range\t= 1\r\n"
              "trigger source\t= 4\r\n"
              "trigger slope\t= 1\r\n"
              "trigger level\t= 128\r\n"
              "trigger depth\t= 2048\r\n"
              "trigger timeout\t= 10\r\n"
              "pretrigger \t= 512\r\n"
              "clock index\t= 27\t; 40 MHz\r\n"
              "clock edge\t= 0\r\n"
              "ext clock imped\t= 0\r\n"
              "ext clock delay\t= -1\r\n"
              "ext clock rate\t= 50000000\r\n"
              "loop       \t= 0\r\n");
}
