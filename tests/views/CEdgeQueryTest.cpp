#include "views/CEdgeQuery.h"

#include "support/CVectorPods.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace varnel
