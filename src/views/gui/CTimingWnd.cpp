/*
 * Shows pod data as rows of waveforms. All scroll and zoom state lives in a CTimingGeometry
 * (m_geo). After each change, Publish copies that state into the base fields, and the scroll bars,
 * frame bars and top-bar texts are refreshed from it. Scrolling, zooming, go-to and search all end
 * in SetPosH or Recalc, which tell the frame and, when synced or comparing, the partner view.
 * Painting builds a TimingPaintParams snapshot for CTimingPainter and adds a CPodSummary at coarse
 * zooms. UpdateBitmap reuses the last image by shifting columns when only a horizontal scroll
 * happened. Mouse, wheel, key and menu input map onto these same paths through OnCommand and the
 * event handlers.
 */
#include "views/gui/CTimingWnd.h"

#include "data/IPodSource.h"
#include "views/CBusCommands.h"
#include "views/CChannelTable.h"
#include "views/CProbeText.h"
#include "views/CTimeValue.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "platform/IPlatform.h"
#include "platform/IProgress.h"
#include "views/gui/CGroupDlg.h"
#include "views/gui/CTimingPainter.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <bit>
#include <cstring>

namespace varnel {

CTimingWnd::CTimingWnd(IViewFrame* frame, QWidget* parent) : CDrawWnd(frame, parent)
{
    m_crBack = Rgb(0, 0, 0);
    m_crDiff = TimingPaintParams::DiffColor;
    m_crNoData = Rgb(96, 96, 96);
    // Mouse tracking makes mouseMoveEvent run with no button held, which the status-bar probe text
    // and MouseSample rely on.
    viewport()->setMouseTracking(true);
    // Publish runs here so the base fields and the trigger marker match the geometry before the
    // first Recalc.
    Publish();
}

// Must follow every change to m_geo, or the base fields the frame reads fall out of step with the
// geometry; Move, Recalc and the constructor call it.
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
    // The top bar's trigger marker moves with every scroll and zoom.
    if (const auto x = m_geo.TriggerX(); x && m_pFrame)
        m_pFrame->SetTriggerX(*x);
}

// Gathers the data extent over all pods and lets the geometry refit it to the client size, then
// pushes only the position changes that refit made.
void CTimingWnd::Recalc()
{
    TimingExtent extent;
    if (const IPodSource* pods = GetPods()) {
        for (int p = 0; p < GetPodCount(); ++p) {
            // A pod ends at its first index plus its length: first 100 and length 50 give end 150.
            // The largest end over all pods is kept, capped at INT32_MAX.
            const long long end = static_cast<long long>(pods->GetFirstIndex(p)) + GetLength(p);
            extent.nEnd = std::max<long long>(extent.nEnd, std::min<long long>(end, INT32_MAX));
            extent.nPretrigger = std::max(extent.nPretrigger, GetPretrigger(p));
        }
    }
    extent.nRows = GetChannelTable() ? GetChannelTable()->GetRowCount() : 0;
    // The trigger offset is the largest pretrigger of any pod.
    if (m_pFrame)
        m_pFrame->SetTriggerOffset(extent.nPretrigger);

    // The geometry reports which positions the refit moved. Only those are passed on: the position
    // text for a horizontal move, the left bar's value for a vertical one.
    const auto moves = m_geo.Recalc(m_rcClient.width(), m_rcClient.height(), extent);
    Publish();
    if (moves.bPosH)
        RefreshPositionText();
    if (m_pFrame) {
        if (moves.bPosV)
            m_pFrame->SetBarValue(ViewBar::Left, 0, m_geo.m_nPosV, true);
        // The bar units are always refreshed, since a refit can change the row height, the cell
        // width or the page sizes.
        m_pFrame->SetBarUnits(ViewBar::Left, m_geo.m_nRowHeight, m_geo.m_nPageV, VIEW_TIMING);
        m_pFrame->SetBarUnits(ViewBar::Top, m_geo.m_nCellWidth, m_geo.m_nPageH, VIEW_TIMING);
    }
    UpdateScrollBars();
}

void CTimingWnd::UpdateScrollBars()
{
    // The bar's maximum is the extent minus a page, so the thumb's last position shows the final
    // full page. For example, a maximum of 1000 with a page of 100 scrolls up to 900.
    SetScrollBar(Qt::Horizontal, m_geo.m_nMinH, m_geo.m_nMaxH - m_geo.m_nPageH, m_geo.m_nPageH, m_geo.m_nPosH);
    SetScrollBar(Qt::Vertical, m_geo.m_nMinV, m_geo.m_nMaxV - m_geo.m_nPageV, m_geo.m_nPageV, m_geo.m_nPosV);
}

void CTimingWnd::TimeInc()
{
    // The geometry says whether the step changed anything; an unchanged step repaints nothing.
    if (m_geo.TimeInc())
        AfterTimeStep();
}

void CTimingWnd::TimeDec()
{
    if (m_geo.TimeDec())
        AfterTimeStep();
}

// Recalc comes first so the summary and the texts see the new geometry. PrepareSummary runs before
// the repaint so that any progress window opens outside a paint.
void CTimingWnd::AfterTimeStep()
{
    Recalc();
    PrepareSummary();
    viewport()->update();
    RefreshScaleText();
    RefreshPositionText();
}

