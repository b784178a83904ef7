#include "views/CBusSegments.h"

#include "data/CPodSummary.h"
#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace varnel {
namespace {

using test::CVectorPods;

// Segments as "start-end:value" for values and "start-end:*" for bands.
std::string Segments(const IPodSource& pods, int pod, long long a, long long b, double spp, int minPixels = 4,
                     const CPodSummary* summary = nullptr)
{
    std::vector<BusSegment> segments;
    CBusSegments::Get(pods, pod, a, b, spp, minPixels, segments, summary);
    std::string s;
    for (const BusSegment& seg : segments)
        s += std::to_string(seg.nStart) + "-" + std::to_string(seg.nEnd) + ":" +
             (seg.bBand ? std::string("*") : std::to_string(seg.nValue)) + " ";
    return s;
}

TEST(CBusSegments, ValueRunsBandsAndTheRangeEnds)
{
    CVectorPods pods;
    // 5 x 3, then 8, 9, 10, 11 one sample each, then 20 x 6; bits above
    // the 6-bit width (0x40) are not part of the value
    pods.AddPod(6, {3, 3, 3, 3, 3, 8, 9, 10, 11, 0x54, 0x54, 20, 20, 20, 20});
    struct Case {
        long long a, b;
        double spp;
        const char* expected;
    };
    const Case cases[] = {
        // four pixels per sample, as wide as a band: every value is a run
        // of its own
        {0, 15, 0.25, "0-5:3 5-6:8 6-7:9 7-8:10 8-9:11 9-15:20 "},
        // one sample per pixel, bands below 4 pixels: the single samples
        // join into one band between the two long runs
        {0, 15, 1.0, "0-5:3 5-9:* 9-15:20 "},
        // the range cuts the first and the last run short: they keep their
        // values, short as they are
        {3, 12, 1.0, "3-5:3 5-9:* 9-12:20 "},
        {6, 8, 1.0, "6-7:9 7-8:10 "},
        // beyond the data on both sides: the row is the data's
        {-10, 100, 1.0, "0-5:3 5-9:* 9-15:20 "},
        {15, 40, 1.0, ""},
        {8, 8, 1.0, ""},
        // two pixels per sample are still below the band's four
        {0, 15, 0.5, "0-5:3 5-9:* 9-15:20 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segments(pods, 0, c.a, c.b, c.spp), c.expected) << c.a << ".." << c.b << " at " << c.spp;
}

TEST(CBusSegments, HolesHoldTheValueAndPretriggerCountsFromTheFirstIndex)
{
    CVectorPods pods;
    pods.AddPod(8, {1, 1, 2, 5, 5, 5, 2, 2}, -2);
    pods.AddHole(0, 1, 3); // samples 1..3 have no data: 2 holds through them
    EXPECT_EQ(Segments(pods, 0, -5, 10, 0.1), "-2-0:1 0-6:2 ");
    CVectorPods late;
    late.AddPod(8, {7, 7, 7, 9});
    late.AddHole(0, 0, 2); // the row begins where the data does
    EXPECT_EQ(Segments(late, 0, 0, 4, 0.1), "2-3:7 3-4:9 ");
    EXPECT_EQ(Segments(late, 1, 0, 4, 0.1), ""); // no such pod
}

TEST(CBusSegments, SummaryAnswersSteadySpansAndBandsWhereTheValueChanges)
{
    // A counter that steps every 4096 samples, with a burst of changes in
    // one stretch: 2,000 samples per pixel make every step a band-free run
    // and the burst a band.
    CVectorPods pods;
    const int n = 1 << 20;
    std::vector<uint32_t> values(n);
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = uint32_t(i / 4096);
    for (int i = 300000; i < 310000; ++i)
        values[size_t(i)] = uint32_t(i & 0xFF);
    pods.AddPod(16, values);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));

    std::vector<BusSegment> coarse, fine;
    CBusSegments::Get(pods, 0, 0, n, 256.0, 4, coarse, &summary);
    CBusSegments::Get(pods, 0, 0, n, 256.0, 4, fine);
    // The summary's answer is the samples' at the zoom: the same runs, and
    // bands no wider than a span more on each side.
    ASSERT_EQ(coarse.size(), fine.size());
    for (size_t k = 0; k < coarse.size(); ++k) {
        EXPECT_EQ(coarse[k].bBand, fine[k].bBand) << k;
        EXPECT_EQ(coarse[k].nValue, fine[k].nValue) << k;
        EXPECT_LE(std::abs(coarse[k].nStart - fine[k].nStart), 1024) << k;
    }
    // the burst is one band; the steps around it keep their values
    int bands = 0;
    for (const BusSegment& seg : coarse) {
        if (seg.bBand) {
            ++bands;
            EXPECT_LE(seg.nStart, 300000);
            EXPECT_GE(seg.nEnd, 310000);
        }
    }
    EXPECT_EQ(bands, 1);
    EXPECT_EQ(coarse.front(), (BusSegment{0, 4096, 0, false}));
    EXPECT_EQ(coarse.back(), (BusSegment{n - 4096, n, 255, false}));
}

TEST(CBusSegments, SummaryWithRandomDataNeverShowsAValueTheSamplesLack)
{
    // Every value run the summary gives holds that value in every one of
    // its samples, at zooms across the levels.
    std::mt19937 rng(7);
    CVectorPods pods;
    std::vector<uint32_t> values(300000);
    uint32_t v = 0;
    for (auto& x : values) {
        if (rng() % 3000 == 0)
            v = rng() & 0xFFF;
        x = v;
    }
    pods.AddPod(12, values);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    for (double spp : {1.0, 100.0, 1000.0, 20000.0}) {
        std::vector<BusSegment> segments;
        CBusSegments::Get(pods, 0, 1000, 290000, spp, 4, segments, &summary);
        long long pos = 1000;
        for (const BusSegment& seg : segments) {
            EXPECT_EQ(seg.nStart, pos) << spp; // the row has no gaps
            pos = seg.nEnd;
            if (seg.bBand)
                continue;
            for (long long i = seg.nStart; i < seg.nEnd; ++i)
                ASSERT_EQ(values[size_t(i)], seg.nValue) << "sample " << i << " at " << spp;
        }
        EXPECT_EQ(pos, 290000) << spp;
    }
}

// The group's value at every sample, read bit by bit.
std::vector<uint32_t> GroupValues(const std::vector<std::vector<uint32_t>>& pods, const std::vector<BusBit>& bits)
{
    std::vector<uint32_t> v(pods[0].size(), 0);
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t k = 0; k < bits.size(); ++k)
            v[i] |= ((pods[size_t(bits[k].nPod)][i] >> bits[k].nBit) & 1u) << k;
    return v;
}

