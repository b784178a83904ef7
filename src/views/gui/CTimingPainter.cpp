#include "views/gui/CTimingPainter.h"

#include "data/CPatternItem.h"
#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "views/CChannelTable.h"
#include "views/gui/CBusPainter.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CGridDots.h"
#include "views/gui/CPixelFill.h"

#include <QPainter>

#include <algorithm>

namespace varnel {

CTimingPainter::CTimingPainter(const TimingPaintParams& params, const IPodSource* pods, const CChannelTable* table,
                               const CPodSummary* summary)
    : m_params(params), m_pPods(pods), m_pTable(table), m_pSummary(summary), m_nX1(params.nWidth)
{
}

void CTimingPainter::SetColumns(int x0, int x1)
{
    m_nX0 = std::clamp(x0, 0, m_params.nWidth);
    m_nX1 = std::clamp(x1, m_nX0, m_params.nWidth);
}

int CTimingPainter::FromSample() const
{
    // From the cell left of the first column, even at the page's left edge:
    // a level that began before the page is no edge at x 0.
    const CTimingGeometry& geo = m_params.geo;
    const long long cells = m_nX0 / geo.m_nCellWidth - 1;
    const long long from = geo.FirstSample() + cells * geo.m_nSamplesPerCell;
    return static_cast<int>(std::clamp<long long>(from, INT32_MIN, geo.EndSample()));
}

int CTimingPainter::ToSample() const
{
    const CTimingGeometry& geo = m_params.geo;
    if (m_nX1 >= m_params.nWidth)
        return geo.EndSample();
    const long long cells = (m_nX1 + geo.m_nCellWidth - 1) / geo.m_nCellWidth + 1;
    return static_cast<int>(
        std::min<long long>(geo.FirstSample() + cells * geo.m_nSamplesPerCell + 1, geo.EndSample()));
}

void CTimingPainter::FillAll(QPainter& p, ViewColor color)
{
    FillBack(p, QRect(m_nX0, 0, m_nX1 - m_nX0, m_params.nHeight), color);
}

void CTimingPainter::FillBack(QPainter& p, const QRect& r, ViewColor color)
{
    const QRect clipped = r & QRect(m_nX0, 0, m_nX1 - m_nX0, m_params.nHeight);
    if (!clipped.isEmpty())
        p.fillRect(clipped, QColor::fromRgb(color));
}

void CTimingPainter::FillColumns(QPainter& p, long long o0, long long o1, ViewColor color)
{
    const int x0 = std::max(0, m_params.geo.SampleX(o0));
    const int x1 = std::min(m_params.nWidth, m_params.geo.SampleX(o1));
    if (x1 > x0)
        FillBack(p, QRect(x0, 0, x1 - x0, m_params.nHeight), color);
}

void CTimingPainter::AddDiffColumns(QPainter& p, CPixelSpan& pending, long long o0, long long o1)
{
    // Through the pixel of the run's last sample.
    const int x0 = m_params.geo.SampleX(o0);
    const int x1 = std::max(m_params.geo.SampleX(o1), m_params.geo.SampleX(o1 - 1) + 1);
    if (pending.x1 > pending.x0 && x0 <= pending.x1) {
        pending.x1 = std::max(pending.x1, x1);
        return;
    }
    FillDiffColumns(p, pending);
    pending = {x0, x1};
}

void CTimingPainter::FillDiffColumns(QPainter& p, CPixelSpan& pending)
{
    const int x0 = std::max(0, pending.x0);
    const int x1 = std::min(m_params.nWidth, pending.x1);
    if (x1 > x0)
        FillBack(p, QRect(x0, 0, x1 - x0, m_params.nHeight), m_params.crDiff);
    pending = {};
}

void CTimingPainter::PaintRunBackground(QPainter& p)
{
    // Pod 0 decides where data exists: its runs get the background colour,
    // its holes and the samples outside it the no-data colour.
    FillAll(p, m_params.crBack);
    const int s = m_params.geo.FirstSample();
    const int e = ToSample();
    const bool hasPod = m_pPods && m_pPods->GetPodCount() > 0;
    const int bytes = hasPod ? std::max(1, CPatternItem::BytesForBits(m_pPods->GetBits(0))) : 1;
    // Spans the summary knows to hold data need no reading; elsewhere runs
    // are read up to the next border of a finest span.
    const CPodSummary* summary = hasPod && m_pSummary && m_pSummary->Matches(*m_pPods) ? m_pSummary : nullptr;
    const long long first = hasPod ? m_pPods->GetFirstIndex(0) : 0;
    const long long last = hasPod ? first + std::max(0, m_pPods->GetLength(0)) : 0;
    // Columns are filled sample by sample, so the page's own samples do.
    int i = std::max(FromSample(), s);
    while (i < e) {
        if (summary) {
            if (const long long j = summary->KnownRunEnd(0, i); j > i) {
                i = static_cast<int>(std::min<long long>(j, e));
                continue;
            }
        }
        int count = e - i;
        if (summary && i >= first) {
            const long long size = CPodSummary::BlockSize(0);
            count = static_cast<int>(std::min<long long>(count, size - (i - first) % size));
        }
        const auto run = hasPod ? m_pPods->GetRun(0, i, count) : std::span<uint8_t>();
        const int n = static_cast<int>(run.size()) / bytes;
        if (n > 0) {
            i += n;
            continue;
        }
        // No data here: before or after the pod at once, in a hole sample
        // by sample.
        const int i0 = i;
        if (!hasPod || i >= last)
            i = e;
        else if (i < first)
            i = static_cast<int>(std::min<long long>(first, e));
        while (i < e && m_pPods->GetRun(0, i, 1).empty())
            ++i;
        FillColumns(p, i0 - s, i - s, m_params.crNoData);
    }
}

void CTimingPainter::PaintSelectionAndGrid(QPainter& p)
{
    const int w = m_params.nWidth;
    const int h = m_params.nHeight;
    const ViewRect& sel = m_params.rcSel;
    if (m_params.bSelection)
        FillBack(p, QRect(sel.left, sel.top, sel.Width(), sel.Height()), m_params.crSelFill);
    // The dots go over every background fill.
    if (m_params.bGrid)
        CGridDots::Paint(p, m_params, m_nX0, m_nX1);

    std::vector<QRect> dots;
    const auto dot = [&dots](int x, int y) { dots.emplace_back(x, y, 1, 1); };

    if (m_params.bSelection && sel.right > 0 && sel.bottom > 0 && sel.left < w && sel.top < h) {
        dots.clear();
        for (int x = sel.left; x < sel.right; x += 2) {
            dot(x, sel.top);
            dot(x, sel.bottom - 1);
        }
        for (int y = sel.top; y < sel.bottom; y += 2) {
            dot(sel.left, y);
            dot(sel.right - 1, y);
        }
        CDrawWnd::FillPixels(p, dots, m_params.crSelFrame);
    }
}

template <class Changes>
void CTimingPainter::TraceRow(int y0, int xFrom, int xEnd, const Changes& changes, std::vector<QRect>& trace) const
{
    // The trace is a line from xFrom at the low level through every change
    // to xEnd, drawn as whole-pixel rectangles. Changes in neighbouring
    // pixel columns merge into one filled band between the two levels,
    // which is what many changes per pixel look like, at the cost of one
    // rectangle.
    const int yHigh = y0 - m_params.geo.m_nHigh;
    int y = y0;
    int lastX = xFrom; // where the current level's line begins
    bool band = false; // columns bandFrom..bandTo carry changes
    int bandFrom = 0;
    int bandTo = 0;
    const auto flushBand = [&] {
        if (band)
            trace.emplace_back(QPoint(bandFrom, yHigh), QPoint(bandTo, y0));
        band = false;
    };
    changes([&](int x, bool high) {
        if (band && x <= bandTo + 1) {
            bandTo = std::max(bandTo, x);
        } else {
            flushBand();
            if (x >= lastX)
                trace.emplace_back(QPoint(lastX, y), QPoint(x, y));
            band = true;
            bandFrom = bandTo = x;
        }
        y = high ? yHigh : y0;
        lastX = bandTo;
    });
    flushBand();
    if (xEnd >= lastX)
        trace.emplace_back(QPoint(lastX, y), QPoint(xEnd, y));
}

void CTimingPainter::PaintWaveforms(QPainter& p)
{
    if (!m_pPods || !m_pTable)
        return;
    const CTimingGeometry& geo = m_params.geo;
    const int s = geo.FirstSample();
    const int from = FromSample();
    const int e = ToSample();
    const CEdgeQuery::Scale scale{geo.m_nSamplesPerCell, geo.m_nCellWidth};
    std::vector<QRect> trace;
    CPixelFill fill(p, m_nX0, m_nX1, m_params.nHeight);
    CEdgeSpanCache spans; // shared by the rows of one pod in a row
    // Where no summary span fits into a pixel, or the finest ones do, the
    // rows of a pod share one reading of its samples or spans, gathered by
    // column; elsewhere each row walks the summary for its bit.
    const int pods = std::max(0, m_pPods->GetPodCount());
    std::vector<CPodColumns> columns(static_cast<size_t>(pods));
    enum class Source { Unknown, Columns, Edges };
    std::vector<Source> sources(static_cast<size_t>(pods), Source::Unknown);
    std::vector<int> columnsEnd(static_cast<size_t>(pods), 0);
    for (int f = 0; f < geo.m_nPageV; ++f) {
        const ChannelInfo* c = m_pTable->GetChannel(m_pTable->GetRow(f + geo.m_nPosV).nChannel);
        if (!c || c->nPod < 0 || c->nPod >= pods || c->nBit < 0 || c->nBit >= m_pPods->GetBits(c->nPod))
            continue;
        const int y0 = geo.m_nRowHeight * (f + 1);
        const size_t k = static_cast<size_t>(c->nPod);
        if (sources[k] == Source::Unknown) {
            const int level =
                m_pSummary ? CEdgeQuery::GetGroups(*m_pPods, c->nPod, from, e, scale, *m_pSummary, spans) : -1;
            sources[k] = Source::Columns;
            if (level < 0)
                columnsEnd[k] = columns[k].Gather(*m_pPods, c->nPod, from, e, s, scale);
            else if (!columns[k].GatherGroups(*m_pPods, c->nPod, s, scale, spans, columnsEnd[k]))
                sources[k] = Source::Edges;
        }
        trace.clear();
        if (sources[k] == Source::Columns) {
            if (columnsEnd[k] <= from)
                continue;
            const uint32_t mask = 1u << c->nBit;
            TraceRow(
                y0, geo.SampleX(from - s), geo.SampleX(columnsEnd[k] - s),
                [&](const auto& change) {
                    for (const CPodColumns::Column& column : columns[k].GetColumns())
                        if (column.nChanged & mask)
                            change(column.nX, (column.nLast & mask) != 0);
                },
                trace);
        } else {
            const int end =
                CEdgeQuery::GetEdges(*m_pPods, c->nPod, c->nBit, from, e, scale, m_aEdges, m_pSummary, &spans);
            if (end <= from)
                continue;
            // The edges' pixels count from sample from, a whole number of
            // cells from the page's first sample: a fixed shift from x.
            const int xFrom = geo.SampleX(from - s);
            const bool whole = (static_cast<long long>(from) - s) % scale.nSamples == 0;
            TraceRow(
                y0, xFrom, geo.SampleX(end - s),
                [&](const auto& change) {
                    for (const CEdge& edge : m_aEdges)
                        change(whole ? xFrom + static_cast<int>(edge.nPixel) : geo.SampleX(edge.nSample - s),
                               edge.bHigh);
                },
                trace);
        }
        fill.Fill(trace, c->crColor);
    }
}

void CTimingPainter::PaintBusRows(QPainter& p)
{
    if (!m_pPods || !m_pTable)
        return;
    const CTimingGeometry& geo = m_params.geo;
    CBusPainter bus(m_params, *m_pPods, m_pSummary);
    for (int f = 0; f < geo.m_nPageV; ++f) {
        const ChannelRow row = m_pTable->GetRow(f + geo.m_nPosV);
        const int y0 = geo.m_nRowHeight * (f + 1);
        if (row.nBusPod >= 0)
            bus.PaintRow(p, row.nBusPod, y0, m_pTable->GetPodDisplay(row.nBusPod));
        else if (row.nBusGroup >= 0)
            bus.PaintGroup(p, m_pTable->GetGroupBits(row.nBusGroup), y0, m_pTable->GetBusDisplay(row.Bus()));
    }
}

void CTimingPainter::PaintTrigger(QPainter& p)
{
    const auto x = m_params.geo.TriggerX();
    if (!x || *x < 0 || *x > m_params.nWidth)
        return;
    CDrawWnd::FillPixels(p, {QRect(QPoint(*x, 0), QPoint(*x, m_params.nHeight))}, Rgb(255, 255, 255));
}

void CTimingPainter::PaintCursors(QPainter& p)
{
    const CTimingGeometry& geo = m_params.geo;
    for (int k = 0; k < 3; ++k) {
        if (!m_params.abCursor[k])
            continue;
        const long long o = m_params.anCursor[k] - geo.FirstSample();
        if (o < 0 || o >= static_cast<long long>(geo.EndSample()) - geo.FirstSample())
            continue;
        const int x = geo.SampleX(o);
        if (x < m_params.nWidth)
            CDrawWnd::FillPixels(p, {QRect(x, 0, 1, m_params.nHeight)}, m_params.acrCursor[k]);
    }
}

} // namespace varnel
