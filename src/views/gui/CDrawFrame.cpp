/*
 * Builds a pane's data area and routes messages between its three views, its two bars, the pane
 * host and the partner frame. The constructor creates every child and starts on the timing view.
 * SetViewType shows one view and gives the analog view the timing view's zoom. Scroll reports from
 * the current view update the bars and also move the hidden list or timing view on the matching
 * axis. ScrollTo sends a view's move through the partner exactly once. Edits arrive through
 * SamplesEdited and MarkModified, which together decide whether the timing summaries are updated
 * or dropped.
 */
#include "views/gui/CDrawFrame.h"

#include "data/IPodSource.h"
#include "views/CScrollSync.h"
#include "views/IPaneHost.h"
#include "views/gui/CAnalogWnd.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CLabelBar.h"
#include "views/gui/CListWnd.h"
#include "views/gui/CSizeBar.h"
#include "views/gui/CTimingWnd.h"

#include <QMouseEvent>

#include <algorithm>

namespace varnel {

CDrawFrame::CDrawFrame(QWidget* parent) : QWidget(parent), m_font(CDrawWnd::DefaultFont())
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Children in the order the pane's tab order and ids expect: top bar,
    // left bar, list, analog, timing.
    m_pSizeBar = new CSizeBar(this);
    m_pLabelBar = new CLabelBar(this);
    m_pList = new CListWnd(this, this);
    m_pAnalog = new CAnalogWnd(this, this);
    m_pTiming = new CTimingWnd(this, this);
    // Every view gets the frame's font, which the bars also read through GetViewFont.
    for (CDrawWnd* view : Views())
        view->SetViewFont(m_font);
    m_pList->setObjectName(QStringLiteral("list"));
    m_pAnalog->setObjectName(QStringLiteral("analog"));
    m_pTiming->setObjectName(QStringLiteral("timing"));
    // Type 0 is the timing view; the call also sets both bars' mode.
    SetViewType(0);
}

CDrawFrame::~CDrawFrame() = default;

std::array<CDrawWnd*, 3> CDrawFrame::Views() const
{
    return {m_pList, m_pAnalog, m_pTiming};
}

void CDrawFrame::SetViewType(int type)
{
    m_nViewType = type;
    // Types 0, 1 and 2 map to timing, list and analog. Any other type leaves the views and
    // m_pCurView as they are, but still stores m_nViewType and sets the bars' mode.
    CDrawWnd* shown = type == 0   ? m_pTiming
                      : type == 1 ? m_pList
                      : type == 2 ? static_cast<CDrawWnd*>(m_pAnalog)
                                  : nullptr;
    if (shown) {
        for (CDrawWnd* view : Views())
            view->setVisible(view == shown);
        m_pCurView = shown;
        if (shown == m_pAnalog) {
            // The analog view opens where the timing view was, at its zoom.
            const CTimingGeometry& geo = m_pTiming->Geometry();
            // Cell width, samples per cell and horizontal position are copied, so the analog view
            // opens at the timing view's place and scale.
            m_pAnalog->TakeZoom(geo.m_nCellWidth, geo.m_nSamplesPerCell, geo.m_nPosH);
        } else if (shown == m_pTiming) {
            m_pTiming->RefreshPositionText();
            // The scale text too, so a new frame shows both.
            m_pTiming->RefreshScaleText();
        }
    }
    m_pSizeBar->SetMode(type);
    m_pLabelBar->SetMode(type);
}

void CDrawFrame::SetPods(IPodSource* pods)
{
    m_pPods = pods;
    DataReplaced();
}

void CDrawFrame::DataReplaced()
{
    if (m_pTiming)
        m_pTiming->InvalidateSummary();
}

void CDrawFrame::RebuildChannels()
{
    // Summaries are dropped before the table is rebuilt from the pods. Then the label bar and
    // every view, shown or hidden, recalculate.
    DataReplaced();
    m_channels.Rebuild(m_pPods);
    m_pLabelBar->OnChannelsRebuilt();
    for (CDrawWnd* view : Views())
        view->Redraw(true);
}

void CDrawFrame::SetSyncScroll(bool bOn)
{
    // The offset comes from the current view's position at the moment sync is switched, and every
    // view gets the same one.
    const int offset = CScrollSync::SyncOffset(bOn, GetPosition());
    for (CDrawWnd* view : Views())
        view->SetSync(bOn, offset);
}

void CDrawFrame::SetCompareMarking(bool bOn, int nOffset)
{
    for (CDrawWnd* view : Views())
        view->SetCompare(bOn, nOffset);
}

int CDrawFrame::GetPosition() const
{
    return m_pCurView ? m_pCurView->GetPosition() : 0;
}

void CDrawFrame::ScrollTo(int pos, CDrawWnd* pFrom)
{
    // A request from a view goes to the partner, which moves its own view with pFrom null, so the
    // move stops there and never comes back. A frame that is its own partner does nothing.
    if (pFrom) {
        if (m_pPartner && m_pPartner != this)
            m_pPartner->ScrollTo(pos, nullptr);
        return;
    }
    if (m_pCurView)
        m_pCurView->ScrollFromPartner(pos);
}

void CDrawFrame::ScrollPartner(int pos)
{
    ScrollTo(pos, m_pCurView);
}

