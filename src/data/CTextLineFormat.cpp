#include "data/CTextLineFormat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace varnel {

namespace {

using Wide = unsigned __int128;

// "00" to "99": two digits at a time halve the divisions of a number.
constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// Writes the low n decimal digits of v, zero-padded, at p.
void Digits(char* p, uint64_t v, int n)
{
    for (; n >= 2; n -= 2, v /= 100)
        std::memcpy(p + n - 2, &kPairs[size_t(v % 100) * 2], 2);
    if (n == 1)
        p[0] = char('0' + v % 10);
}

// Writes seconds with nine decimals, the digits of printf's %.9f (the exact
// binary value rounded half to even), where the value in nanoseconds fits
// 64 bits; returns nullptr for other values. Integer arithmetic on the
// double's bits: about ten times faster than std::to_chars with a precision.
char* NineDecimals(char* p, double seconds)
{
    const auto bits = std::bit_cast<uint64_t>(seconds);
    const int biased = int(bits >> 52) & 0x7FF;
    if (biased == 0x7FF)
        return nullptr; // infinity, NaN
    const uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    // |seconds| = m * 2^e exactly; scaled = m * 10^9 < 2^83.
    const uint64_t m = biased ? mantissa | (uint64_t(1) << 52) : mantissa;
    const int e = biased ? biased - 1075 : -1074;
    const Wide scaled = Wide(m) * 1000000000u;
    Wide q;
    if (e >= 0) {
        if (e > 40 || (scaled << e) >> 64)
            return nullptr;
        q = scaled << e;
    } else if (-e > 120) {
        q = 0; // below half a nanosecond
    } else {
        const int s = -e;
        q = scaled >> s;
        const Wide rest = scaled & ((Wide(1) << s) - 1);
        const Wide half = Wide(1) << (s - 1);
        if (rest > half || (rest == half && (q & 1)))
            ++q;
        if (q >> 64)
            return nullptr;
    }
    if (bits >> 63)
        *p++ = '-';
    const uint64_t ns = uint64_t(q);
    p = std::to_chars(p, p + 24, ns / 1000000000u).ptr;
    *p++ = '.';
    Digits(p, ns % 1000000000u, 9);
    return p + 9;
}

} // namespace

size_t CTextLineFormat::Value(char* out, uint32_t value)
{
    // Ten digits hold any 32-bit value.
    Digits(out, value, 10);
    out[10] = '\n';
    return 11;
}

size_t CTextLineFormat::TimedValue(char* out, double seconds, uint32_t value)
{
    char* p = NineDecimals(out, seconds);
    // Other values in fixed notation with a precision, as printf's %.9f.
    if (!p)
        p = std::to_chars(out, out + MaxLine - 12, seconds, std::chars_format::fixed, 9).ptr;
    *p++ = '\t';
    return size_t(p - out) + Value(p, value);
}

} // namespace varnel
