/*
 * Compares CSynthPods, which makes samples on request, with a CPatternItem created with the same
 * length, width and kind, reading runs forward and then going back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/CPatternItem.h"
#include "patterns/CSynthPods.h"

using namespace varnel;

TEST(CSynthPods, RunsInAnyOrderHoldThePatternItemsWords)
{
    struct Case {
        int length, bits, kind;
    };
    // Two whole blocks plus 77 more samples, so runs cross block boundaries.
    const int length = 2 * CSynthPods::BlockSamples + 77;
    for (const Case& c : {Case{length, 8, CPatternItem::KindSine}, Case{length, 12, CPatternItem::KindTriangle},
                          Case{length, 24, CPatternItem::KindCounter}, Case{length, 32, CPatternItem::KindTriangle},
                          Case{5, 16, CPatternItem::KindTtl}}) {
        CPatternItem item;
        ASSERT_TRUE(item.Create(c.length, c.bits, c.kind));
        CSynthPods pods(c.length, c.bits, c.kind);
        EXPECT_EQ(pods.GetLength(0), c.length);
        EXPECT_EQ(pods.GetBits(0), c.bits);
        // Forward in uneven runs, then back to earlier samples.
        for (int k : {0, 1000, CSynthPods::BlockSamples - 3, c.length - 70, 40, c.length - 1}) {
            if (k < 0 || k >= c.length)
                continue;
            // A run may stop short of 5000 samples, so only run.size() bytes are compared.
            const auto run = pods.GetRun(0, k, 5000);
            ASSERT_FALSE(run.empty()) << c.bits << " at " << k;
            EXPECT_EQ(std::memcmp(run.data(), item.m_pData + size_t(k) * item.m_nBytes, run.size()), 0)
                << c.bits << " at " << k;
            EXPECT_EQ(pods.GetSample(0, k), item.GetSample(k)) << c.bits << " at " << k;
        }
        bool ok = true;
        // Reading one past the last sample gives 0 with ok false, and a negative start gives an
        // empty run.
        EXPECT_EQ(pods.GetSample(0, c.length, &ok), 0u);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(pods.GetRun(0, -1, 4).empty());
    }
}
