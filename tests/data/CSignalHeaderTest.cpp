/*
 * Tests CSignalHeader's 512-byte encoding: the default header's texts and little-endian fields at
 * fixed offsets, a decode-then-encode round trip that must reproduce every byte, the format fields
 * SetSampleFormat picks for each width, the DOS date and time packing, and IsValid on spoiled
 * fields.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/CSignalHeader.h"

using namespace varnel;

namespace {
uint16_t At16(const uint8_t* b, int at)
{
    // Little-endian 16-bit value at byte offset at.
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t At32(const uint8_t* b, int at)
{
    // Little-endian 32-bit value at byte offset at.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
} // namespace

TEST(CSignalHeader, DefaultHeaderHasEveryFieldAtItsOffset)
{
    CSignalHeader h;
    uint8_t b[512];
    h.Encode(b);
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "SS V.3.00");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 16), "CH_A");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 27), "Varnel signal file. The default file type is 32 bits.");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 393), "Beginning of padding.");
    struct Field {
        int offset, size;
        uint32_t value;
    };
    // Each entry is an offset, a size of 2 or 4 bytes, and the value expected there in the default
    // header.
    const Field fields[] = {
        {14, 2, 0x0A0D}, {25, 2, 0x0A0D}, {283, 2, 0x0A0D}, {285, 2, 26}, {287, 2, 0}, {289, 2, 2}, {291, 4, 0},
        {295, 2, 1},     {297, 2, 4},     {299, 2, 128},    {301, 4, 0},  {305, 2, 1}, {307, 2, 1}, {309, 4, 0},
        {313, 4, 0},     {317, 4, 0},     {321, 4, 0},      {325, 2, 0},  {327, 2, 0}, {329, 2, 1}, {331, 2, 1},
        {333, 2, 0},     {335, 2, 0},     {337, 2, 0},      {339, 2, 3},  {341, 2, 0}, {345, 2, 0}, {347, 2, 0},
        {349, 2, 32},    {351, 4, 0},     {385, 4, 0},      {389, 4, 0},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.size == 2 ? At16(b, f.offset) : At32(b, f.offset), f.value) << "offset " << f.offset;
    // Text tails are zero.
    for (int i = 393 + 21; i < 512; ++i)
        ASSERT_EQ(b[i], 0) << i;
}

TEST(CSignalHeader, DecodeEncodeKeepsReservedWordsAndFieldValues)
{
    uint8_t in[512];
    // A varied byte pattern puts distinct values into every field and reserved word, so the round
    // trip must keep each one.
    for (int i = 0; i < 512; ++i)
        in[i] = static_cast<uint8_t>(i * 7 + 3);
    // Text fields are written zero-filled after their text.
    struct Text {
        int at, size;
    };
    // Each text field is blanked to a single letter followed by zeros, which is the form Encode
    // writes.
    for (Text t : {Text{0, 14}, Text{16, 9}, Text{27, 256}, Text{393, 119}}) {
        std::memset(in + t.at, 0, static_cast<size_t>(t.size));
        in[t.at] = 'T';
    }
    CSignalHeader h;
    h.Decode(in);
    uint8_t out[512];
    h.Encode(out);
    EXPECT_EQ(std::memcmp(in, out, 512), 0);
    // Decoding reads the sample count from offset 301 and the sample width from offset 349.
    EXPECT_EQ(h.nSampleCount, static_cast<int32_t>(At32(in, 301)));
    EXPECT_EQ(h.nSampleBits, static_cast<int16_t>(At16(in, 349)));
}

TEST(CSignalHeader, SampleFormatByWidth)
{
    struct Case {
        int bits;
        int16_t format, offset, resolution;
        int32_t resolution32;
        int storage;
    };
    // Widths up to 8 store 1 byte, 12 and 16 store 2, and 24 and 32 store 4. Only the 24- and
    // 32-bit formats use the 32-bit resolution field.
    const Case cases[] = {
        {8, 0, 127, 128, 0, 1},
        {12, 1, -1, 2048, 0, 2},
        {16, 1, -1, int16_t(0x8000), 0, 2},
        {24, 3, 0, 0, 0x800000, 4},
        {32, 3, 0, 0, int32_t(0x80000000u), 4},
    };
    for (const auto& c : cases) {
        CSignalHeader h;
        h.SetSampleFormat(c.bits);
        EXPECT_EQ(h.nFormatCode, c.format) << c.bits;
        EXPECT_EQ(h.nSampleOffset, c.offset) << c.bits;
        EXPECT_EQ(h.nSampleResolution, c.resolution) << c.bits;
        EXPECT_EQ(h.nSampleResolution32, c.resolution32) << c.bits;
        EXPECT_EQ(h.StorageSize(), c.storage) << c.bits;
    }
}

TEST(CSignalHeader, ValidationAndDosDate)
{
    // (2024 - 1980) << 9 = 0x5800, month 3 << 5 = 0x60, plus day 5, gives 0x5865.
    EXPECT_EQ(CSignalHeader::DosDate(2024, 3, 5), 0x5865);
    EXPECT_EQ(CSignalHeader::DosTime(1, 2, 3, 4), (1u << 19) | (2u << 13) | (3u << 7) | 4u);
    struct Case {
        const char* what;
        void (*spoil)(CSignalHeader&);
    };
    const Case cases[] = {
        {"eof mark", [](CSignalHeader& h) { h.wEofMark = 27; }},
        {"crlf1", [](CSignalHeader& h) { h.wCrLf1 = 0x0D0A; }},
        {"crlf3", [](CSignalHeader& h) { h.wCrLf3 = 0; }},
        {"channel mode", [](CSignalHeader& h) { h.nChannelMode = 256; }},
        {"slope", [](CSignalHeader& h) { h.nTrigSlope = 16; }},
        {"source", [](CSignalHeader& h) { h.nTrigSource = -1; }},
    };
    // The default header is valid, and each single spoiled field below makes it invalid.
    EXPECT_TRUE(CSignalHeader().IsValid());
    for (const auto& c : cases) {
        CSignalHeader h;
        c.spoil(h);
        EXPECT_FALSE(h.IsValid()) << c.what;
    }
}
