/*
 * Checks the samples that CPatternItem::Create writes for each kind and width. It also checks that
 * CPatternSynthesizer gives the same bytes whether it fills a buffer at once or generates it in
 * pieces. Kinds are given by number, and the test names tie them to 0 empty, 1 sine, 2 triangle, 3
 * square, 4 TTL and 5 counter. Make reads samples through GetSample, while Word rebuilds a
 * sample's raw little-endian word from m_pData so that bits beyond the width can be seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/CPatternItem.h"
#include "patterns/CPatternSynthesizer.h"

using namespace varnel;

namespace {

std::vector<uint32_t> Make(int length, int bits, int kind)
{
    CPatternItem item;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed Create is only
    // reported and the reads go on.
    EXPECT_TRUE(item.Create(length, bits, kind));
    std::vector<uint32_t> v;
    for (int i = 0; i < length; ++i)
        v.push_back(item.GetSample(i));
    return v;
}

// The raw word of a sample, before masking.
uint32_t Word(CPatternItem& item, int i)
{
    uint32_t w = 0;
    for (int b = 0; b < item.m_nBytes; ++b)
        w |= uint32_t(item.m_pData[i * item.m_nBytes + b]) << (8 * b);
    return w;
}

} // namespace

TEST(CPatternSynthesizer, ExactSamplesOfEachKind)
{
    struct Case {
        const char* name;
        int length, bits, kind;
        std::vector<uint32_t> samples;
    };
    // At 8 bits the sine is offset to 128, while at 16 bits it is a signed word around 0. The
    // odd-length square turns high after 2 of its 5 samples. The 12-bit square and counter give
    // values in the width's two's complement, such as 0x800 and 0xFFF. Width 14 yields all zeros
    // for each kind tried.
    const Case cases[] = {
        {"sine 8", 4, 8, 1, {128, 2, 128, 254}},
        {"sine 16", 4, 16, 1, {0, 32766, 0, 0x10000 - 32766}},
        {"square 8 odd", 5, 8, 3, {0x00, 0x00, 0xFF, 0xFF, 0xFF}},
        {"square 12", 4, 12, 3, {0x800, 0x800, 0x7FF, 0x7FF}},
        {"square 32", 2, 32, 3, {0, 0xFFFFFFFF}},
        {"ttl 8", 3, 8, 4, {0x80, 0xFF, 0xFF}},
        {"ttl 16", 2, 16, 4, {0x7FFF, 0xFFFF}},
        {"ttl 24", 2, 24, 4, {0x7FFFFF, 0xFFFFFF}},
        {"ttl 32", 2, 32, 4, {0x7FFFFFFF, 0xFFFFFFFF}},
        {"counter 8", 3, 8, 5, {0x80, 0x7F, 0x7E}},
        {"counter 12", 3, 12, 5, {0x000, 0xFFF, 0xFFE}},
        {"counter 16", 3, 16, 5, {0, 1, 2}},
        {"counter 24", 3, 24, 5, {0, 1, 2}},
        {"counter 32", 3, 32, 5, {0, 1, 2}},
        {"empty", 3, 32, 0, {0, 0, 0}},
        {"width 14 counter", 3, 14, 5, {0, 0, 0}},
        {"width 14 ttl", 2, 14, 4, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.length, c.bits, c.kind), c.samples) << c.name;
}

TEST(CPatternSynthesizer, Counter8WrapsDownFrom0x80)
{
    // The 8-bit counter starts at 0x80 and counts down. It reaches 0 at sample 128, wraps to 0xFF
    // at 129 and is back at 0x80 at 256.
    auto v = Make(300, 8, 5);
    EXPECT_EQ(v[0], 0x80u);
    EXPECT_EQ(v[1], 0x7Fu);
    EXPECT_EQ(v[128], 0x00u);
    EXPECT_EQ(v[129], 0xFFu);
    EXPECT_EQ(v[256], 0x80u);
}

TEST(CPatternSynthesizer, Counter12StoresNegativeIndexInTheWholeWord)
{
    CPatternItem item;
    ASSERT_TRUE(item.Create(3, 12, 5));
    // Sample 1 is -1 stored in all 16 bits of its 2-byte word, even though GetSample reports 0xFFF
    // at 12 bits.
    EXPECT_EQ(Word(item, 1), 0xFFFFu);
    EXPECT_EQ(Word(item, 2), 0xFFFEu);
}

TEST(CPatternSynthesizer, Triangle32WrapsItsLowestPoint)
{
    // Viewed as signed, the 32-bit triangle falls up to sample 511, wraps at 512, rises from 514
    // to 1536 and then falls. Sample 513, next to the wrap, is not compared.
    auto v = Make(2048, 32, 2);
    auto s = [&](int i) { return static_cast<int32_t>(v[i]); };
    for (int i = 1; i <= 511; ++i)
        ASSERT_LT(s(i), s(i - 1)) << i;
    EXPECT_EQ(v[512], 0x7FC00002u); // -2151677950 does not fit and wraps
    for (int i = 514; i <= 1536; ++i)
        ASSERT_GT(s(i), s(i - 1)) << i;
    for (int i = 1538; i < 2048; ++i)
        ASSERT_LT(s(i), s(i - 1)) << i;
}

TEST(CPatternSynthesizer, TriangleOtherWidthsAndMirrored12Bit)
{
    // n = 8: a steps -0.5, -1.0, -1.5, -1.0, -0.5, 0.0, 0.5, 0.0
    auto t8 = Make(8, 8, 2);
    EXPECT_EQ(t8, (std::vector<uint32_t>{191, 255, 62, 255, 191, 128, 65, 128})); // 128 + 190 wraps to 62
    // At 12 bits the scale is -2047 and the product is cut toward zero. So 1023.5 is stored as
    // 1023, and sample 6's -1023.5 is stored as -1023 in the 16-bit word.
    CPatternItem t12;
    ASSERT_TRUE(t12.Create(8, 12, 2));
    EXPECT_EQ(Word(t12, 0), 1023u); // -0.5 * -2047 = 1023.5
    EXPECT_EQ(Word(t12, 6), 0x10000u - 1023);
}

TEST(CPatternSynthesizer, Sine32StartsAtZeroAndStaysBelowFullScale)
{
    // The peak over 1000 samples goes above 2147000000 but never reaches 2147483647.
    auto v = Make(1000, 32, 1);
    EXPECT_EQ(v[0], 0u);
    int32_t most = 0;
    for (auto w : v)
        most = std::max(most, static_cast<int32_t>(w));
    EXPECT_GT(most, 2147000000);
    EXPECT_LT(most, 2147483647);
}

TEST(CPatternSynthesizer, PiecesOfAnySizeGiveTheSamplesOfOneFill)
{
    const int length = 10007;
    for (int bits : {8, 12, 16, 24, 32}) {
        for (int kind = 0; kind <= 5; ++kind) {
            const int bytes = CPatternItem::BytesForBits(bits);
            std::vector<uint8_t> whole(size_t(length) * bytes);
            CPatternSynthesizer::Fill(whole.data(), length, bits, kind);
            CPatternSynthesizer synth(length, bits, kind);
            // The buffer is 5 samples longer than the pattern and filled with 0xAA. Finding zeros
            // there shows that Generate writes past the end instead of leaving those bytes alone.
            std::vector<uint8_t> pieces(size_t(length + 5) * bytes, 0xAA);
            int done = 0;
            // The pieces 1, 4096, 3, 5000 and 912 add up to 10012, the length plus 5, so the last
            // piece crosses the pattern's end.
            for (int piece : {1, 4096, 3, 5000, 912}) {
                synth.Generate(pieces.data() + size_t(done) * bytes, piece);
                done += piece;
            }
            // Position counts every generated sample, including those past the end.
            EXPECT_EQ(synth.Position(), length + 5);
            EXPECT_TRUE(std::equal(whole.begin(), whole.end(), pieces.begin())) << bits << " kind " << kind;
            // Past the pattern's end the samples are 0.
            EXPECT_TRUE(
                std::all_of(pieces.begin() + ptrdiff_t(whole.size()), pieces.end(), [](uint8_t b) { return b == 0; }));
        }
    }
}
