#include "patterns/CPatternSynthesizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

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

// Truncation toward zero into a 64-bit integer.
inline int64_t Truncate(double r)
{
    return static_cast<int64_t>(r);
}

// Stores the low Bytes bytes of v at p, little-endian, in one move where the
// processor is little-endian.
template <int Bytes> inline void StoreWord(uint8_t* p, uint32_t v)
{
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(p, &v, Bytes);
    else
        SampleFormat::Store(p, Bytes, v);
}

} // namespace

CPatternSynthesizer::CPatternSynthesizer(int length, int bits, int kind)
    : m_nLength(length), m_nBits(bits), m_nKind(LevelsFor(bits) && length > 0 ? kind : 0),
      m_nBytes(SampleFormat::BytesForBits(bits))
{
}

void CPatternSynthesizer::Fill(uint8_t* data, int length, int bits, int kind)
{
    if (!data || length <= 0 || !LevelsFor(bits))
        return;
    CPatternSynthesizer(length, bits, kind).Generate(data, length);
}

void CPatternSynthesizer::Generate(uint8_t* data, int count)
{
    if (!data || count <= 0 || m_nBytes == 0)
        return;
    const int made = static_cast<int>(std::clamp<int64_t>(m_nLength - m_nNext, 0, count));
    if (m_nBytes == 1)
        GenerateWords<1>(data, made);
    else if (m_nBytes == 2)
        GenerateWords<2>(data, made);
    else
        GenerateWords<4>(data, made);
    std::memset(data + size_t(made) * m_nBytes, 0, size_t(count - made) * m_nBytes);
    m_nNext += count;
}

template <int Bytes> void CPatternSynthesizer::GenerateWords(uint8_t* data, int count)
{
    // The kinds whose samples depend on the position alone are made in
    // loops of their own, which the compiler unrolls; the others sample by
    // sample in order.
    const int64_t first = m_nNext;
    auto store = [data, first, count](auto value) {
        for (int k = 0; k < count; ++k)
            StoreWord<Bytes>(data + size_t(k) * Bytes, value(first + k));
    };
    const int64_t half = int64_t(m_nLength) / 2;
    switch (m_nKind) {
    case 0:
        std::memset(data, 0, size_t(count) * Bytes);
        break;
    case 3:
    case 4: {
        const CWidthLevels& l = *LevelsFor(m_nBits);
        const uint32_t low = m_nKind == 3 ? l.squareLow : l.ttlLow;
        const uint32_t high = m_nKind == 3 ? l.squareHigh : l.ttlHigh;
        store([half, low, high](int64_t i) { return i < half ? low : high; });
        break;
    }
    case 5:
        if (m_nBits == 8)
            store([](int64_t i) { return uint32_t(0x80 - i); });
        else if (m_nBits == 12)
            store([](int64_t i) { return uint32_t(-i); });
        else
            store([](int64_t i) { return uint32_t(i); });
        break;
    default:
        for (int k = 0; k < count; ++k)
            StoreWord<Bytes>(data + size_t(k) * Bytes, Sample(first + k));
        break;
    }
}

uint32_t CPatternSynthesizer::Sample(int64_t i)
{
    const CWidthLevels& levels = *LevelsFor(m_nBits);
    const int64_t n = m_nLength;
    int64_t v = 0;
    switch (m_nKind) {
    case 1: {
        // One period over the pattern; the constant is the one the waveform
        // has always been made with, not a more precise 2 pi.
        const double x = 6.2831852 / n;
        v = Truncate(std::sin(x * double(int(i))) * levels.sineAmplitude);
        v = m_nBits == 8 ? 128 - v : v;
        break;
    }
    case 2: {
        // The step comes before the sample is stored.
        const double s = 4.0 / n;
        if (i <= n / 4 || i > (3 * n) / 4)
            m_dLevel -= s;
        else
            m_dLevel += s;
        v = Truncate(m_dLevel * levels.triangleAmplitude);
        v = m_nBits == 8 ? 128 - v : v;
        break;
    }
    case 3:
        v = i < n / 2 ? levels.squareLow : levels.squareHigh;
        break;
    case 4:
        v = i < n / 2 ? levels.ttlLow : levels.ttlHigh;
        break;
    case 5:
        v = m_nBits == 8 ? 0x80 - i : m_nBits == 12 ? -i : i;
        break;
    default:
        break;
    }
    // The low bytes of v are the word: values outside it wrap.
    return static_cast<uint32_t>(v);
}

} // namespace varnel
