#include "patterns/CPatternSynthesizer.h"

#include <cmath>
#include <cstddef>

#include "data/SampleFormat.h"

namespace varnel {

namespace {

struct CWidthLevels {
    int bits;
    double sineAmplitude;
    double triangleAmplitude;
    uint32_t squareLow, squareHigh;
    uint32_t ttlLow, ttlHigh;
};

// Per-width constants of the waveforms. The 12-bit triangle has a negative
// amplitude: it is mirrored.
constexpr CWidthLevels kLevels[] = {
    {8, 127.0, 127.0, 0x00, 0xFF, 0x80, 0xFF},
    {12, 2047.0, -2047.0, 0xF800, 0x07FF, 0x0000, 0x07FF},
    {16, 32767.0, 32767.0, 0x0000, 0xFFFF, 0x7FFF, 0xFFFF},
    {24, 8388607.0, 8388607.0, 0x00000000, 0x00FFFFFF, 0x007FFFFF, 0x00FFFFFF},
    {32, 2147483647.0, 2147483647.0, 0x00000000, 0xFFFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF},
};

const CWidthLevels* LevelsFor(int bits)
{
    for (const auto& l : kLevels)
        if (l.bits == bits)
            return &l;
    return nullptr;
}

// Stores the low bytes of v into sample i's word: values outside the word wrap.
inline void Store(uint8_t* data, int i, int bytes, int64_t v)
{
    SampleFormat::Store(data + static_cast<size_t>(i) * bytes, bytes, static_cast<uint32_t>(v));
}

// Truncation toward zero into a 64-bit integer.
inline int64_t Truncate(double r)
{
    return static_cast<int64_t>(r);
}

} // namespace

void CPatternSynthesizer::Fill(uint8_t* data, int length, int bits, int kind)
{
    const CWidthLevels* levels = LevelsFor(bits);
    if (!data || length <= 0 || !levels)
        return;
    const int bytes = SampleFormat::BytesForBits(bits);
    switch (kind) {
    case 1:
        Sine(data, length, bits, bytes);
        break;
    case 2:
        Triangle(data, length, bits, bytes);
        break;
    case 3:
        Halves(data, length, bytes, levels->squareLow, levels->squareHigh);
        break;
    case 4:
        Halves(data, length, bytes, levels->ttlLow, levels->ttlHigh);
        break;
    case 5:
        Counter(data, length, bits, bytes);
        break;
    default:
        break;
    }
}

void CPatternSynthesizer::Sine(uint8_t* data, int n, int bits, int bytes)
{
    // One period over the pattern; the constant is the one the waveform has
    // always been made with, not a more precise 2 pi.
    const double x = 6.2831852 / n;
    const double amplitude = LevelsFor(bits)->sineAmplitude;
    for (int i = 0; i < n; ++i) {
        int64_t v = Truncate(std::sin(x * i) * amplitude);
        Store(data, i, bytes, bits == 8 ? 128 - v : v);
    }
}

void CPatternSynthesizer::Triangle(uint8_t* data, int n, int bits, int bytes)
{
    const double s = 4.0 / n;
    const double amplitude = LevelsFor(bits)->triangleAmplitude;
    const int64_t quarter = n / 4;
    const int64_t threeQuarters = (3 * int64_t(n)) / 4;
    double a = 0.0;
    for (int i = 0; i < n; ++i) {
        // The step comes before the sample is stored.
        if (i <= quarter || i > threeQuarters)
            a -= s;
        else
            a += s;
        int64_t v = Truncate(a * amplitude);
        Store(data, i, bytes, bits == 8 ? 128 - v : v);
    }
}

void CPatternSynthesizer::Halves(uint8_t* data, int n, int bytes, uint32_t low, uint32_t high)
{
    const int h = n / 2;
    for (int i = 0; i < n; ++i)
        Store(data, i, bytes, i < h ? low : high);
}

void CPatternSynthesizer::Counter(uint8_t* data, int n, int bits, int bytes)
{
    for (int i = 0; i < n; ++i) {
        int64_t v = i;
        if (bits == 8)
            v = 0x80 - i;
        else if (bits == 12)
            v = -i;
        Store(data, i, bytes, v);
    }
}

} // namespace varnel
