#include "views/CEdgeQuery.h"

#include "data/CPatternItem.h"
#include "data/IPodSource.h"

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

private:
    long long Pixel(int sample) const
    {
        return static_cast<long long>(std::floor(double(sample - m_nA) * m_dPixelsPerSample));
    }

    int m_nA;
    double m_dPixelsPerSample;
    std::vector<CEdge>& m_aEdges;
    long long m_nPixel = -1;
    bool m_bHighBefore = false;
    int m_nInPixel = 0;
};

} // namespace

int CEdgeQuery::GetEdges(const IPodSource& pods, int pod, int bit, int a, int b, double samplesPerPixel,
                         std::vector<CEdge>& edges)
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

    // The bit lives in one byte of the little-endian sample word.
    const int byteOffset = bit / 8;
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    CEdgeSink sink(a, samplesPerPixel, edges);
    bool level = false;
    int i = static_cast<int>(std::max<long long>(a, first));
    while (i < end) {
        const auto run = pods.GetRun(pod, i, end - i);
        const int n = static_cast<int>(run.size() / static_cast<size_t>(bytes));
        if (n == 0) {
            // No data at i: the level holds until the next sample that has
            // data.
            ++i;
            continue;
        }
        const uint8_t* p = run.data() + byteOffset;
        for (int k = 0; k < n; ++k, p += bytes) {
            const bool high = (*p & mask) != 0;
            if (high != level) {
                level = high;
                sink.Change(i + k, high);
            }
        }
        i += n;
    }
    return end;
}

} // namespace varnel
