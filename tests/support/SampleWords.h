#pragma once
// Sample words as the tests lay them out by hand: little-endian, the
// sample's own bytes only.
#include <cstdint>

namespace varnel::test {

inline uint32_t LoadWord(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int b = 0; b < bytes; ++b)
        v |= uint32_t(p[b]) << (8 * b);
    return v;
}

inline void StoreWord(uint8_t* p, int bytes, uint32_t v)
{
    for (int b = 0; b < bytes; ++b)
        p[b] = static_cast<uint8_t>(v >> (8 * b));
}

} // namespace varnel::test
