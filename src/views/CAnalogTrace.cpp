/*
 * Turns one pod's samples into an analog trace. Columns maps each pixel column to a sample range
 * and reduces it to a min/max ValueRange. Spans then converts those ranges into vertical pixel
 * bands through ValueY, which uses the window fixed by the constructor: the bit mask, a span
 * narrowed by gain, and the low value.
 */
#include "views/CAnalogTrace.h"

#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// The first sample offset whose left edge lies at or right of column x.
long long FirstEdgeAt(long long x, int cellWidth, int samplesPerCell)
{
    // Ceiling division for both signs (the negative branch truncates toward zero). For example, x
    // = 3, cellWidth 4, samplesPerCell 1 gives (3+3)/4 = 1.
    const long long n = x * samplesPerCell;
    return n >= 0 ? (n + cellWidth - 1) / cellWidth : -((-n) / cellWidth);
}

} // namespace

// An invalid width gives mask 0, which makes ValueY return the bottom row for every value.
CAnalogTrace::CAnalogTrace(int bits, int height, int gain, uint32_t low)
    : m_nMask(SampleFormat::IsValidWidth(bits) ? SampleFormat::Mask(bits) : 0), m_nHeight(std::max(1, height)),
      m_nSpan(WindowSpan(bits, gain)), m_nLow(low)
{
}

int CAnalogTrace::MaxGain(int bits)
{
    // For 8 bits the maximum gain is 5, so the window can narrow to 256 >> 5 = 8 values.
    return SampleFormat::IsValidWidth(bits) ? std::clamp(bits - 3, 0, 27) : 0;
}

uint64_t CAnalogTrace::WindowSpan(int bits, int gain)
{
    if (!SampleFormat::IsValidWidth(bits))
        return 1;
    // The full range 2^bits is computed in 64 bits so that a 32-bit width does not overflow. For 8
    // bits with gain 2 the span is 256 >> 2 = 64.
    return (uint64_t(SampleFormat::Mask(bits)) + 1) >> std::clamp(gain, 0, MaxGain(bits));
}

int CAnalogTrace::ValueY(uint32_t v) const
{
    const int bottom = m_nHeight - 1;
    if (m_nMask == 0 || m_nSpan < 2)
        return bottom;
    // Maps low to the bottom row and low+span-1 to row 0. With height 101, span 256 and low 0, v =
    // 128 scales to 50.2, rounds to 50, and gives y = 50.
    const double scaled = (static_cast<double>(v & m_nMask) - m_nLow) * bottom / static_cast<double>(m_nSpan - 1);
    const double y = bottom - std::round(scaled);
    // Values outside the window land one row beyond either edge (-1 or m_nHeight) instead of on
    // the edge.
    return static_cast<int>(std::clamp(y, -1.0, static_cast<double>(m_nHeight)));
}

void CAnalogTrace::ColumnSamples(long long firstSample, int cellWidth, int samplesPerCell, int x, long long& first,
                                 long long& end)
{
    cellWidth = std::max(1, cellWidth);
    samplesPerCell = std::max(1, samplesPerCell);
    const long long a = FirstEdgeAt(x, cellWidth, samplesPerCell);
    const long long b = FirstEdgeAt(static_cast<long long>(x) + 1, cellWidth, samplesPerCell);
    // When zoomed in so that no sample edge falls inside the column (b == a), the one sample
    // covering it, b-1, is used, so first < end always holds.
    first = firstSample + (b > a ? a : b - 1);
    end = firstSample + b;
}

std::vector<ValueRange> CAnalogTrace::Columns(const IPodSource& pods, const CPodMinMax* summary, int pod,
                                              long long firstSample, int cellWidth, int samplesPerCell, int width)
{
    std::vector<ValueRange> columns(static_cast<size_t>(std::max(0, width)));
    if (pod < 0 || pod >= pods.GetPodCount() || pods.GetBits(pod) <= 0)
        return columns;
    const long long podFirst = pods.GetFirstIndex(pod);
    const long long podEnd = podFirst + std::max(0, pods.GetLength(pod));
    for (int x = 0; x < width; ++x) {
        long long a = 0, b = 0;
        ColumnSamples(firstSample, cellWidth, samplesPerCell, x, a, b);
        // Column ranges increase with x, so once a range starts past the pod's end, all later
        // columns do too.
        if (a >= podEnd)
            break;
        if (b <= podFirst)
            continue;
        columns[static_cast<size_t>(x)] = summary ? summary->Range(pods, pod, a, b) : CPodMinMax::Scan(pods, pod, a, b);
    }
    return columns;
}

std::vector<TraceSpan> CAnalogTrace::Spans(const std::vector<ValueRange>& columns) const
{
    std::vector<TraceSpan> spans(columns.size());
    // Each band is stretched to overlap the previous column's unjoined band so the trace stays
    // connected. With a previous band of 10..12 and this one 30..32, the result is 12..32. An
    // empty column resets prev, so a gap stays a gap.
    TraceSpan prev; // the band of the column before, without its join
    for (size_t x = 0; x < columns.size(); ++x) {
        if (columns[x].IsEmpty()) {
            prev = TraceSpan();
            continue;
        }
        const TraceSpan own{ValueY(columns[x].nMax), ValueY(columns[x].nMin)};
        TraceSpan& s = spans[x];
        s = own;
        if (!prev.IsEmpty()) {
            s.nBottom = std::max(s.nBottom, prev.nTop);
            s.nTop = std::min(s.nTop, prev.nBottom);
        }
        prev = own;
    }
    return spans;
}

} // namespace varnel