void CTimingWnd::SetStateMode(int mode)
{
    // Any nonzero mode is State. The readouts depend on it, since the sample period counts only in
    // Timing mode.
    m_bStateMode = mode != 0;
    RefreshPositionText();
    RefreshScaleText();
    RefreshCursorText();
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

// Only a shown selection (state 1) follows the data. State 0 (none) and state -1 (the selection
// that ZoomIn just used) keep their rectangle.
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
    // A reference into m_geo, so the assignment below writes the new position straight into the
    // geometry.
    int& current = horizontal ? m_geo.m_nPosH : m_geo.m_nPosV;
    pos = horizontal ? m_geo.ClampPosH(pos) : m_geo.ClampPosV(pos);
    // An equal position after clamping means no move at all: no selection shift, no scroll-cell
    // count and no repaint.
    if (pos == current)
        return false;
    // A shown selection stays on the same data.
    if (horizontal) {
        // The selection moves opposite to the view, in pixels. Going from cell 10 to cell 12 with
        // 8-pixel cells shifts it by -16.
        ShiftSelection((current - pos) * m_geo.m_nCellWidth, 0);
        // Accumulates the cells moved since the last paint, so UpdateBitmap can shift the old
        // image instead of repainting it all.
        m_nScrollCells += pos - current;
    } else
        ShiftSelection(0, (current - pos) * m_geo.m_nRowHeight);
    current = pos;
    Publish();
    UpdateScrollBars();
    viewport()->update();
    if (pOut)
        *pOut = pos;
    return true;
}

// With pOut given, the view only moves and reports its new position. The frame, the position text
// and the partner are not told.
bool CTimingWnd::SetPosH(int pos, int* pOut)
{
    if (!Move(true, pos, pOut))
        return false;
    if (pOut)
        return true;
    if (m_pFrame)
        m_pFrame->OnViewScrolled(0, 0, m_geo.FirstSample());
    RefreshPositionText();
    // The partner gets the position minus the sync offset. ScrollFromPartner adds the offset back,
    // so with an offset of 5, position 105 is sent as 100 and 100 comes back as 105. A move that
    // came from the partner is not sent back to it.
    if (m_pFrame && (m_bSync || m_bCompare) && !m_bFromPartner)
        m_pFrame->ScrollPartner(m_geo.m_nPosH - m_nSyncOffset);
    return true;
}

bool CTimingWnd::SetPosV(int pos, int* pOut)
{
    // Vertical moves tell only the frame (axis 1, row position) and are never mirrored to the
    // partner.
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
    // The flag is held only for the length of the call, so SetPosH and AfterZoom skip
    // ScrollPartner.
    m_bFromPartner = true;
    SetPosH(pos + m_nSyncOffset);
    m_bFromPartner = false;
}

void CTimingWnd::ZoomIn()
{
    // With a shown selection, the zoom fits that rectangle. State -1 afterwards tells the next
    // ZoomOut to ask the geometry to restore the earlier zoom.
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
    // When the geometry reports no change, nothing else runs, and the selection state is kept.
    if (!m_geo.ZoomOut(restore))
        return;
    Recalc();
    if (restore) {
        RefreshPositionText();
        if (m_pFrame)
            m_pFrame->SetBarValue(ViewBar::Left, 0, m_geo.m_nPosV, true);
    }
    // Any selection, or the restore state, is dropped once a zoom out happened.
    m_nSelState = 0;
    viewport()->update();
}

void CTimingWnd::ZoomToFit()
{
    // AfterZoom does nothing unless the result says the geometry changed.
    AfterZoom(m_geo.ZoomToFit(m_rcClient.width(), m_rcClient.height()));
}

void CTimingWnd::ZoomAt(int x, bool in)
{
    const auto result = m_geo.ZoomAt(x, in, m_rcClient.width(), m_rcClient.height());
    // No change means a zoom limit was reached; the direction picks which message to show.
    if (!result.bChanged) {
        ShowStatus(in ? "Zoomed in to one sample per cell" : "The whole data is shown");
        return;
    }
    AfterZoom(result);
}

// Runs the same refresh chain as a time step and also tells the frame and the partner the new
// first sample. A zoom changes what each pixel stands for, so the selection state is cleared.
void CTimingWnd::AfterZoom(const CTimingGeometry::ZoomResult& result)
{
    if (!result.bChanged)
        return;
    m_nSelState = 0;
    Recalc();
    PrepareSummary();
    RefreshScaleText();
    RefreshPositionText();
    viewport()->update();
    if (m_pFrame) {
        m_pFrame->OnViewScrolled(0, 0, m_geo.FirstSample());
        if ((m_bSync || m_bCompare) && !m_bFromPartner)
            m_pFrame->ScrollPartner(m_geo.m_nPosH - m_nSyncOffset);
    }
    // A zoom that changed but was clamped at one end of the data says so after the refresh.
    if (result.clamp == CTimingGeometry::Clamp::Start)
        ShowStatus("Zoom stopped at the start of the data");
    else if (result.clamp == CTimingGeometry::Clamp::End)
        ShowStatus("Zoom stopped at the end of the data");
}

