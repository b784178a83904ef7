#include "views/CPodColumns.h"

#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <algorithm>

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

} // namespace

int CPodColumns::Gather(const IPodSource& pods, int pod, int a, int b, long long origin, CEdgeQuery::Scale scale)
{
    m_aColumns.clear();
    m_nOrigin = origin;
    m_scale = scale.nSamples > 0 && scale.nPixels > 0 ? scale : CEdgeQuery::Scale{1, 1};
    m_nPrev = 0;
    m_nChanged = 0;
    m_bOpen = false;
    m_nNextStart = a;
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    if (bytes == 0)
        return a;
    const long long first = pods.GetFirstIndex(pod);
    const long long end = std::min<long long>(b, first + std::max(0, pods.GetLength(pod)));
    if (end <= a)
        return a;
    for (long long i = std::max<long long>(a, first); i < end;) {
        const auto run = pods.GetRun(pod, static_cast<int>(i), static_cast<int>(end - i));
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
    if (m_bOpen)
        m_aColumns.back().nChanged = m_nChanged;
    return static_cast<int>(end);
}

void CPodColumns::Open(long long i)
{
    if (m_bOpen)
        m_aColumns.back().nChanged = m_nChanged;
    const long long x = FloorDiv((i - m_nOrigin) * m_scale.nPixels, m_scale.nSamples);
    // The first sample whose left edge lies in column x + 1.
    m_nNextStart = m_nOrigin + FloorDiv((x + 1) * m_scale.nSamples + m_scale.nPixels - 1, m_scale.nPixels);
    m_aColumns.push_back({static_cast<int>(x), 0, 0});
    m_nChanged = 0;
    m_bOpen = true;
}

template <int Bytes> void CPodColumns::GatherRun(const uint8_t* p, long long i, long long n)
{
    // Samples i .. i + n - 1 have data; each column's share is folded in
    // one loop without branches.
    const long long end = i + n;
    while (i < end) {
        if (i >= m_nNextStart)
            Open(i);
        const long long stop = std::min(end, m_nNextStart);
        uint32_t prev = m_nPrev;
        uint32_t changed = m_nChanged;
        for (; i < stop; ++i, p += Bytes) {
            const uint32_t v = Load<Bytes>(p);
            changed |= v ^ prev;
            prev = v;
        }
        m_nPrev = prev;
        m_nChanged = changed;
        m_aColumns.back().nLast = prev;
    }
}

} // namespace varnel
