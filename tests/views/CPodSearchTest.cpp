/*
 * Checks searching a pod for a masked value or for the edges of one bit, forward or backward from
 * a sample, with and without a summary. Both paths must return the same result. The summary
 * reflects the samples only as of its last Build or Update, so a search through it misses later
 * writes. Query validation and hex parsing are checked too.
 */
#include "views/CPodSearch.h"

#include "data/CPodSummary.h"
#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <random>

namespace varnel {
namespace {

using test::CVectorPods;
using Query = CPodSearch::Query;

// A 16-bit counter from -100 with a hole, and its summary.
struct Counter {
    // The first sample is numbered -100, so sample s holds the count s + 100.
    Counter()
    {
        std::vector<uint32_t> values(20000);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<uint32_t>(i);
        pods.AddPod(16, values, -100);
        // The hole covers samples 5000 to 5009, which would hold the values 5100 to 5109.
        pods.AddHole(0, 5000, 10);
        summary.Build(pods);
    }
    CVectorPods pods;
    CPodSummary summary;
};

TEST(CPodSearch, FindsValuesUnderAMaskBothWays)
{
    Counter c;
    struct Case {
        uint32_t mask, value;
        long long from;
        bool forward;
        std::optional<int> found;
    };
    // Forward searches include the start sample and backward searches include it too, so from 1133
    // backward, 1134 is missed. For low byte 0x10 after 1234 (0x4D2), the next match is 0x510 =
    // 1296, which is sample 1196. A start past the end is taken from the last sample, 19899.
    const Case cases[] = {
        {0xffff, 1234, -100, true, 1234 - 100},
        {0xffff, 1234, 1134, true, 1134}, // at from itself
        {0xffff, 1234, 1135, true, std::nullopt},
        {0xffff, 1234, 19899, false, 1134},
        {0xffff, 1234, 1133, false, std::nullopt},
        {0x00ff, 0x10, 1134, true, 0x110 - 100 + 0x100 * 4}, // next low byte 0x10 after 1234
        {0xffff, 5100, -1000, true, std::nullopt},           // in the hole: no data never matches
        {0xffff, 5110, -1000, true, 5010},
        {0x8000, 0x8000, 0, true, std::nullopt},  // never that high
        {0xffff, 19999, 1LL << 40, false, 19899}, // from beyond the end
    };
    for (const Case& k : cases) {
        // The query names the pod, the mask and the value. Only the bits set in the mask are
        // compared.
        const Query q{0, k.mask, k.value};
        EXPECT_EQ(CPodSearch::FindValue(c.pods, &c.summary, q, k.from, k.forward), k.found)
            << k.value << " from " << k.from;
        // The same case is run without a summary, which must give the same answer by reading the
        // samples.
        EXPECT_EQ(CPodSearch::FindValue(c.pods, nullptr, q, k.from, k.forward), k.found)
            << k.value << " from " << k.from << " without summary";
    }
}

TEST(CPodSearch, FindsEdgesOfOneChannel)
{
    Counter c;
    // Bit 3 of the counter changes every 8 samples: at counts 8, 16, ...
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 3, -100, true), -92);
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 3, -92, true), -84);
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 3, -92, false), std::nullopt);
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 3, -84, false), -92);
    // Bit 14 changes once, at count 16384.
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 14, 0, true), 16284);
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 14, 19899, false), 16284);
    // Bit 15 is never set because the count stays below 32768. Bit 16 lies outside the 16-bit pod,
    // so no edge is found.
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 15, 0, true), std::nullopt);
    EXPECT_EQ(CPodSearch::FindEdge(c.pods, &c.summary, 0, 16, 0, true), std::nullopt); // no such bit
}

TEST(CPodSearch, ASummaryAndTheSamplesAgree)
{
    CVectorPods pods;
    std::vector<uint32_t> values(70000);
    std::mt19937 random(3);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (i / 3000) % 4 == 1 ? random() & 0xff : 0x0f;
    pods.AddPod(8, values);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    for (uint32_t v : {0x0fu, 0x00u, 0x81u, 0xf0u})
        for (long long from : {0LL, 4000LL, 69999LL})
            for (bool forward : {true, false}) {
                // Mask 0xf3 leaves bits 2 and 3 out of the comparison.
                const Query q{0, 0xf3, v};
                EXPECT_EQ(CPodSearch::FindValue(pods, &summary, q, from, forward),
                          CPodSearch::FindValue(pods, nullptr, q, from, forward))
                    << v << " " << from << " " << forward;
            }
}

TEST(CPodSearch, SpansThatCannotMatchAreNotRead)
{
    // The summary stands for the samples: a value written after it was built
    // is not seen until it is updated.
    CVectorPods pods;
    pods.AddPod(8, 1 << 16);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    pods.SetSample(0, 40000, 0x42);
    const Query q{0, 0xff, 0x42};
    // The summary was built before the write, so the new value stays unseen. Updating the
    // half-open range [40000, 40001) makes it found.
    EXPECT_EQ(CPodSearch::FindValue(pods, &summary, q, 0, true), std::nullopt);
    summary.Update(pods, 0, 40000, 40001);
    EXPECT_EQ(CPodSearch::FindValue(pods, &summary, q, 0, true), 40000);
}

TEST(CPodSearch, CheckRefusesEmptyMasksAndWideValues)
{
    // Check returns an empty string for a valid query, or else a message. A pod width of 0 counts
    // as no data. A zero mask also makes FindValue find nothing.
    EXPECT_EQ(CPodSearch::Check({0, 0xff, 0x12}, 8), "");
    EXPECT_EQ(CPodSearch::Check({0, 0, 0}, 8), "The mask is empty: give at least one bit to compare.");
    EXPECT_EQ(CPodSearch::Check({0, 0x100, 0}, 8), "The mask is wider than the pod's 8 bits.");
    EXPECT_EQ(CPodSearch::Check({0, 0xff, 0x1ff}, 8), "The value is wider than the pod's 8 bits.");
    EXPECT_EQ(CPodSearch::Check({0, 1, 1}, 0), "The pod holds no data.");
    CVectorPods pods;
    pods.AddPod(8, {1, 2, 3});
    EXPECT_EQ(CPodSearch::FindValue(pods, nullptr, {0, 0, 0}, 0, true), std::nullopt);

    // ParseHex trims spaces, takes an optional 0x prefix in either case, and refuses more than 32
    // bits, a non-hex digit, empty text or a sign.
    EXPECT_EQ(CPodSearch::ParseHex(" 1F "), 0x1fu);
    EXPECT_EQ(CPodSearch::ParseHex("0xffffFFFF"), 0xffffffffu);
    EXPECT_EQ(CPodSearch::ParseHex("100000000"), std::nullopt);
    EXPECT_EQ(CPodSearch::ParseHex("12g"), std::nullopt);
    EXPECT_EQ(CPodSearch::ParseHex(""), std::nullopt);
    EXPECT_EQ(CPodSearch::ParseHex("-1"), std::nullopt);
}

} // namespace
} // namespace varnel