void CTimingWnd::Pan(int cells)
{
    const int wanted = m_geo.m_nPosH + cells;
    // SetPosH clamps the position. If the view lands elsewhere than asked, an end was reached:
    // position 5 panned by -10 wants -5, lands on 0 and reports the start.
    SetPosH(wanted);
    if (m_geo.m_nPosH != wanted)
        ShowStatus(cells < 0 ? "At the start of the data" : "At the end of the data");
}

void CTimingWnd::GoTo(long long sample)
{
    const int before = m_geo.m_nPosH;
    // PlaceSample writes the new position straight into m_geo. It is read out and the old one put
    // back, so SetPosH sees the difference and does the full move. Without that, SetPosH would
    // find nothing to move and return at once.
    const auto clamp = m_geo.PlaceSample(sample);
    const int pos = m_geo.m_nPosH;
    m_geo.m_nPosH = before;
    SetPosH(pos);
    if (clamp == CTimingGeometry::Clamp::Start)
        ShowStatus("Before the data: moved to its first sample");
    else if (clamp == CTimingGeometry::Clamp::End)
        ShowStatus("Beyond the data: moved to its last sample");
}

void CTimingWnd::GoToDialog()
{
    // The period is in seconds and is zero in State mode. Zero restricts the prompt, the parsing
    // and the error text to plain sample indices.
    const double period = m_bStateMode ? 0 : GetSamplePeriodNs() * 1e-9;
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Go To"),
                                               period > 0 ? QStringLiteral("Sample index or time (1500, 2.5 us, 3 ms):")
                                                          : QStringLiteral("Sample index:"),
                                               QLineEdit::Normal, QString::number(MouseSample()), &ok);
    if (!ok)
        return;
    const auto sample = CTimeValue::ParsePosition(text.toStdString(), period);
    if (!sample) {
        QMessageBox::warning(this, QStringLiteral("Go To"),
                             QStringLiteral("\"%1\" is not a sample index%2.")
                                 .arg(text, period > 0 ? QStringLiteral(" or a time with a unit") : QString()));
        return;
    }
    GoTo(*sample);
}

void CTimingWnd::SetCursor(int which, long long sample)
{
    // Indices other than 0 (A) and 1 (B) are ignored. The sample is stored as given, without
    // clamping to the data.
    if (which < 0 || which > 1)
        return;
    m_anCursor[which] = sample;
    RefreshCursorText();
    viewport()->update();
}

void CTimingWnd::ClearCursors()
{
    m_anCursor[0].reset();
    m_anCursor[1].reset();
    RefreshCursorText();
    viewport()->update();
}

std::optional<long long> CTimingWnd::GetCursor(int which) const
{
    return which == 0 || which == 1 ? m_anCursor[which] : std::nullopt;
}

void CTimingWnd::RefreshCursorText()
{
    if (!m_pFrame)
        return;
    const double period = m_bStateMode ? 0 : GetSamplePeriodNs() * 1e-9;
    std::string text;
    // With both cursors set, CursorReadout formats the pair. With one set, only its letter and
    // index are shown, such as "B 500". With none, the empty text clears the readout.
    if (m_anCursor[0] && m_anCursor[1])
        text = CTimeValue::CursorReadout(*m_anCursor[0], *m_anCursor[1], period);
    else if (m_anCursor[0] || m_anCursor[1])
        text = Format("%s %lld", m_anCursor[0] ? "A" : "B", m_anCursor[0] ? *m_anCursor[0] : *m_anCursor[1]);
    m_pFrame->SetCursorText(text);
}

int CTimingWnd::CursorNear(int x) const
{
    for (int k = 0; k < 2; ++k)
        if (m_anCursor[k] && std::abs(m_geo.SampleX(*m_anCursor[k] - m_geo.FirstSample()) - x) <= 3)
            return k;
    return -1;
}

long long CTimingWnd::MouseSample() const
{
    // leaveEvent sets m_ptMouse to (-1, -1), so this test also fails once the mouse has left.
    if (viewport()->rect().contains(m_ptMouse) && viewport()->underMouse())
        return m_geo.SampleAt(m_ptMouse.x());
    return m_geo.SampleAt(m_rcClient.width() / 2);
}

std::string CTimingWnd::ProbeText(QPoint pt) const
{
    const IPodSource* pods = GetPods();
    const CChannelTable* table = GetChannelTable();
    if (!pods || !table || m_geo.m_nRowHeight <= 0 || pt.y() < 0)
        return {};
    // The row comes from y divided by the row height, offset by the first shown row. With 20-pixel
    // rows, y = 45 is page row 2. Rows at or past the page's end give an empty text.
    const int row = pt.y() / m_geo.m_nRowHeight;
    if (row >= m_geo.m_nPageV)
        return {};
    const ChannelRow r = table->GetRow(row + m_geo.m_nPosV);
    const double period = m_bStateMode ? 0 : GetSamplePeriodNs() * 1e-9;
    // A bus-group row probes all of its group's bits. Any other row probes its single channel,
    // with the row's bus pod.
    if (const ChannelGroup* group = table->GetGroup(r.nBusGroup))
        return CProbeText::GroupText(*pods, group->szName, table->GetGroupBits(r.nBusGroup), m_geo.SampleAt(pt.x()),
                                     period);
    return CProbeText::Text(*pods, table->GetChannel(r.nChannel), m_geo.SampleAt(pt.x()), period, r.nBusPod);
}