TEST(CBusSegments, GroupsOfChannelsAgreeWithTheirBitsAtEveryZoom)
{
    // Two pods of slow random values whose bits outside the groups toggle at
    // every sample: a group's row may only change where one of its own bits
    // does, from the samples and from the summary alike.
    std::mt19937 rng(11);
    const size_t n = 200000;
    std::vector<std::vector<uint32_t>> data(2, std::vector<uint32_t>(n));
    uint32_t v0 = 0, v1 = 0;
    for (size_t i = 0; i < n; ++i) {
        if (rng() % 20000 == 0)
            v0 = rng();
        if (rng() % 50000 == 0 || (i > 90000 && i < 91000 && rng() % 2))
            v1 = rng();
        data[0][i] = (v0 & 0x0F) | ((i & 1) ? 0xF0u : 0u);
        data[1][i] = (v1 & 0x0F) | ((i & 1) ? 0xFF0u : 0u);
    }
    CVectorPods pods;
    pods.AddPod(8, data[0]);
    pods.AddPod(12, data[1]);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    const std::vector<BusBit> groups[] = {
        {{0, 1}, {1, 3}, {0, 2}, {1, 0}}, // from both pods, interleaved
        {{1, 3}, {1, 2}, {1, 1}, {1, 0}}, // one pod's low bits reversed
        {{0, 3}},                         // a single channel
    };
    for (const auto& bits : groups) {
        const std::vector<uint32_t> gv = GroupValues(data, bits);
        // At one sample per pixel with no band width: exactly the runs.
        std::vector<BusSegment> exact;
        CBusSegments::GetGroup(pods, bits, 0, n, 1.0, 0, exact);
        std::vector<BusSegment> want;
        for (size_t i = 0; i < n; ++i) {
            if (want.empty() || want.back().nValue != gv[i])
                want.push_back({(long long)i, (long long)i, gv[i], false});
            want.back().nEnd = (long long)i + 1;
        }
        EXPECT_EQ(exact, want) << bits.size();
        for (double spp : {1.0, 50.0, 700.0, 9000.0}) {
            for (const CPodSummary* sum :
                 {static_cast<const CPodSummary*>(nullptr), static_cast<const CPodSummary*>(&summary)}) {
                std::vector<BusSegment> segments;
                CBusSegments::GetGroup(pods, bits, 777, 190001, spp, 6, segments, sum);
                long long pos = 777;
                for (const BusSegment& seg : segments) {
                    ASSERT_EQ(seg.nStart, pos) << spp; // no gaps
                    pos = seg.nEnd;
                    if (!seg.bBand) {
                        for (long long i = seg.nStart; i < seg.nEnd; ++i)
                            ASSERT_EQ(gv[size_t(i)], seg.nValue) << "sample " << i << " at " << spp;
                        continue;
                    }
                    // a band holds a change of the group's value
                    bool changes = false;
                    for (long long i = seg.nStart; i <= seg.nEnd && i < (long long)n && !changes; ++i)
                        changes = gv[size_t(i)] != gv[size_t(i - 1)];
                    EXPECT_TRUE(changes) << seg.nStart << "-" << seg.nEnd << " at " << spp;
                }
                EXPECT_EQ(pos, 190001) << spp;
                // a steady stretch two spans and a band wide shows its value
                const double band = spp * 6;
                const int level = sum ? sum->LevelWithin(pods, 0, band) : -1;
                const double wide = band + (level < 0 ? 0 : 2 * CPodSummary::BlockSize(level));
                for (size_t i = 777, j = 777; i < 190001; i = j) {
                    while (j < 190001 && gv[j] == gv[i])
                        ++j;
                    if (double(j - i) < wide)
                        continue;
                    EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                                            [&](const BusSegment& seg) {
                                                return !seg.bBand && seg.nStart < (long long)j &&
                                                       seg.nEnd > (long long)i;
                                            }))
                        << i << "-" << j << " at " << spp << (sum ? " from the summary" : "");
                }
            }
        }
        uint32_t value = 0;
        ASSERT_TRUE(CBusSegments::GroupValue(pods, bits, 123456, value));
        EXPECT_EQ(value, gv[123456]);
    }
}

