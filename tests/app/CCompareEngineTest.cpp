// The compare engine on in-memory pods: the rules of the mask, the offsets,
// the length cut, the window, the navigation and Move Input to Output.
#include "app/CCompareEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ICompareObserver.h"
#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"

using namespace varnel;
using namespace varnel::test;

namespace {

std::vector<uint32_t> Filled(int n, uint32_t value)
{
    return std::vector<uint32_t>(size_t(n), value);
}

std::vector<uint32_t> Counting(int n, uint32_t mask = 0xFFFFFFFFu)
{
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = uint32_t(i) & mask;
    return v;
}

// An engine over two panes, output and input, compared from zero.
struct CPanes {
    CVectorPods out, in;
    CCompareEngine engine;

    CPanes() { engine.Attach(&out, &in); }
    // Compares over the whole data with the given width.
    int CompareAll(int width, int outPos = 0, int inPos = 0)
    {
        engine.Settings().m_nWidth = width;
        engine.ResetCompareLength();
        return engine.Compare(outPos, inPos);
    }
    std::vector<int> Differences()
    {
        std::vector<int> d;
        for (int k = 0; k < engine.Settings().m_nLength; ++k)
            if (!engine.IsSame(k))
                d.push_back(k);
        return d;
    }
};

class CRecorder : public ICompareObserver {
public:
    void OnDifference(int position) override { aFound.push_back(position); }
    bool IsCancelled() override { return ++nAsked > nCancelAfter; }
    std::vector<int> aFound;
    int nAsked = 0;
    int nCancelAfter = 1 << 30;
};

} // namespace

TEST(CCompareEngine, TheWidthMasksBothValues)
{
    CFakePlatform platform;
    struct Case {
        uint32_t out, in;
        int width;
        int boardBits; // 0: no boards
        int differing;
    };
    const Case cases[] = {
        {0x0F, 0x1F, 4, 0, 0},      {0x0F, 0x1F, 5, 0, 20},      {0x80000000u, 0, 40, 0, 20},
        {0x80000000u, 0, 31, 0, 0}, {0x80000000u, 0, 32, 0, 20}, {0xFF, 0, 0, 0, 0},
        {0xFF, 0, -3, 0, 0},        {0x100, 0, 32, 8, 0},        {0x80, 0, 32, 8, 20},
    };
    for (const Case& c : cases) {
        CPanes p;
        p.out.AddPod(32, Filled(20, c.out));
        p.in.AddPod(32, Filled(20, c.in));
        p.engine.SetBoardBits(c.boardBits, c.boardBits);
        EXPECT_EQ(p.CompareAll(c.width), c.differing) << c.out << " width " << c.width;
        const CCompareSettings& s = p.engine.Settings();
        if (c.differing) {
            EXPECT_EQ(s.m_nFirstDiff, 0);
            EXPECT_EQ(s.m_nLastDiff, 19);
        } else {
            EXPECT_EQ(s.m_nFirstDiff, CCompareSettings::NoFirstDiff);
            EXPECT_EQ(s.m_nLastDiff, -1);
        }
        if (c.boardBits) {
            EXPECT_EQ(s.m_nWidth, c.boardBits); // capped by the boards
        }
    }
}

TEST(CCompareEngine, APositionDiffersWhenAnyPodDiffers)
{
    CFakePlatform platform;
    CPanes p;
    p.out.AddPod(8, Counting(300, 0xFF));
    p.out.AddPod(16, Counting(300));
    p.in.AddPod(8, Counting(300, 0xFF));
    p.in.AddPod(16, Counting(300));
    p.in.SetSample(1, 7, 0xBEEF);
    p.out.AddPod(8, Filled(300, 1)); // a third pod the Input pane lacks: not compared
    EXPECT_EQ(p.CompareAll(16), 1);
    EXPECT_EQ(p.Differences(), std::vector<int>{7});
    EXPECT_EQ(p.engine.Settings().m_nFirstDiff, 7);
    EXPECT_EQ(p.engine.Settings().m_nLastDiff, 7);
}

