/*
 * Tests COutputBoard, the pattern board on the simulated driver: its defaults after discovery, its
 * clock and model tables, how enabled patterns are loaded, and generating and triggering across a
 * chain. They also check what an input board on the same rig records, and how pattern signal files
 * are loaded and saved. Several tests replace the driver's bound ptx_load_pattern and
 * ptx_software_trigger entries with RecordLoad and CountTrigger. These record into file-level
 * globals, which each test clears before generating.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "support/CSimRig.h"
#include "support/SignalFileFixtures.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// The load calls a board made, recorded by replacing the bound
// ptx_load_pattern entry of the loaded simulator.
struct CLoadCall {
    const void* pData;
    int32_t nBytes;
    int32_t nRepeat;
    int16_t nLast;
};
std::vector<CLoadCall> g_aLoads;
// Records each load call and returns 0 as the driver's result.
int16_t RecordLoad(const void* data, int32_t bytes, int32_t repeat, int16_t last)
{
    g_aLoads.push_back({data, bytes, repeat, last});
    return 0;
}
int g_nTriggers = 0;
// Counts software triggers instead of firing the simulated one.
int16_t CountTrigger(void)
{
    ++g_nTriggers;
    return 0;
}

CSimRig::COptions Ptx(const std::string& extra, int boards = 1)
{
    CSimRig::COptions o;
    o.strPtxIni = DefaultPtxIni(extra, boards);
    return o;
}

} // namespace

TEST(COutputBoard, InitialisationSetsTheDefaults)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->m_szModel, "PX-40");
    EXPECT_EQ(out->m_nBits, 32);
    EXPECT_EQ(out->m_nBytes, 4);
    // 4194304 samples of 4 bytes each.
    EXPECT_EQ(out->m_nMemory, 4194304 * 4);
    EXPECT_EQ(out->m_nClock, 25);
    EXPECT_EQ(out->m_nClockSet, 25);
    EXPECT_EQ(out->GetTriggerSource(), 1);
    EXPECT_EQ(out->GetTriggerLevel(), 128);
    EXPECT_EQ(out->GetSyncOut(), 1);
    EXPECT_EQ(out->GetLoop(), 0);
    EXPECT_EQ(out->GetPretrigger(), 0);
    // A period of 25 goes with the default clock index 25, which the setup file names 40 MHz.
    EXPECT_DOUBLE_EQ(out->GetSamplePeriod(), 25.0);
    EXPECT_FALSE(out->IsExternalClock());
    // The settings record keeps the driver's own leading bytes untouched.
    EXPECT_EQ(out->m_pSettings->GetU16(0), 0x5850u); // driver bytes carried along
    ASSERT_EQ(out->m_aPatterns.GetCount(), 1);
    EXPECT_EQ(out->m_aPatterns.GetAt(0)->m_nKind, CPatternItem::KindCounter);
    EXPECT_EQ(out->m_aPatterns.GetAt(0)->m_nLength, 2048);
    out->SetBoardMode(7);
    // SetBoardMode writes only the pending record.
    EXPECT_EQ(out->m_pSettingsSet->GetI16(COutputBoard::RecMode), 7);
    // With no path and no file queued on the platform, the load returns false.
    EXPECT_FALSE(out->LoadPatternFile(nullptr));
}

struct COutputClockCase {
    int nType, nDefault, nPositionOf25;
};
class COutputClocks : public ::testing::TestWithParam<COutputClockCase> {};
TEST_P(COutputClocks, DefaultAndPosition)
{
    // Each type has its own default clock and its own place for index 25. Type 256 has default 0,
    // and index 25 is not in its table, so its position is −1.
    EXPECT_EQ(COutputBoard::OutputDefaultClock(GetParam().nType), GetParam().nDefault);
    EXPECT_EQ(COutputBoard::OutputClockPosition(GetParam().nType, 25), GetParam().nPositionOf25);
}
INSTANTIATE_TEST_SUITE_P(Table, COutputClocks,
                         ::testing::Values(COutputClockCase{1024, 27, 24}, COutputClockCase{2048, 26, 23},
                                           COutputClockCase{4096, 25, 24}, COutputClockCase{256, 0, -1}));

TEST(COutputBoard, ModelTable)
{
    // An unknown type such as 77 falls back to "Demo" with 32 bits. The first pattern always takes
    // the board's width.
    for (auto [type, model, bits] : {std::tuple{256, "PX-10", 8}, std::tuple{1024, "PX-20", 12},
                                     std::tuple{2048, "PX-30", 32}, std::tuple{77, "Demo", 32}}) {
        CSimRig rig(Ptx("[Board1]\nType=" + std::to_string(type) + "\n"));
        COutputBoard* out = rig.Discover().Output();
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out->m_szModel, model);
        EXPECT_EQ(out->m_nBits, bits);
        EXPECT_EQ(out->m_aPatterns.GetAt(0)->m_nBits, bits);
    }
}

struct CLoadCase {
    const char* szName;
    std::vector<int> aEnabled; // per pattern
    std::vector<int> aLengths;
    int nExpectedCalls;
    int nLastCall; // index of the call with the last-piece flag, -1 none
};
class COutputLoad : public ::testing::TestWithParam<CLoadCase> {};
TEST_P(COutputLoad, LoadsTheEnabledPatternsInOrder)
{
    const CLoadCase& c = GetParam();
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    out->m_aPatterns.Clear();
    for (size_t i = 0; i < c.aEnabled.size(); ++i) {
        auto item = CPatternList::CreatePattern(CPatternItem::KindCounter, c.aLengths[i], 32);
        item->m_bEnabled = c.aEnabled[i];
        // Gives each pattern a different iteration count (1, 2, 3), so each call's repeat can be
        // matched to its pattern.
        item->m_nIteration = static_cast<int>(i) + 1;
        out->m_aPatterns.Append(std::move(item));
    }
    // Replaces the driver's loader for this rig only after discovery, so the board's next load
    // reaches RecordLoad.
    rig.m_discovery.OutputDriver()->ptx_load_pattern = &RecordLoad;
    g_aLoads.clear();
    out->LoadPatterns();
    ASSERT_EQ(static_cast<int>(g_aLoads.size()), c.nExpectedCalls);
    int call = 0;
    for (size_t i = 0; i < c.aEnabled.size(); ++i) {
        if (!c.aEnabled[i])
            continue;
        // The board passes the pattern's own buffer, not a copy.
        EXPECT_EQ(g_aLoads[call].pData, out->m_aPatterns.GetAt(static_cast<int>(i))->m_pData); // no copy
        // 32-bit samples, so a length of 100 gives 400 bytes.
        EXPECT_EQ(g_aLoads[call].nBytes, c.aLengths[i] * 4);
        EXPECT_EQ(g_aLoads[call].nRepeat, static_cast<int>(i) + 1);
        // Only the last enabled pattern carries the last-piece flag. The "OnlyTheMiddle" case
        // therefore flags call 0.
        EXPECT_EQ(g_aLoads[call].nLast, call == c.nLastCall ? 1 : 0);
        ++call;
    }
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
}
INSTANTIATE_TEST_SUITE_P(Patterns, COutputLoad,
                         ::testing::Values(CLoadCase{"FirstTwoOfThree", {1, 1, 0}, {100, 200, 300}, 2, 1},
                                           CLoadCase{"NoneEnabled", {0, 0}, {100, 200}, 0, -1},
                                           CLoadCase{"OnlyTheMiddle", {0, 1, 0}, {100, 200, 300}, 1, 0},
                                           CLoadCase{"AllThree", {1, 1, 1}, {8, 16, 24}, 3, 2}),
                         [](const ::testing::TestParamInfo<CLoadCase>& info) {
                             return std::string(info.param.szName);
                         });

TEST(COutputBoard, APatternLargerThanTheBoardGivesTheCapacityMessage)
{
    CSimRig rig(Ptx("[Board1]\nMemorySamples=262144\n"));
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    // 262144 samples of 4 bytes give a capacity of 1048576 bytes.
    EXPECT_EQ(out->Capacity(), 1048576);
    out->m_aPatterns.Clear();
    out->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, 300000, 32));
    rig.m_discovery.OutputDriver()->ptx_load_pattern = &RecordLoad;
    g_aLoads.clear();
    out->LoadPatterns();
    // 300000 samples take 1200000 bytes. The message names both figures, and exactly the capacity
    // is loaded.
    ASSERT_EQ(rig.m_platform.m_aMessages.size(), 1u);
    EXPECT_EQ(
        rig.m_platform.m_aMessages[0].strText,
        "This Pattrix card cannot hold 1200000 bytes of data.\nCard will only be loaded with 1048576 bytes of data.");
    int64_t total = 0;
    for (const CLoadCall& call : g_aLoads)
        total += call.nBytes;
    EXPECT_EQ(total, 1048576);
    ASSERT_FALSE(g_aLoads.empty());
    EXPECT_EQ(g_aLoads.back().nLast, 1);
}

TEST(COutputBoard, GenerateLoadsOnlyWhenAsked)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    rig.m_discovery.OutputDriver()->ptx_load_pattern = &RecordLoad;
    rig.m_discovery.OutputDriver()->ptx_software_trigger = &CountTrigger;
    g_aLoads.clear();
    g_nTriggers = 0;
    // Generate(true) loads the list and triggers once. Afterwards the board is no longer modified.
    EXPECT_TRUE(out->Generate(true));
    EXPECT_EQ(g_aLoads.size(), 1u);
    EXPECT_EQ(g_nTriggers, 1);
    EXPECT_EQ(out->m_bModified, 0);
    // Generate(false) skips the load but still triggers.
    EXPECT_TRUE(out->Generate(false));
    EXPECT_EQ(g_aLoads.size(), 1u);
    EXPECT_EQ(g_nTriggers, 2);
    // External trigger: started, not triggered.
    out->SetTriggerSource(0);
    // With the external source, generation starts without a software trigger. Trigger fires one by
    // hand.
    EXPECT_TRUE(out->Generate(false));
    EXPECT_EQ(out->GetTriggerSource(), 0);
    EXPECT_EQ(g_nTriggers, 2);
    out->Trigger();
    EXPECT_EQ(g_nTriggers, 3);
}

TEST(COutputBoard, AChainStartsEveryBoardAndTriggersOnce)
{
    CSimRig rig(Ptx("", 3));
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->ChainLength(), 3);
    auto* slave = static_cast<COutputBoard*>(out->m_pNext);
    // A slave's clock in force is 0 until the first configuration, while its pending clock is
    // already the default 25.
    EXPECT_EQ(slave->m_nClock, 0); // External until the first configuration
    EXPECT_EQ(slave->m_nClockSet, 25);
    // SetLoop on the master writes the pending record of every board in the chain.
    out->SetLoop(5);
    for (CBoard* b = out; b; b = b->m_pNext)
        EXPECT_EQ(static_cast<COutputBoard*>(b)->m_pSettingsSet->GetU16(COutputBoard::RecLoop), 5);
    rig.m_discovery.OutputDriver()->ptx_load_pattern = &RecordLoad;
    rig.m_discovery.OutputDriver()->ptx_software_trigger = &CountTrigger;
    g_aLoads.clear();
    g_nTriggers = 0;
    // Generate configures the chain, has each board load its own list and triggers only once,
    // through the master.
    EXPECT_TRUE(out->Generate(true));
    EXPECT_EQ(g_aLoads.size(), 3u); // each board loads its own list
    EXPECT_EQ(g_nTriggers, 1);
    EXPECT_EQ(slave->m_nClock, 25);
    EXPECT_EQ(slave->GetLoop(), 5);
    // Trigger on a slave does nothing, so the count stays at 1.
    slave->Trigger(); // nothing on a slave
    EXPECT_EQ(g_nTriggers, 1);
    out->Trigger();
    EXPECT_EQ(g_nTriggers, 2);
    out->Stop();
}

TEST(COutputBoard, PatternIterationsAndSeveralPatternsPlayInOrder)
{
    CSimRig rig;
    CBoardDiscovery& d = rig.Discover();
    COutputBoard* out = d.Output();
    CInputBoard* in = d.Input();
    out->m_aPatterns.Clear();
    for (int p = 0; p < 2; ++p) {
        auto item = CPatternList::CreatePattern(CPatternItem::KindEmpty, 1000, 32);
        for (int i = 0; i < 1000; ++i)
            reinterpret_cast<uint32_t*>(item->m_pData)[i] = static_cast<uint32_t>(p * 100 + i % 50);
        // The first pattern plays twice, so with loop 1 the input should see 1000 × 2 + 1000 =
        // 3000 samples.
        item->m_nIteration = p == 0 ? 2 : 1;
        out->m_aPatterns.Append(std::move(item));
    }
    in->m_nTriggerTimeout = 0;
    // The depth of 3000 covers exactly the played samples.
    in->SetDepth(3000);
    out->SetLoop(1);
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    ASSERT_TRUE(out->Generate(true));
    ASSERT_NE(rig.PollUntilComplete(*in), -1);
    // Indices from −512 read the pretrigger, which must be idle 0. Samples 0–1999 hold the first
    // pattern twice, 2000–2999 the second, and samples from 3000 on are idle again.
    for (int i = -512; i < 3008; ++i) {
        uint32_t expected = 0;
        if (i >= 0 && i < 2000)
            expected = static_cast<uint32_t>((i % 1000) % 50);
        else if (i >= 2000 && i < 3000)
            expected = static_cast<uint32_t>(100 + (i - 2000) % 50);
        bool ok = false;
        ASSERT_EQ(in->GetSample(i, &ok), expected) << i; // idle 0 after the one pass
    }
}

TEST(COutputBoard, StopEndsTheOutput)
{
    CSimRig rig;
    CBoardDiscovery& d = rig.Discover();
    CInputBoard* in = d.Input();
    ASSERT_TRUE(d.Output()->Generate(true));
    d.Output()->Stop();
    in->m_nTriggerTimeout = 0;
    EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
    // After Stop no pulse arrives. Finish forces the acquisition, and every sample reads 0.
    in->Finish(); // no pulse comes: forced, and the wire is idle from the force on
    for (int i = 0; i < 2048; i += 3) {
        bool ok = false;
        ASSERT_EQ(in->GetSample(i, &ok), 0u) << i;
    }
}

TEST(COutputBoard, AnExternalTriggerStartsTheGenerationByItself)
{
    // A delay of 1 lets the simulated external trigger fire by itself after 1 ms. −1 never fires.
    for (const char* delay : {"1", "-1"}) {
        CSimRig rig(Ptx(std::string("ExternalTriggerMs=") + delay + "\n"));
        CBoardDiscovery& d = rig.Discover();
        COutputBoard* out = d.Output();
        CInputBoard* in = d.Input();
        out->SetTriggerSource(0);
        in->m_nTriggerTimeout = 0;
        EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
        ASSERT_TRUE(out->Generate(true));
        if (delay[0] == '-') {
            // Never fires: nothing plays until the manual trigger.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            EXPECT_EQ(in->Poll(), CInputBoard::StatusWaiting);
            out->Trigger();
        }
        ASSERT_NE(rig.PollUntilComplete(*in), -1);
        for (int i = 0; i < 2048; i += 7) {
            bool ok = false;
            // On this rig, the default counter pattern reads back as the low byte of its index.
            ASSERT_EQ(in->GetSample(i, &ok), static_cast<uint32_t>(i) & 0xFF) << i;
        }
    }
}

// --- pattern files ---------------------------------------------------------------------

namespace {

// A signal file of length samples of a kind, written by a pattern item.
std::string MakeSignalFile(const CTempDir& dir, const std::string& name, int bits, int length, int kind)
{
    CPatternItem item;
    // The item creates the samples and writes them. Save(false, …) is the call the tests use for
    // binary signal files.
    EXPECT_TRUE(item.Create(length, bits, kind));
    const std::string path = dir.File(name);
    EXPECT_TRUE(item.Save(false, path.c_str()));
    return path;
}

CSignalHeader ReadHeader(const std::vector<uint8_t>& bytes)
{
    CSignalHeader h;
    // A file shorter than a header gives a default header, so a later check fails instead of
    // reading past the end.
    if (bytes.size() >= CSignalHeader::Size)
        h.Decode(bytes.data());
    return h;
}

} // namespace

struct CBoardWidthCase {
    int nType, nBits, nBytes;
};
class COutputPatternFile : public ::testing::TestWithParam<CBoardWidthCase> {};

TEST_P(COutputPatternFile, LoadReplacesTheCurrentPatternAtTheBoardsWidth)
{
    const CBoardWidthCase c = GetParam();
    CSimRig rig(Ptx("[Board1]\nType=" + std::to_string(c.nType) + "\n"));
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->m_nBits, c.nBits);
    const std::string path = MakeSignalFile(rig.m_dir, "sine.sig", c.nBits, 1000, CPatternItem::KindSine);
    // A second pattern is added and selected, so the load must replace index 1 and leave the first
    // pattern's object in place.
    out->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindSquare, 64, c.nBits));
    CPatternItem* first = out->m_aPatterns.GetAt(0);
    out->SelectPattern(1);

    ASSERT_TRUE(out->LoadPatternFile(path.c_str()));
    ASSERT_EQ(out->m_aPatterns.GetCount(), 2);
    EXPECT_EQ(out->m_aPatterns.GetAt(0), first);
    CPatternItem* loaded = out->m_aPatterns.GetAt(1);
    EXPECT_EQ(loaded->m_nKind, CPatternItem::KindFile);
    EXPECT_EQ(loaded->m_nBits, c.nBits);
    EXPECT_EQ(loaded->m_nBytes, c.nBytes);
    // The loaded samples are compared with a new sine of the same length and width.
    EXPECT_EQ(out->GetPatternLength(1), 1000);
    CPatternItem reference;
    ASSERT_TRUE(reference.Create(1000, c.nBits, CPatternItem::KindSine));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(out->GetSample(i, nullptr), reference.GetSample(i)) << i;
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
}

struct CSaveCase {
    int nType, nBits, nLength, nSlope, nSlopeWritten, nSource, nSourceWritten, nFormat, nOffset, nResolution,
        nResolution32;
};
class COutputSave : public ::testing::TestWithParam<CSaveCase> {};

TEST_P(COutputSave, WritesTheBoardsSettingsTheSamplesAndZeroPadding)
{
    const CSaveCase c = GetParam();
    CSimRig rig(Ptx("[Board1]\nType=" + std::to_string(c.nType) + "\n"));
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    out->m_aPatterns.Clear();
    out->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindTriangle, c.nLength, c.nBits));
    out->SetTriggerSlope(c.nSlope);
    out->SetTriggerSource(c.nSource);
    out->SetTriggerLevel(77);
    // The trigger option is set straight in the pending record, which has no setter for it.
    // Configure then puts it into force.
    out->m_pSettingsSet->SetI16(COutputBoard::RecTrigOption, 3);
    out->Configure(); // the settings come into force
    const std::string path = rig.m_dir.File("saved.sig");
    // Queues the path that the save dialog will return.
    rig.m_platform.QueueFile({path, 0, false});

    ASSERT_TRUE(out->SavePatternFile(false));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const size_t data = size_t(c.nLength) * out->m_nBytes;
    // The data is padded with zeros to a multiple of 4096 after a 512-byte header. 1000 one-byte
    // samples fill one page, 3000 × 2 = 6000 bytes need 8192, and 1024 × 4 = 4096 needs no
    // padding.
    const size_t padded = (data + 4095) / 4096 * 4096;
    ASSERT_EQ(bytes.size(), 512 + padded);
    for (size_t i = 512 + data; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    const CSignalHeader h = ReadHeader(bytes);
    EXPECT_EQ(h.nRateIndex, out->m_nClock);
    EXPECT_EQ(h.nBoardType, c.nType);
    EXPECT_EQ(h.nSampleBits, c.nBits);
    EXPECT_EQ(h.nSampleCount, c.nLength);
    // A saved pattern counts as all post trigger, from address 0 up to length − 1.
    EXPECT_EQ(h.nPostTrigger, c.nLength);
    EXPECT_EQ(h.nTriggerAddress, 0);
    EXPECT_EQ(h.nEndAddress, c.nLength - 1);
    EXPECT_EQ(h.nTrigSlope, c.nSlopeWritten);
    EXPECT_EQ(h.nTrigSource, c.nSourceWritten);
    EXPECT_EQ(h.nTrigLevel, 77);
    EXPECT_EQ(h.nTrigOption, 3);
    EXPECT_EQ(h.bMultipleRecord, 0);
    EXPECT_EQ(h.nFormatCode, c.nFormat);
    EXPECT_EQ(h.nSampleOffset, c.nOffset);
    EXPECT_EQ(h.nSampleResolution, c.nResolution);
    if (c.nBits == 32) {
        EXPECT_EQ(uint32_t(h.nSampleResolution32), uint32_t(c.nResolution32));
    }

    CPatternItem back;
    ASSERT_TRUE(back.LoadFile(c.nBits, path.c_str()));
    ASSERT_EQ(back.m_nLength, c.nLength);
    CPatternItem* saved = out->m_aPatterns.GetAt(0);
    for (int i = 0; i < c.nLength; ++i)
        ASSERT_EQ(back.GetSample(i), saved->GetSample(i)) << i;
    // The pattern now belongs to the file: Save goes there without asking.
    EXPECT_EQ(saved->m_szName, path);
    // The second save writes to the file now named by the pattern, so only one file request was
    // made.
    EXPECT_TRUE(out->SavePatternFile(false));
    EXPECT_EQ(rig.m_platform.m_aFileRequests.size(), 1u);
    EXPECT_EQ(rig.m_platform.m_nUnexpected, 0);
}

// Slopes of 20 and −2 are written as 1, and the source 0x1001 as 1. Format code, offset and
// resolution depend on the width.
INSTANTIATE_TEST_SUITE_P(Widths, COutputSave,
                         // A slope of 16 or more, or below 0, is written as 1; the manual trigger 0x1001 as the
                         // software trigger 1 (a header the reader would refuse otherwise).
                         ::testing::Values(CSaveCase{256, 8, 1000, 20, 1, 0, 0, 0, 127, 128, 0},
                                           CSaveCase{1024, 12, 3000, 1, 1, 1, 1, 1, -1, 2048, 0},
                                           CSaveCase{4096, 32, 1024, 0, 0, 0x1001, 1, 3, 0, 0,
                                                     int32_t(0x80000000u)}, // one page: no padding
                                           CSaveCase{4096, 32, 1500, -2, 1, 0, 0, 3, 0, 0, int32_t(0x80000000u)}),
                         [](const ::testing::TestParamInfo<CSaveCase>& info) {
                             // Names each case by board type and length.
                             return "Type" + std::to_string(info.param.nType) + "Length" +
                                    std::to_string(info.param.nLength);
                         });

INSTANTIATE_TEST_SUITE_P(Widths, COutputPatternFile,
                         ::testing::Values(CBoardWidthCase{256, 8, 1}, CBoardWidthCase{1024, 12, 2},
                                           CBoardWidthCase{4096, 32, 4}),
                         [](const ::testing::TestParamInfo<CBoardWidthCase>& info) {
                             // Names each case by board type.
                             return "Type" + std::to_string(info.param.nType);
                         });

TEST(COutputBoard, AFileLargerThanTheBoardIsLoadedWithTheCapacityMessage)
{
    CSimRig rig(Ptx("[Board1]\nMemorySamples=262144\n"));
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    const std::string path = MakeSignalFile(rig.m_dir, "big.sig", 32, 300000, CPatternItem::KindCounter);
    ASSERT_TRUE(out->LoadPatternFile(path.c_str()));
    EXPECT_EQ(out->m_aPatterns.GetCount(), 1);
    // The message appears, yet the whole file of 300000 samples stays in the list.
    EXPECT_EQ(out->GetPatternLength(0), 300000);
    EXPECT_EQ(rig.m_platform.Texts(), std::vector<std::string>{"This Pattrix card cannot hold 1200000 bytes of data.\n"
                                                               "Card will only be loaded with 1048576 bytes of data."});
}

TEST(COutputBoard, ALoadThatFailsOrIsCancelledLeavesTheListAsItWas)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    CPatternItem* before = out->m_aPatterns.GetAt(0);
    const std::string notSignal = rig.m_dir.File("text.sig");
    // 600 bytes that are not a signal file, enough to cover a 512-byte header.
    std::ofstream(notSignal) << std::string(600, 'x');

    rig.m_platform.QueueFileCancel();
    // A cancelled dialog returns false without a message.
    EXPECT_FALSE(out->LoadPatternFile(nullptr));
    EXPECT_TRUE(rig.m_platform.m_aMessages.empty());
    EXPECT_FALSE(out->LoadPatternFile(rig.m_dir.File("missing.sig").c_str()));
    EXPECT_FALSE(out->LoadPatternFile(notSignal.c_str()));
    // The missing file and the bad file show one message each, and the first pattern stays the
    // same object.
    EXPECT_EQ(rig.m_platform.m_aMessages.size(), 2u);
    EXPECT_EQ(out->m_aPatterns.GetCount(), 1);
    EXPECT_EQ(out->m_aPatterns.GetAt(0), before);
}

TEST(COutputBoard, ATextSaveWritesOneLinePerSampleAtTheBoardsPeriod)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    ASSERT_DOUBLE_EQ(out->GetSamplePeriod(), 25.0);
    const std::string path = rig.m_dir.File("pattern.asc");
    // Queues the text file path for the save dialog.
    rig.m_platform.QueueFile({path, 1, true});
    ASSERT_TRUE(out->SavePatternFile(true));
    const std::string text = ReadText(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), CPatternList::DefaultLength);
    // Each line holds the time in seconds, with 9 decimals, then the sample as 10 digits. The
    // default period of 25 gives 0.000000025.
    EXPECT_EQ(text.substr(0, 46), "0.000000000\t0000000000\n0.000000025\t0000000001\n");
    ASSERT_EQ(rig.m_platform.m_aProgress.size(), 1u);
    // A single progress report at 100 marks the end.
    EXPECT_EQ(rig.m_platform.m_aProgress[0].nPos, 100);
}

TEST(COutputBoard, AMappedPatternSavesItselfIntoItsFile)
{
    CSimRig rig;
    COutputBoard* out = rig.Discover().Output();
    ASSERT_NE(out, nullptr);
    // 600000 samples of 4 bytes, which the load maps onto the file.
    const std::string path = MakeSignalFile(rig.m_dir, "large.sig", 32, 600000, CPatternItem::KindCounter);
    ASSERT_TRUE(out->LoadPatternFile(path.c_str()));
    CPatternItem* item = out->m_aPatterns.GetAt(0);
    ASSERT_TRUE(item->IsMapped());
    item->m_pData[0] = 0xAB;
    item->m_bModified = 1;

    // A mapped pattern is saved into its own file with a message, without a save dialog.
    ASSERT_TRUE(out->SavePatternFile(false));
    EXPECT_EQ(rig.m_platform.Texts(), std::vector<std::string>{"Mapped data saved successfully."});
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 512u + 600000u * 4);
    EXPECT_EQ(ReadHeader(bytes).nSampleCount, 600000);
    // Byte 512 is the first data byte, so the change shows there. The last sample's low byte sits
    // at 512 + 4 × 599999.
    EXPECT_EQ(bytes[512], 0xAB);
    EXPECT_EQ(bytes[512 + 4 * 599999], uint8_t(599999 & 0xFF));
}
