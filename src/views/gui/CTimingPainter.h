#pragma once
#include "views/CEdgeQuery.h"
#include "views/TimingPaintParams.h"

#include <vector>

class QPainter;
class QRect;

namespace varnel {

class CChannelTable;
class CGridCache;
class CPodSummary;
class IPodSource;

// Paints the timing view's layers from a paint-parameters value. pods and
// table may be nullptr (no data: the no-data background, no waveforms).
class CTimingPainter {
public:
    // summary (may be nullptr) answers for spans inside a pixel at coarse
    // zooms; grid (may be nullptr) holds the backgrounds with their grid
    // drawn once.
    CTimingPainter(const TimingPaintParams& params, const IPodSource* pods, const CChannelTable* table,
                   const CPodSummary* summary = nullptr, CGridCache* grid = nullptr);

    // Paints the layers in the mask, in order. isSame answers the compare
    // result for a sample index (only asked while compare marking is on).
    // Everything is filled as whole-pixel rectangles, so that pixel x
    // covers [x, x + 1) at every device pixel ratio.
    template <class IsSame> void Paint(QPainter& p, unsigned layers, IsSame isSame)
    {
        if (layers & TimingPaintParams::Back) {
            if (m_params.bCompare)
                PaintCompareBackground(p, isSame);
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
    template <class IsSame> void PaintCompareBackground(QPainter& p, IsSame isSame)
    {
        FillAll(p, m_params.crBack);
        const int s = m_params.geo.FirstSample();
        const int e = m_params.geo.EndSample();
        int i = s;
        while (i < e) {
            if (isSame(i - m_params.nSyncOffset)) {
                ++i;
                continue;
            }
            const int i0 = i;
            while (i < e && !isSame(i - m_params.nSyncOffset))
                ++i;
            FillColumns(p, i0 - s, i - s, m_params.crDiff);
        }
    }

    void PaintRunBackground(QPainter& p);
    void PaintSelectionAndGrid(QPainter& p);
    void PaintWaveforms(QPainter& p);
    void PaintBusRows(QPainter& p);
    void PaintTrigger(QPainter& p);
    void PaintCursors(QPainter& p);
    // The rectangles of one row's trace from the edges in m_aEdges.
    void TraceRow(int y0, int xEnd, std::vector<QRect>& trace) const;
    void FillAll(QPainter& p, ViewColor color);
    // Fills r (client pixels) with color, with the grid over it when the
    // grid comes from the cache.
    void FillBack(QPainter& p, const QRect& r, ViewColor color);
    // Fills full height from the left edge of sample offset o0 to that of o1.
    void FillColumns(QPainter& p, long long o0, long long o1, ViewColor color);

    const TimingPaintParams& m_params;
    const IPodSource* m_pPods;
    const CChannelTable* m_pTable;
    const CPodSummary* m_pSummary;
    CGridCache* m_pGrid;
    std::vector<CEdge> m_aEdges;
};

} // namespace varnel