void CTimingWnd::FindDialog()
{
    const IPodSource* pods = GetPods();
    const CChannelTable* table = GetChannelTable();
    if (!pods || !table || pods->GetPodCount() <= 0) {
        ShowStatus("There is no data to search");
        return;
    }
    // The dialog gets every pod's bit width and the label, pod and bit of each visible channel.
    std::vector<int> podBits;
    for (int p = 0; p < pods->GetPodCount(); ++p)
        podBits.push_back(pods->GetBits(p));
    std::vector<CFindDlg::Channel> channels;
    for (int n = 0; n < GetVisibleChannelCount(); ++n)
        if (const ChannelInfo* c = table->GetChannel(GetVisibleChannel(n)))
            channels.push_back({QString::fromUtf8(c->szLabel), c->nPod, c->nBit});
    CFindDlg::Request last = m_lastFind;
    if (!m_bHaveFind)
        last.query.nMask = podBits.empty() ? 0 : SampleFormat::Mask(podBits[0]);
    CFindDlg dlg(podBits, channels, last, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_lastFind = dlg.GetRequest();
    // An edge search targets one channel: its pod and a one-bit mask replace the query's, so bit 3
    // gives mask 0x8.
    if (m_lastFind.bEdge) {
        const CFindDlg::Channel& c = channels[size_t(m_lastFind.nChannel)];
        m_lastFind.query.nPod = c.nPod;
        m_lastFind.query.nMask = 1u << c.nBit;
    }
    m_bHaveFind = true;
    // Forgetting the last match makes a new search start from the page, not from the previous
    // find.
    m_nFound.reset();
    Find(m_lastFind);
}

bool CTimingWnd::Find(const CFindDlg::Request& request)
{
    const IPodSource* pods = GetPods();
    if (!pods)
        return false;
    // From the last match on, else from the page's first (forward) or last
    // (backward) sample.
    const long long from = m_nFound           ? *m_nFound + (request.bForward ? 1 : -1)
                           : request.bForward ? m_geo.FirstSample()
                                              : m_geo.EndSample() - 1;
    std::optional<int> found;
    const CPodSummary* summary = Summary();
    if (request.bEdge) {
        // The edge bit is the lowest set bit of the mask, so mask 0x8 gives bit 3. FindEdge gets
        // the last match itself rather than the stepped start used for value searches.
        const int bit = std::countr_zero(request.query.nMask);
        found = CPodSearch::FindEdge(*pods, summary, request.query.nPod, bit, m_nFound ? *m_nFound : from,
                                     request.bForward);
    } else {
        found = CPodSearch::FindValue(*pods, summary, request.query, from, request.bForward);
    }
    if (!found) {
        ShowStatus(request.bForward ? "Not found up to the end of the data"
                                    : "Not found back to the start of the data");
        return false;
    }
    // The match is kept for the next Find and for painting, as the third cursor slot in
    // GetPaintParams.
    m_nFound = *found;
    GoTo(*found);
    viewport()->update();
    ShowStatus(Format("Found at sample %d", *found).c_str());
    return true;
}

void CTimingWnd::FindAgain(bool forward)
{
    if (!m_bHaveFind) {
        FindDialog();
        return;
    }
    // The direction is stored in the remembered request, so later repeats keep it.
    m_lastFind.bForward = forward;
    Find(m_lastFind);
}

void CTimingWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_A:
    case Qt::Key_B:
        SetCursor(event->key() == Qt::Key_A ? 0 : 1, MouseSample());
        break;
    case Qt::Key_G:
        GoToDialog();
        break;
    case Qt::Key_U:
    case Qt::Key_X:
        OnCommand(event->key() == Qt::Key_U ? ID_BUS_CYCLE : ID_BUS_RADIX);
        break;
    case Qt::Key_Escape:
        ClearCursors();
        break;
    // Unhandled keys go to the base class and are not accepted here.
    default:
        CDrawWnd::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CTimingWnd::leaveEvent(QEvent* event)
{
    m_ptMouse = QPoint(-1, -1);
    CDrawWnd::leaveEvent(event);
}

void CTimingWnd::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // One zoom step per notch (120 eighths of a degree); a touchpad's
        // small deltas add up to notches.
        m_nWheelAngle += angle.y();
        // The remainder carries over between events. Touchpad deltas of 40, 40 and 50 add up to
        // 130, giving one zoom in with 10 left over.
        while (std::abs(m_nWheelAngle) >= 120) {
            const bool in = m_nWheelAngle > 0;
            m_nWheelAngle += in ? -120 : 120;
            ZoomAt(static_cast<int>(event->position().x()), in);
        }
        event->accept();
        return;
    }
    // Shift+wheel and the horizontal wheel pan by a tenth of a page per
    // notch, at least one cell.
    const int delta = (event->modifiers() & Qt::ShiftModifier) ? angle.y() + angle.x() : angle.x();
    // Without Shift, only a purely horizontal wheel event pans; a vertical or diagonal one goes to
    // the base class.
    if (delta != 0 && ((event->modifiers() & Qt::ShiftModifier) || angle.y() == 0)) {
        const int step = std::max(1, m_geo.m_nPageH / 10);
        const int cells = -delta * step / 120;
        // A forward notch pans left. With a 50-cell page, the step is 5, so 120 gives -5 cells. A
        // small delta that rounds to zero still pans one cell: with a 5-cell page, a delta of 30
        // gives 0, and then -1.
        Pan(cells != 0 ? cells : (delta > 0 ? -1 : 1));
        event->accept();
        return;
    }
    CDrawWnd::wheelEvent(event);
}

