#include "views/CPodColumns.h"

#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace varnel {

namespace {

// n / d rounded down for d > 0.
long long FloorDiv(long long n, long long d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The little-endian sample word at p.
template <int Bytes> uint32_t Load(const uint8_t* p)
{
    uint32_t v = p[0];
    if constexpr (Bytes >= 2)
        v |= uint32_t(p[1]) << 8;
    if constexpr (Bytes >= 4)
        v |= uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return v;
}

// The unsigned host word of Bytes bytes.
template <int Bytes>
using Word = std::conditional_t<Bytes == 1, uint8_t, std::conditional_t<Bytes == 2, uint16_t, uint32_t>>;

// The bits that change from prev through the n samples (n >= 1) at p. On
// little-endian hosts the samples are read as host words in 32-byte lanes,
// each against the one before it, which the compiler turns into vector
// operations; wide columns (thousands of samples) cost little more than
// their bytes.
template <int Bytes> uint32_t Changed(const uint8_t* p, long long n, uint32_t prev)
{
    uint32_t changed = Load<Bytes>(p) ^ prev;
    long long j = 1;
    if constexpr (std::endian::native == std::endian::little) {
        using T = Word<Bytes>;
        constexpr int lanes = 32 / Bytes;
        T acc[lanes] = {};
        for (; j + lanes <= n; j += lanes) {
            T v[lanes];
            T w[lanes];
            std::memcpy(v, p + j * Bytes, sizeof(v));
            std::memcpy(w, p + (j - 1) * Bytes, sizeof(w));
            for (int l = 0; l < lanes; ++l)
                acc[l] |= static_cast<T>(v[l] ^ w[l]);
        }
        for (int l = 0; l < lanes; ++l)
            changed |= acc[l];
    }
    for (; j < n; ++j)
        changed |= Load<Bytes>(p + j * Bytes) ^ Load<Bytes>(p + (j - 1) * Bytes);
    return changed;
}

} // namespace

void CPodColumns::Reset(long long a, long long origin, CEdgeQuery::Scale scale)
{
    m_aColumns.clear();
    m_nOrigin = origin;
    m_scale = scale.nSamples > 0 && scale.nPixels > 0 ? scale : CEdgeQuery::Scale{1, 1};
    m_nPrev = 0;
    m_nChanged = 0;
    m_bOpen = false;
    m_nNextStart = a;
}

int CPodColumns::Gather(const IPodSource& pods, int pod, int a, int b, long long origin, CEdgeQuery::Scale scale)
{
    Reset(a, origin, scale);
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    if (bytes == 0)
        return a;
    const long long first = pods.GetFirstIndex(pod);
    const long long end = std::min<long long>(b, first + std::max(0, pods.GetLength(pod)));
    if (end <= a)
        return a;
    GatherSamples(pods, pod, bytes, std::max<long long>(a, first), end);
    if (m_bOpen)
        m_aColumns.back().nChanged = m_nChanged;
    return static_cast<int>(end);
}

bool CPodColumns::GatherGroups(const IPodSource& pods, int pod, long long origin, CEdgeQuery::Scale scale,
                               const CEdgeSpanCache& cache, int& end)
{
    const CEdgeSpanCache::Key& key = cache.key;
    Reset(key.nA, origin, scale);
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    if (key.nPod != pod || key.nLevel != 0 || bytes == 0 || key.nSamples != m_scale.nSamples ||
        key.nPixels != m_scale.nPixels || (key.nA - origin) % m_scale.nSamples != 0)
        return false;
    for (const CEdgeSpanCache::Group& g : cache.aGroups)
        if (!g.span.IsKnown())
            return false;
    // The groups' pixels count from key.nA, a whole number of cells on.
    const long long shift = (key.nA - origin) / m_scale.nSamples * m_scale.nPixels;
    GatherSamples(pods, pod, bytes, key.i, cache.nBegin);
    for (const CEdgeSpanCache::Group& g : cache.aGroups) {
        const uint32_t toggles = g.span.nOr ^ g.span.nAnd;
        AddTo(shift + g.nPx0, toggles | (g.span.nAnd ^ m_nPrev), g.span.nLast);
        if (g.nPx1 != g.nPx0)
            AddTo(shift + g.nPx1, toggles, g.span.nLast);
        m_nPrev = g.span.nLast;
    }
    GatherSamples(pods, pod, bytes, cache.nEnd, key.j);
    if (m_bOpen)
        m_aColumns.back().nChanged = m_nChanged;
    end = static_cast<int>(key.j);
    return true;
}

void CPodColumns::GatherSamples(const IPodSource& pods, int pod, int bytes, long long from, long long to)
{
    for (long long i = from; i < to;) {
        const auto run = pods.GetRun(pod, static_cast<int>(i), static_cast<int>(to - i));
        const long long n = static_cast<long long>(run.size()) / bytes;
        if (n == 0) {
            ++i; // no data at i
            continue;
        }
        if (bytes == 1)
            GatherRun<1>(run.data(), i, n);
        else if (bytes == 2)
            GatherRun<2>(run.data(), i, n);
        else
            GatherRun<4>(run.data(), i, n);
        i += n;
    }
}

void CPodColumns::AddTo(long long x, uint32_t changed, uint32_t last)
{
    if (!m_bOpen || m_aColumns.back().nX != x) {
        if (m_bOpen)
            m_aColumns.back().nChanged = m_nChanged;
        m_aColumns.push_back({static_cast<int>(x), 0, 0});
        m_nChanged = 0;
        m_bOpen = true;
        // The first sample whose left edge lies in column x + 1.
        m_nNextStart = m_nOrigin + FloorDiv((x + 1) * m_scale.nSamples + m_scale.nPixels - 1, m_scale.nPixels);
    }
    m_nChanged |= changed;
    m_aColumns.back().nLast = last;
}

void CPodColumns::Open(long long i)
{
    AddTo(FloorDiv((i - m_nOrigin) * m_scale.nPixels, m_scale.nSamples), 0, 0);
}

template <int Bytes> void CPodColumns::GatherRun(const uint8_t* p, long long i, long long n)
{
    // Samples i .. i + n - 1 have data; each column's share is folded at
    // once.
    const long long end = i + n;
    while (i < end) {
        if (i >= m_nNextStart)
            Open(i);
        const long long count = std::min(end, m_nNextStart) - i;
        m_nChanged |= Changed<Bytes>(p, count, m_nPrev);
        p += count * Bytes;
        i += count;
        m_nPrev = Load<Bytes>(p - Bytes);
        m_aColumns.back().nLast = m_nPrev;
    }
}

} // namespace varnel