TEST(CCompareEngine, ACompareComputesEveryWindowOnceWithItsProgress)
{
    struct Case {
        int length;
        int windows;
        int lastWindowStart;
    };
    for (const Case& c : {Case{250, 3, 200}, Case{200, 3, 200}, Case{99, 1, 0}, Case{0, 1, 0}}) {
        CFakePlatform platform;
        CPanes p;
        CRecorder rec;
        // Every position differs, so the windows' sizes show in the count.
        p.out.AddPod(8, Filled(c.length, 1));
        p.in.AddPod(8, Filled(c.length, 2));
        p.engine.Settings().m_nWidth = 8;
        p.engine.ResetCompareLength();
        EXPECT_EQ(p.engine.Compare(0, 0, &rec), c.length);
        EXPECT_EQ(int(rec.aFound.size()), c.length);
        EXPECT_EQ(p.engine.Settings().m_nWindowStart, c.lastWindowStart) << c.length;
        ASSERT_EQ(platform.m_aProgress.size(), 1u);
        const auto& bar = platform.m_aProgress[0];
        EXPECT_TRUE(bar.bShowClose);
        EXPECT_EQ(bar.strTitle, "Compare the data between Digital input and Digital output");
        EXPECT_EQ(bar.nHi, c.windows);
        std::vector<int> positions;
        for (int i = 0; i <= c.windows; ++i)
            positions.push_back(i);
        EXPECT_EQ(bar.aPositions, positions);
        EXPECT_EQ(bar.aMessages.front(), "Please wait ...");
        EXPECT_EQ(bar.strMessage, c.length
                                      ? "Please wait ... Done !\n" + std::to_string(c.length) + " Differences found."
                                      : std::string("Please wait ... Done !\nNo differences found."));
        EXPECT_EQ(bar.nCloseSeconds, -1);
        EXPECT_TRUE(p.engine.IsActive());
    }
}

TEST(CCompareEngine, FromPresentPairsThePanesPositionsAndCutsTheLength)
{
    CFakePlatform platform;
    CPanes p;
    // Output sample 40 + k pairs with Input sample 10 + k.
    std::vector<uint32_t> out = Counting(300, 0xFF), in(200);
    for (int i = 0; i < 200; ++i)
        in[size_t(i)] = uint32_t(i + 30) & 0xFF;
    in[15] ^= 1; // compare position 5
    p.out.AddPod(8, out);
    p.in.AddPod(8, in);
    p.engine.Settings().m_nMode = 2;
    EXPECT_EQ(p.CompareAll(8, 40, 10), 1);
    const CCompareSettings& s = p.engine.Settings();
    EXPECT_EQ(s.m_nOutputOffset, 40);
    EXPECT_EQ(s.m_nInputOffset, 10);
    EXPECT_EQ(s.m_nLength, 190); // min(300 - 40, 200 - 10)
    EXPECT_EQ(p.Differences(), std::vector<int>{5});
    // From zero again: both offsets 0; mode 3 acts the same; another mode
    // keeps the offsets of the last compare.
    for (int mode : {1, 3, 7}) {
        p.engine.EndCompareMarking();
        p.engine.Settings().m_nMode = mode;
        p.engine.Settings().m_nOutputOffset = 40;
        p.engine.Settings().m_nInputOffset = 10;
        p.CompareAll(8, 99, 99);
        EXPECT_EQ(s.m_nOutputOffset, mode == 7 ? 40 : 0) << mode;
        EXPECT_EQ(s.m_nInputOffset, mode == 7 ? 10 : 0) << mode;
    }
}

