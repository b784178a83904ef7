#pragma once
#include "views/CBusSegments.h"
#include "views/ViewColor.h"

#include <span>
#include <vector>

class QPainter;

namespace varnel {

class CPodSummary;
class IPodSource;
struct PodDisplay;
struct TimingPaintParams;

// Paints a pod's or a group's bus row in the timing view: each value between two slanted
// changes with the value written in the middle where it fits, and a hatched
// band where the value changes too often to be written.
class CBusPainter {
public:
    // Changes closer than this many pixels are drawn as a band.
    static constexpr int kBandPixels = 6;

    CBusPainter(const TimingPaintParams& params, const IPodSource& pods, const CPodSummary* summary);

    // The bus row of pod with its bottom line at y0, in the painter's font.
    void PaintRow(QPainter& p, int pod, int y0, const PodDisplay& display);
    // The bus row of a group of channels, bits[k] its value's bit k.
    void PaintGroup(QPainter& p, std::span<const BusBit> bits, int y0, const PodDisplay& display);

private:
    double SamplesPerPixel() const;
    // Draws m_aSegments of a value of bits bits.
    void PaintSegments(QPainter& p, int bits, int y0, const PodDisplay& display);

    const TimingPaintParams& m_params;
    const IPodSource& m_pods;
    const CPodSummary* m_pSummary;
    std::vector<BusSegment> m_aSegments;
};

} // namespace varnel