void CTimingWnd::Redraw(bool bRecalc)
{
    // The summaries stay: the data's own changes reach them through
    // UpdateSummary and InvalidateSummary.
    m_bFullPaint = true;
    CDrawWnd::Redraw(bRecalc);
    PrepareSummary();
}

void CTimingWnd::InvalidateSummary()
{
    // The failure flag is cleared so a new build is tried, and the zoom-out cap that
    // LimitZoomWithoutSummary set is reset.
    m_summary.Clear();
    m_bFullPaint = true;
    m_bSummaryFailed = false;
    m_geo.m_nMaxSamplesPerCell = 0;
}

void CTimingWnd::UpdateSummary(int from, int to)
{
    m_bFullPaint = true;
    const IPodSource* pods = GetPods();
    // Only a summary already built for the present data is patched. Otherwise the whole build
    // happens when it is next needed.
    if (!pods || !m_summary.Matches(*pods))
        return;
    for (int pod = 0; pod < pods->GetPodCount(); ++pod)
        m_summary.Update(*pods, pod, from, to);
}

bool CTimingWnd::DrawsFromSummary() const
{
    // Below a span of the finest level per pixel the samples are read anyway.
    const double samplesPerPixel = double(m_geo.m_nSamplesPerCell) / m_geo.m_nCellWidth;
    return samplesPerPixel >= double(CPodSummary::BlockSize(0));
}

const CPodSummary* CTimingWnd::PaintSummary()
{
    if (!DrawsFromSummary())
        return nullptr;
    // A paint never opens a window: the summary is prepared before the
    // page that needs it is shown, and built here only when that missed.
    const IPodSource* pods = GetPods();
    // After a failed build, no new build is tried during a paint; Summary then returns null as
    // well.
    if (pods && !m_bSummaryFailed && !m_summary.Matches(*pods))
        return BuildSummary(false);
    return Summary();
}

void CTimingWnd::PrepareSummary()
{
    if (DrawsFromSummary())
        Summary();
}

const CPodSummary* CTimingWnd::Summary()
{
    const IPodSource* pods = GetPods();
    // Once a build has failed, this returns null until InvalidateSummary clears the flag.
    if (!pods || m_bSummaryFailed)
        return nullptr;
    if (m_summary.Matches(*pods))
        return &m_summary;
    return BuildSummary(true);
}

const CPodSummary* CTimingWnd::BuildSummary(bool withProgress)
{
    // Callers reach this only after checking that pods exist.
    const IPodSource& pods = *GetPods();
    std::unique_ptr<IProgress> progress;
    int shown = -1; // the percentage on show
    // The build calls this with its progress and stops when it returns false. The progress window
    // opens lazily, only with withProgress and at least m_nProgressSamples samples in total. If
    // the platform gives no window, the build goes on without one.
    const auto step = [&](long long done, long long total) {
        if (!withProgress || total < m_nProgressSamples)
            return true;
        if (!progress) {
            progress = Platform().CreateProgress(false);
            if (!progress)
                return true;
            progress->SetTitle("Building the overview.  Please wait...");
            progress->AllowCancel();
            progress->SetRange(0, 100);
        }
        // The window is repainted at each change: a change per percent
        // keeps its cost small beside the reading.
        if (const int percent = static_cast<int>(done * 100 / total); percent != shown) {
            shown = percent;
            progress->SetPos(percent);
            progress->SetMessage(Format("%lld of %lld samples read", done, total), false);
        }
        return !progress->IsCancelled();
    };
    const CPodSummary::BuildResult result = m_summary.Build(pods, step);
    if (progress)
        progress->Close(-1);
    if (result == CPodSummary::BuildResult::Built)
        return &m_summary;
    // Both a cancel and a memory failure mark the summary as failed and cap the zoom out.
    m_bSummaryFailed = true;
    LimitZoomWithoutSummary(result == CPodSummary::BuildResult::Cancelled ? "The overview was cancelled"
                                                                          : "Not enough memory for the overview");
    return nullptr;
}

void CTimingWnd::LimitZoomWithoutSummary(const char* why)
{
    // The coarsest step that still draws from fewer samples per pixel than
    // a summary span holds.
    int cap = 1;
    // The cap grows through the geometry's steps while the next step stays below one finest
    // summary span per pixel, that is, the block size times the cell width in samples per cell.
    while (CTimingGeometry::NextLarger(cap) < CPodSummary::BlockSize(0) * m_geo.m_nCellWidth)
        cap = CTimingGeometry::NextLarger(cap);
    m_geo.m_nMaxSamplesPerCell = cap;
    const std::string text = Format("%s: zoom out stops at %d samples per cell", why, cap);
    // A view already beyond the cap is refitted, and this message is shown after any clamp message
    // from AfterZoom, so it is the one left on show.
    if (m_geo.m_nSamplesPerCell > cap)
        AfterZoom(m_geo.ZoomToFit(m_rcClient.width(), m_rcClient.height()));
    ShowStatus(text.c_str());
}

