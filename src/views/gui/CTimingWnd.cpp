#include "views/gui/CTimingWnd.h"

#include "data/IPodSource.h"
#include "views/CChannelTable.h"
#include "views/gui/CTimingPainter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace varnel {

CTimingWnd::CTimingWnd(IViewFrame* frame, QWidget* parent) : CDrawWnd(frame, parent)
{
    m_crBack = Rgb(0, 0, 0);
    m_crDiff = Rgb(64, 0, 0);
    m_crNoData = Rgb(96, 96, 96);
    Publish();
}

void CTimingWnd::Publish()
{
    m_nMinH = m_geo.m_nMinH;
    m_nMaxH = m_geo.m_nMaxH;
    m_nMinV = m_geo.m_nMinV;
    m_nMaxV = m_geo.m_nMaxV;
    m_nPosH = m_geo.m_nPosH;
    m_nPosV = m_geo.m_nPosV;
    m_nPageH = m_geo.m_nPageH;
    m_nPageV = m_geo.m_nPageV;
    m_nSamplesPerCell = m_geo.m_nSamplesPerCell;
}

void CTimingWnd::Recalc()
{
    TimingExtent extent;
    if (const IPodSource* pods = GetPods()) {
        for (int p = 0; p < GetPodCount(); ++p) {
            const long long end = static_cast<long long>(pods->GetFirstIndex(p)) + GetLength(p);
            extent.nEnd = std::max<long long>(extent.nEnd, std::min<long long>(end, INT32_MAX));
            extent.nPretrigger = std::max(extent.nPretrigger, GetPretrigger(p));
        }
    }
    extent.nRows = GetVisibleChannelCount();
    if (m_pFrame)
        m_pFrame->SetTriggerOffset(extent.nPretrigger);

    const auto moves = m_geo.Recalc(m_rcClient.width(), m_rcClient.height(), extent);
    Publish();
    if (moves.bPosH)
        RefreshPositionText();
    if (m_pFrame) {
        if (moves.bPosV)
            m_pFrame->SetBarValue(ViewBar::Left, 0, m_geo.m_nPosV, true);
        m_pFrame->SetBarUnits(ViewBar::Left, m_geo.m_nRowHeight, m_geo.m_nPageV, VIEW_TIMING);
        m_pFrame->SetBarUnits(ViewBar::Top, m_geo.m_nCellWidth, m_geo.m_nPageH, VIEW_TIMING);
    }
    UpdateScrollBars();
}

void CTimingWnd::UpdateScrollBars()
{
    SetScrollBar(Qt::Horizontal, m_geo.m_nMinH, m_geo.m_nMaxH - m_geo.m_nPageH, m_geo.m_nPageH, m_geo.m_nPosH);
    SetScrollBar(Qt::Vertical, m_geo.m_nMinV, m_geo.m_nMaxV - m_geo.m_nPageV, m_geo.m_nPageV, m_geo.m_nPosV);
}

void CTimingWnd::TimeInc()
{
    if (m_geo.TimeInc())
        AfterTimeStep();
}

void CTimingWnd::TimeDec()
{
    if (m_geo.TimeDec())
        AfterTimeStep();
}

void CTimingWnd::AfterTimeStep()
{
    Recalc();
    viewport()->update();
    RefreshScaleText();
    RefreshPositionText();
}

void CTimingWnd::SetStateMode(int mode)
{
    m_bStateMode = mode != 0;
    RefreshPositionText();
    RefreshScaleText();
}

void CTimingWnd::RefreshPositionText()
{
    if (m_pFrame)
        m_pFrame->SetPositionText(m_geo.PositionText(m_bStateMode, GetSamplePeriodNs()));
}

void CTimingWnd::RefreshScaleText()
{
    if (m_pFrame)
        m_pFrame->SetScaleText(m_geo.ScaleText(m_bStateMode, GetSamplePeriodNs()));
}