TEST(CCompareEngine, TheLengthNeverReachesPastAPodsLastSample)
{
    CFakePlatform platform;
    struct Case {
        int outLength, inLength, inFirst, outPods2Length, asked, length;
    };
    const Case cases[] = {
        {2000, 1512, -512, 2000, 5000, 1000}, // a capture ends at index 999
        {2000, 1000, 0, 600, 5000, 600},      // the shortest pod counts
        {2000, 1000, 0, 2000, 300, 300},      // the set length is kept when shorter
    };
    for (const Case& c : cases) {
        CPanes p;
        p.out.AddPod(8, Filled(c.outLength, 3));
        p.out.AddPod(8, Filled(c.outPods2Length, 3));
        p.in.AddPod(8, Filled(c.inLength, 3), c.inFirst);
        p.in.AddPod(8, Filled(c.inLength, 3), c.inFirst);
        p.engine.Settings().m_nLength = c.asked;
        p.engine.PrepareCompare(0, 0);
        EXPECT_EQ(p.engine.Settings().m_nLength, c.length);
    }
}

TEST(CCompareEngine, IsSameRecomputesOutsideTheWindow)
{
    CFakePlatform platform;
    CPanes p;
    std::vector<uint32_t> in = Counting(1000, 0xFF);
    in[150] ^= 4;
    in[420] ^= 4;
    p.out.AddPod(8, Counting(1000, 0xFF));
    p.in.AddPod(8, in);
    EXPECT_EQ(p.CompareAll(8), 2);
    CCompareSettings& s = p.engine.Settings();
    EXPECT_EQ(p.engine.CompareWindow(0, 100), 0);
    EXPECT_EQ(p.engine.IsSame(99), 1);
    EXPECT_EQ(s.m_nWindowStart, 0);
    EXPECT_EQ(p.engine.IsSame(100), 1); // window start + 100: a new window at 100
    EXPECT_EQ(s.m_nWindowStart, 100);
    EXPECT_EQ(p.engine.IsSame(150), 0);
    EXPECT_EQ(s.m_nWindowStart, 100);
    EXPECT_EQ(p.engine.IsSame(420), 0);
    EXPECT_EQ(s.m_nWindowStart, 420);
    EXPECT_EQ(p.engine.IsSame(1000), 1); // past the length: no window
    EXPECT_EQ(p.engine.IsSame(-1), 1);
    EXPECT_EQ(s.m_nWindowStart, 420);
}

TEST(CCompareEngine, NextAndPreviousStepFromDifferenceToDifference)
{
    CFakePlatform platform;
    CPanes p;
    std::vector<uint32_t> in = Counting(1000, 0xFF);
    for (int k : {10, 40, 200, 750})
        in[size_t(k)] ^= 1;
    p.out.AddPod(8, Counting(1000, 0xFF));
    p.in.AddPod(8, in);
    ASSERT_EQ(p.CompareAll(8), 4);
    struct Step {
        int windowAt; // -1: leave the window where it is
        int from;     // the Input pane's position
        bool next;
        std::optional<int> to;
    };
    const Step steps[] = {
        {0, 60, true, 200}, // 200 is entry 0 of a freshly computed window
        {0, 0, true, 10},
        {-1, 10, true, 40},
        {200, 200, true, 750},
        {200, 750, true, std::nullopt},
        {-1, 900, true, std::nullopt},
        {200, 250, false, 200},
        {300, 350, false, 200}, // entry 0 found scanning back from 100
        {100, 150, false, 40},  // the window before 100 ends after the first difference
        {-1, 40, false, 10},
        {-1, 10, false, std::nullopt},
        {-1, 5, false, std::nullopt},
        {900, 60, true, 200}, // asked away from the window: the way from 60 is scanned
        {0, 999, false, 750},
    };
    for (const Step& st : steps) {
        if (st.windowAt >= 0)
            p.engine.CompareWindow(st.windowAt, 100);
        const auto to = st.next ? p.engine.NextDifference(st.from) : p.engine.PreviousDifference(st.from);
        EXPECT_EQ(to, st.to) << (st.next ? "next from " : "previous from ") << st.from;
    }
}