// A snapshot by value. OnlyScrolled compares it for equality, so any state that changes the
// picture must be in it, or a reused image would keep old pixels.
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
    // Slots 0 and 1 are cursors A and B, and slot 2 is the last find. An absent one is flagged
    // false with value 0.
    for (int k = 0; k < 2; ++k) {
        params.abCursor[k] = m_anCursor[k].has_value();
        params.anCursor[k] = m_anCursor[k].value_or(0);
    }
    params.abCursor[2] = m_nFound.has_value();
    params.anCursor[2] = m_nFound.value_or(0);
    return params;
}

void CTimingWnd::RenderLayers(QImage& image, unsigned layers)
{
    const TimingPaintParams params = GetPaintParams();
    CTimingPainter painter(params, GetPods(), GetChannelTable(), PaintSummary());
    QPainter p(&image);
    p.setFont(m_font);
    painter.Paint(p, layers, [this](int i, int limit, bool& same) { return SameRunEnd(i, limit, same); });
}

void CTimingWnd::UpdateBitmap(QImage& bitmap, bool fresh)
{
    const TimingPaintParams params = GetPaintParams();
    const int cells = m_nScrollCells;
    // The old image is reused only when it is not fresh and was painted before, no full paint is
    // pending, no bus row is shown, and the parameters differ by the scroll alone. ShiftImage
    // comes last, so the image is moved only when all the other tests pass.
    const bool scroll = !fresh && m_bPainted && !m_bFullPaint && !BusRowShown() &&
                        OnlyScrolled(m_lastPaint, params, cells) && ShiftImage(bitmap, cells * m_geo.m_nCellWidth);
    // The scroll count, the full-paint flag and the last parameters are reset whichever path
    // follows, so the next call compares against this paint.
    m_nScrollCells = 0;
    m_bFullPaint = false;
    m_bPainted = true;
    m_lastPaint = params;
    if (!scroll) {
        RenderTo(bitmap);
        return;
    }
    // Only the columns the move uncovered are painted.
    const int dx = cells * m_geo.m_nCellWidth;
    // Moving right through the data uncovers the right edge. With width 800 and dx = 24, the strip
    // is x 776 to 799; a negative dx uncovers the left edge instead.
    const QRect strip = dx > 0 ? QRect(params.nWidth - dx, 0, dx, params.nHeight) : QRect(0, 0, -dx, params.nHeight);
    QPainter p(&bitmap);
    p.setClipRect(strip);
    p.setFont(m_font);
    CTimingPainter painter(params, GetPods(), GetChannelTable(), PaintSummary());
    // The painter draws only the uncovered columns, and the clip keeps any overdraw out of the
    // moved part.
    painter.SetColumns(strip.left(), strip.right() + 1);
    painter.Paint(p, TimingPaintParams::All,
                  [this](int i, int limit, bool& same) { return SameRunEnd(i, limit, same); });
}

bool CTimingWnd::BusRowShown() const
{
    // A bus row writes each value in the middle of the run's visible part,
    // so its moved image is not what a full paint draws.
    const CChannelTable* table = GetChannelTable();
    // Every row on the page is checked, each offset by the first shown row.
    for (int f = 0; table && f < m_geo.m_nPageV; ++f) {
        if (table->GetRow(f + m_geo.m_nPosV).Bus().IsValid())
            return true;
    }
    return false;
}

bool CTimingWnd::OnlyScrolled(const TimingPaintParams& before, const TimingPaintParams& now, int cells)
{
    // The grid's dots along a row repeat every five pixels.
    const int dx = cells * now.geo.m_nCellWidth;
    // A dx that is no multiple of 5 would misplace the grid's dots. With 8-pixel cells, one cell
    // (8 pixels) needs a full paint, while five cells (40 pixels) can be shifted.
    if (cells == 0 || std::abs(dx) >= now.nWidth || (now.bGrid && dx % 5 != 0))
        return false;
    // The previous parameters, moved by the cells, must equal the present ones exactly.
    TimingPaintParams moved = before;
    moved.geo.m_nPosH += cells;
    if (moved.bSelection) { // a shown selection moves with the data
        moved.rcSel.left -= dx;
        moved.rcSel.right -= dx;
    }
    return moved == now;
}

bool CTimingWnd::ShiftImage(QImage& image, int dx)
{
    // Whole device pixels only, so that the old columns land exactly where
    // a full paint puts them.
    const qreal shift = dx * image.devicePixelRatio();
    const int pixels = qRound(shift);
    // Only 32-bit images are shifted, so each pixel is 4 bytes.
    if (std::abs(shift - pixels) > 1e-9 || std::abs(pixels) >= image.width() || image.depth() != 32)
        return false;
    const size_t keep = size_t(image.width() - std::abs(pixels)) * 4;
    const size_t from = pixels > 0 ? size_t(pixels) * 4 : 0;
    const size_t to = pixels > 0 ? 0 : size_t(-pixels) * 4;
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        // memmove handles the overlapping ranges. For width 800 and 24 pixels, 776 × 4 bytes move
        // from byte 96 to byte 0 of each line.
        std::memmove(line + to, line + from, keep);
    }
    return true;
}

