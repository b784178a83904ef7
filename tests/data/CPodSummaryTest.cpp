#include "data/CPodSummary.h"

#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

using test::CVectorPods;

std::string Text(const PodSpan& s)
{
    if (!s.IsKnown())
        return "?";
    char text[48];
    std::snprintf(text, sizeof text, "%x/%x/%x", s.nOr, s.nAnd, s.nLast);
    return text;
}

// The spans of pod at level as "or/and/last" texts, "?" for unknown.
std::string Spans(const CPodSummary& summary, int pod, int level)
{
    std::string s;
    for (long long k = 0; k < summary.GetSpanCount(pod, level); ++k)
        s += Text(summary.GetSpan(pod, level, k)) + " ";
    return s;
}

TEST(CPodSummary, SpansHoldOrAndAndLastSampleAtEachLevel)
{
    CVectorPods pods;
    // 9000 samples from -100: level 0 has 18 spans of 512, level 1 three of
    // 4096 (the last one short), and no level 2 (it would be one span).
    pods.AddPod(8, 9000, -100);
    pods.SetSample(0, -100 + 600, 0x05); // span 1 of level 0
    pods.SetSample(0, -100 + 4096 + 3, 0xff);
    pods.SetSample(0, -100 + 8999, 0x80); // the last sample
    pods.AddPod(4, 100);                  // too short for any span
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    ASSERT_EQ(summary.GetLevels(0), 2);
    EXPECT_EQ(summary.GetLevels(1), 0);
    EXPECT_EQ(summary.GetFirstIndex(0), -100);
    EXPECT_EQ(summary.GetSpanCount(0, 0), 18);
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 0)), "0/0/0");
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 1)), "5/0/0");
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 8)), "ff/0/0");
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 17)), "80/0/80");
    EXPECT_EQ(Spans(summary, 0, 1), "5/0/0 ff/0/0 80/0/80 ");
}

TEST(CPodSummary, HolesLeaveSpansUnknownUpTheLevels)
{
    CVectorPods pods;
    pods.AddPod(16, std::vector<uint32_t>(4096 * 2, 0x1234));
    pods.AddHole(0, 4096 + 700, 1);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 8)), "1234/1234/1234");
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 9)), "?");
    EXPECT_EQ(Spans(summary, 0, 1), "1234/1234/1234 ? ");
    // Runs known to hold data: whole spans from their first sample on.
    EXPECT_EQ(summary.KnownRunEnd(0, 0), 4096);
    EXPECT_EQ(summary.KnownRunEnd(0, 512), 1024);
    EXPECT_EQ(summary.KnownRunEnd(0, 4096), 4608);
    EXPECT_EQ(summary.KnownRunEnd(0, 4608), 4608); // holds the hole
    EXPECT_EQ(summary.KnownRunEnd(0, 5120), 5632);
    EXPECT_EQ(summary.KnownRunEnd(0, 100), 100); // not a span's start
}

TEST(CPodSummary, UpdateAfterAnEditAndMatchesOnlyTheShapeItWasBuiltFor)
{
    CVectorPods pods;
    pods.AddPod(32, 5000);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    EXPECT_TRUE(summary.Matches(pods));
    pods.SetSample(0, 4500, 0xdeadbeef);
    summary.Update(pods, 0, 4500, 4501);
    EXPECT_EQ(Spans(summary, 0, 1), "0/0/0 deadbeef/0/0 ");
    EXPECT_EQ(Text(summary.GetSpan(0, 0, 8)), "deadbeef/0/0");

    pods.SetLength(0, 6000);
    EXPECT_FALSE(summary.Matches(pods));
    CVectorPods other;
    other.AddPod(16, 5000);
    EXPECT_FALSE(summary.Matches(other));
    summary.Clear();
    EXPECT_EQ(summary.GetLevels(0), 0);
}

TEST(CPodSummary, TakesAtMostOneByteInSixteenSamples)
{
    for (int bits : {1, 8, 32}) {
        CVectorPods pods;
        const int n = 1 << 20;
        pods.AddPod(bits, n);
        CPodSummary summary;
        ASSERT_TRUE(summary.Build(pods));
        EXPECT_GT(summary.GetBytes(), 0u);
        EXPECT_LE(summary.GetBytes(), size_t(n) / 16) << bits;
    }
}

} // namespace
} // namespace varnel
