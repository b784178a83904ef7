#include "data/SampleFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace SampleFormat = varnel::SampleFormat;

namespace {

struct WidthCase {
    int bits;
    bool valid;
    bool signal;
    int bytes;
    uint32_t mask;
};

// The edges of every byte size, the file widths and widths outside 1..32.
constexpr WidthCase kWidths[] = {
    {-1, false, false, 0, 0x00000000}, {0, false, false, 0, 0x00000000},  {1, true, false, 1, 0x00000001},
    {7, true, false, 1, 0x0000007F},   {8, true, true, 1, 0x000000FF},    {9, true, false, 2, 0x000001FF},
    {12, true, true, 2, 0x00000FFF},   {14, true, false, 2, 0x00003FFF},  {16, true, true, 2, 0x0000FFFF},
    {17, true, false, 4, 0x0001FFFF},  {24, true, true, 4, 0x00FFFFFF},   {31, true, false, 4, 0x7FFFFFFF},
    {32, true, true, 4, 0xFFFFFFFF},   {33, false, false, 0, 0xFFFFFFFF}, {64, false, false, 0, 0xFFFFFFFF},
};

// Usable in constant expressions, so tables of the rule can be built at
// compile time.
static_assert(SampleFormat::BytesForBits(12) == 2 && SampleFormat::Mask(32) == 0xFFFFFFFFu);
static_assert([] {
    std::array<uint8_t, 4> b{};
    SampleFormat::Store32(b.data(), 0x11223344u);
    return b[0] == 0x44 && b[3] == 0x11 && SampleFormat::Load16(b.data()) == 0x3344;
}());

} // namespace

TEST(SampleFormat, WidthRulesBytesAndMasks)
{
    for (const WidthCase& c : kWidths) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(SampleFormat::IsValidWidth(c.bits), c.valid);
        EXPECT_EQ(SampleFormat::IsSignalWidth(c.bits), c.signal);
        EXPECT_EQ(SampleFormat::BytesForBits(c.bits), c.bytes);
        EXPECT_EQ(SampleFormat::Mask(c.bits), c.mask);
    }
}

TEST(SampleFormat, LoadAndStoreAreLittleEndianAndTouchOnlyTheirBytes)
{
    struct Case {
        int bytes;
        uint32_t stored;          // value given to Store
        std::array<uint8_t, 6> b; // buffer afterwards (guard bytes 0xEE)
        uint32_t loaded;          // what Load reads back
    };
    const Case cases[] = {
        {0, 0x12345678, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, 0},
        {1, 0x12345678, {0x78, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, 0x78},
        {2, 0x12345678, {0x78, 0x56, 0xEE, 0xEE, 0xEE, 0xEE}, 0x5678},
        {3, 0x12345678, {0x78, 0x56, 0x34, 0xEE, 0xEE, 0xEE}, 0x345678},
        {4, 0x12345678, {0x78, 0x56, 0x34, 0x12, 0xEE, 0xEE}, 0x12345678},
        {4, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE}, 0xFFFFFFFF},
        {2, 0x80000001, {0x01, 0x00, 0xEE, 0xEE, 0xEE, 0xEE}, 0x0001},
        // More than a word's bytes: still only four are written and read.
        {5, 0xA1B2C3D4, {0xD4, 0xC3, 0xB2, 0xA1, 0xEE, 0xEE}, 0xA1B2C3D4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::array<uint8_t, 6> b;
        b.fill(0xEE);
        SampleFormat::Store(b.data() + 0, c.bytes, c.stored);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(SampleFormat::Load(b.data(), c.bytes), c.loaded);
    }
}

TEST(SampleFormat, FixedSizeFormsMatchTheByteCountForms)
{
    const uint8_t bytes[] = {0x0D, 0x0A, 0xFE, 0x80};
    EXPECT_EQ(SampleFormat::Load8(bytes), 0x0D);
    EXPECT_EQ(SampleFormat::Load16(bytes), 0x0A0D);
    EXPECT_EQ(SampleFormat::Load32(bytes), 0x80FE0A0Du);
    // Reading a negative 16-bit field the way the header does.
    EXPECT_EQ(static_cast<int16_t>(SampleFormat::Load16(bytes + 2)), -32514);

    uint8_t out[4] = {};
    SampleFormat::Store16(out, 0x0A0D);
    SampleFormat::Store8(out + 2, 0xFE);
    SampleFormat::Store8(out + 3, 0x80);
    EXPECT_EQ(SampleFormat::Load32(out), 0x80FE0A0Du);
    SampleFormat::Store32(out, 0xCAFEF00D);
    EXPECT_EQ(SampleFormat::Load(out, 4), 0xCAFEF00Du);

    // A float field is its IEEE bit pattern, little-endian.
    SampleFormat::StoreFloat(out, 1.5f);
    EXPECT_EQ(SampleFormat::Load32(out), 0x3FC00000u);
    EXPECT_EQ(SampleFormat::LoadFloat(out), 1.5f);
}