void CTimingWnd::PaintView(QPainter& p)
{
    const TimingPaintParams params = GetPaintParams();
    CTimingPainter painter(params, GetPods(), GetChannelTable(), PaintSummary());
    p.setFont(m_font);
    painter.Paint(p, TimingPaintParams::All,
                  [this](int i, int limit, bool& same) { return SameRunEnd(i, limit, same); });
}

void CTimingWnd::paintEvent(QPaintEvent* event)
{
    // The base class draws the image first, and the band goes on top only while a drag is tracked.
    CDrawWnd::paintEvent(event);
    const ViewRect band = Band();
    if (!m_bTracking || band.IsEmpty())
        return;
    // The rubber band over the copied image.
    QPainter p(viewport());
    QPen pen(Qt::white, 1, Qt::DotLine);
    p.setPen(pen);
    // One less than the width and height keeps the pen's outline inside the band.
    p.drawRect(band.left, band.top, band.Width() - 1, band.Height() - 1);
}

ViewRect CTimingWnd::Band() const
{
    // The corners are sorted, so dragging in any direction gives left ≤ right and top ≤ bottom.
    return ViewRect{std::min(m_ptAnchor.x(), m_ptCurrent.x()), std::min(m_ptAnchor.y(), m_ptCurrent.y()),
                    std::max(m_ptAnchor.x(), m_ptCurrent.x()), std::max(m_ptAnchor.y(), m_ptCurrent.y())};
}

void CTimingWnd::mousePressEvent(QMouseEvent* event)
{
    // Every press records the mouse position, but only the left button goes on to drag a cursor or
    // start a band.
    m_ptMouse = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    // A press on a cursor line drags the cursor instead of a rubber band.
    m_nDragCursor = CursorNear(m_ptMouse.x());
    if (m_nDragCursor >= 0)
        return;
    // A repaint is needed only when a selection was on show, since it disappears now.
    if (m_nSelState == 1)
        viewport()->update();
    m_nSelState = 0;
    m_rcSel = ViewRect{};
    m_ptAnchor = m_ptCurrent = event->position().toPoint();
    m_bTracking = true;
}

void CTimingWnd::mouseMoveEvent(QMouseEvent* event)
{
    m_ptMouse = event->position().toPoint();
    if (m_nDragCursor >= 0) {
        // Negative x is clamped to 0 while dragging a cursor.
        SetCursor(m_nDragCursor, m_geo.SampleAt(std::max(0, m_ptMouse.x())));
        return;
    }
    // Without a drag, moving the mouse only updates the probe text, and an empty text leaves the
    // status bar as it was.
    if (!m_bTracking) {
        const std::string text = ProbeText(m_ptMouse);
        if (!text.empty())
            ShowStatus(text.c_str());
        return;
    }
    // A repeated point neither rebuilds the selection nor repaints.
    if (event->position().toPoint() == m_ptCurrent)
        return;
    m_ptCurrent = event->position().toPoint();
    m_rcSel = Band();
    viewport()->update();
}

void CTimingWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release ends any cursor drag before the band logic runs.
    if (event->button() == Qt::LeftButton && m_nDragCursor >= 0) {
        m_nDragCursor = -1;
        return;
    }
    if (event->button() != Qt::LeftButton || !m_bTracking)
        return;
    m_bTracking = false;
    m_ptCurrent = event->position().toPoint();
    // The geometry can reject or trim the band. A rejected band leaves no selection (state 0), and
    // a kept one becomes the shown selection (state 1).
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
    // The hit row is offset by the first shown row before looking up its channel.
    const ChannelInfo* c = table ? table->GetChannel(table->GetRow(hit->nRow + m_geo.m_nPosV).nChannel) : nullptr;
    if (!c || !pods || !pods->IsWritable(c->nPod))
        return;
    const long long first = pods->GetFirstIndex(c->nPod);
    // The sample must lie in the pod's own range, from its first index up to but not including
    // first plus length.
    if (hit->nSample < first || hit->nSample >= first + GetLength(c->nPod))
        return;
    const auto run = GetSamples(c->nPod, hit->nSample, 1);
    if (run.empty() || static_cast<int>(run.size()) <= c->nBit / 8)
        return;
    // Samples are little-endian words: the bit lives in byte nBit / 8.
    run[static_cast<size_t>(c->nBit / 8)] ^= static_cast<uint8_t>(1u << (c->nBit % 8));
    m_bModified = true;
    m_bFullPaint = true;
    // Only the edited sample's span of the summary is patched, and only the hit cell is repainted.
    m_summary.Update(*pods, c->nPod, hit->nSample, hit->nSample + 1);
    if (m_pFrame)
        m_pFrame->MarkModified();
    const ViewRect cell = m_geo.BitCell(*hit);
    viewport()->update(cell.left, cell.top, cell.Width(), cell.Height());
    if (m_bCompare && m_pFrame)
        m_pFrame->EndCompareMarking();
}

BusRef CTimingWnd::MouseBus() const
{
    const CChannelTable* table = GetChannelTable();
    if (!table || m_geo.m_nRowHeight <= 0)
        return {};
    // A negative y, such as after the mouse left the view, uses the first row.
    const int row = m_ptMouse.y() >= 0 ? m_ptMouse.y() / m_geo.m_nRowHeight : 0;
    const ChannelRow r = table->GetRow(row + m_geo.m_nPosV);
    if (r.Bus().IsValid())
        return r.Bus();
    const ChannelInfo* c = table->GetChannel(r.nChannel);
    return c ? BusRef::Pod(c->nPod) : BusRef{};
}

