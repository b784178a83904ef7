/*
 * Exercises the Sorel input board through a simulated rig (CSimRig) whose drivers are configured
 * by ini text, usually with the output board looped back into the input. Each test discovers the
 * boards, changes settings or fields on the CInputBoard and then drives it: by the settings calls,
 * by the Poll/Trigger/Finish capture state machine, or by SavePatternFile. Results are checked
 * against Played(), the samples the output board plays. Wire faults, trigger address offsets,
 * chains of boards, driver calls hooked through function pointers and scripted disk writes show
 * how the board behaves when the hardware or the disk misbehaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "resources/CStringTable.h"
#include "support/CScriptedWrites.h"
#include "support/CSimRig.h"
#include "support/SignalFileFixtures.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Builds rig options whose Sorel ini is DefaultSorelIni with the given extra sections appended, so
// a test only spells out the keys it changes.
CSimRig::COptions Sorel(const std::string& extra)
{
    CSimRig::COptions o;
    o.strSorelIni = DefaultSorelIni(extra);
    return o;
}

} // namespace

// --- settings rules ---------------------------------------------------

struct CPretriggerCase {
    // The value passed to SetPretrigger and the value expected in m_nPretriggerSet afterwards.
    int nIn, nStored;
};
class CInputPretrigger : public ::testing::TestWithParam<CPretriggerCase> {};
// m_bModified is cleared first, so seeing it back at 1 proves SetPretrigger itself marks the board
// for reconfiguration.
TEST_P(CInputPretrigger, RoundsUpToAMultipleOf4)
{
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    in->m_bModified = 0;
    in->SetPretrigger(GetParam().nIn);
    EXPECT_EQ(in->m_nPretriggerSet, GetParam().nStored);
    EXPECT_EQ(in->m_bModified, 1);
}
// Positive values round up to the next multiple of 4 (13 to 16, 514 to 516), multiples stay as
// they are, and a negative value such as -3 is stored as 0.
INSTANTIATE_TEST_SUITE_P(Settings, CInputPretrigger,
                         ::testing::Values(CPretriggerCase{13, 16}, CPretriggerCase{12, 12}, CPretriggerCase{0, 0},
                                           CPretriggerCase{1, 4}, CPretriggerCase{-3, 0}, CPretriggerCase{514, 516}));

struct CDepthCase {
    unsigned nIn, nStored;
};
class CInputDepth : public ::testing::TestWithParam<CDepthCase> {};
// SetDepth writes the rounded depth into the pending info set (m_pInfoSet), while GetDepth keeps
// reporting the depth in force until Prepare applies it.
TEST_P(CInputDepth, RoundsToTheGranularity)
{
    CSimRig rig(Sorel("[Board1]\nGranularity=128\n")); // doubled: 256
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // The configured Granularity of 128 reads back as 256 from the pending info set.
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecGranularity), 256);
    in->SetDepth(GetParam().nIn);
    EXPECT_EQ(in->m_pInfoSet->GetU32(CInputBoard::RecDepth), GetParam().nStored);
    EXPECT_EQ(in->GetDepth(), 2048u); // the copy in force is unchanged until the next configuration
    in->Prepare();
    EXPECT_EQ(in->GetDepth(), GetParam().nStored);
}
// With a granularity of 256 the depth rounds up to a whole number of granules, and at least one:
// 100 and 0 give 256, while 257 and 300 give 512.
INSTANTIATE_TEST_SUITE_P(Settings, CInputDepth,
                         ::testing::Values(CDepthCase{100, 256}, CDepthCase{300, 512}, CDepthCase{512, 512},
                                           CDepthCase{0, 256}, CDepthCase{257, 512}));

struct CLevelCase {
    int nBits, nLevel, nStored;
};
class CInputTriggerLevel : public ::testing::TestWithParam<CLevelCase> {};
// SetTriggerLevel stores a scaled level in the pending record, but after Prepare GetTriggerLevel
// returns the level as it was given.
TEST_P(CInputTriggerLevel, IsScaledOnWideBoards)
{
    const CLevelCase& c = GetParam();
    CSimRig rig(Sorel("[Board1]\nSampleBits=" + std::to_string(c.nBits) + "\n"));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    in->SetTriggerLevel(c.nLevel);
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecTrigLevel), c.nStored);
    in->Prepare();
    EXPECT_EQ(in->GetTriggerLevel(), c.nLevel);
}
// On 12 and 16 bit boards the stored level is 16 times the given one (100 to 1600, -5 to -80); on
// 8 bit boards it is stored unchanged, up to 255.
INSTANTIATE_TEST_SUITE_P(Settings, CInputTriggerLevel,
                         ::testing::Values(CLevelCase{12, 100, 1600}, CLevelCase{8, 100, 100}, CLevelCase{16, -5, -80},
                                           CLevelCase{8, 255, 255}));

struct CModeCase {
    int nFrom, nTo, nGranularityBefore, nGranularityAfter;
};
class CInputBoardMode : public ::testing::TestWithParam<CModeCase> {};
// The rig is a type 258 board with 32 sample bits, the configuration on which all three width
// codes are accepted.
TEST_P(CInputBoardMode, RescalesTheGranularity)
{
    const CModeCase& c = GetParam();
    CSimRig rig(Sorel("[Board1]\nType=258\nSampleBits=32\n"));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // The starting width code and granularity are written straight into the pending record, so
    // each case starts from a known mode.
    in->m_pInfoSet->SetI16(CInputBoard::RecWidthCode, c.nFrom);
    in->m_pInfoSet->SetI16(CInputBoard::RecGranularity, c.nGranularityBefore);
    in->m_bModified = 0;
    in->SetBoardMode(c.nTo);
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecGranularity), c.nGranularityAfter);
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecWidthCode), c.nTo);
    // m_bModified must be set only when the width code actually changes; the case from 2 to 2
    // leaves it at 0.
    EXPECT_EQ(in->m_bModified, c.nFrom != c.nTo ? 1 : 0);
}
// Moving to a wider code divides the granularity by 2 per step (1 to 3: 256 to 64), moving from 3
// to 2 doubles it, and moving to code 1 leaves it as it is.
INSTANTIATE_TEST_SUITE_P(Settings, CInputBoardMode,
                         ::testing::Values(CModeCase{1, 2, 256, 128}, CModeCase{2, 3, 256, 128},
                                           CModeCase{3, 2, 128, 256}, CModeCase{2, 1, 128, 128},
                                           CModeCase{3, 1, 64, 64}, CModeCase{1, 3, 256, 64},
                                           CModeCase{2, 2, 100, 100}));

// With the default board type, SetBoardMode(3) is ignored and the width code stays 1, while code 2
// is accepted.
TEST(CInputBoard, ThirtyTwoBitModeOnlyOnType258)
{
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    in->SetBoardMode(3);
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecWidthCode), 1);
    in->SetBoardMode(2);
    EXPECT_EQ(in->m_pInfoSet->GetI16(CInputBoard::RecWidthCode), 2);
}

struct CClockCase {
    int nType, nWidth, nExternal, nIndex;
};
class CInputDefaultClock : public ::testing::TestWithParam<CClockCase> {};
// DefaultClockIndex is a pure function of board type, width code and the external clock flag, so
// no rig is needed.
TEST_P(CInputDefaultClock, FollowsTheTable)
{
    const CClockCase& c = GetParam();
    EXPECT_EQ(CInputBoard::DefaultClockIndex(c.nType, c.nWidth, c.nExternal), c.nIndex);
}
// Expected clock indices for a range of board types, width codes and an external clock case, as
// the table gives them.
INSTANTIATE_TEST_SUITE_P(
    Settings, CInputDefaultClock,
    ::testing::Values(CClockCase{512, 1, 0, 27}, CClockCase{512, 2, 0, 24}, CClockCase{512, 3, 0, 21},
                      CClockCase{512, 1, 1, 47}, CClockCase{0x4000, 2, 0, 34}, CClockCase{3, 1, 0, 44},
                      CClockCase{258, 2, 0, 32}, CClockCase{1, 2, 0, 30}, CClockCase{1024, 1, 0, 32},
                      CClockCase{130, 1, 0, 42}, CClockCase{2, 1, 0, 40}, CClockCase{64, 2, 0, 25},
                      CClockCase{2048, 1, 0, 27}, CClockCase{8, 1, 0, 32}, CClockCase{8192, 2, 0, 26},
                      CClockCase{4096, 1, 0, 24}, CClockCase{0, 1, 0, 21}));

// Checks the fields the default rig leaves after discovery, which the capture and save checks
// below take for granted.
TEST(CInputBoard, InitialisationSetsTheDefaults)
{
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    EXPECT_STREQ(in->m_szModel, "DX-160");
    EXPECT_EQ(in->m_nType, 512);
    EXPECT_EQ(in->m_nBits, 8);
    EXPECT_EQ(in->m_nBytes, 1);
    EXPECT_EQ(in->m_nClock, 27);
    EXPECT_EQ(in->m_nTransfer, 1);
    EXPECT_EQ(in->m_nTriggerTimeout, 10);
    EXPECT_EQ(in->m_nPretrigger, 512);
    EXPECT_EQ(in->m_bModified, 1);
    // The info record is 140 bytes long; the fields are read back by their record offsets.
    EXPECT_EQ(in->m_pInfo->Size(), 140u);
    EXPECT_EQ(in->m_pInfo->GetI32(CInputBoard::RecDepth), 2048);
    EXPECT_EQ(in->m_pInfo->GetI16(CInputBoard::RecTrigSource), 4);
    EXPECT_EQ(in->m_pInfo->GetI16(CInputBoard::RecGranularity), 32);
    EXPECT_FLOAT_EQ(in->m_pInfo->GetF32(CInputBoard::RecExtRate), 5e7f);
    // Bytes of the driver are carried along untouched.
    EXPECT_EQ(in->m_pInfo->GetU32(100), 0x534F5245u);
    // The default clock index 27 gives a sample period of 25.0, and the pattern length is
    // pretrigger plus depth: 512 + 2048 = 2560.
    EXPECT_DOUBLE_EQ(in->GetSamplePeriod(), 25.0);
    EXPECT_EQ(in->m_nCaptureTimeout, 1);
    EXPECT_EQ(in->GetPatternLength(0), 512 + 2048);
    EXPECT_EQ(in->GetPatternCount(), 1);
    // Switching to index 47 makes the clock external, which changes the sample period to 20.0;
    // GetClockName gives an empty string for an index it has no name for.
    in->m_nClock = 47;
    EXPECT_TRUE(in->IsExternalClock());
    EXPECT_DOUBLE_EQ(in->GetSamplePeriod(), 20.0);
    EXPECT_EQ(in->GetClockName(20), "2.5 MHz");
    EXPECT_EQ(in->GetClockName(99), "");
}

// Pattern files cannot be loaded into an input board and its samples cannot be deleted; each
// refusal posts exactly one message taken from the string table.
TEST(CInputBoard, RefusesPatternFilesAndDeletion)
{
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(in->LoadPatternFile("x.sig"));
    in->DeleteSamples(0, 0, 1);
    ASSERT_EQ(rig.m_platform.m_aMessages.size(), 2u);
    EXPECT_EQ(rig.m_platform.m_aMessages[0].strText, CStringTable::Load(61258));
    EXPECT_EQ(rig.m_platform.m_aMessages[1].strText, CStringTable::Load(61277));
    // For index 4 SelectPattern leaves m_nRecord at 5, one more than the index.
    in->SelectPattern(4);
    EXPECT_EQ(in->m_nRecord, 5);
}

// --- the capture state machine -------------------------------------------------------

TEST(CInputBoard, OneShotCaptureArrivesThroughPoll)
{
    // Manual trigger (the driver waits for a force) on a slow 10 Hz clock, so
    // that each state can be seen: Waiting, then Busy, then completion. The
    // 12.8 s capture takes 128 ms at the time scale of 100.
    CSimRig::COptions o;
    // Both driver inis use TimeScale=100, so the simulated capture runs 100 times faster than its
    // nominal length.
    o.strSorelIni = "[Driver]\nBoards=1\nTimeScale=100\n";
    o.strPtxIni = "[Driver]\nBoards=1\nTimeScale=100\n";
    CSimRig rig(o);
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // The trigger source and a clock index of 3 are written directly, bypassing the setters, while
    // depth and pretrigger go through them so their rounding applies.
    in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 4101);
    in->m_nClockSet = 3; // 10 Hz
    in->SetDepth(128);
    in->SetPretrigger(0);
    in->m_nTriggerTimeout = 0;
    in->SetLoop(1);
    // The first Poll configures the board, which clears m_bModified, and arms it; with no trigger
    // and a timeout of 0 it stays Waiting.
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    EXPECT_EQ(in->m_bModified, 0);
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    // Trigger moves the state to Triggered at once; the next Poll sees the capture running and
    // reports Busy.
    in->Trigger();
    EXPECT_EQ(in->m_nState, CInputBoard::StatusTriggered);
    EXPECT_EQ(in->Poll(), CInputBoard::StatusBusy);
    const int status = rig.PollUntilComplete(*in);
    // The completion status carries the Busy bit alongside Complete, and the pattern length is
    // only the depth because the pretrigger is 0.
    EXPECT_EQ(status, CInputBoard::StatusComplete | CInputBoard::StatusBusy);
    EXPECT_EQ(in->GetPatternLength(0), 128);
    // Finish returns the state machine to 0, the idle state.
    in->Finish();
    EXPECT_EQ(in->m_nState, 0);
}

// The driver never triggers, so only the board's own trigger timeout can end the wait.
TEST(CInputBoard, TriggerTimeoutForcesTheCapture)
{
    CSimRig rig(Sorel("[Faults]\nTriggerNeverComes=1\n"));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // The first Poll arms the board and reports Waiting; the 12 ms sleep then outlasts the default
    // m_nTriggerTimeout of 10.
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    // Forced (status 2); the 64 us capture is over within the 1 ms sleep.
    EXPECT_EQ(in->Poll(), CInputBoard::StatusComplete | CInputBoard::StatusAuto);
    // The next poll starts the next acquisition.
    in->m_nTriggerTimeout = 0;
    // With the timeout at 0 the next acquisition is armed and stays Waiting instead of being
    // forced.
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
}

// Finish on a capture that is still waiting for a trigger forces it, so afterwards the state is
// idle, the configuration is kept (m_bModified stays 0) and sample 0 is readable.
TEST(CInputBoard, FinishForcesAWaitingCapture)
{
    CSimRig rig(Sorel("[Faults]\nTriggerNeverComes=1\n"));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    in->m_nTriggerTimeout = 0;
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    in->Finish();
    EXPECT_EQ(in->m_nState, 0);
    EXPECT_EQ(in->m_bModified, 0);
    bool ok = false;
    in->GetSample(0, &ok);
    EXPECT_TRUE(ok);
}

// The driver triggers at once but never finishes, so Finish has to give up after
// m_nCaptureTimeout.
TEST(CInputBoard, FinishAbortsACaptureThatNeverEnds)
{
    CSimRig rig(Sorel("[Faults]\nCaptureNeverEnds=1\n"));
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 5); // software: triggers at once
    // With the manual clock, tick counts advance only as the board waits, so the elapsed ticks
    // measure how long Finish waited.
    rig.m_platform.UseManualClock();
    EXPECT_EQ(in->Poll(), CInputBoard::StatusBusy);
    EXPECT_EQ(in->Poll(), CInputBoard::StatusBusy);
    const uint32_t before = rig.m_platform.GetTickCount();
    // Finish must wait at least m_nCaptureTimeout ticks before abandoning the capture, and it then
    // leaves m_bModified at 1 so the next capture reconfigures the board.
    in->Finish();
    EXPECT_GE(rig.m_platform.GetTickCount() - before, static_cast<uint32_t>(in->m_nCaptureTimeout));
    EXPECT_EQ(in->m_nState, 0);
    EXPECT_EQ(in->m_bModified, 1); // the next capture reconfigures the board
}

// The output plays continuously and the input is polled to completion three times in a row; each
// acquisition must re-arm by itself and read valid data.
TEST(CInputBoard, ContinuousCaptureRearms)
{
    CSimRig rig;
    CBoardDiscovery& d = rig.Discover();
    ASSERT_NE(d.Output(), nullptr);
    CInputBoard* in = d.Input();
    in->m_nTriggerTimeout = 0;
    // Generate(true) starts the output board before any capture, so every acquisition sees a
    // running signal.
    ASSERT_TRUE(d.Output()->Generate(true));
    for (int acquisition = 0; acquisition < 3; ++acquisition) {
        const int status = rig.PollUntilComplete(*in);
        ASSERT_NE(status, -1);
        // Only the low 12 bits of the status are compared, so the Complete bit above them does not
        // matter.
        EXPECT_EQ(status & 0xFFF, CInputBoard::StatusTriggered);
        // Samples are checked every 97 positions across the whole window from -512 to 2047,
        // against the low 8 bits of the played pattern.
        for (int i = -512; i < 2048; i += 97) {
            bool ok = false;
            EXPECT_EQ(in->GetSample(i, &ok), Played(*d.Output(), i) & 0xFF) << i;
            EXPECT_TRUE(ok);
        }
    }
    d.Output()->Stop();
}

// With the default pretrigger of 512 and depth of 2048 the valid indices are -512 to 2047; 2048
// and -513 are the first indices just outside.
TEST(CInputBoard, GetSamplesIsRefusedOutsideTheCapture)
{
    CSimRig rig;
    CInputBoard* in = rig.Discover().Input();
    ASSERT_NE(in, nullptr);
    // count asks for 10 samples; the out-of-range start alone must make GetSamples return nullptr.
    int count = 10;
    EXPECT_EQ(in->GetSamples(2048, &count), nullptr);
    EXPECT_EQ(in->GetSamples(-513, &count), nullptr);
    bool ok = true;
    // GetSample returns 0 for an index out of range and reports the failure through ok.
    EXPECT_EQ(in->GetSample(5000, &ok), 0u);
    EXPECT_FALSE(ok);
}

// --- the loopback ----------------------------------------------------------------------

class CInputTransfer : public ::testing::TestWithParam<int> {};

// Runs a full loopback capture in each of the four transfer modes and checks every sample, first
// one at a time and then in blocks.
TEST_P(CInputTransfer, ACounterReadsBackBitExact)
{
    CSimRig rig;
    CBoardDiscovery& d = rig.Discover();
    COutputBoard* out = d.Output();
    CInputBoard* in = d.Input();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    in->m_nTransfer = GetParam();
    in->m_nTriggerTimeout = 0;
    // A depth of 20000 makes the capture span several pages of the board's buffers, so page and
    // pass boundaries are crossed.
    in->SetDepth(20000); // several pages and passes
    ASSERT_TRUE(out->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    // m_nCapturedPretrigger is the pretrigger actually captured, and with the default settings it
    // must be 512.
    const int p = in->m_nCapturedPretrigger;
    ASSERT_EQ(p, 512);
    ASSERT_EQ(in->GetPatternLength(0), 512 + 20000);
    // Sample 0 is the first sample of a pass; the pretrigger is the end of the previous pass.
    for (int i = -p; i < 20000; ++i) {
        bool ok = false;
        const uint32_t v = in->GetSample(i, &ok);
        ASSERT_TRUE(ok) << i;
        ASSERT_EQ(v, Played(*out, i) & 0xFF) << "sample " << i;
    }
    int mismatches = 0;
    // GetSamples may return fewer samples than asked for; the loop moves on by the count it
    // returns until the whole window has been compared.
    for (int start = -p; start < 20000;) {
        int count = 20000 - start;
        const uint8_t* data = in->GetSamples(start, &count);
        ASSERT_NE(data, nullptr) << start;
        ASSERT_GT(count, 0);
        for (int j = 0; j < count; ++j)
            mismatches += data[j] != (Played(*out, start + j) & 0xFF);
        start += count;
    }
    EXPECT_EQ(mismatches, 0);
    out->Stop();
}

// Transfer modes 0 to 3, each run as its own case.
INSTANTIATE_TEST_SUITE_P(Modes, CInputTransfer, ::testing::Values(0, 1, 2, 3));

// In width code 2 each sample takes two bytes, and both must come back as the low 16 bits of the
// played value.
TEST(CInputBoard, SixteenBitModeReadsBothBytes)
{
    CSimRig rig(Sorel("[Board1]\nSampleBits=16\n"));
    CBoardDiscovery& d = rig.Discover();
    CInputBoard* in = d.Input();
    in->SetBoardMode(2);
    in->m_nTriggerTimeout = 0;
    // Each transfer mode starts a fresh generation and capture; Finish at the end of each pass
    // returns the board to idle before the next one.
    for (int transfer : {0, 1, 2}) {
        in->m_nTransfer = transfer;
        ASSERT_TRUE(d.Output()->Generate(true));
        ASSERT_NE(rig.PollUntilComplete(*in), -1);
        EXPECT_EQ(in->m_nBytes, 2);
        for (int i = -512; i < 2048; i += 7) {
            bool ok = false;
            ASSERT_EQ(in->GetSample(i, &ok), Played(*d.Output(), i) & 0xFFFF) << transfer << " " << i;
        }
        in->Finish();
    }
}

// bMissingExports makes the rig's driver lack the block transfer entry points, and the board must
// still read its capture.
TEST(CInputBoard, MissingTransferExportsAreSkipped)
{
    CSimRig::COptions o;
    o.bMissingExports = true;
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    CInputBoard* in = d.Input();
    ASSERT_NE(in, nullptr);
    in->m_nTriggerTimeout = 0;
    ASSERT_TRUE(d.Output()->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    // Sample by sample still works; the block transfers are skipped without harm.
    in->m_nTransfer = 0;
    // Transfer mode 0 reads sample by sample and is checked against the played data.
    in->ReadTrigger();
    bool ok = false;
    EXPECT_EQ(in->GetSample(100, &ok), Played(*d.Output(), 100) & 0xFF);
    for (int transfer : {1, 2}) {
        in->m_nTransfer = transfer;
        // Modes 1 and 2 need the missing block transfers; GetSamples must still return data rather
        // than nullptr.
        in->ReadTrigger();
        int count = 4096;
        EXPECT_NE(in->GetSamples(1000, &count), nullptr);
    }
}

// One case for the trigger address the driver reports: the offset added to it, the address T and
// pretrigger P the board should derive, and whether the data read back are expected to match the
// played samples.
struct CTriggerAddressCase {
    const char* szName;
    int nOffset;     // added by the driver to the trigger address
    int nAddress;    // T reported
    int nPretrigger; // P
    bool bLoopback;  // the data read back are the played samples
};
class CInputTriggerAddress : public ::testing::TestWithParam<CTriggerAddressCase> {};

// The trigger address locates the capture; a faulty one must not make the
// board read outside its buffers.
TEST_P(CInputTriggerAddress, LocatesTheCapture)
{
    // TriggerAddressOffset is passed into the driver ini, so the reported trigger address is
    // shifted by that amount.
    const CTriggerAddressCase& c = GetParam();
    CSimRig rig(Sorel("[Board1]\nTriggerAddressOffset=" + std::to_string(c.nOffset) + "\n"));
    CBoardDiscovery& d = rig.Discover();
    CInputBoard* in = d.Input();
    in->m_nTriggerTimeout = 0;
    ASSERT_TRUE(d.Output()->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    EXPECT_EQ(in->m_nTriggerAddress, c.nAddress);
    EXPECT_EQ(in->m_nCapturedPretrigger, c.nPretrigger);
    EXPECT_EQ(in->GetPatternLength(0), c.nPretrigger + 2048);
    // In every transfer mode each sample in the window must be readable, and a request for 100000
    // samples must be cut to at most P + 2048.
    for (int transfer : {0, 1, 2}) {
        in->m_nTransfer = transfer;
        in->ReadTrigger();
        for (int i = -c.nPretrigger; i < 2048; i += 11) {
            bool ok = false;
            const uint32_t v = in->GetSample(i, &ok);
            ASSERT_TRUE(ok) << i;
            if (c.bLoopback) {
                ASSERT_EQ(v, Played(*d.Output(), i) & 0xFF) << i;
            }
        }
        int count = 100000;
        ASSERT_NE(in->GetSamples(-c.nPretrigger, &count), nullptr);
        EXPECT_LE(count, c.nPretrigger + 2048);
    }
}
// Plus2 shifts T and P together (514, 514); Minus3 yields T = -3 with P = 509, and FarOutside
// yields P = 513; for the last two only the bounds are checked, not the data.
INSTANTIATE_TEST_SUITE_P(Addresses, CInputTriggerAddress,
                         ::testing::Values(CTriggerAddressCase{"Plain", 0, 512, 512, true},
                                           CTriggerAddressCase{"Plus2", 2, 514, 514, true},
                                           CTriggerAddressCase{"Minus3", -515, -3, 509, false},
                                           CTriggerAddressCase{"FarOutside", 2000000001, 2000000513, 513, false}),
                         [](const ::testing::TestParamInfo<CTriggerAddressCase>& info) {
                             return std::string(info.param.szName);
                         });

// --- injected faults ------------------------------------------------------------------------

struct CFaultCase {
    const char* szName;
    uint32_t nStuck0, nStuck1, nInvert;
    int nDelay;
    uint32_t nPpm;
    uint64_t nSeed;
};

// Test logs name the case instead of dumping its bytes.
void PrintTo(const CFaultCase& c, std::ostream* os)
{
    *os << c.szName;
}

// Each case sets the wire between output and input to clear bits, set bits, invert bits, delay
// samples or flip random bits.
class CInputFault : public ::testing::TestWithParam<CFaultCase> {};

// Capture first, then generate one pass: the capture's sample 0 is output
// sample 0 and its pretrigger the idle level before the first pass.
TEST_P(CInputFault, ShowsUpExactlyWhereExpected)
{
    // The wire settings are formatted into a [Wire] section; 256 bytes hold the longest case,
    // including a 64-bit seed.
    const CFaultCase& c = GetParam();
    char wire[256];
    std::snprintf(wire, sizeof wire,
                  "[Wire]\nStuck0=0x%X\nStuck1=0x%X\nInvert=0x%X\nDelay=%d\nErrorPpm=%u\nErrorSeed=%llu\n", c.nStuck0,
                  c.nStuck1, c.nInvert, c.nDelay, c.nPpm, static_cast<unsigned long long>(c.nSeed));
    CSimRig rig(Sorel(wire));
    CBoardDiscovery& d = rig.Discover();
    COutputBoard* out = d.Output();
    CInputBoard* in = d.Input();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    in->m_nTriggerTimeout = 0;
    out->SetLoop(1);
    // The input is armed before the output starts, so its pretrigger sees only the idle level and
    // its sample 0 is the first played sample.
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    ASSERT_TRUE(out->Generate(true));
    ASSERT_EQ(rig.PollUntilComplete(*in), CInputBoard::StatusComplete | CInputBoard::StatusTriggered);

    int differences = 0, expectedDifferences = 0;
    for (int i = -512; i < 2048; ++i) {
        // A delay of d samples means input sample i shows output sample i - d; outside 0 to 2047
        // the wire is idle at 0.
        const int64_t n = int64_t(i) - c.nDelay;
        uint32_t v = (n >= 0 && n < 2048) ? Played(*out, n) & 0xFF : 0;
        // Bit errors are modelled only when a rate is set; otherwise the expected value is the
        // delayed pattern unchanged.
        if (c.nPpm) {
            // The bench's bit errors (README): splitmix64 of seed + n.
            uint64_t x = c.nSeed + static_cast<uint64_t>(n) + 0x9E3779B97F4A7C15ull;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            x ^= x >> 31;
            // The low part of the hash chosen modulo a million decides whether this sample takes
            // an error, at a rate of nPpm per million; the high 32 bits pick which of the 8 bits
            // flips.
            if (x % 1000000u < c.nPpm)
                v ^= 1u << ((x >> 32) % 8);
        }
        // The wire is applied in this order, inversion first, then the stuck-at-0 mask, then the
        // stuck-at-1 mask; for Everything the 0x40 inversion, the clearing of 0x10 and the setting
        // of 0x02 are all applied to every sample.
        v = (((v ^ c.nInvert) & ~c.nStuck0) | c.nStuck1) & 0xFF;
        bool ok = false;
        const uint32_t got = in->GetSample(i, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(got, v) << "sample " << i;
        // Compare against the pattern as Compare would (low 8 bits, samples 0..D-1).
        if (i >= 0) {
            // Differences are counted only over samples 0 to 2047, the part that is compared with
            // the pattern.
            differences += got != (Played(*out, i) & 0xFF);
            expectedDifferences += v != (Played(*out, i) & 0xFF);
        }
    }
    EXPECT_EQ(differences, expectedDifferences);
    // A clean wire must produce no differences, and every fault case must produce at least one.
    if (c.nStuck0 == 0 && c.nStuck1 == 0 && c.nInvert == 0 && c.nDelay == 0 && c.nPpm == 0)
        EXPECT_EQ(differences, 0);
    else
        EXPECT_GT(differences, 0);
}

// Everything combines all five kinds of fault with a delay of 3 and 5000 errors per million.
INSTANTIATE_TEST_SUITE_P(
    Bench, CInputFault,
    ::testing::Values(CFaultCase{"None", 0, 0, 0, 0, 0, 1}, CFaultCase{"StuckAt0Bit0", 0x01, 0, 0, 0, 0, 1},
                      CFaultCase{"StuckAt1Bit7", 0, 0x80, 0, 0, 0, 1},
                      CFaultCase{"InvertedNibble", 0, 0, 0x0F, 0, 0, 1}, CFaultCase{"Delay5", 0, 0, 0, 5, 0, 1},
                      CFaultCase{"BitErrors", 0, 0, 0, 0, 20000, 7},
                      CFaultCase{"Everything", 0x10, 0x02, 0x40, 3, 5000, 99}),
    [](const ::testing::TestParamInfo<CFaultCase>& info) { return std::string(info.param.szName); });

// With bit 2 stuck at 1, a sample differs from the pattern exactly where the pattern's bit 2 is 0
// and in no other place.
TEST(CInputBoard, AStuckBitDiffersExactlyWhereThePatternBitDiffers)
{
    CSimRig rig(Sorel("[Wire]\nStuck1=0x04\n"));
    CBoardDiscovery& d = rig.Discover();
    CInputBoard* in = d.Input();
    in->m_nTriggerTimeout = 0;
    ASSERT_TRUE(d.Output()->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    for (int i = 0; i < 2048; ++i) {
        bool ok = false;
        const uint32_t pattern = Played(*d.Output(), i) & 0xFF;
        const bool differs = in->GetSample(i, &ok) != pattern;
        ASSERT_EQ(differs, (pattern & 0x04) == 0) << i;
    }
}

// Two output and two input boards in a chain; each input board must capture the output board it is
// paired with.
TEST(CInputBoard, AChainCapturesOnEveryBoard)
{
    CSimRig::COptions o;
    o.strPtxIni = DefaultPtxIni("", 2);
    o.strSorelIni = DefaultSorelIni("", 2);
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    ASSERT_EQ(d.Output()->ChainLength(), 2);
    ASSERT_EQ(d.Input()->ChainLength(), 2);
    // The second output board is reached through m_pNext, and its pattern is overwritten so its
    // data cannot be mistaken for the master's.
    auto* out2 = static_cast<COutputBoard*>(d.Output()->m_pNext);
    // The slave plays its own pattern: a counter from 0x40.
    CPatternItem* item = out2->m_aPatterns.GetAt(0);
    for (int i = 0; i < item->m_nLength; ++i)
        reinterpret_cast<uint32_t*>(item->m_pData)[i] = static_cast<uint32_t>(i + 0x40);
    d.Input()->m_nTriggerTimeout = 0;
    ASSERT_TRUE(d.Output()->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*d.Input()), -1);
    // The second input board is compared with the slave output's own pattern, the first with the
    // master's.
    auto* in2 = static_cast<CInputBoard*>(d.Input()->m_pNext);
    for (int i = -512; i < 2048; i += 5) {
        bool ok = false;
        ASSERT_EQ(d.Input()->GetSample(i, &ok), Played(*d.Output(), i) & 0xFF) << i;
        ASSERT_EQ(in2->GetSample(i, &ok), Played(*out2, i) & 0xFF) << i;
    }
    d.Output()->Stop();
}

namespace {
// Counters and saved driver entry points for the hooks below; each hook counts the call and then
// forwards to the original driver function.
int g_nCaptureModes = 0;
int g_nChainStarts = 0;
sorel_capture_mode_fn g_pCaptureMode = nullptr;
sorel_start_capture_fn g_pStart = nullptr;
// Forwards to g_pCaptureMode, which must be saved before this hook is installed in the driver.
int16_t CountCaptureMode(int16_t mode, int16_t rate, int16_t unit)
{
    ++g_nCaptureModes;
    return g_pCaptureMode(mode, rate, unit);
}
// Forwards to g_pStart, which must likewise be saved before the hook replaces sorel_start_capture.
int16_t CountChainStart(int16_t autoTrigger)
{
    ++g_nChainStarts;
    return g_pStart(autoTrigger);
}
} // namespace

// In a chain of three input boards, each slave is configured twice for every configuration of the
// board ahead of it.
TEST(CInputBoard, ASlaveIsConfiguredTwice)
{
    CSimRig::COptions o;
    o.strSorelIni = DefaultSorelIni("", 3);
    CSimRig rig(o);
    CBoardDiscovery& d = rig.Discover();
    ASSERT_EQ(d.Input()->ChainLength(), 3);
    CSorelDriver* driver = d.InputDriver();
    // The driver's capture mode pointer is saved and replaced, so every call to it during
    // Configure is counted.
    g_pCaptureMode = driver->sorel_capture_mode;
    driver->sorel_capture_mode = &CountCaptureMode;
    g_nCaptureModes = 0;
    d.Input()->Configure();
    // Master once; board 2 twice, and each of its configurations configures board 3 twice.
    EXPECT_EQ(g_nCaptureModes, 1 + 2 + 4);
    // After Configure, no board in the chain is left marked as modified.
    for (CBoard* b = d.Input(); b; b = b->m_pNext)
        EXPECT_EQ(b->m_bModified, 0);
}

// Discovering input board 2 on its own gives a chain of one; its capture must not go through the
// chain-wide start call.
TEST(CInputBoard, ASelectedBoardUsesThePerBoardCalls)
{
    CSimRig::COptions o;
    o.strSorelIni = DefaultSorelIni("", 3);
    CSimRig rig(o);
    // Discover(2, 0) selects input board 2 while keeping the single output board.
    CBoardDiscovery& d = rig.Discover(2, 0);
    CInputBoard* in = d.Input();
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(in->m_nBoard, 2);
    ASSERT_EQ(in->ChainLength(), 1);
    CSorelDriver* driver = d.InputDriver();
    g_pStart = driver->sorel_start_capture;
    driver->sorel_start_capture = &CountChainStart;
    g_nChainStarts = 0;
    in->m_nTriggerTimeout = 0;
    ASSERT_TRUE(d.Output()->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    // A count of 0 shows that sorel_start_capture, the chain start, was never used for this board.
    EXPECT_EQ(g_nChainStarts, 0);
    // Input board 2 is wired to the only output board.
    for (int i = -512; i < 2048; i += 13) {
        bool ok = false;
        ASSERT_EQ(in->GetSample(i, &ok), Played(*d.Output(), i) & 0xFF) << i;
    }
}

// In width code 3 on a type 258 board, each captured sample is 32 bits wide and must equal the
// whole played value.
TEST(CInputBoard, ThirtyTwoBitModeCombinesBothChannels)
{
    CSimRig rig(Sorel("[Board1]\nType=258\nSampleBits=32\n"));
    CBoardDiscovery& d = rig.Discover();
    COutputBoard* out = d.Output();
    CInputBoard* in = d.Input();
    // A type 258 board reports the model DX-150.
    ASSERT_STREQ(in->m_szModel, "DX-150");
    CPatternItem* item = out->m_aPatterns.GetAt(0);
    for (int i = 0; i < item->m_nLength; ++i)
        reinterpret_cast<uint32_t*>(item->m_pData)[i] = 0xA5000000u + static_cast<uint32_t>(i) * 0x00010003u;
    in->SetBoardMode(3);
    in->m_nClockSet = 27; // 40 MHz, the output's clock
    in->m_nTriggerTimeout = 0;
    for (int transfer : {0, 1, 2}) {
        in->m_nTransfer = transfer;
        ASSERT_TRUE(out->Generate(true));
        ASSERT_NE(rig.PollUntilComplete(*in), -1);
        ASSERT_EQ(in->m_nBits, 32);
        ASSERT_EQ(in->m_nBytes, 4);
        for (int i = -512; i < 2048; i += 3) {
            bool ok = false;
            ASSERT_EQ(in->GetSample(i, &ok), Played(*out, i)) << transfer << " " << i;
        }
        in->Finish();
    }
}

// --- saving a capture ----------------------------------------------------------------

namespace {

// Captures the played Counter through the loopback with pretrigger p and depth d.
size_t FileCount(const std::string& dir)
{
    // Counts the entries in a directory, so a test can show that a failed save left no extra file
    // behind.
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

// Records what the board reports while the save writes its file.
struct CStatusDuringWrites {
    // Before every file write the hook records the board's state and what Poll returns; the
    // vectors are declared before m_writes, so they exist before the hook is installed and outlive
    // it on destruction.
    CStatusDuringWrites(CFakePlatform& platform, CInputBoard& board)
        : m_writes(platform, CScriptedWrites::BeforeEveryWrite([this, &board] {
                       aState.push_back(board.m_nState);
                       aPoll.push_back(board.Poll());
                   }))
    {
    }
    std::vector<int> aState, aPoll;
    CScriptedWrites m_writes;
};

} // namespace

// One capture to save: transfer mode, pretrigger, depth, extra board configuration, an optional
// width code, the expected zero padding after the samples and the expected number of intermediate
// progress reports.
struct CCaptureSaveCase {
    int nTransfer, nPretrigger, nDepth;
    std::string strExtra; // input board configuration
    int nMode;            // width code to set (0: keep)
    size_t nPadding;      // zero bytes after the samples
    int nSteps;           // progress reports before the final one
};
class CInputSave : public ::testing::TestWithParam<CCaptureSaveCase> {};

// Captures a loopback signal, saves it as a binary signal file, and checks the board's state
// during the save, the header, the sample bytes, the padding and the progress dialog.
TEST_P(CInputSave, StreamsTheCaptureIntoASignalFile)
{
    const CCaptureSaveCase c = GetParam();
    CSimRig rig(Sorel(c.strExtra));
    rig.Discover();
    CInputBoard* in = rig.In();
    ASSERT_NE(in, nullptr);
    if (c.nMode)
        in->SetBoardMode(c.nMode);
    Capture(rig, c.nTransfer, c.nPretrigger, c.nDepth);
    const int p = c.nPretrigger, d = c.nDepth, n = p + d;
    // For 32-bit samples the mask is built directly, because shifting 1 by 32 is undefined in C++.
    const uint32_t mask = in->m_nBits == 32 ? 0xFFFFFFFFu : (1u << in->m_nBits) - 1;
    const std::string path = rig.m_dir.File("capture.sig");
    // The queued file answers the save dialog with this path, and the manual clock keeps the time
    // shown in the progress messages at 0.
    rig.m_platform.QueueFile({path, 0, false});
    rig.m_platform.UseManualClock(); // the times shown are 0

    bool saved;
    std::vector<int> states, polls;
    {
        // While writing, the board must report StatusSaving both in m_nState and from Poll, so a
        // caller polling during a save does not start a capture.
        CStatusDuringWrites during(rig.m_platform, *in);
        saved = in->SavePatternFile(false);
        states = during.aState;
        polls = during.aPoll;
    }
    ASSERT_TRUE(saved);
    ASSERT_FALSE(states.empty());
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i], CInputBoard::StatusSaving) << i;
        EXPECT_EQ(polls[i], CInputBoard::StatusSaving) << i;
    }
    EXPECT_EQ(in->m_nState, 0);
    // After the save every cache slot is Free, and the reads below show the samples are then
    // fetched again from the board.
    for (const auto& slot : in->m_pCache->m_aSlots)
        EXPECT_EQ(slot.nState, CDmbBuffer::Free);

    const std::vector<uint8_t> bytes = ReadBytes(path);
    // The file is a 512-byte header, then n samples of m_nBytes each, then zero bytes that bring
    // data plus padding to a multiple of 4096; for the first case 5000 bytes are followed by 3192
    // zeros to make 8192.
    const size_t data = size_t(n) * in->m_nBytes;
    ASSERT_EQ(bytes.size(), 512 + data + c.nPadding);
    EXPECT_EQ((data + c.nPadding) % 4096, 0u);
    for (size_t i = 512 + data; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    CSignalHeader h;
    h.Decode(bytes.data());
    EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(h.nRateIndex, in->m_nClock);
    EXPECT_EQ(h.nChannelMode, 2);
    EXPECT_EQ(h.nBoardType, in->m_nType);
    EXPECT_EQ(h.nSampleBits, in->m_nBits);
    EXPECT_EQ(h.nSampleCount, n);
    EXPECT_EQ(h.nTriggerAddress, p);
    EXPECT_EQ(h.nEndAddress, n - 1);
    EXPECT_EQ(h.nPostTrigger, d);
    EXPECT_EQ(h.nTrigSlope, 1);
    EXPECT_EQ(h.nTrigSource, 4);
    EXPECT_EQ(h.nTrigLevel, 128);
    EXPECT_EQ(h.nReserved329, 1);
    EXPECT_EQ(h.nTrigOption, 1);
    EXPECT_EQ(h.bMultipleRecord, 0);
    EXPECT_FLOAT_EQ(h.fExtClockRate, 50000000.0f);
    EXPECT_FLOAT_EQ(h.fExtClockPeriod, 1.0f / 50000000.0f);

    // The file holds -P .. D-1, and the emptied cache still serves them.
    const int size = in->m_nBytes;
    for (int i = -p; i < d; ++i) {
        uint32_t stored = 0;
        for (int b = 0; b < size; ++b)
            stored |= uint32_t(bytes[512 + size_t(i + p) * size + b]) << (8 * b);
        ASSERT_EQ(stored, Played(*rig.Out(), i) & mask) << "sample " << i;
        bool ok = false;
        ASSERT_EQ(in->GetSample(i, &ok), stored) << "sample " << i;
        ASSERT_TRUE(ok);
    }

    ASSERT_EQ(rig.m_platform.m_aProgress.size(), 1u);
    const auto& progress = rig.m_platform.m_aProgress[0];
    // totalKb counts header, data and padding, truncated to whole kilobytes; for 300000 one-byte
    // samples it is (300000 + 3104 + 512) / 1024 = 296.
    const unsigned totalKb = unsigned((data + c.nPadding + 512) / 1024);
    EXPECT_FALSE(progress.bShowClose);
    EXPECT_EQ(progress.strTitle, "Saving file to disk.  Please wait...");
    EXPECT_EQ(progress.nHi, 100);
    EXPECT_EQ(progress.nPos, 100);
    EXPECT_EQ(progress.nCloseSeconds, 1);
    ASSERT_EQ(progress.aMessages.size(), size_t(c.nSteps) + 1);
    for (int s = 0; s < c.nSteps; ++s) {
        // An intermediate report follows each block of 131072 bytes, so it names 128 K, 256 K and
        // so on.
        const unsigned doneKb = unsigned((s + 1) * 131072u / 1024);
        EXPECT_EQ(progress.aMessages[s], std::to_string(doneKb) + " K of " + std::to_string(totalKb) +
                                             " K saved,\nTime used = 0 minute 0 second");
        // The position is the share of samples written so far; for 300000 one-byte samples the
        // first block gives 131072 * 100 / 300000 = 43.
        EXPECT_EQ(progress.aPositions[s], int64_t(s + 1) * (131072 / size) * 100 / n);
    }
    EXPECT_EQ(progress.aMessages.back(), std::to_string(totalKb) + " K of " + std::to_string(totalKb) +
                                             " K saved,\nTime used = 0 minute 0 second");
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
}

// The cases cover the padding, several 131072-byte blocks in different transfer modes, two-byte
// samples, and a capture of exactly 131072 bytes that needs no padding and has no intermediate
// report.
INSTANTIATE_TEST_SUITE_P(Captures, CInputSave,
                         ::testing::Values(
                             // 5000 data bytes are followed by 3192 zero bytes.
                             CCaptureSaveCase{1, 520, 4480, "", 0, 3192, 0},
                             // Several blocks of 131072 bytes, by every transfer mode.
                             CCaptureSaveCase{2, 512, 300000 - 512, "", 0, 4096 - 300000 % 4096, 2},
                             CCaptureSaveCase{0, 512, 70000 - 512, "[Board1]\nSampleBits=16\n", 2, 4096 - 140000 % 4096,
                                              1},
                             // A capture that fills its pages exactly needs no padding.
                             CCaptureSaveCase{1, 512, 131072 - 512, "", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<CCaptureSaveCase>& info) {
                             const CCaptureSaveCase& c = info.param;
                             return "Transfer" + std::to_string(c.nTransfer) + "Samples" +
                                    std::to_string(c.nPretrigger + c.nDepth) + (c.nMode == 2 ? "Of16Bits" : "");
                         });

// A text save writes one line per sample from -P to D-1; in the timed form each line starts with
// the sample's time in seconds.
TEST(CInputBoard, ATextSaveListsTheCaptureFromMinusThePretrigger)
{
    CSimRig rig;
    rig.Discover();
    CInputBoard* in = rig.In();
    ASSERT_NE(in, nullptr);
    Capture(rig, 1, 512, 1024);
    const double period = in->GetSamplePeriod();
    const std::string plain = rig.m_dir.File("plain.asc"), timed = rig.m_dir.File("timed.asc");
    rig.m_platform.QueueFile({plain, 1, false});
    ASSERT_TRUE(in->SavePatternFile(true));
    rig.m_platform.QueueFile({timed, 1, true});
    rig.m_platform.UseManualClock();
    ASSERT_TRUE(in->SavePatternFile(true));

    const std::string text = ReadText(plain);
    // Each plain line is a zero-padded 10-digit value and a newline, 11 characters, so 1536
    // samples give 1536 * 11 characters.
    ASSERT_EQ(text.size(), 1536u * 11);
    for (int i = -512; i < 1024; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%.10u\n", Played(*rig.Out(), i) & 0xFF);
        ASSERT_EQ(text.substr(size_t(i + 512) * 11, 11), line) << i;
    }
    char first[40];
    // The time of sample -512 is -512 times the sample period, scaled by 1e-9 and printed with 9
    // decimals.
    std::snprintf(first, sizeof first, "%.9f\t%.10u\n", -512 * period * 1e-9, Played(*rig.Out(), -512) & 0xFF);
    const std::string timedText = ReadText(timed);
    EXPECT_EQ(timedText.substr(0, timedText.find('\n') + 1), first);
    EXPECT_EQ(std::count(timedText.begin(), timedText.end(), '\n'), 1536);
    EXPECT_EQ(in->m_nState, 0);
    // The second progress dialog belongs to the timed save and must end at 100 percent.
    ASSERT_EQ(rig.m_platform.m_aProgress.size(), 2u);
    EXPECT_EQ(rig.m_platform.m_aProgress[1].nPos, 100);
    EXPECT_EQ(rig.m_platform.m_aProgress[1].strMessage, "34 K of 34 K saved,\nTime used = 0 minute 0 second");
}

// The file name to save, and the size in kilobytes that the message must quote for it.
struct CNoSpaceCase {
    std::string strName;
    int nKb; // the size the message gives
};
class CInputSaveNoSpace : public ::testing::TestWithParam<CNoSpaceCase> {};

// When the volume lacks room, the save is refused before anything is written: the old file is
// untouched, no progress dialog appears and the capture stays readable.
TEST_P(CInputSaveNoSpace, IsRefusedNamingTheVolumeAndKeepsTheOldFile)
{
    CSimRig rig;
    rig.Discover();
    CInputBoard* in = rig.In();
    ASSERT_NE(in, nullptr);
    Capture(rig, 1, 512, 8192 - 512);
    const std::string path = rig.m_dir.File(GetParam().strName);
    WriteBytes(path, {'o', 'l', 'd'});
    // A free space of 100 is too small for either file type.
    rig.m_platform.SetFreeDiskSpace(100);
    rig.m_platform.QueueFile({path, 0, false});
    EXPECT_FALSE(in->SavePatternFile(true));
    // The message names the volume root and the file size; for .sig 8192 one-byte samples give 8
    // KB, and for .asc 11 bytes per sample give 8192 * 11 / 1024 = 88 KB.
    EXPECT_EQ(rig.m_platform.Texts(), std::vector<std::string>{"Drive <" + rig.m_platform.VolumeRoot(rig.m_dir.Path()) +
                                                               "> does not have enough free space for a " +
                                                               std::to_string(GetParam().nKb) + "KB file. "});
    EXPECT_TRUE(rig.m_platform.m_aProgress.empty());
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(in->m_nState, 0);
    bool ok = false;
    EXPECT_EQ(in->GetSample(0, &ok), Played(*rig.Out(), 0) & 0xFF);
    EXPECT_TRUE(ok);
}

// Each case is named by the last three characters of its file name.
INSTANTIATE_TEST_SUITE_P(Types, CInputSaveNoSpace,
                         ::testing::Values(CNoSpaceCase{"full.sig", 8}, CNoSpaceCase{"full.asc", 8192 * 11 / 1024}),
                         [](const ::testing::TestParamInfo<CNoSpaceCase>& info) {
                             return info.param.strName.substr(info.param.strName.size() - 3);
                         });

// If the disk fills partway through a save, the old file must survive, the partial file must be
// removed, and the message must give the system's error text.
TEST(CInputBoard, AWriteFailureMidwayKeepsTheOldFileAndSaysWhy)
{
    CSimRig rig;
    rig.Discover();
    CInputBoard* in = rig.In();
    ASSERT_NE(in, nullptr);
    Capture(rig, 1, 512, 300000 - 512);
    const std::string path = rig.m_dir.File("keep.sig");
    WriteBytes(path, {'o', 'l', 'd'});
    // The directory is counted before saving, so after the failure the count shows no extra file
    // was left.
    const size_t files = FileCount(rig.m_dir.Path());
    rig.m_platform.QueueFile({path, 0, false});
    bool saved;
    {
        // The disk fills up after the header and the first block.
        CScriptedWrites full(rig.m_platform, CScriptedWrites::DiskFullAfter(512 + 131072));
        // The scripted writes stay in force only inside this block, for this save alone.
        saved = in->SavePatternFile(false);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FileCount(rig.m_dir.Path()), files); // the partial file is gone
    EXPECT_EQ(rig.m_platform.Texts(),
              std::vector<std::string>{"An error happened while saving Sorel signal file.\n\nError = " +
                                       rig.m_platform.ErrorText(ENOSPC)});
    EXPECT_EQ(in->m_nState, 0);
    ASSERT_EQ(rig.m_platform.m_aProgress.size(), 1u);
    // A failed save leaves the progress dialog with nCloseSeconds at -1 instead of the 1 a
    // successful save uses.
    EXPECT_EQ(rig.m_platform.m_aProgress[0].nCloseSeconds, -1);
}
