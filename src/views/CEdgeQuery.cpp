#include "views/CEdgeQuery.h"

#include "data/CPatternItem.h"
#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "data/PodSamples.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Collects changes and keeps at most two per pixel. Pixels are counted from
// sample a, exactly (in integers) where the scale is a ratio.
class CEdgeSink {
public:
    CEdgeSink(int a, double samplesPerPixel, std::vector<CEdge>& edges)
        : m_nA(a), m_dPixelsPerSample(samplesPerPixel > 0 ? 1.0 / samplesPerPixel : 1.0), m_aEdges(edges)
    {
    }
    CEdgeSink(int a, CEdgeQuery::Scale scale, std::vector<CEdge>& edges)
        : CEdgeSink(a, double(scale.nSamples) / scale.nPixels, edges)
    {
        m_scale = scale;
        m_dInvSamples = 1.0 / scale.nSamples;
        m_dInvPixels = 1.0 / scale.nPixels;
    }

    std::vector<CEdge>& Edges() { return m_aEdges; }
    int A() const { return m_nA; }
    CEdgeQuery::Scale GetScale() const { return m_scale; }
    double PixelsPerSample() const { return m_dPixelsPerSample; }
    // Whether a change was kept in pixel px.
    bool ChangesIn(long long px) const { return m_nPixel == px && m_nInPixel > 0; }

    // A change at sample, in pixel px (Pixel(sample)).
    void Change(int sample, bool high, long long px)
    {
        if (px != m_nPixel) {
            m_nPixel = px;
            m_bHighBefore = !high;
            m_nInPixel = 1;
            m_aEdges.push_back({sample, high, px});
            return;
        }
        // A further change inside the same pixel: the first change already
        // spans both levels; only a return to the level the pixel began with
        // needs its own edge.
        if (m_nInPixel == 1 && high == m_bHighBefore) {
            m_aEdges.push_back({sample, high, px});
            m_nInPixel = 2;
        } else if (m_nInPixel == 2 && high != m_bHighBefore) {
            m_aEdges.pop_back();
            m_nInPixel = 1;
        }
    }

    // The first sample of pixel px.
    long long PixelStart(long long px) const
    {
        if (m_scale.nPixels > 0)
            return m_nA + FloorDiv(px * m_scale.nSamples + m_scale.nPixels - 1, m_scale.nPixels, m_dInvPixels);
        return m_nA + static_cast<long long>(std::ceil(double(px) / m_dPixelsPerSample));
    }

    long long Pixel(long long sample) const
    {
        if (m_scale.nPixels > 0) {
            return FloorDiv((sample - m_nA) * m_scale.nPixels, m_scale.nSamples, m_dInvSamples);
        }
        return static_cast<long long>(std::floor(double(sample - m_nA) * m_dPixelsPerSample));
    }

private:
    // n / d rounded down, from a floating estimate (inverse: about 1 / d)
    // made exact with multiplications only: the paint asks this for every
    // span and change.
    static long long FloorDiv(long long n, long long d, double inverse)
    {
        // Truncated, not floored: the steps below make it exact either way.
        long long q = static_cast<long long>(double(n) * inverse);
        while (q * d > n)
            --q;
        while ((q + 1) * d <= n)
            ++q;
        return q;
    }

    int m_nA;
    double m_dPixelsPerSample;
    CEdgeQuery::Scale m_scale{0, 0};
    double m_dInvSamples = 1.0;
    double m_dInvPixels = 1.0;

    std::vector<CEdge>& m_aEdges;
    long long m_nPixel = -1;
    bool m_bHighBefore = false;
    int m_nInPixel = 0;
};

// Walks one bit of one pod from sample to sample or, where a summary
// holds spans that fit into a pixel, from span to span.
class CEdgeWalker {
public:
    CEdgeWalker(const IPodSource& pods, int pod, int bit, CEdgeSink& sink, const CPodSummary* summary)
        : m_pods(pods), m_nPod(pod), m_nBit(bit), m_sink(sink), m_pSummary(summary)
    {
    }

