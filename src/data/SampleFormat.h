#pragma once
// The sample-encoding rule, kept in one place: samples, signal-file fields and
// driver records are little-endian words of 1, 2 or 4 bytes; a sample of
// 1..32 bits takes 1 byte up to 8 bits, 2 up to 16 and 4 above. Header-only
// and free of other includes from src/, so the simulated drivers use it too.
#include <bit>
#include <cstdint>

namespace varnel::SampleFormat {

constexpr int MinBits = 1;
constexpr int MaxBits = 32;

// A width the application can hold in memory: 1..32 bits.
constexpr bool IsValidWidth(int bits)
{
    return bits >= MinBits && bits <= MaxBits;
}

// The widths signal files and waveforms know: 8, 12, 16, 24 and 32 bits.
constexpr bool IsSignalWidth(int bits)
{
    return bits == 8 || bits == 12 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes a sample of the given width occupies (1, 2 or 4); 0 for a width
// outside 1..32.
constexpr int BytesForBits(int bits)
{
    if (!IsValidWidth(bits))
        return 0;
    return bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
}

// The low `bits` bits set: 0 for 0 or fewer bits, all 32 from 32 bits on.
constexpr uint32_t Mask(int bits)
{
    if (bits <= 0)
        return 0;
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
}

// The little-endian word of `bytes` bytes (0..4) at p.
constexpr uint32_t Load(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int b = 0; b < bytes && b < 4; ++b)
        v |= uint32_t(p[b]) << (8 * b);
    return v;
}

constexpr uint8_t Load8(const uint8_t* p)
{
    return p[0];
}
constexpr uint16_t Load16(const uint8_t* p)
{
    return static_cast<uint16_t>(Load(p, 2));
}
constexpr uint32_t Load32(const uint8_t* p)
{
    return Load(p, 4);
}

// Stores the low `bytes` bytes (0..4) of v at p, little-endian; the rest of
// v is dropped.
constexpr void Store(uint8_t* p, int bytes, uint32_t v)
{
    for (int b = 0; b < bytes && b < 4; ++b)
        p[b] = static_cast<uint8_t>(v >> (8 * b));
}

constexpr void Store8(uint8_t* p, uint8_t v)
{
    p[0] = v;
}
constexpr void Store16(uint8_t* p, uint16_t v)
{
    Store(p, 2, v);
}
constexpr void Store32(uint8_t* p, uint32_t v)
{
    Store(p, 4, v);
}

// A 4-byte IEEE single stored as its little-endian bit pattern.
constexpr float LoadFloat(const uint8_t* p)
{
    return std::bit_cast<float>(Load32(p));
}
constexpr void StoreFloat(uint8_t* p, float f)
{
    Store32(p, std::bit_cast<uint32_t>(f));
}

} // namespace varnel::SampleFormat
