#include "views/CEdgeQuery.h"

#include "data/CPodSummary.h"
#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

namespace varnel {
namespace {

using test::CVectorPods;

// Edges as "sample:level" pairs.
std::string Edges(const IPodSource& pods, int pod, int bit, int a, int b, double spp, int* end = nullptr)
{
    std::vector<CEdge> edges;
    const int e = CEdgeQuery::GetEdges(pods, pod, bit, a, b, spp, edges);
    if (end)
        *end = e;
    std::string s;
    for (const CEdge& edge : edges)
        s += std::to_string(edge.nSample) + (edge.bHigh ? "H " : "L ");
    return s;
}

TEST(CEdgeQuery, ChangesOfOneBitAtOneSamplePerPixel)
{
    CVectorPods pods;
    // bit 0: 0 1 1 0 1; bit 9 (second byte): high from sample 3 on
    pods.AddPod(16, {0x000, 0x001, 0x001, 0x200, 0x201});
    int end = 0;
    EXPECT_EQ(Edges(pods, 0, 0, 0, 5, 1.0, &end), "1H 3L 4H ");
    EXPECT_EQ(end, 5);
    EXPECT_EQ(Edges(pods, 0, 9, 0, 5, 1.0), "3H ");
    EXPECT_EQ(Edges(pods, 0, 0, 2, 4, 1.0, &end), "2H 3L "); // starts low at a
    EXPECT_EQ(end, 4);
    EXPECT_EQ(Edges(pods, 0, 1, 0, 5, 1.0), "");
}

TEST(CEdgeQuery, EveryWidthReadsItsByte)
{
    for (int bits : {8, 12, 16, 24, 32}) {
        CVectorPods pods;
        const uint32_t top = 1u << (bits - 1);
        pods.AddPod(bits, {0, top, 0, top});
        EXPECT_EQ(Edges(pods, 0, bits - 1, 0, 4, 1.0), "1H 2L 3H ") << bits;
    }
    CVectorPods pods;
    pods.AddPod(14, {0, 0x2000});
    EXPECT_EQ(Edges(pods, 0, 13, 0, 2, 1.0), "1H ");
    EXPECT_EQ(Edges(pods, 0, 14, 0, 2, 1.0), ""); // beyond the width
}

TEST(CEdgeQuery, ManyChangesInOnePixelKeepAtMostTwo)
{
    CVectorPods pods;
    // 0 1 0 1 | 0 1 0 0 | 1 1 1 1 | 0 0 0 0 at 4 samples per pixel
    pods.AddPod(8, {0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0});
    // Pixel 0 ends high and pixel 1 low: one edge each spans both levels.
    EXPECT_EQ(Edges(pods, 0, 0, 0, 16, 4.0), "1H 4L 8H 12L ");
    // A glitch that ends at the level its pixel began with keeps both edges.
    CVectorPods glitch;
    glitch.AddPod(8, {0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1});
    EXPECT_EQ(Edges(glitch, 0, 0, 0, 12, 4.0), "1H 2L 6H 7L 8H ");
    // at one sample per pixel every change stays
    EXPECT_EQ(Edges(pods, 0, 0, 0, 8, 1.0), "1H 2L 3H 4L 5H 6L ");
    // less than a sample per pixel changes nothing
    EXPECT_EQ(Edges(pods, 0, 0, 0, 8, 0.2), "1H 2L 3H 4L 5H 6L ");
}

TEST(CEdgeQuery, HolesAndPodBoundsHoldTheLevel)
{
    CVectorPods pods;
    pods.AddPod(8, {1, 1, 0, 0, 1, 1, 0, 0}, -2); // samples -2 .. 5
    int end = 0;
    EXPECT_EQ(Edges(pods, 0, 0, -10, 100, 1.0, &end), "-2H 0L 2H 4L ");
    pods.AddHole(0, 1, 3); // samples 1, 2, 3 have no data: the level holds
    EXPECT_EQ(Edges(pods, 0, 0, -10, 100, 1.0, &end), "-2H 0L ");
    EXPECT_EQ(end, 6);
    EXPECT_EQ(Edges(pods, 0, 0, 10, 20, 1.0, &end), ""); // all beyond the pod
    EXPECT_EQ(end, 10);
    EXPECT_EQ(Edges(pods, 7, 0, 0, 10, 1.0, &end), ""); // no such pod
    EXPECT_EQ(end, 0);
}

TEST(CEdgeQuery, EmptyAndZeroLengthPods)
{
    CVectorPods pods;
    pods.AddPod(32, 0);
    int end = -1;
    EXPECT_EQ(Edges(pods, 0, 0, 0, 100, 1.0, &end), "");
    EXPECT_EQ(end, 0);
    EXPECT_EQ(Edges(pods, 0, 0, 50, 10, 1.0, &end), ""); // b before a
    EXPECT_EQ(end, 50);
}

// What a view draws of the edges: the pixels that hold a change, the level
// at the end and where the line ends.
struct Drawn {
    std::set<long long> aPixels;
    bool bEndHigh = false;
    int nEnd = 0;
};

Drawn Draw(const IPodSource& pods, int bit, int a, int b, double spp, const CPodSummary* summary)
{
    std::vector<CEdge> edges;
    Drawn d;
    d.nEnd = CEdgeQuery::GetEdges(pods, 0, bit, a, b, spp, edges, summary);
    for (const CEdge& edge : edges)
        d.aPixels.insert(static_cast<long long>(std::floor((edge.nSample - a) * (1.0 / spp))));
    d.bEndHigh = !edges.empty() && edges.back().bHigh;
    return d;
}

std::string PixelEdges(const IPodSource& pods, int bit, int a, int b, double spp, const CPodSummary* summary)
{
    const Drawn d = Draw(pods, bit, a, b, spp, summary);
    std::string s = "end " + std::to_string(d.nEnd) + ": ";
    for (long long px : d.aPixels)
        s += std::to_string(px) + " ";
    return s + (d.bEndHigh ? "H" : "L");
}

TEST(CEdgeQuery, ASummaryLosesNoChangeAndWidensABandByOnePixelAtMost)
{
    // Bits that toggle every sample, in bursts, rarely and never, with a
    // hole, read at zooms from a sample per pixel to the whole pod in one.
    CVectorPods pods;
    const int n = 300000;
    std::vector<uint32_t> values(size_t(n), 0);
    std::mt19937 random(7);
    uint32_t rare = 0;
    for (int i = 0; i < n; ++i) {
        if (random() % 20000 == 0)
            rare ^= 1;
        const bool burst = (i / 30000) % 3 == 1;
        values[size_t(i)] = rare | (burst ? (random() & 2) : 0) | ((i & 1) << 2) | ((i >= 123457) << 3);
    }
    pods.AddPod(8, values, -1000);
    pods.AddHole(0, 200000, 700);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    for (double spp : {1.0, 7.5, 511.0, 512.0, 1000.3, 4096.0, 33333.0, 300000.0}) {
        for (int a : {-1000, -999, 0, 4095, 123456}) {
            const int b = a + static_cast<int>(1900 * spp) + 1;
            for (int bit = 0; bit < 5; ++bit) {
                const Drawn raw = Draw(pods, bit, a, b, spp, nullptr);
                const Drawn fast = Draw(pods, bit, a, b, spp, &summary);
                const std::string where =
                    "spp " + std::to_string(spp) + " a " + std::to_string(a) + " bit " + std::to_string(bit);
                EXPECT_EQ(fast.nEnd, raw.nEnd) << where;
                EXPECT_EQ(fast.bEndHigh, raw.bEndHigh) << where;
                for (long long px : raw.aPixels)
                    EXPECT_TRUE(fast.aPixels.count(px)) << where << " lost pixel " << px;
                for (long long px : fast.aPixels)
                    EXPECT_TRUE(raw.aPixels.count(px - 1) || raw.aPixels.count(px) || raw.aPixels.count(px + 1))
                        << where << " stray pixel " << px;
                if (spp < 512) {
                    EXPECT_EQ(fast.aPixels, raw.aPixels) << where; // the samples answer
                }
            }
        }
    }
}

// n values from value(i, random).
template <class Value> std::vector<uint32_t> RandomValues(int n, unsigned seed, const Value& value)
{
    std::vector<uint32_t> values(static_cast<size_t>(n));
    std::mt19937 random(seed);
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = value(i, random);
    return values;
}

void ExpectSameEdges(const std::vector<CEdge>& got, const std::vector<CEdge>& want, const std::string& where)
{
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].nSample, want[k].nSample) << where << " edge " << k;
        EXPECT_EQ(got[k].bHigh, want[k].bHigh) << where << " edge " << k;
    }
}