TEST(CBusSegments, GroupRowsLieWhereAllTheirPodsHaveData)
{
    // pod 1 starts two samples later and has a hole; a hole holds the value
    CVectorPods pods;
    pods.AddPod(4, std::vector<uint32_t>{0, 1, 0, 1, 1, 1, 0, 0});
    pods.AddPod(4, std::vector<uint32_t>{1, 1, 0, 0, 1, 1, 1, 1}, 2);
    pods.AddHole(1, 4, 1);
    const std::vector<BusBit> bits = {{0, 0}, {1, 0}};
    std::vector<BusSegment> segments;
    CBusSegments::GetGroup(pods, bits, 0, 20, 1.0, 0, segments);
    const std::vector<BusSegment> want = {{2, 3, 2, false}, {3, 5, 3, false}, {5, 6, 1, false}, {6, 8, 2, false}};
    EXPECT_EQ(segments, want);
    uint32_t value = 0;
    EXPECT_FALSE(CBusSegments::GroupValue(pods, bits, 4, value)); // the hole
    EXPECT_FALSE(CBusSegments::GroupValue(pods, bits, 1, value)); // before pod 1
    EXPECT_TRUE(CBusSegments::GroupValue(pods, bits, 3, value));
    EXPECT_EQ(value, 3u);
    // bits that name no channel give no row
    for (const std::vector<BusBit>& bad : {std::vector<BusBit>{}, std::vector<BusBit>{{2, 0}},
                                           std::vector<BusBit>{{0, 4}}, std::vector<BusBit>{{0, -1}}}) {
        CBusSegments::GetGroup(pods, bad, 0, 20, 1.0, 0, segments);
        EXPECT_TRUE(segments.empty());
        EXPECT_FALSE(CBusSegments::GroupValue(pods, bad, 3, value));
    }
}

TEST(CBusSegments, ValueTextAndWhatFits)
{
    EXPECT_EQ(CBusSegments::ValueText(0x0A, 8, true), "0A");
    EXPECT_EQ(CBusSegments::ValueText(0x0A, 12, true), "00A");
    EXPECT_EQ(CBusSegments::ValueText(0xDEADBEEF, 32, true), "DEADBEEF");
    EXPECT_EQ(CBusSegments::ValueText(0xDEADBEEF, 32, false), "3735928559");
    EXPECT_EQ(CBusSegments::ValueText(5, 1, true), "5");
    // two characters of 7 pixels need 21 with a character to spare; a
    // value wider than its room is left out rather than cut
    EXPECT_EQ(CBusSegments::FitText("0A", 21, 7), "0A");
    EXPECT_EQ(CBusSegments::FitText("0A", 20, 7), "");
    EXPECT_EQ(CBusSegments::FitText("3735928559", 40, 7), "");
    EXPECT_EQ(CBusSegments::FitText("7", -3, 7), "");
}

} // namespace
} // namespace varnel
