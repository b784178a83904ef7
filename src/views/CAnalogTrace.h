#pragma once
#include "data/CPodMinMax.h"

#include <cstdint>
#include <vector>

namespace varnel {

class IPodSource;

// The pixel rows a trace covers in one pixel column, top and bottom
// included; a column without data has none.
struct TraceSpan {
    int nTop = 0;
    int nBottom = -1;

    bool IsEmpty() const { return nBottom < nTop; }
    bool operator==(const TraceSpan&) const = default;
};

// The analog view's waveform of one pod: per pixel column the smallest and
// largest value of the samples that column shows, and the pixel rows the
// line covers there. Values are unsigned over the pod's width: at gain 0 the
// value 0 is on the bottom pixel row and the full scale (all bits set) on the
// top one, so the whole range spans the graticule's eight divisions; each
// gain step halves the window of values the height shows.
//
// Horizontally the trace follows the timing view's geometry: cells of
// cellWidth pixels holding samplesPerCell samples, the left edge of sample
// offset o at floor(o x cellWidth / samplesPerCell). A column shows the
// samples whose left edge lies in it; when it holds no such edge (zoomed in)
// it shows the sample that covers it. So every sample shows in some column
// and no column guesses between samples: at many samples per pixel a column
// shows the band its samples span.
class CAnalogTrace {
public:
    // bits: the pod's width; height: the client height in pixels. With a
    // gain g the height shows a window of 2^-g of the full scale, starting at
    // value low (the VOLT steps).
    CAnalogTrace(int bits, int height, int gain = 0, uint32_t low = 0);

    // The largest gain for a pod width: the window keeps at least 8 values
    // (one per division) and its divisions stay countable in an int.
    static int MaxGain(int bits);
    // Values in the window of gain g (the full scale + 1 at gain 0).
    static uint64_t WindowSpan(int bits, int gain);

    // Pixel row of value v (masked to the pod's width); a value outside the
    // window lies one row beyond the edge it passed (-1 or the height).
    int ValueY(uint32_t v) const;

    // The sample indices first .. end - 1 column x shows, with firstSample
    // at the left edge of column 0.
    static void ColumnSamples(long long firstSample, int cellWidth, int samplesPerCell, int x, long long& first,
                              long long& end);
    // The values per column for width columns; a column beyond the data or
    // over samples without data is empty. summary may be nullptr (the
    // samples are read).
    static std::vector<ValueRange> Columns(const IPodSource& pods, const CPodMinMax* summary, int pod,
                                           long long firstSample, int cellWidth, int samplesPerCell, int width);
    // The rows per column, each column's band joined to its neighbour's so
    // that a step draws as one vertical line in the column where the new
    // value begins.
    std::vector<TraceSpan> Spans(const std::vector<ValueRange>& columns) const;

private:
    uint32_t m_nMask;
    int m_nHeight;
    uint64_t m_nSpan; // values in the window
    uint32_t m_nLow;  // the value on the bottom row
};

} // namespace varnel