TEST(CEdgeQuery, EachPixelKeepsItsFirstChangeAndItsLastReturn)
{
    // Random bits of every density and a hole, at scales from several
    // pixels per sample to many samples per pixel, against the rule spelt
    // out sample by sample.
    CVectorPods pods;
    const int n = 20000;
    pods.AddPod(16,
                RandomValues(n, 5,
                             [](int, std::mt19937& random) {
                                 return (random() & 1) | (random() % 5 == 0 ? 2 : 0) | (random() % 40 == 0 ? 4 : 0);
                             }),
                -100);
    pods.AddHole(0, 9000, 77);
    for (int i = 1000; i < 8000; i += 997) // holes inside pixels
        pods.AddHole(0, i, 1 + i % 3);
    for (const CEdgeQuery::Scale scale : {CEdgeQuery::Scale{1, 15}, {2, 15}, {10, 15}, {100, 15}, {7, 3}, {1000, 15}})
        for (int bit = 0; bit < 3; ++bit) {
            const int a = -37;
            const int b = n - 200;
            std::vector<CEdge> edges;
            CEdgeQuery::GetEdges(pods, 0, bit, a, b, scale, edges);
            // The rule: per pixel the first change, and the last change when
            // it returns to the level the pixel began with.
            std::vector<CEdge> want;
            bool level = false;
            long long pixel = -1;
            bool before = false;
            for (int i = std::max(a, -100); i < b; ++i) {
                bool ok = false;
                const bool high = ((pods.GetSample(0, i, &ok) >> bit) & 1) != 0;
                if (!ok || high == level)
                    continue;
                level = high;
                const long long px = (static_cast<long long>(i) - a) * scale.nPixels / scale.nSamples;
                if (px != pixel) {
                    pixel = px;
                    before = !high;
                    want.push_back({i, high});
                } else if (high == before) {
                    want.push_back({i, high}); // a return
                } else {
                    want.pop_back(); // away again: that return was not the last
                }
            }
            ExpectSameEdges(edges, want,
                            std::to_string(scale.nSamples) + "/" + std::to_string(scale.nPixels) + " bit " +
                                std::to_string(bit));
        }
}

