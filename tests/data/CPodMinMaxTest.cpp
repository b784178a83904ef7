#include "data/CPodMinMax.h"

#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <random>

namespace varnel {
namespace {

using test::CVectorPods;

ValueRange Brute(const CVectorPods& pods, int pod, long long a, long long b)
{
    ValueRange r;
    const long long first = pods.GetFirstIndex(pod);
    for (long long i = std::max(a, first); i < std::min(b, first + pods.GetLength(pod)); ++i) {
        bool ok = false;
        const uint32_t v = pods.GetSample(pod, static_cast<int>(i), &ok);
        if (ok)
            r.Add(v);
    }
    return r;
}

// Random values of a 12-bit pod starting before 0, with a hole and bits set
// above the width: every range the summary answers equals the samples' own,
// whatever its alignment to the spans, and equals the plain scan.
TEST(CPodMinMax, RangesEqualTheSamplesAtAnyAlignment)
{
    CVectorPods pods;
    std::mt19937 rng(7);
    std::vector<uint32_t> values(70000);
    for (uint32_t& v : values)
        v = 0x800 + (rng() % 64) + ((rng() % 5000) == 0 ? 0xF7FF : 0); // rare spikes, some above 12 bits
    pods.AddPod(12, values, -300);
    pods.AddHole(0, 20000, 3000);
    CPodMinMax summary;
    ASSERT_TRUE(summary.Build(pods, 0));
    EXPECT_TRUE(summary.Matches(pods, 0));
    EXPECT_GE(summary.GetLevels(), 4);
    EXPECT_LT(summary.GetBytes(), values.size() / 16);
    for (int n = 0; n < 400; ++n) {
        const long long a = -400 + static_cast<long long>(rng() % 70500);
        const long long b = a + static_cast<long long>(rng() % (n < 200 ? 3000 : 70000));
        const ValueRange want = Brute(pods, 0, a, b);
        ASSERT_EQ(summary.Range(pods, 0, a, b), want) << a << ".." << b;
        ASSERT_EQ(CPodMinMax::Scan(pods, 0, a, b), want) << a << ".." << b;
    }
    // A range inside the hole or outside the pod holds nothing.
    EXPECT_TRUE(summary.Range(pods, 0, 20000, 23000).IsEmpty());
    EXPECT_TRUE(summary.Range(pods, 0, -1000, -300).IsEmpty());
    EXPECT_TRUE(summary.Range(pods, 0, 69700, 80000).IsEmpty());
    // The whole pod, whose last span is cut short.
    EXPECT_EQ(summary.Range(pods, 0, -300, 69700), Brute(pods, 0, -300, 69700));
}

// A summary of another shape or another pod is not used: the samples are.
TEST(CPodMinMax, AStaleSummaryFallsBackToTheSamples)
{
    CVectorPods pods;
    pods.AddPod(8, std::vector<uint32_t>(5000, 10));
    pods.AddPod(8, std::vector<uint32_t>(5000, 200));
    CPodMinMax summary;
    ASSERT_TRUE(summary.Build(pods, 0));
    EXPECT_FALSE(summary.Matches(pods, 1));
    EXPECT_EQ(summary.Range(pods, 1, 0, 5000), (ValueRange{200, 200}));
    pods.SetLength(0, 6000);
    pods.SetSample(0, 5500, 99);
    EXPECT_FALSE(summary.Matches(pods, 0));
    EXPECT_EQ(summary.Range(pods, 0, 0, 6000), (ValueRange{0, 99}));
    // A bad pod or an empty source gives an empty summary and empty ranges.
    EXPECT_TRUE(summary.Build(pods, 5));
    EXPECT_EQ(summary.GetLevels(), 0);
    EXPECT_TRUE(CPodMinMax::Scan(CVectorPods(), 0, 0, 10).IsEmpty());
}

} // namespace
} // namespace varnel
