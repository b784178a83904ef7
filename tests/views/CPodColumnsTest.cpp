#include "views/CPodColumns.h"

#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace varnel {
namespace {

using test::CVectorPods;

// A trace's changes as "column:level" items: from the edges, the level
// each column with an edge ends at; from the columns, the last level of
// each column where the bit changes. A trace drawn from either is the same.
std::string FromEdges(const IPodSource& pods, int bit, int a, int b, long long origin, CEdgeQuery::Scale scale,
                      int& end)
{
    std::vector<CEdge> edges;
    end = CEdgeQuery::GetEdges(pods, 0, bit, a, b, scale, edges);
    std::string s;
    long long last = INT64_MIN;
    char level = 0;
    for (const CEdge& edge : edges) {
        const long long d = (edge.nSample - origin) * scale.nPixels;
        const long long x = d >= 0 ? d / scale.nSamples : -((-d + scale.nSamples - 1) / scale.nSamples);
        if (x != last && last != INT64_MIN)
            s += std::to_string(last) + ":" + level + " ";
        last = x;
        level = edge.bHigh ? 'H' : 'L';
    }
    if (last != INT64_MIN)
        s += std::to_string(last) + ":" + level + " ";
    return s;
}

std::string FromColumns(const CPodColumns& columns, int bit)
{
    std::string s;
    for (const CPodColumns::Column& column : columns.GetColumns())
        if ((column.nChanged >> bit) & 1)
            s += std::to_string(column.nX) + ":" + ((column.nLast >> bit) & 1 ? 'H' : 'L') + " ";
    return s;
}

TEST(CPodColumns, ColumnsGiveTheTraceTheEdgesGive)
{
    // Bits of every density, holes inside and across columns and a pod
    // that begins before the page, at every width and at scales from several
    // pixels per sample to hundreds of samples per pixel, on pages that
    // begin at, before and inside the pod.
    for (const int bits : {8, 16, 32}) {
        CVectorPods pods;
        const int n = 30000;
        std::vector<uint32_t> values(n);
        std::mt19937 random{unsigned(bits)};
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = (random() & 1) | (random() % 5 == 0 ? 2 : 0) | (random() % 300 == 0 ? 4 : 0) |
                                ((i >> 7) & 8) | (random() << (bits - 1));
        pods.AddPod(bits, values, -100);
        pods.AddHole(0, 9000, 777);
        for (int i = 1000; i < 8000; i += 997)
            pods.AddHole(0, i, 1 + i % 3);
        for (const CEdgeQuery::Scale scale :
             {CEdgeQuery::Scale{1, 15}, {2, 15}, {10, 15}, {100, 15}, {7, 3}, {1000, 15}, {5000, 15}})
            for (const int a : {-300, -100, 4321}) {
                const long long origin = a + scale.nSamples; // the page begins a cell later
                CPodColumns columns;
                const int end = columns.Gather(pods, 0, a, n - 200, origin, scale);
                for (const int bit : {0, 1, 2, 3, bits - 1}) {
                    int want = 0;
                    const std::string edges = FromEdges(pods, bit, a, n - 200, origin, scale, want);
                    EXPECT_EQ(end, want);
                    EXPECT_EQ(FromColumns(columns, bit), edges) << bits << " bits, scale " << scale.nSamples << "/"
                                                                << scale.nPixels << ", a " << a << ", bit " << bit;
                }
            }
    }
}

TEST(CPodColumns, NoSamplesNoColumns)
{
    CVectorPods pods;
    pods.AddPod(8, {1, 0, 1}, 10);
    CPodColumns columns;
    columns.Gather(pods, 0, 0, 10, 0, {1, 1}); // all before the pod
    EXPECT_TRUE(columns.GetColumns().empty());
    EXPECT_EQ(columns.Gather(pods, 0, 20, 30, 0, {1, 1}), 20); // all after it
    EXPECT_TRUE(columns.GetColumns().empty());
    EXPECT_EQ(columns.Gather(pods, 0, 0, 30, 0, {3, 1}), 13); // sample 12 ends in column 4
    ASSERT_EQ(columns.GetColumns().size(), 2u);
    EXPECT_EQ(columns.GetColumns()[0].nX, 3);
    EXPECT_EQ(columns.GetColumns()[0].nChanged, 1u);
    EXPECT_EQ(columns.GetColumns()[1].nLast, 1u);
}

} // namespace
} // namespace varnel
