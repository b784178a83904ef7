#include "views/CAnalogTrace.h"

#include "support/CVectorPods.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::CVectorPods;

// Which samples a column shows, at 15 pixels per cell: the samples whose
// left edge (floor(o x 15 / spc)) lies in it, else the one that covers it.
TEST(CAnalogTrace, ColumnsShowTheSamplesWhoseEdgeTheyHold)
{
    struct Case {
        long long first;
        int spc;
        int x;
        long long a, b;
    } cases[] = {
        {0, 1, 0, 0, 1},     {0, 1, 14, 0, 1},
        {0, 1, 15, 1, 2},    {0, 2, 7, 1, 2},
        {0, 2, 6, 0, 1},     {0, 100, 0, 0, 7},
        {0, 100, 1, 7, 14},  {-50, 100, 1, -43, -36},
        {10, 15, 3, 13, 14}, {0, 1000000, 2, 133334, 200000},
    };
    for (const Case& c : cases) {
        long long a = 0, b = 0;
        CAnalogTrace::ColumnSamples(c.first, 15, c.spc, c.x, a, b);
        EXPECT_EQ(a, c.a) << c.spc << " x " << c.x;
        EXPECT_EQ(b, c.b) << c.spc << " x " << c.x;
    }
    // Over a page the columns take every sample once when zoomed out.
    long long next = 0;
    for (int x = 0; x < 300; ++x) {
        long long a = 0, b = 0;
        CAnalogTrace::ColumnSamples(0, 15, 50, x, a, b);
        ASSERT_EQ(a, next) << x;
        next = b;
    }
}

// Values map to rows over the full scale of the pod's width: 0 on the
// bottom row, all bits set on the top one; bits above the width are masked.
TEST(CAnalogTrace, ValuesSpanTheHeightOverThePodsWidth)
{
    const CAnalogTrace t8(8, 401);
    EXPECT_EQ(t8.ValueY(0), 400);
    EXPECT_EQ(t8.ValueY(255), 0);
    EXPECT_EQ(t8.ValueY(128), 199);
    EXPECT_EQ(t8.ValueY(0x1FF), 0);
    const CAnalogTrace t32(32, 100);
    EXPECT_EQ(t32.ValueY(0xFFFFFFFFu), 0);
    EXPECT_EQ(t32.ValueY(0x80000000u), 49);
    EXPECT_EQ(CAnalogTrace(0, 50).ValueY(7), 49); // no width: the bottom
}

// A VOLT step halves the window of values the height shows; values outside
// it lie one row beyond the edge they passed. The window keeps at least one
// value per division.
TEST(CAnalogTrace, GainShowsAWindowOfTheScale)
{
    const CAnalogTrace t(8, 401, 1, 64); // values 64 .. 191
    EXPECT_EQ(t.ValueY(64), 400);
    EXPECT_EQ(t.ValueY(191), 0);
    EXPECT_EQ(t.ValueY(128), 198);
    EXPECT_EQ(t.ValueY(63), 401);
    EXPECT_EQ(t.ValueY(192), -1);
    EXPECT_EQ(t.ValueY(0), 401);
    struct Case {
        int bits, gain;
        uint64_t span;
    } cases[] = {{8, 0, 256}, {8, 5, 8}, {8, 9, 8}, {32, 0, 1ULL << 32}, {32, 27, 32}, {32, 30, 32}, {2, 1, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(CAnalogTrace::WindowSpan(c.bits, c.gain), c.span) << c.bits << " " << c.gain;
    EXPECT_EQ(CAnalogTrace::MaxGain(8), 5);
    EXPECT_EQ(CAnalogTrace::MaxGain(2), 0);
}

// A column's band joins its neighbour's so that a step is one vertical line
// in the column where the new value begins; a column without data breaks
// the line.
TEST(CAnalogTrace, BandsJoinTheirNeighbours)
{
    const CAnalogTrace t(4, 16); // y = 15 - v
    const std::vector<ValueRange> columns = {{5, 5}, {5, 5}, {10, 10}, {}, {3, 7}, {12, 12}, {2, 4}};
    const std::vector<TraceSpan> want = {{10, 10}, {10, 10}, {5, 10}, {}, {8, 12}, {3, 8}, {3, 13}};
    EXPECT_EQ(t.Spans(columns), want);
}

// A counter pod at many samples per pixel: each column shows exactly the
// band of its samples, the same with or without the summary; columns left
// of the pod, in a hole and beyond its end are empty.
TEST(CAnalogTrace, ColumnsHoldTheBandOfTheirSamples)
{
    CVectorPods pods;
    std::vector<uint32_t> values(100000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint32_t>(i % 1000);
    pods.AddPod(16, values);
    pods.AddHole(0, 40000, 2000);
    CPodMinMax summary;
    ASSERT_TRUE(summary.Build(pods, 0));
    for (const int spc : {1, 20, 500, 5000}) {
        const long long first = -3 * spc;
        const auto withSummary = CAnalogTrace::Columns(pods, &summary, 0, first, 15, spc, 900);
        const auto plain = CAnalogTrace::Columns(pods, nullptr, 0, first, 15, spc, 900);
        ASSERT_EQ(withSummary, plain) << spc;
        for (int x = 0; x < 900; ++x) {
            long long a = 0, b = 0;
            CAnalogTrace::ColumnSamples(first, 15, spc, x, a, b);
            ValueRange want;
            for (long long i = std::max(0LL, a); i < std::min(b, 100000LL); ++i)
                if (i < 40000 || i >= 42000)
                    want.Add(static_cast<uint32_t>(i % 1000));
            ASSERT_EQ(withSummary[size_t(x)], want) << spc << " x " << x;
        }
    }
    // 50000 per cell: a column of 3333 samples spans a wrap of the counter.
    const auto wide = CAnalogTrace::Columns(pods, &summary, 0, 0, 15, 50000, 10);
    EXPECT_EQ(wide[1], (ValueRange{0, 999}));
    // A bad pod gives empty columns.
    for (const ValueRange& r : CAnalogTrace::Columns(pods, &summary, 3, 0, 15, 1, 20))
        EXPECT_TRUE(r.IsEmpty());
}

} // namespace
} // namespace varnel
