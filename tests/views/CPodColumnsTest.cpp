#include "views/CPodColumns.h"

#include "data/CPodSummary.h"
#include "support/CVectorPods.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace varnel {
namespace {

using test::CVectorPods;

// A trace as the view draws it: changes in neighbouring columns make one
// band, written "from-to:level after it".
class CTrace {
public:
    void Change(long long x, bool high)
    {
        if (m_bBand && x <= m_nTo + 1) {
            m_nTo = x;
        } else {
            Flush();
            m_nFrom = m_nTo = x;
            m_bBand = true;
        }
        m_bHigh = high;
    }
    std::string Text()
    {
        Flush();
        return m_sText;
    }

private:
    void Flush()
    {
        if (m_bBand)
            m_sText += std::to_string(m_nFrom) + "-" + std::to_string(m_nTo) + (m_bHigh ? ":H " : ":L ");
        m_bBand = false;
    }
    std::string m_sText;
    bool m_bBand = false;
    long long m_nFrom = 0, m_nTo = 0;
    bool m_bHigh = false;
};

std::string FromEdges(const IPodSource& pods, int bit, int a, int b, long long origin, CEdgeQuery::Scale scale,
                      int& end, const CPodSummary* summary = nullptr)
{
    std::vector<CEdge> edges;
    end = CEdgeQuery::GetEdges(pods, 0, bit, a, b, scale, edges, summary);
    CTrace trace;
    for (const CEdge& edge : edges) {
        const long long d = (edge.nSample - origin) * scale.nPixels;
        trace.Change(d >= 0 ? d / scale.nSamples : -((-d + scale.nSamples - 1) / scale.nSamples), edge.bHigh);
    }
    return trace.Text();
}

std::string FromColumns(const CPodColumns& columns, int bit)
{
    CTrace trace;
    for (const CPodColumns::Column& column : columns.GetColumns())
        if ((column.nChanged >> bit) & 1)
            trace.Change(column.nX, (column.nLast >> bit) & 1);
    return trace.Text();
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

TEST(CPodColumns, ColumnsFromTheFinestSpansGiveTheTraceTheEdgesGive)
{
    // Where the finest summary spans fit into a pixel: bits steady for
    // long stretches, toggling inside spans, toggling across pixel borders,
    // a hole in the middle and ends that cut spans, on pages that begin
    // before and inside the pod.
    CVectorPods pods;
    const int n = 400000;
    std::vector<uint32_t> values(n);
    std::mt19937 random{3};
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = (random() % 3000 == 0 ? 1u : 0u) | ((i >> 9) & 2) | ((i / 40000) % 2 ? random() & 4 : 0) |
                            ((i >> 14) & 8) | (random() & 0x80);
    pods.AddPod(8, values, -700);
    CPodSummary summary;
    ASSERT_TRUE(summary.Build(pods));
    for (const CEdgeQuery::Scale scale : {CEdgeQuery::Scale{10000, 15}, {600, 1}, {2000, 3}, {50000, 15}, {200000, 15}})
        for (const int a : {-2000, 7, 70001}) {
            const long long origin = a + scale.nSamples;
            CEdgeSpanCache spans;
            const int level = CEdgeQuery::GetGroups(pods, 0, a, a + n / 2, scale, summary, spans);
            CPodColumns columns;
            int end = 0;
            const bool gathered = columns.GatherGroups(pods, 0, origin, scale, spans, end);
            EXPECT_EQ(gathered, level == 0) << scale.nSamples; // coarser levels walk finer per bit
            if (!gathered)
                continue;
            for (int bit = 0; bit < 8; ++bit) {
                int want = 0;
                const std::string edges = FromEdges(pods, bit, a, a + n / 2, origin, scale, want, &summary);
                EXPECT_EQ(end, want);
                EXPECT_EQ(FromColumns(columns, bit), edges)
                    << "scale " << scale.nSamples << "/" << scale.nPixels << ", a " << a << ", bit " << bit;
            }
        }
    // A span without data is read by the edges: the columns decline.
    pods.AddHole(0, 100000, 3000);
    ASSERT_TRUE(summary.Build(pods));
    CEdgeSpanCache spans;
    ASSERT_EQ(CEdgeQuery::GetGroups(pods, 0, 0, n - 1000, {10000, 15}, summary, spans), 0);
    CPodColumns columns;
    int end = 0;
    EXPECT_FALSE(columns.GatherGroups(pods, 0, 10000, {10000, 15}, spans, end));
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