void CTimingWnd::ShiftSelection(int dx, int dy)
{
    if (m_nSelState != 1)
        return;
    m_rcSel.left += dx;
    m_rcSel.right += dx;
    m_rcSel.top += dy;
    m_rcSel.bottom += dy;
}

bool CTimingWnd::Move(bool horizontal, int pos, int* pOut)
{
    int& current = horizontal ? m_geo.m_nPosH : m_geo.m_nPosV;
    pos = horizontal ? m_geo.ClampPosH(pos) : m_geo.ClampPosV(pos);
    if (pos == current)
        return false;
    // A shown selection stays on the same data.
    if (horizontal)
        ShiftSelection((current - pos) * m_geo.m_nCellWidth, 0);
    else
        ShiftSelection(0, (current - pos) * m_geo.m_nRowHeight);
    current = pos;
    Publish();
    UpdateScrollBars();
    viewport()->update();
    if (pOut)
        *pOut = pos;
    return true;
}

bool CTimingWnd::SetPosH(int pos, int* pOut)
{
    if (!Move(true, pos, pOut))
        return false;
    if (pOut)
        return true;
    if (m_pFrame)
        m_pFrame->OnViewScrolled(0, 0, m_geo.FirstSample());
    RefreshPositionText();
    if (m_pFrame && (m_bSync || m_bCompare) && !m_bFromPartner)
        m_pFrame->ScrollPartner(m_geo.m_nPosH - m_nSyncOffset);
    return true;
}

bool CTimingWnd::SetPosV(int pos, int* pOut)
{
    if (!Move(false, pos, pOut))
        return false;
    if (pOut)
        return true;
    if (m_pFrame)
        m_pFrame->OnViewScrolled(0, 1, m_geo.m_nPosV);
    return true;
}

void CTimingWnd::ScrollFromPartner(int pos)
{
    m_bFromPartner = true;
    SetPosH(pos + m_nSyncOffset);
    m_bFromPartner = false;
}

void CTimingWnd::ZoomIn()
{
    const bool onSelection = m_nSelState == 1;
    if (onSelection)
        m_geo.ZoomInOn(m_rcSel, m_rcClient.width(), m_rcClient.height());
    else
        m_geo.ZoomIn();
    Recalc();
    if (onSelection) {
        m_nSelState = -1;
        RefreshPositionText();
        if (m_pFrame)
            m_pFrame->SetBarValue(ViewBar::Left, 0, m_geo.m_nPosV, true);
    }
    viewport()->update();
}

void CTimingWnd::ZoomOut()
{
    const bool restore = m_nSelState == -1;
    if (!m_geo.ZoomOut(restore))
        return;
    Recalc();
    if (restore) {
        RefreshPositionText();
        if (m_pFrame)
            m_pFrame->SetBarValue(ViewBar::Left, 0, m_geo.m_nPosV, true);
    }
    m_nSelState = 0;
    viewport()->update();
}

TimingPaintParams CTimingWnd::GetPaintParams() const
{
    TimingPaintParams params;
    params.geo = m_geo;
    params.nWidth = m_rcClient.width();
    params.nHeight = m_rcClient.height();
    params.crBack = m_crBack;
    params.crGrid = m_crGrid;
    params.crDiff = m_crDiff;
    params.crNoData = m_crNoData;
    params.crSelFrame = m_crSelFrame;
    params.crSelFill = m_crSelFill;
    params.bGrid = m_bGrid;
    params.bCompare = m_bCompare;
    params.nSyncOffset = m_nSyncOffset;
    params.bSelection = m_nSelState == 1;
    params.rcSel = m_rcSel;
    return params;
}

void CTimingWnd::RenderLayers(QImage& image, unsigned layers)
{
    const TimingPaintParams params = GetPaintParams();
    CTimingPainter painter(params, GetPods(), GetChannelTable());
    QPainter p(&image);
    painter.Paint(p, layers, [this](int i) { return IsSame(i); });
}

