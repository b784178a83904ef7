#pragma once
#include "views/CEdgeQuery.h"
#include "views/CPodColumns.h"
#include "views/TimingPaintParams.h"

#include <algorithm>
#include <vector>

class QPainter;
class QRect;

namespace varnel {

class CChannelTable;
class CPodSummary;
class IPodSource;

// Paints the timing view's layers from a paint-parameters value. pods and
// table may be nullptr (no data: the no-data background, no waveforms).
class CTimingPainter {
public:
    // summary (may be nullptr) answers for spans inside a pixel at coarse
    // zooms.
    CTimingPainter(const TimingPaintParams& params, const IPodSource* pods, const CChannelTable* table,
                   const CPodSummary* summary = nullptr);

    // Paints the layers in the mask, in order. sameRun(index, limit, same)
    // answers the compare result as runs of compare indices: the end of the
    // run from index on (at most limit) with same set (only asked while
    // compare marking is on). Everything is filled as whole-pixel
    // rectangles, so that pixel x covers [x, x + 1) at every device pixel
    // ratio.
    // Limits the work to client columns x0 .. x1 - 1 (all by default); the
    // caller clips the painter to them. What those columns show is what a
    // full paint shows there: the samples from a cell before them on are
    // read, so that every level entering them is known.
    void SetColumns(int x0, int x1);

    template <class SameRun> void Paint(QPainter& p, unsigned layers, SameRun sameRun)
    {
        if (layers & TimingPaintParams::Back) {
            if (m_params.bCompare)
                PaintCompareBackground(p, sameRun);
            else
                PaintRunBackground(p);
            PaintSelectionAndGrid(p);
        }
        if (layers & TimingPaintParams::Mid) {
            PaintWaveforms(p);
            PaintBusRows(p);
        }
        if (layers & TimingPaintParams::Front) {
            PaintTrigger(p);
            PaintCursors(p);
        }
    }

private:
    // Differing runs get the difference colour, at least one pixel wide so
    // that a difference inside a pixel still shows; runs meeting in a pixel
    // are filled as one.
    template <class SameRun> void PaintCompareBackground(QPainter& p, SameRun sameRun)
    {
        FillAll(p, m_params.crBack);
        const int s = m_params.geo.FirstSample();
        const int e = ToSample();
        const int offset = m_params.nSyncOffset;
        CPixelSpan pending;
        for (int i = FromSample(); i < e;) {
            bool same = true;
            const int end = std::max(sameRun(i - offset, e - offset, same) + offset, i + 1);
            if (!same)
                AddDiffColumns(p, pending, i - s, end - s);
            i = end;
        }
        FillDiffColumns(p, pending);
    }

    // Columns x0 .. x1 - 1 waiting to be filled (x1 <= x0: none).
    struct CPixelSpan {
        int x0 = 0;
        int x1 = 0;
    };
    void AddDiffColumns(QPainter& p, CPixelSpan& pending, long long o0, long long o1);
    void FillDiffColumns(QPainter& p, CPixelSpan& pending);

    // The samples the columns need: from a cell before the first column to
    // a cell after the last.
    int FromSample() const;
    int ToSample() const;
    void PaintRunBackground(QPainter& p);
    void PaintSelectionAndGrid(QPainter& p);
    void PaintWaveforms(QPainter& p);
    void PaintBusRows(QPainter& p);
    void PaintTrigger(QPainter& p);
    void PaintCursors(QPainter& p);
    // The rectangles of one row's trace: changes(f) calls f(x, high) for
    // every change in order, x its column and high the level after it.
    template <class Changes>
    void TraceRow(int y0, int xFrom, int xEnd, const Changes& changes, std::vector<QRect>& trace) const;
    void FillAll(QPainter& p, ViewColor color);
    // Fills r (client pixels, within the columns) with color.
    void FillBack(QPainter& p, const QRect& r, ViewColor color);
    // Fills full height from the left edge of sample offset o0 to that of o1.
    void FillColumns(QPainter& p, long long o0, long long o1, ViewColor color);

    const TimingPaintParams& m_params;
    const IPodSource* m_pPods;
    const CChannelTable* m_pTable;
    const CPodSummary* m_pSummary;
    int m_nX0 = 0;
    int m_nX1;
    std::vector<CEdge> m_aEdges;
};

} // namespace varnel