void CDrawFrame::OnViewScrolled(int value, int axis, int pos)
{
    // Vertical reports go to the label bar and repaint it; horizontal ones go to the size bar
    // without a repaint.
    if (axis == 1)
        m_pLabelBar->SetValue(value, pos, true);
    else
        m_pSizeBar->SetValue(value, pos, false);

    // When the hidden view actually moves, the position it took is shown in the other bar, without
    // a repaint.
    int moved = 0;
    if (m_pCurView == m_pList && axis == 1) {
        // The hidden timing view shows the list's first row at its left edge.
        if (m_pTiming->SetPosH(CScrollSync::CellForSample(pos, m_pTiming->m_nSamplesPerCell), &moved))
            m_pSizeBar->SetValue(0, moved, false);
    } else if (m_pCurView == m_pTiming && axis == 0) {
        // The hidden list takes the timing view's horizontal position as its first row.
        if (m_pList->SetPosV(pos, &moved))
            m_pLabelBar->SetValue(1, moved, false);
    }
}

void CDrawFrame::SetTriggerOffset(int n)
{
    m_pSizeBar->SetTriggerOffset(n);
    m_pLabelBar->SetTriggerOffset(n);
}

void CDrawFrame::SetTriggerX(int x)
{
    m_pSizeBar->SetTriggerX(x);
}

void CDrawFrame::SetPositionText(const std::string& text)
{
    m_pSizeBar->SetPositionText(text);
}

void CDrawFrame::SetScaleText(const std::string& text)
{
    m_pSizeBar->SetScaleText(text);
}

void CDrawFrame::SetCursorText(const std::string& text)
{
    m_pSizeBar->SetCursorText(text);
}

void CDrawFrame::SetBarUnits(ViewBar bar, int unitPixels, int visibleUnits, int viewType)
{
    // Top means the size bar; any other bar means the label bar.
    CDrawBar* target = bar == ViewBar::Top ? static_cast<CDrawBar*>(m_pSizeBar) : m_pLabelBar;
    target->SetUnits(unitPixels, visibleUnits, viewType);
}

void CDrawFrame::SetBarValue(ViewBar bar, int kind, int value, bool repaint)
{
    CDrawBar* target = bar == ViewBar::Top ? static_cast<CDrawBar*>(m_pSizeBar) : m_pLabelBar;
    target->SetValue(kind, value, repaint);
}

void CDrawFrame::ReportSelection(int kind, int row)
{
    emit SelectionReported(kind, row);
}

bool CDrawFrame::IsSame(int index)
{
    // Negative indices, and a frame without a host, always count as the same.
    return index < 0 || !m_pHost || m_pHost->IsSame(index);
}

int CDrawFrame::SameRunEnd(int index, int limit, bool& same)
{
    // Indices before 0 are the same without asking.
    if (index < 0 || !m_pHost) {
        same = true;
        // With no host, the whole range up to limit is one run. With a negative index, the run
        // ends at 0, or at limit when that is smaller: index -5 with limit 10 gives 0, and with
        // limit -2 gives -2.
        return !m_pHost ? limit : std::min(0, limit);
    }
    return m_pHost->SameRunEnd(index, limit, same);
}

void CDrawFrame::EndCompareMarking()
{
    if (m_pHost)
        m_pHost->EndCompareMarking();
}

void CDrawFrame::MarkModified()
{
    if (m_pPods)
        m_pPods->MarkModified();
    // The timing view updates its summaries for its own edits and for the
    // samples another view reports; any other edit makes them stale.
    if (m_pTiming && m_pCurView != m_pTiming && !m_bEditReported)
        m_pTiming->InvalidateSummary();
    // Cleared for the next edit, so a SamplesEdited report covers only the MarkModified that
    // follows it.
    m_bEditReported = false;
    emit Modified();
}

void CDrawFrame::SamplesEdited(int from, int to)
{
    if (m_pTiming)
        m_pTiming->UpdateSummary(from, to);
    // Tells the next MarkModified that the summaries already match the edit.
    m_bEditReported = true;
}

void CDrawFrame::SavePod(int pod)
{
    emit SavePodRequested(pod);
}

void CDrawFrame::SetListLayout(int charsPerPod, int firstColumn)
{
    m_pSizeBar->SetListLayout(charsPerPod, firstColumn);
}

void CDrawFrame::ToggleMaximized()
{
    // The size bar shows the new state, and the pane receives it through MaximizeToggled.
    m_bMaximized = !m_bMaximized;
    m_pSizeBar->SetMaximized(m_bMaximized);
    emit MaximizeToggled(m_bMaximized);
}

void CDrawFrame::Layout()
{
    const int w = width();
    const int h = height();
    // The top bar spans the full width. The left bar and all three views share the area below it,
    // with the views offset by LabelWidth. Sizes are clamped at 0 for a tiny frame.
    m_pSizeBar->setGeometry(0, 0, w, BarHeight);
    m_pLabelBar->setGeometry(0, BarHeight, LabelWidth, std::max(0, h - BarHeight));
    for (CDrawWnd* view : Views())
        view->setGeometry(LabelWidth, BarHeight, std::max(0, w - LabelWidth), std::max(0, h - BarHeight));
}

void CDrawFrame::resizeEvent(QResizeEvent*)
{
    Layout();
}

void CDrawFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left button toggles; other double-clicks are ignored.
    if (event->button() == Qt::LeftButton)
        ToggleMaximized();
}

void CDrawFrame::focusInEvent(QFocusEvent*)
{
    // The frame takes the focus by click or from a bar, and hands it to the view it shows.
    if (m_pCurView)
        m_pCurView->setFocus(Qt::OtherFocusReason);
}

} // namespace varnel