bool CTimingWnd::BusCommand(int id)
{
    // The table comes from the frame, not GetChannelTable, because the commands change it.
    CChannelTable* table = m_pFrame ? &m_pFrame->GetChannelTable() : nullptr;
    if (!table)
        return false;
    if (id == CBusCommands::ID_GROUP)
        return NewGroup();
    const BusRef bus = MouseBus();
    if (!bus.IsValid()) {
        ShowStatus("Point at a channel's or a bus's row to change how it is shown");
        return false;
    }
    const ChannelGroup* group = table->GetGroup(bus.nGroup);
    // The group's name is copied before the command runs, since a removing command may leave no
    // group to read it from.
    const std::string removed = group && id == CBusCommands::ID_BITS ? "Bus " + group->szName + " removed" : "";
    const bool changed = id == ID_BUS_CYCLE   ? CBusCommands::Cycle(*table, bus)
                         : id == ID_BUS_RADIX ? CBusCommands::ToggleRadix(*table, bus)
                                              : CBusCommands::Apply(*table, bus, id);
    if (changed) {
        // The rows changed: the label bar follows through the new units.
        Recalc();
        viewport()->update();
    }
    ShowStatus((changed && !removed.empty() ? removed : CBusCommands::Describe(*table, bus)).c_str());
    return true;
}

bool CTimingWnd::NewGroup()
{
    CChannelTable* table = m_pFrame ? &m_pFrame->GetChannelTable() : nullptr;
    if (!table || table->GetChannelCount() == 0) {
        ShowStatus("There are no channels to make a bus of");
        return false;
    }
    // A row of -1 is used when the mouse is off the view or rows have no height. A missing channel
    // then gives the dialog no preselected channel.
    const int row = m_ptMouse.y() >= 0 && m_geo.m_nRowHeight > 0 ? m_ptMouse.y() / m_geo.m_nRowHeight : -1;
    const ChannelInfo* channel = table->GetChannel(table->GetRow(row + m_geo.m_nPosV).nChannel);
    const int group = CGroupDlg::Ask(this, *table, channel ? std::vector<int>{channel->nIndex} : std::vector<int>{});
    // A negative group means no bus was made, so nothing is redrawn.
    if (group < 0)
        return false;
    Recalc();
    viewport()->update();
    ShowStatus(CBusCommands::Describe(*table, BusRef::Group(group)).c_str());
    return true;
}

QMenu* CTimingWnd::CreateContextMenu()
{
    QMenu* menu = CreateMenu({{"&BkColor...", ID_BKCOLOR},
                              {"&Grid", ID_GRID, m_bGrid},
                              {"Zoom &In", ID_ZOOM_IN},
                              {"Zoom &Out", ID_ZOOM_OUT},
                              {"Zoom to &Fit", ID_ZOOM_FIT},
                              {"Set Cursor &A Here", ID_CURSOR_A},
                              {"Set Cursor &B Here", ID_CURSOR_B},
                              {"&Clear Cursors", ID_CLEAR_CURSORS},
                              {"&Go To...", ID_GOTO}});
    const CChannelTable* table = GetChannelTable();
    if (!table || table->GetChannelCount() == 0)
        return menu;
    menu->addSeparator();
    const BusRef bus = MouseBus();
    // The bus items appear only when a channel's or a bus's row is under the mouse. Otherwise the
    // loop ends at once, and only the "Bus from Channels" entry follows.
    for (const CBusCommands::Item& item : CBusCommands::Items(bus.nGroup >= 0)) {
        if (!bus.IsValid())
            break;
        QAction* a = menu->addAction(QString::fromUtf8(item.text));
        a->setData(item.id);
        // On a group row the bits item is a one-shot action, not a check box.
        a->setCheckable(bus.nGroup < 0 || item.id != CBusCommands::ID_BITS);
        a->setChecked(CBusCommands::IsChecked(*table, bus, item.id));
    }
    menu->addAction(QStringLiteral("Bus from &Channels..."))->setData(int(CBusCommands::ID_GROUP));
    return menu;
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
    } else if (id == ID_ZOOM_FIT) {
        ZoomToFit();
    } else if (id == ID_CURSOR_A || id == ID_CURSOR_B) {
        // The menu's cursor commands use the last mouse x, clamped to 0.
        SetCursor(id == ID_CURSOR_A ? 0 : 1, m_geo.SampleAt(std::max(0, m_ptMouse.x())));
    } else if (id == ID_CLEAR_CURSORS) {
        ClearCursors();
    } else if (id == ID_GOTO) {
        GoToDialog();
    } else if (CBusCommands::IsBusCommand(id) || id == CBusCommands::ID_GROUP || id == ID_BUS_CYCLE ||
               id == ID_BUS_RADIX) {
        BusCommand(id);
    } else if (id == ID_FIND) {
        FindDialog();
    } else if (id == ID_FIND_NEXT || id == ID_FIND_PREVIOUS) {
        FindAgain(id == ID_FIND_NEXT);
    } else {
        CDrawWnd::OnCommand(id);
    }
}

} // namespace varnel