TEST(CCompareEngine, NavigationCountsFromTheInputOffset)
{
    CFakePlatform platform;
    CPanes p;
    std::vector<uint32_t> in = Counting(500, 0xFF);
    in[30 + 70] ^= 1; // compare position 70
    p.out.AddPod(8, Counting(500, 0xFF));
    p.in.AddPod(8, in);
    p.engine.Settings().m_nMode = 2;
    ASSERT_EQ(p.CompareAll(8, 30, 30), 1);
    EXPECT_EQ(p.engine.NextDifference(30), 70);            // the pane shows compare position 0
    EXPECT_EQ(p.engine.NextDifference(100), std::nullopt); // compare position 70
}

TEST(CCompareEngine, NothingToCompareReportsNoDifferences)
{
    for (int length : {0, -5, -250}) {
        CFakePlatform platform;
        CPanes p;
        p.out.AddPod(8, Filled(50, 1));
        p.in.AddPod(8, Filled(50, 2));
        p.engine.Settings().m_nLength = length;
        p.engine.Settings().m_nWidth = 8;
        EXPECT_EQ(p.engine.Compare(0, 0), 0) << length;
        EXPECT_TRUE(p.engine.IsActive());
        EXPECT_EQ(p.engine.IsSame(0), 1);
        EXPECT_EQ(p.engine.NextDifference(0), std::nullopt);
        EXPECT_EQ(platform.m_aProgress[0].strMessage, "Please wait ... Done !\nNo differences found.");
    }
    // No pods at all.
    CFakePlatform platform;
    CCompareEngine engine;
    engine.Settings().m_nLength = 100;
    EXPECT_EQ(engine.Compare(0, 0), 0);
}

TEST(CCompareEngine, EndCompareMarkingClearsTheResultsOnce)
{
    CFakePlatform platform;
    CPanes p;
    p.out.AddPod(8, Filled(10, 1));
    p.in.AddPod(8, Filled(10, 2));
    EXPECT_FALSE(p.engine.EndCompareMarking());
    EXPECT_EQ(p.CompareAll(8), 10);
    const int window = p.engine.Settings().m_nWindowStart;
    EXPECT_TRUE(p.engine.EndCompareMarking());
    EXPECT_FALSE(p.engine.IsActive());
    EXPECT_EQ(p.engine.Settings().m_nFirstDiff, CCompareSettings::NoFirstDiff);
    EXPECT_EQ(p.engine.Settings().m_nLastDiff, -1);
    EXPECT_EQ(p.engine.Settings().m_nWindowStart, window); // the window is kept
    EXPECT_FALSE(p.engine.EndCompareMarking());
}

TEST(CCompareEngine, ACancelledCompareShowsNoResults)
{
    CFakePlatform platform;
    CPanes p;
    p.out.AddPod(8, Filled(1000, 1));
    p.in.AddPod(8, Filled(1000, 2));
    CRecorder rec;
    rec.nCancelAfter = 3;
    p.engine.Settings().m_nWidth = 8;
    p.engine.ResetCompareLength();
    EXPECT_EQ(p.engine.Compare(0, 0, &rec), -1);
    EXPECT_FALSE(p.engine.IsActive());
    EXPECT_EQ(platform.m_aProgress[0].nCloseSeconds, -1);
}

TEST(CCompareEngine, HolesAndASharedSourceReadAsSingleSamples)
{
    CFakePlatform platform;
    CPanes p;
    p.out.AddPod(16, Filled(300, 0x0101));
    p.in.AddPod(16, Filled(300, 0x0101), -20);
    p.in.AddHole(0, 100, 10); // no data there: read as 0
    EXPECT_EQ(p.CompareAll(16), 10);
    EXPECT_EQ(p.engine.Settings().m_nFirstDiff, 100);
    EXPECT_EQ(p.engine.Settings().m_nLastDiff, 109);
    // The same pods on both sides never differ.
    CCompareEngine self;
    self.Attach(&p.out, &p.out);
    self.Settings().m_nWidth = 16;
    self.ResetCompareLength();
    EXPECT_EQ(self.Compare(0, 0), 0);
}