    // Samples i .. j - 1 at spans of level (below 0: the samples). With a
    // cache the groups of whole spans come from it, or are kept in it.
    void Walk(long long i, long long j, int level, CEdgeSpanCache* cache = nullptr)
    {
        if (level < 0) {
            ReadSamples(i, j);
            return;
        }
        const long long size = CPodSummary::BlockSize(level);
        const long long first = m_pSummary->GetFirstIndex(m_nPod);
        const long long k = (i - first + size - 1) / size;
        long long pos = std::min(j, first + k * size);
        if (pos > i)
            Walk(i, pos, level - 1);
        if (cache) {
            FillGroups(i, j, level, *cache);
            for (const CEdgeSpanCache::Group& g : cache->aGroups)
                Span(g, level);
            pos = cache->nEnd;
        } else {
            pos = ForGroups(k, pos, j, level, [this, level](const CEdgeSpanCache::Group& g) { Span(g, level); });
        }
        if (pos < j)
            Walk(pos, j, level - 1);
    }

    // The groups of whole spans of level between samples i and j into
    // cache, unless it holds them already.
    void FillGroups(long long i, long long j, int level, CEdgeSpanCache& cache) const
    {
        const CEdgeSpanCache::Key key{
            m_nPod, i, j, level, m_sink.A(), m_sink.GetScale().nSamples, m_sink.GetScale().nPixels, m_pSummary};
        if (cache.key == key)
            return;
        const long long size = CPodSummary::BlockSize(level);
        const long long first = m_pSummary->GetFirstIndex(m_nPod);
        const long long k = (i - first + size - 1) / size;
        const long long pos = std::min(j, first + k * size);
        cache.aGroups.clear();
        cache.nBegin = pos;
        cache.nEnd =
            ForGroups(k, pos, j, level, [&cache](const CEdgeSpanCache::Group& g) { cache.aGroups.push_back(g); });
        cache.key = key;
    }

private:
    // Passes the whole spans of level from span k (beginning at pos) that
    // end by j to onGroup, and returns where the last one ends. The known
    // spans that end inside the pixel where one begins act as one: the pixel
    // shows at most its levels and the last. None of this depends on the
    // channel.
    template <class OnGroup>
    long long ForGroups(long long k, long long pos, long long j, int level, const OnGroup& onGroup) const
    {
        const long long size = CPodSummary::BlockSize(level);
        const long long first = m_pSummary->GetFirstIndex(m_nPod);
        const long long end = first + m_pods.GetLength(m_nPod);
        const bool group = 2.0 * double(size) * m_sink.PixelsPerSample() <= 1.0;
        for (const long long count = m_pSummary->GetSpanCount(m_nPod, level); k < count;) {
            long long s1 = std::min(end, first + (k + 1) * size);
            if (s1 > j)
                break;
            PodSpan span = m_pSummary->GetSpan(m_nPod, level, k++);
            const long long px0 = m_sink.Pixel(pos);
            const long long pixelEnd = group ? m_sink.PixelStart(px0 + 1) : pos;
            for (; group && span.IsKnown() && k < count; ++k) {
                const long long e1 = std::min(end, first + (k + 1) * size);
                const PodSpan& next = m_pSummary->GetSpan(m_nPod, level, k);
                if (e1 > j || e1 > pixelEnd || !next.IsKnown())
                    break;
                span.nOr |= next.nOr;
                span.nAnd &= next.nAnd;
                span.nLast = next.nLast;
                s1 = e1;
            }
            const long long px1 = m_sink.Pixel(s1 - 1);
            onGroup(CEdgeSpanCache::Group{span, pos, s1, px0, px1, px1 > px0 ? m_sink.PixelStart(px0 + 1) : s1});
            pos = s1;
        }
        return pos;
    }

    void Span(const CEdgeSpanCache::Group& g, int level)
    {
        const PodSpan& span = g.span;
        const long long s0 = g.nS0;
        const long long s1 = g.nS1;
        const uint32_t mask = 1u << m_nBit;
        const long long pixel = g.nPx0;
        const bool across = pixel != g.nPx1;
        // A coarser span across a border is looked at more finely, unless
        // the pixel it starts in already changes (a band there anyway) and
        // the span is no wider than a pixel: then it is answered as a
        // finest span is, which keeps dense bands from reading every level
        // at every pixel border.
        const bool finer = level > 0 && !(m_sink.ChangesIn(pixel) && double(s1 - s0) * m_sink.PixelsPerSample() <= 1.0);
        if (!span.IsKnown() || (span.Toggles(mask) && across && finer)) {
            Walk(s0, s1, level - 1);
            return;
        }
        if (span.Toggles(mask) && across) {
            // A finest span across a pixel border (it is no wider than a
            // pixel, so it touches two): both pixels get both levels rather
            // than reading its samples. A band may grow by that one pixel;
            // a change is never lost.
            const long long border = std::clamp(g.nBorder, s0 + 1, s1 - 1);
            const long long borderPixel = border == g.nBorder ? pixel + 1 : m_sink.Pixel(border);
            Set(s0, !m_bLevel, pixel);
            Set(border, !m_bLevel, borderPixel);
            Set(border, (span.nLast & mask) != 0, borderPixel);
            return;
        }
        if (span.Toggles(mask)) {
            // Both levels inside one pixel: a change away from the present
            // level, and back where the span ends there.
            Set(s0, !m_bLevel, pixel);
            Set(s0, (span.nLast & mask) != 0, pixel);
        } else {
            Set(s0, (span.nAnd & mask) != 0, pixel);
        }
    }

