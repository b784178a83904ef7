#include "views/CEdgeQuery.h"

#include "data/CPatternItem.h"
#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "data/PodSamples.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Collects changes and keeps at most two per pixel.
class CEdgeSink {
public:
    CEdgeSink(int a, double samplesPerPixel, std::vector<CEdge>& edges)
        : m_nA(a), m_dPixelsPerSample(samplesPerPixel > 0 ? 1.0 / samplesPerPixel : 1.0), m_aEdges(edges)
    {
    }

    void Change(int sample, bool high)
    {
        const long long px = Pixel(sample);
        if (px != m_nPixel) {
            m_nPixel = px;
            m_bHighBefore = !high;
            m_nInPixel = 1;
            m_aEdges.push_back({sample, high});
            return;
        }
        // A further change inside the same pixel: the first change already
        // spans both levels; only a return to the level the pixel began with
        // needs its own edge.
        if (m_nInPixel == 1 && high == m_bHighBefore) {
            m_aEdges.push_back({sample, high});
            m_nInPixel = 2;
        } else if (m_nInPixel == 2 && high != m_bHighBefore) {
            m_aEdges.pop_back();
            m_nInPixel = 1;
        }
    }

    // The first sample of pixel px.
    long long PixelStart(long long px) const
    {
        return m_nA + static_cast<long long>(std::ceil(double(px) / m_dPixelsPerSample));
    }

    long long Pixel(long long sample) const
    {
        return static_cast<long long>(std::floor(double(sample - m_nA) * m_dPixelsPerSample));
    }

private:
    int m_nA;
    double m_dPixelsPerSample;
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

    // Samples i .. j - 1 at spans of level (below 0: the samples).
    void Walk(long long i, long long j, int level)
    {
        CPodSummary::Walk(
            m_pSummary, m_nPod, i, j, level,
            [this](const PodSpan& span, long long s0, long long s1, int lvl) { return Span(span, s0, s1, lvl); },
            [this](long long a, long long b) { ReadSamples(a, b); });
    }

private:
    // Answers for one span; false when it must be walked one level finer.
    bool Span(const PodSpan& span, long long s0, long long s1, int level)
    {
        const uint32_t mask = 1u << m_nBit;
        const bool across = m_sink.Pixel(s0) != m_sink.Pixel(s1 - 1);
        if (!span.IsKnown() || (span.Toggles(mask) && across && level > 0))
            return false;
        if (span.Toggles(mask) && across) {
            // A finest span across a pixel border (it is no wider than a
            // pixel, so it touches two): both pixels get both levels rather
            // than reading its samples. A band may grow by that one pixel;
            // a change is never lost.
            const long long border = std::clamp(m_sink.PixelStart(m_sink.Pixel(s0) + 1), s0 + 1, s1 - 1);
            Set(s0, !m_bLevel);
            Set(border, !m_bLevel);
            Set(border, (span.nLast & mask) != 0);
            return true;
        }
        if (span.Toggles(mask)) {
            // Both levels inside one pixel: a change away from the present
            // level, and back where the span ends there.
            Set(s0, !m_bLevel);
            Set(s0, (span.nLast & mask) != 0);
        } else {
            Set(s0, (span.nAnd & mask) != 0);
        }
        return true;
    }

    void Set(long long sample, bool high)
    {
        if (high == m_bLevel)
            return;
        m_bLevel = high;
        m_sink.Change(static_cast<int>(sample), high);
    }

    void ReadSamples(long long from, long long to)
    {
        // The bit lives in one byte of the little-endian sample word. A
        // sample without data holds the level until the next one with data.
        const int byteOffset = m_nBit / 8;
        const uint8_t mask = static_cast<uint8_t>(1u << (m_nBit % 8));
        ForEachSample(m_pods, m_nPod, from, to, [&](int i, const uint8_t* p) { Set(i, (p[byteOffset] & mask) != 0); });
    }

    const IPodSource& m_pods;
    int m_nPod;
    int m_nBit;
    CEdgeSink& m_sink;
    const CPodSummary* m_pSummary;
    bool m_bLevel = false;
};

} // namespace

int CEdgeQuery::GetEdges(const IPodSource& pods, int pod, int bit, int a, int b, double samplesPerPixel,
                         std::vector<CEdge>& edges, const CPodSummary* summary)
{
    edges.clear();
    const int bits = pods.GetBits(pod);
    const int bytes = CPatternItem::BytesForBits(bits);
    if (bytes == 0 || bit < 0 || bit >= bits)
        return a;
    const long long first = pods.GetFirstIndex(pod);
    const long long podEnd = first + std::max(0, pods.GetLength(pod));
    const int end = static_cast<int>(std::min<long long>(b, podEnd));
    if (end <= a)
        return a;

    CEdgeSink sink(a, samplesPerPixel, edges);
    CEdgeWalker walker(pods, pod, bit, sink, summary);
    walker.Walk(std::max<long long>(a, first), end, summary ? summary->LevelWithin(pods, pod, samplesPerPixel) : -1);
    return end;
}

} // namespace varnel