TEST(CCompareEngine, InitializeTakesTheBoardsWidthAndTheShorterLength)
{
    struct Case {
        int outBits, inBits, width;
    };
    for (const Case& c : {Case{32, 8, 8}, Case{12, 16, 12}, Case{0, 0, 8}, Case{0, 16, 8}, Case{32, 0, 32}}) {
        CPanes p;
        p.out.AddPod(8, 700);
        p.in.AddPod(8, 400);
        p.engine.SetBoardBits(c.outBits, c.inBits);
        p.engine.Initialize();
        EXPECT_EQ(p.engine.Settings().m_nWidth, c.width) << c.outBits << "/" << c.inBits;
        EXPECT_EQ(p.engine.Settings().m_nLength, 400);
    }
}

TEST(CCompareEngine, MoveInputToOutputCopiesEachPodAtTheOutputsSampleSize)
{
    CFakePlatform platform;
    CPanes p;
    p.in.AddPod(8, Counting(1000, 0xFF));
    p.out.AddPod(16, Filled(500, 0xAAAA));
    p.in.AddPod(16, Counting(4, 0xFFFF), -2); // a capture with 2 pretrigger samples
    p.out.AddPod(8, Filled(9, 0x55));
    p.in.AddPod(8, Filled(30, 0xFF));
    p.out.AddPod(10, Filled(5, 1)); // no sample size for 10 bits: only its length changes
    p.in.AddPod(8, Filled(3, 1));   // a fourth Input pod without a partner
    const auto result = p.engine.MoveInputToOutput();
    EXPECT_TRUE(result.bLengthChanged);
    EXPECT_FALSE(result.bCancelled);
    ASSERT_EQ(p.out.GetLength(0), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(p.out.GetSample(0, i), uint32_t(i & 0xFF)) << i;
    // Truncated to the Output sample's byte, from the first pretrigger sample.
    EXPECT_EQ(p.out.GetLength(1), 4);
    EXPECT_EQ(p.out.GetSample(1, 0), 0u);
    EXPECT_EQ(p.out.GetSample(1, 3), 3u);
    EXPECT_EQ(p.out.GetLength(2), 30);
    EXPECT_EQ(p.out.GetSample(2, 0), 1u);
    EXPECT_GT(p.out.m_nModified, 0);
    const auto& bar = platform.m_aProgress.at(0);
    EXPECT_EQ(bar.strTitle, "Move data from Digital Input to Digital Output");
    EXPECT_EQ(bar.nHi, 100);
    // The bar counts in steps of (first Input pod's length x pods) / 100 =
    // 30 samples: 1004 samples were copied.
    EXPECT_EQ(bar.aPositions.back(), 1004 / 30);
    EXPECT_EQ(bar.strMessage, "Please wait ... Done !");
    // Equal lengths: the layout stays.
    EXPECT_FALSE(p.engine.MoveInputToOutput().bLengthChanged);
}

TEST(CCompareEngine, MoveInputToOutputLeavesAReadOnlyOutputAlone)
{
    CFakePlatform platform;
    CPanes p;
    p.in.AddPod(8, Filled(20, 7));
    p.out.AddPod(8, Filled(10, 1), 0, false);
    EXPECT_FALSE(p.engine.MoveInputToOutput().bLengthChanged);
    EXPECT_EQ(p.out.GetLength(0), 10);
    EXPECT_EQ(p.out.GetSample(0, 0), 1u);
}

TEST(CCompareEngine, LongEqualStretchesAreSkippedWithoutLosingADifference)
{
    // Differences at the edges of windows, of the stretches passed as equal
    // and of the data, over pods compared byte for byte and masked ones.
    CFakePlatform platform;
    const int n = 2 * CCompareEngine::EqualSpan + 250;
    const std::vector<int> at = {0,
                                 CCompareEngine::WindowSize - 1,
                                 CCompareEngine::WindowSize,
                                 CCompareEngine::EqualSpan - 1,
                                 CCompareEngine::EqualSpan,
                                 CCompareEngine::EqualSpan + 12345,
                                 n - 1};
    struct Case {
        const char* name;
        int bits, width;
        bool secondPod; // the differences are in a second pod
        bool hole;      // the input has a hole holding one more difference
    };
    for (const Case& c : {Case{"8 bits", 8, 8, false, false}, Case{"12 bits masked", 12, 12, false, false},
                          Case{"second pod", 16, 16, true, false}, Case{"hole", 32, 32, false, true}}) {
        CPanes p;
        p.out.AddPod(c.bits, Counting(n, 0xFF));
        p.in.AddPod(c.bits, Counting(n, 0xFF));
        if (c.secondPod) {
            p.out.AddPod(c.bits, Filled(n, 3));
            p.in.AddPod(c.bits, Filled(n, 3));
        }
        const int pod = c.secondPod ? 1 : 0;
        for (int k : at)
            p.in.SetSample(pod, k, 0x100 | uint32_t(k + 1));
        std::vector<int> expected = at;
        if (c.hole) {
            p.in.AddHole(0, 1500001, 1); // reads as 0 where the output has 0x61
            expected.insert(expected.end() - 1, 1500001);
        }
        CRecorder rec;
        p.engine.Settings().m_nWidth = c.width;
        p.engine.ResetCompareLength();
        EXPECT_EQ(p.engine.Compare(0, 0, &rec), int(expected.size())) << c.name;
        EXPECT_EQ(rec.aFound, expected) << c.name;
        EXPECT_EQ(p.engine.Settings().m_nFirstDiff, 0) << c.name;
        EXPECT_EQ(p.engine.Settings().m_nLastDiff, n - 1) << c.name;
        EXPECT_FALSE(p.engine.IsSame(CCompareEngine::EqualSpan + 12345)) << c.name;
        EXPECT_TRUE(p.engine.IsSame(CCompareEngine::EqualSpan + 12346)) << c.name;
    }
}

// Runs asked from any start with any limit agree with IsSame position by
// position, across window borders, the ends of the compared range and
// positions before 0; a run ends only where the status changes or at the
// limit.
TEST(CCompareEngine, SameRunsAgreeWithIsSame)
{
    CFakePlatform platform;
    for (const int everyNth : {1, 3, 40, 150, 100000}) {
        CPanes p;
        std::vector<uint32_t> in = Counting(1234, 0xFF);
        uint32_t seed = 7u + uint32_t(everyNth);
        for (size_t k = 0; k < in.size(); ++k) {
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 8) % uint32_t(everyNth) == 0)
                in[k] ^= 1;
        }
        in[99] ^= 2;  // the last entry of a window
        in[100] ^= 2; // the first of the next
        p.out.AddPod(8, Counting(1234, 0xFF));
        p.in.AddPod(8, in);
        p.CompareAll(8);
        const int length = p.engine.Settings().m_nLength;
        std::vector<int> truth;
        for (int k = -30; k < length + 30; ++k)
            truth.push_back(p.engine.IsSame(k));
        const auto at = [&](int k) { return truth[size_t(k + 30)]; };
        for (const int limit : {50, 100, 101, 250, length, length + 30}) {
            for (int k = -30; k < limit; k += 7) {
                int same = -1;
                const int end = p.engine.SameRunEnd(k, limit, same);
                ASSERT_GT(end, k) << everyNth << " " << k;
                ASSERT_LE(end, limit);
                ASSERT_EQ(same, at(k)) << everyNth << " " << k;
                for (int j = k; j < end; ++j)
                    ASSERT_EQ(at(j), same) << everyNth << " " << k << " " << j;
                if (end < limit) {
                    ASSERT_NE(at(end), same) << everyNth << " " << k << " " << end;
                }
            }
        }
    }
}