// Adds a pod of rare single changes (bit 0), a square wave (bit 1) and
// stretches of random samples (bit 2) with a hole, first index -500;
// returns its length.
int AddMixedPod(CVectorPods& pods)
{
    const int n = 200000;
    pods.AddPod(8,
                RandomValues(n, 11,
                             [](int i, std::mt19937& random) {
                                 return (random() % 3000 == 0 ? 1u : 0u) | ((i >> 4) & 2) |
                                        ((i / 40000) % 2 ? random() & 4 : 0);
                             }),
                -500);
    pods.AddHole(0, 100000, 3000);
    return n;
}

TEST(CEdgeQuery, RowsSharingTheSpansOfAPodDrawWhatEachDrawsAlone)
{
    // One cache over every bit and several pages and scales in turn, as a
    // paint asks row after row: each answer is the one without a cache.
    CVectorPods pods;
    const int n = AddMixedPod(pods);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    CEdgeSpanCache cache;
    std::vector<CEdge> shared;
    std::vector<CEdge> alone;
    for (const CEdgeQuery::Scale scale : {CEdgeQuery::Scale{50000, 15}, {10000, 15}, {20000, 3}, {100, 15}})
        for (int a : {-500, 7, 70001}) {
            for (int bit = 0; bit < 4; ++bit) {
                const int b = a + n / 2;
                const int e1 = CEdgeQuery::GetEdges(pods, 0, bit, a, b, scale, shared, &summary, &cache);
                const int e2 = CEdgeQuery::GetEdges(pods, 0, bit, a, b, scale, alone, &summary);
                EXPECT_EQ(e1, e2);
                ExpectSameEdges(shared, alone,
                                std::to_string(scale.nSamples) + " a " + std::to_string(a) + " bit " +
                                    std::to_string(bit));
            }
        }
}

TEST(CEdgeQuery, ASummaryAnswersForSpansInsideAPixel)
{
    // A summary stands for the samples: a change it has not been told of
    // stays unseen at a coarse zoom until the summary is updated.
    CVectorPods pods;
    pods.AddPod(8, 1 << 16);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    pods.SetSample(0, 5000, 1);
    EXPECT_EQ(Edges(pods, 0, 0, 0, 1 << 16, 8192.0), "5000H 5001L ");
    std::vector<CEdge> edges;
    CEdgeQuery::GetEdges(pods, 0, 0, 0, 1 << 16, 8192.0, edges, &summary);
    EXPECT_TRUE(edges.empty());
    summary.Update(pods, 0, 5000, 5001);
    CEdgeQuery::GetEdges(pods, 0, 0, 0, 1 << 16, 8192.0, edges, &summary);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].nSample / 8192, 0);
    EXPECT_EQ(edges[1].nSample / 8192, 0);
    // A summary of another shape is not used.
    pods.SetSample(0, 6000, 1);
    pods.SetLength(0, (1 << 16) - 1);
    EXPECT_EQ(PixelEdges(pods, 0, 0, 1 << 16, 8192.0, &summary), "end 65535: 0 L");
}

TEST(CEdgeQuery, EveryEdgeCarriesThePixelOfItsSample)
{
    // From the samples and from every summary level, with the shared spans,
    // across pixel borders inside spans: the pixel an edge carries is its
    // sample's, counted from a.
    CVectorPods pods;
    const int n = AddMixedPod(pods);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    std::vector<CEdge> edges;
    for (const CEdgeQuery::Scale scale : {CEdgeQuery::Scale{10, 15}, {1000, 15}, {10000, 15}, {200000, 15}, {7, 3}})
        for (const int bit : {0, 1, 2}) {
            CEdgeSpanCache spans;
            const int a = -450;
            CEdgeQuery::GetEdges(pods, 0, bit, a, n, scale, edges, &summary, &spans);
            ASSERT_FALSE(edges.empty());
            for (const CEdge& edge : edges)
                ASSERT_EQ(edge.nPixel, (static_cast<long long>(edge.nSample) - a) * scale.nPixels / scale.nSamples)
                    << scale.nSamples << "/" << scale.nPixels << " bit " << bit << " sample " << edge.nSample;
        }
}

} // namespace
} // namespace varnel