    // A change at sample, in pixel px (the sink's Pixel(sample)).
    void Set(long long sample, bool high, long long px)
    {
        if (high == m_bLevel)
            return;
        m_bLevel = high;
        m_sink.Change(static_cast<int>(sample), high, px);
    }

    void Set(long long sample, bool high)
    {
        if (high != m_bLevel)
            Set(sample, high, m_sink.Pixel(sample));
    }

    void ReadSamples(long long from, long long to)
    {
        // The bit lives in one byte of the little-endian sample word; a
        // sample without data leaves the level as it was.
        const int byteOffset = m_nBit / 8;
        const uint8_t mask = static_cast<uint8_t>(1u << (m_nBit % 8));
        ForEachSample(m_pods, m_nPod, from, to,
                      [&](long long i, const uint8_t* p) { Set(i, (p[byteOffset] & mask) != 0); });
    }

    const IPodSource& m_pods;
    int m_nPod;
    int m_nBit;
    CEdgeSink& m_sink;
    const CPodSummary* m_pSummary;
    bool m_bLevel = false;
};

// Where the samples of pod inside [a, b) end, or a when there are none.
int EndWithin(const IPodSource& pods, int pod, int a, int b)
{
    if (CPatternItem::BytesForBits(pods.GetBits(pod)) == 0)
        return a;
    const long long podEnd = pods.GetFirstIndex(pod) + std::max(0, pods.GetLength(pod));
    return static_cast<int>(std::max<long long>(a, std::min<long long>(b, podEnd)));
}

// The edges of bit of pod from a to b into the sink's list; see GetEdges.
int Collect(const IPodSource& pods, int pod, int bit, int a, int b, double samplesPerPixel, CEdgeSink& sink,
            const CPodSummary* summary, CEdgeSpanCache* cache = nullptr)
{
    sink.Edges().clear();
    if (bit < 0 || bit >= pods.GetBits(pod))
        return a;
    const int end = EndWithin(pods, pod, a, b);
    if (end <= a)
        return a;
    CEdgeWalker walker(pods, pod, bit, sink, summary);
    const int level = summary ? summary->LevelWithin(pods, pod, samplesPerPixel) : -1;
    walker.Walk(std::max<long long>(a, pods.GetFirstIndex(pod)), end, level, cache);
    return end;
}

} // namespace

int CEdgeQuery::GetEdges(const IPodSource& pods, int pod, int bit, int a, int b, double samplesPerPixel,
                         std::vector<CEdge>& edges, const CPodSummary* summary)
{
    CEdgeSink sink(a, samplesPerPixel, edges);
    return Collect(pods, pod, bit, a, b, samplesPerPixel, sink, summary);
}

int CEdgeQuery::GetEdges(const IPodSource& pods, int pod, int bit, int a, int b, Scale scale, std::vector<CEdge>& edges,
                         const CPodSummary* summary, CEdgeSpanCache* cache)
{
    if (scale.nSamples <= 0 || scale.nPixels <= 0)
        scale = {1, 1};
    CEdgeSink sink(a, scale, edges);
    return Collect(pods, pod, bit, a, b, double(scale.nSamples) / scale.nPixels, sink, summary, cache);
}

int CEdgeQuery::GetGroups(const IPodSource& pods, int pod, int a, int b, Scale scale, const CPodSummary& summary,
                          CEdgeSpanCache& cache)
{
    if (scale.nSamples <= 0 || scale.nPixels <= 0)
        scale = {1, 1};
    const int end = EndWithin(pods, pod, a, b);
    const int level = summary.LevelWithin(pods, pod, double(scale.nSamples) / scale.nPixels);
    if (end <= a || level < 0)
        return -1;
    std::vector<CEdge> none;
    CEdgeSink sink(a, scale, none);
    CEdgeWalker(pods, pod, 0, sink, &summary)
        .FillGroups(std::max<long long>(a, pods.GetFirstIndex(pod)), end, level, cache);
    return level;
}

} // namespace varnel
