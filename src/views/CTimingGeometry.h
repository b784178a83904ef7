#pragma once
#include "views/ViewRect.h"

#include <optional>
#include <string>

namespace varnel {

// What the timing view's scroll ranges derive from: the pods' extent and the
// channel rows.
struct TimingExtent {
    int nEnd = 0;        // one past the last sample index over all pods
    int nPretrigger = 0; // largest pre-trigger count over all pods
    int nRows = 0;       // visible channel rows

    bool operator==(const TimingExtent&) const = default;
};

// The timing view's geometry without a window: cells and rows, samples per
// cell, scroll ranges and positions, zoom, and the texts of the top bar.
// Horizontal units are cells of m_nSamplesPerCell samples; sample 0 is the
// trigger sample, so positions left of it are negative.
class CTimingGeometry {
public:
    // Changes a Recalc made to the positions.
    struct Moves {
        bool bPosH = false;
        bool bPosV = false;
    };
    // Where a zoom or a move ended when it asked for more than the data
    // holds.
    enum class Clamp { None, Start, End };
    // What a zoom did.
    struct ZoomResult {
        bool bChanged = false; // false: refused at a limit, nothing changed
        Clamp clamp = Clamp::None;
    };
    // The one sample a double-click toggles.
    struct BitHit {
        int nRow = 0;    // screen row
        int nOffset = 0; // sample offset from the left edge
        int nSample = 0; // sample index
    };

    // Sample width in pixels (r).
    double PixelsPerSample() const { return double(m_nCellWidth) / m_nSamplesPerCell; }
    // First visible sample (S) and one past the last sample considered (E).
    int FirstSample() const { return m_nSamplesPerCell * m_nPosH; }
    // E is held below the largest int so that data ending near 2^31 samples
    // cannot overflow it.
    int EndSample() const;
    // x of the left edge of sample offset o (from the first visible sample).
    int SampleX(long long o) const;

    // Page sizes, ranges and clamped positions for a client size.
    Moves Recalc(int clientWidth, int clientHeight, const TimingExtent& extent);
    int ClampPosH(int pos) const;
    int ClampPosV(int pos) const;

    // The samples-per-cell steps 1, 2, 5, 10, 20, 50, 100.
    static int NextLarger(int v);
    static int NextSmaller(int v);
    // Fewer / more samples per cell; false at the end of the steps.
    bool TimeInc();
    bool TimeDec();

    // The fewest samples per cell of the steps 1, 2, 5, 10, 20, 50, ... that
    // show the whole extent on pageCells cells.
    static int FitSamplesPerCell(const TimingExtent& extent, int pageCells);
    // Shows the whole extent (the pretrigger and every pod) on one page.
    ZoomResult ZoomToFit(int clientWidth, int clientHeight);
    // One step of the 1-2-5 series in (fewer samples per cell) or out around
    // client x, keeping the sample under x where it is as far as the data
    // allows. Refused in at one sample per cell and out once the whole extent
    // shows.
    ZoomResult ZoomAt(int x, bool in, int clientWidth, int clientHeight);
    // The sample at client x.
    long long SampleAt(int x) const;
    // Moves so that sample shows in the middle of the page, as far as the
    // data allows; says where it stopped when it could not.
    Clamp PlaceSample(long long sample);

    // Zoom in on a selection (client pixels) or by one step; Zoom Out undoes
    // a selection zoom or steps back, false when refused.
    void ZoomInOn(const ViewRect& sel, int clientWidth, int clientHeight);
    void ZoomIn();
    bool ZoomOut(bool restoreSaved);

    // x of the trigger sample; nullopt when there is no pre-trigger data.
    std::optional<int> TriggerX() const;

    // Top bar texts; periodNs is the sample period in nanoseconds.
    std::string PositionText(bool stateMode, double periodNs) const;
    std::string ScaleText(bool stateMode, double periodNs) const;

    // A rubber band from anchor to point clipped to the data; nullopt when it
    // makes no selection.
    std::optional<ViewRect> ClipSelection(const ViewRect& band) const;
    // The sample and row a double-click at (x, y) toggles; nullopt outside
    // the rows' level band. The row may still be empty and the sample beyond
    // the data: the caller checks both.
    std::optional<BitHit> HitBit(int x, int y) const;
    // The area to repaint after toggling a bit.
    ViewRect BitCell(const BitHit& hit) const;

    int m_nCellWidth = 15;
    int m_nRowHeight = 20;
    int m_nHigh = 14;
    int m_nSamplesPerCell = 1;
    int m_nMinH = 0, m_nMaxH = 0, m_nMinV = 0, m_nMaxV = 0;
    int m_nPosH = 0, m_nPosV = 0;
    int m_nPageH = 0, m_nPageV = 0;
    int m_nSavedCellWidth = 0, m_nSavedRowHeight = 0, m_nSavedPosH = 0, m_nSavedPosV = 0;
    TimingExtent m_extent; // of the last Recalc
    // The most samples per cell a zoom out goes to (0: as many as the whole
    // extent needs); set where coarser pages could not be drawn quickly.
    int m_nMaxSamplesPerCell = 0;

    bool operator==(const CTimingGeometry&) const = default;

private:
    // FitSamplesPerCell for the page, held at m_nMaxSamplesPerCell.
    int FitOnPage(int clientWidth) const;
    // Sets samples per cell, puts sample m at client x (clamped by Recalc)
    // and says where it ended.
    ZoomResult SetZoom(int samplesPerCell, long long m, int x, int clientWidth, int clientHeight);
};

} // namespace varnel