void CTimingWnd::PaintView(QPainter& p)
{
    const TimingPaintParams params = GetPaintParams();
    CTimingPainter painter(params, GetPods(), GetChannelTable());
    painter.Paint(p, TimingPaintParams::All, [this](int i) { return IsSame(i); });
    if (const auto x = m_geo.TriggerX(); x && m_pFrame)
        m_pFrame->SetTriggerX(*x);
}

void CTimingWnd::paintEvent(QPaintEvent* event)
{
    CDrawWnd::paintEvent(event);
    const ViewRect band = Band();
    if (!m_bTracking || band.IsEmpty())
        return;
    // The rubber band over the copied image.
    QPainter p(viewport());
    QPen pen(Qt::white, 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(band.left, band.top, band.Width() - 1, band.Height() - 1);
}

ViewRect CTimingWnd::Band() const
{
    return ViewRect{std::min(m_ptAnchor.x(), m_ptCurrent.x()), std::min(m_ptAnchor.y(), m_ptCurrent.y()),
                    std::max(m_ptAnchor.x(), m_ptCurrent.x()), std::max(m_ptAnchor.y(), m_ptCurrent.y())};
}

void CTimingWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_nSelState == 1)
        viewport()->update();
    m_nSelState = 0;
    m_rcSel = ViewRect{};
    m_ptAnchor = m_ptCurrent = event->position().toPoint();
    m_bTracking = true;
}

void CTimingWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bTracking || event->position().toPoint() == m_ptCurrent)
        return;
    m_ptCurrent = event->position().toPoint();
    m_rcSel = Band();
    viewport()->update();
}

void CTimingWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bTracking)
        return;
    m_bTracking = false;
    m_ptCurrent = event->position().toPoint();
    const auto sel = m_geo.ClipSelection(Band());
    m_rcSel = sel.value_or(ViewRect{});
    m_nSelState = sel ? 1 : 0;
    viewport()->update();
}

void CTimingWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ToggleBit(event->position().toPoint().x(), event->position().toPoint().y());
}

void CTimingWnd::ToggleBit(int x, int y)
{
    const auto hit = m_geo.HitBit(x, y);
    if (!hit)
        return;
    const CChannelTable* table = GetChannelTable();
    IPodSource* pods = GetPods();
    const ChannelInfo* c = table ? table->GetChannel(GetVisibleChannel(hit->nRow + m_geo.m_nPosV)) : nullptr;
    if (!c || !pods || !pods->IsWritable(c->nPod))
        return;
    const long long first = pods->GetFirstIndex(c->nPod);
    if (hit->nSample < first || hit->nSample >= first + GetLength(c->nPod))
        return;
    const auto run = GetSamples(c->nPod, hit->nSample, 1);
    if (run.empty() || static_cast<int>(run.size()) <= c->nBit / 8)
        return;
    // Samples are little-endian words: the bit lives in byte nBit / 8.
    run[static_cast<size_t>(c->nBit / 8)] ^= static_cast<uint8_t>(1u << (c->nBit % 8));
    m_bModified = true;
    if (m_pFrame)
        m_pFrame->MarkModified();
    const ViewRect cell = m_geo.BitCell(*hit);
    viewport()->update(cell.left, cell.top, cell.Width(), cell.Height());
    if (m_bCompare && m_pFrame)
        m_pFrame->EndCompareMarking();
}

QMenu* CTimingWnd::CreateContextMenu()
{
    return CreateMenu({{"&BkColor...", ID_BKCOLOR},
                       {"&Grid", ID_GRID, m_bGrid},
                       {"Zoom &In", ID_ZOOM_IN},
                       {"Zoom &Out", ID_ZOOM_OUT}});
}

void CTimingWnd::OnCommand(int id)
{
    if (id == ID_GRID) {
        m_bGrid = !m_bGrid;
        viewport()->update();
    } else if (id == ID_ZOOM_IN) {
        ZoomIn();
    } else if (id == ID_ZOOM_OUT) {
        ZoomOut();
    } else {
        CDrawWnd::OnCommand(id);
    }
}

} // namespace varnel
