/*
 * Draws one pod's samples as an oscilloscope trace over a graticule and handles the zoom, scroll,
 * VOLT and menu input that changes what is drawn. The horizontal geometry lives in m_geo: each
 * zoom or move goes through CTimingGeometry, then Recalc or SetPosH copies the result into the
 * base class's scroll members and bar, and ReportMove tells the frame and, when synchronised
 * scrolling or compare is on, the partner view. Vertically, m_nGain and m_nVoltPos choose a window
 * of values counted in divisions, which WindowLow turns into the bottom row's value for
 * CAnalogTrace. Painting reads the samples directly or, at many samples per pixel, through a
 * min/max summary that Redraw discards so it is rebuilt from the current data.
 */
#include "views/gui/CAnalogWnd.h"

#include "data/IPodSource.h"
#include "platform/Format.h"
#include "views/CAnalogGraticule.h"
#include "views/CAnalogTrace.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace varnel {

// Mouse tracking is needed so mouseMoveEvent can show the probe text without a button held;
// UpdateVoltBar sets up the vertical bar for gain 0, where it cannot move.
CAnalogWnd::CAnalogWnd(IViewFrame* frame, QWidget* parent) : CDrawWnd(frame, parent)
{
    m_crBack = Rgb(0, 0, 0);
    viewport()->setMouseTracking(true);
    UpdateVoltBar();
}

void CAnalogWnd::paintEvent(QPaintEvent*)
{
    // Painted directly on the window: one line per column is cheap.
    QPainter p(viewport());
    PaintView(p);
}

void CAnalogWnd::PaintView(QPainter& p)
{
    p.fillRect(m_rcClient, QColor::fromRgb(m_crBack));
    PaintGraticule(p);
    PaintTrace(p);
}

void CAnalogWnd::PaintGraticule(QPainter& p) const
{
    // Grid dots become 1x1 rectangles and axis ticks become rectangles spanned by their two end
    // points, so the whole graticule is filled in a single FillPixels call.
    const CAnalogGraticule graticule(m_rcClient.width(), m_rcClient.height(), m_nDivX, m_nDivY);
    std::vector<QRect> rects;
    if (m_bGrid) {
        for (const GraticulePoint& d : graticule.GridDots())
            rects.emplace_back(d.x, d.y, 1, 1);
    }
    if (m_bAxis) {
        for (const GraticuleTick& t : graticule.AxisTicks())
            rects.emplace_back(QPoint(t.x0, t.y0), QPoint(t.x1, t.y1));
    }
    FillPixels(p, rects, m_crGrid);
}

void CAnalogWnd::PaintTrace(QPainter& p)
{
    const IPodSource* pods = GetPods();
    const int w = m_rcClient.width();
    const int h = m_rcClient.height();
    // With no pods, an empty client area or a pod index outside the pods, only the background and
    // graticule are drawn.
    if (!pods || w <= 0 || h <= 0 || m_nPod < 0 || m_nPod >= pods->GetPodCount())
        return;
    const CAnalogTrace trace(pods->GetBits(m_nPod), h, m_nGain, WindowLow());
    if (m_bZeroLine)
        FillPixels(p, {QRect(0, trace.ValueY(0), w, 1)}, m_crZero);
    if (m_bTrigLine) {
        // Sample 0 is the trigger sample.
        const int x = m_geo.SampleX(-static_cast<long long>(m_geo.FirstSample()));
        if (x >= 0 && x < w)
            FillPixels(p, {QRect(x, 0, 1, h)}, m_crTrig);
    }
    // Columns gives each pixel column the values its samples span, read from the summary when
    // PaintSummary returns one and from the pods otherwise.
    const auto columns = CAnalogTrace::Columns(*pods, PaintSummary(), m_nPod, m_geo.FirstSample(), m_geo.m_nCellWidth,
                                               m_geo.m_nSamplesPerCell, w);
    const auto spans = trace.Spans(columns);
    std::vector<QRect> rects;
    rects.reserve(spans.size());
    // Columns without data are skipped; nBottom is inclusive, so a span with nTop 10 and nBottom
    // 12 fills 3 pixels.
    for (size_t x = 0; x < spans.size(); ++x) {
        if (!spans[x].IsEmpty())
            rects.emplace_back(static_cast<int>(x), spans[x].nTop, 1, spans[x].nBottom - spans[x].nTop + 1);
    }
    FillPixels(p, rects, m_crTrace);
}

const CPodMinMax* CAnalogWnd::PaintSummary()
{
    // Below a span of the finest level per pixel the samples are read anyway.
    const IPodSource* pods = GetPods();
    // For example, 40 samples per cell at 4 pixels per cell gives 10 samples per pixel.
    const double samplesPerPixel = double(m_geo.m_nSamplesPerCell) / m_geo.m_nCellWidth;
    // Once a build has failed, the summary is not tried again until Redraw clears
    // m_bSummaryFailed, so the status message appears once per failure.
    if (!pods || m_bSummaryFailed || samplesPerPixel < double(CPodMinMax::BlockSize(0)))
        return nullptr;
    // A summary that already matches the pods and pod is reused across paints; it is rebuilt only
    // when it does not match.
    if (!m_summary.Matches(*pods, m_nPod) && !m_summary.Build(*pods, m_nPod)) {
        m_bSummaryFailed = true;
        ShowStatus("Not enough memory for the overview: the view reads every sample");
        return nullptr;
    }
    return &m_summary;
}

void CAnalogWnd::Redraw(bool bRecalc)
{
    // The data may have changed under the summary.
    m_summary.Clear();
    // Resetting the flag gives a failed summary build another try after the data changes.
    m_bSummaryFailed = false;
    CDrawWnd::Redraw(bRecalc);
}

void CAnalogWnd::Recalc()
{
    TimingExtent extent;
    const IPodSource* pods = GetPods();
    if (pods && m_nPod >= 0 && m_nPod < pods->GetPodCount()) {
        const long long first = pods->GetFirstIndex(m_nPod);
        // The end index is clamped into the int range that TimingExtent and the scroll bars use.
        extent.nEnd = static_cast<int>(std::clamp<long long>(first + GetLength(m_nPod), 0, INT32_MAX));
        extent.nPretrigger = GetPretrigger(m_nPod);
    }
    m_geo.Recalc(m_rcClient.width(), m_rcClient.height(), extent);
    // A narrower pod than before keeps no more gain than it allows.
    m_nGain = std::min(m_nGain, CAnalogTrace::MaxGain(PodBits()));
    UpdateVoltBar();
    m_nMinH = m_geo.m_nMinH;
    m_nMaxH = m_geo.m_nMaxH;
    m_nPosH = m_geo.m_nPosH;
    m_nPageH = m_geo.m_nPageH;
    // The geometry is copied into the base class members that the frame and partner code read
    // through CDrawWnd.
    m_nSamplesPerCell = m_geo.m_nSamplesPerCell;
    // The bar's maximum is the last first cell, so a full page still fits: maxH 1000 with page 200
    // lets it reach 800.
    SetScrollBar(Qt::Horizontal, m_geo.m_nMinH, m_geo.m_nMaxH - m_geo.m_nPageH, m_geo.m_nPageH, m_geo.m_nPosH);
    // A hidden view leaves the shared bars and texts to the view that is shown.
    if (m_pFrame && isVisible()) {
        m_pFrame->SetBarUnits(ViewBar::Top, m_geo.m_nCellWidth, m_geo.m_nPageH, VIEW_ANALOG);
        RefreshTexts();
    }
}

void CAnalogWnd::RefreshTexts()
{
    if (!m_pFrame)
        return;
    // Without a sample period the texts count samples.
    const double period = GetSamplePeriodNs();
    m_pFrame->SetPositionText(m_geo.PositionText(period <= 0, period));
    m_pFrame->SetScaleText(m_geo.ScaleText(period <= 0, period));
}

void CAnalogWnd::TimeInc()
{
    if (m_geo.TimeInc())
        AfterZoom({true, CTimingGeometry::Clamp::None});
}

void CAnalogWnd::TimeDec()
{
    if (m_geo.TimeDec())
        AfterZoom({true, CTimingGeometry::Clamp::None});
}

int CAnalogWnd::PodBits() const
{
    const IPodSource* pods = GetPods();
    return pods && m_nPod >= 0 && m_nPod < pods->GetPodCount() ? pods->GetBits(m_nPod) : 0;
}

uint32_t CAnalogWnd::WindowLow() const
{
    // step is the number of values per division, since the window spans 8 divisions.
    const uint64_t step = CAnalogTrace::WindowSpan(PodBits(), m_nGain) / 8;
    const long long divisions = 8LL << m_nGain;
    // The full scale holds 8 << gain divisions, and m_nVoltPos counts divisions down from the top.
    // For example, at gain 1 there are 16 divisions; at m_nVoltPos 0 the window starts 8 steps up,
    // and at 8 it starts at 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(divisions - 8 - m_nVoltPos) * step);
}

void CAnalogWnd::VoltInc()
{
    SetGain(m_nGain + 1);
}

void CAnalogWnd::VoltDec()
{
    SetGain(m_nGain - 1);
}

void CAnalogWnd::SetGain(int gain)
{
    const int bits = PodBits();
    gain = std::clamp(gain, 0, CAnalogTrace::MaxGain(bits));
    // At either gain limit, nothing changes and the status line says which limit was reached.
    if (gain == m_nGain) {
        ShowStatus(gain == 0 ? "The whole scale is shown" : "Zoomed in to one value per division");
        return;
    }
    // The value at the middle of the current window, taken before m_nGain changes, keeps the view
    // centred across the step.
    const uint64_t centre = WindowLow() + CAnalogTrace::WindowSpan(bits, m_nGain) / 2;
    m_nGain = gain;
    const uint64_t step = CAnalogTrace::WindowSpan(bits, gain) / 8;
    const long long divisions = 8LL << gain;
    // low is the new window's bottom division, 4 divisions below the centre. For example, a centre
    // 8 new steps up gives low 4, and with 16 divisions m_nVoltPos becomes 16 - 8 - 4 = 4.
    const long long low = static_cast<long long>(centre / step) - 4;
    // Near the ends of the scale the clamp keeps the window inside it, so the centre can move off
    // the middle.
    m_nVoltPos = static_cast<int>(std::clamp(divisions - 8 - low, 0LL, divisions - 8));
    UpdateVoltBar();
    viewport()->update();
    ShowStatus(Format("%llu values per division", static_cast<unsigned long long>(step)).c_str());
}

void CAnalogWnd::UpdateVoltBar()
{
    // last is the highest m_nVoltPos; at gain 0 it is 0, and the bar's page of 8 covers the whole
    // scale.
    const int last = static_cast<int>((8LL << m_nGain) - 8);
    m_nVoltPos = std::clamp(m_nVoltPos, 0, last);
    SetScrollBar(Qt::Vertical, 0, last, 8, m_nVoltPos);
}

void CAnalogWnd::OnUserScrollV(int pos)
{
    // The position is stored first, then clamped by UpdateVoltBar, which also sets the bar back to
    // it.
    m_nVoltPos = pos;
    UpdateVoltBar();
    viewport()->update();
}

void CAnalogWnd::ZoomAt(int x, bool in)
{
    const auto result = m_geo.ZoomAt(x, in, m_rcClient.width(), m_rcClient.height());
    // Unchanged zoom only sets the status; AfterZoom then returns at once.
    if (!result.bChanged)
        ShowStatus(in ? "Zoomed in to one sample per cell" : "The whole data is shown");
    AfterZoom(result);
}

void CAnalogWnd::ZoomToFit()
{
    AfterZoom(m_geo.ZoomToFit(m_rcClient.width(), m_rcClient.height()));
}

void CAnalogWnd::TakeZoom(int cellWidth, int samplesPerCell, int posH)
{
    // Both values are kept at least 1, because SamplesPerPixel-style divisions use them.
    m_geo.m_nCellWidth = std::max(1, cellWidth);
    m_geo.m_nSamplesPerCell = std::max(1, samplesPerCell);
    m_geo.m_nPosH = posH;
    // No ReportMove follows, so neither the frame's position nor the partner is told of the taken
    // zoom.
    Recalc();
    viewport()->update();
}

void CAnalogWnd::AfterZoom(const CTimingGeometry::ZoomResult& result)
{
    // A zoom that changed nothing leaves the bars, the frame and the partner untouched.
    if (!result.bChanged)
        return;
    Recalc();
    viewport()->update();
    ReportMove();
    if (result.clamp != CTimingGeometry::Clamp::None)
        ShowStatus(result.clamp == CTimingGeometry::Clamp::Start ? "Zoom stopped at the start of the data"
                                                                 : "Zoom stopped at the end of the data");
}

bool CAnalogWnd::SetPosH(int pos, int* pOut)
{
    pos = m_geo.ClampPosH(pos);
    if (pos == m_geo.m_nPosH)
        return false;
    // The geometry and the base class's copy are updated together, so GetPosition and the frame's
    // reads agree.
    m_geo.m_nPosH = m_nPosH = pos;
    SetScrollBar(Qt::Horizontal, m_geo.m_nMinH, m_geo.m_nMaxH - m_geo.m_nPageH, m_geo.m_nPageH, pos);
    viewport()->update();
    // When given pOut, the caller gets the clamped position and does its own reporting; ReportMove
    // is skipped.
    if (pOut) {
        *pOut = pos;
        return true;
    }
    ReportMove();
    return true;
}

void CAnalogWnd::ReportMove()
{
    RefreshTexts();
    if (!m_pFrame)
        return;
    // Value kind 0 on axis 0, the horizontal one, with the first visible sample as the position.
    m_pFrame->OnViewScrolled(0, 0, m_geo.FirstSample());
    // A move the partner asked for is not sent back.
    if ((m_bSync || m_bCompare) && !m_bFromPartner)
        m_pFrame->ScrollPartner(m_geo.m_nPosH - m_nSyncOffset);
}

void CAnalogWnd::ScrollFromPartner(int pos)
{
    // The flag is set around SetPosH because its ReportMove reads it and would otherwise send the
    // move back to the partner.
    m_bFromPartner = true;
    SetPosH(pos + m_nSyncOffset);
    m_bFromPartner = false;
}

void CAnalogWnd::SetPod(int pod)
{
    m_nPod = pod;
    m_nGain = 0;
    m_nVoltPos = 0;
    Redraw(true);
}

std::string CAnalogWnd::ProbeText(int x) const
{
    const IPodSource* pods = GetPods();
    if (!pods || m_nPod < 0 || m_nPod >= pods->GetPodCount())
        return {};
    long long first = 0, end = 0;
    // Only the first sample of column x is probed, even when the column covers many samples.
    CAnalogTrace::ColumnSamples(m_geo.FirstSample(), m_geo.m_nCellWidth, m_geo.m_nSamplesPerCell, x, first, end);
    const long long podFirst = pods->GetFirstIndex(m_nPod);
    // Columns outside the pod's stored samples get no text, and the status line is left as it was.
    if (first < podFirst || first >= podFirst + pods->GetLength(m_nPod))
        return {};
    bool ok = false;
    // The text shows the value in hex and in decimal, or "no data" when GetSample reports failure
    // through ok.
    const uint32_t v = pods->GetSample(m_nPod, static_cast<int>(first), &ok);
    const std::string where = Format("Pod %d, sample %lld", m_nPod + 1, first);
    return ok ? Format("%s: 0x%X (%u)", where.c_str(), v, v) : where + ": no data";
}

void CAnalogWnd::mouseMoveEvent(QMouseEvent* event)
{
    const std::string text = ProbeText(static_cast<int>(event->position().x()));
    // An empty text leaves the status line unchanged.
    if (!text.empty())
        ShowStatus(text.c_str());
    CDrawWnd::mouseMoveEvent(event);
}

void CAnalogWnd::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const bool zoom = event->modifiers() & Qt::ControlModifier;
    // A purely horizontal wheel or touchpad swipe pans even without Shift. With Ctrl and Shift
    // held together, the notches first zoom and then pan.
    const bool pan = (event->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    if (!zoom && !pan) {
        CDrawWnd::wheelEvent(event);
        return;
    }
    // Whole notches of 120 eighths of a degree; a touchpad's small deltas
    // add up.
    m_nWheelAngle += zoom ? angle.y() : angle.y() + angle.x();
    // C++ division truncates toward zero and % keeps the sign, so -130 gives one notch back and
    // keeps -10 for the next event.
    const int notches = m_nWheelAngle / 120;
    m_nWheelAngle %= 120;
    for (int n = 0; zoom && n < std::abs(notches); ++n)
        ZoomAt(static_cast<int>(event->position().x()), notches > 0);
    // Each notch moves a tenth of a page, at least one cell, and wheel-up moves toward the start.
    // For example, a 500-cell page moves 50 cells per notch.
    if (pan && notches != 0)
        SetPosH(m_geo.m_nPosH - notches * std::max(1, m_geo.m_nPageH / 10));
    event->accept();
}

void CAnalogWnd::keyPressEvent(QKeyEvent* event)
{
    const int page = std::max(1, m_geo.m_nPageH);
    switch (event->key()) {
    case Qt::Key_Left:
        SetPosH(m_geo.m_nPosH - 1);
        break;
    case Qt::Key_Right:
        SetPosH(m_geo.m_nPosH + 1);
        break;
    case Qt::Key_PageUp:
        SetPosH(m_geo.m_nPosH - page);
        break;
    case Qt::Key_PageDown:
        SetPosH(m_geo.m_nPosH + page);
        break;
    case Qt::Key_Home:
        SetPosH(m_geo.m_nMinH);
        break;
    case Qt::Key_End:
        // SetPosH clamps this through ClampPosH, so End reaches the last position where a full
        // page still fits.
        SetPosH(m_geo.m_nMaxH);
        break;
    default:
        CDrawWnd::keyPressEvent(event);
        return;
    }
    event->accept();
}

QMenu* CAnalogWnd::CreateContextMenu()
{
    // The three-field entries appear as checkable items showing the current switch.
    QMenu* menu = CreateMenu({{"&BkColor...", ID_BKCOLOR},
                              {"&Grid", ID_GRID, m_bGrid},
                              {"&Axis", ID_AXIS, m_bAxis},
                              {"&Zero line", ID_ZERO_LINE, m_bZeroLine},
                              {"&Trig line", ID_TRIG_LINE, m_bTrigLine},
                              {"Zoom &In", ID_ZOOM_IN},
                              {"Zoom &Out", ID_ZOOM_OUT},
                              {"&Save Signal", ID_SAVE_SIGNAL}});
    // The pods to choose from, after the menu's own items.
    const IPodSource* pods = GetPods();
    const int count = pods ? pods->GetPodCount() : 0;
    if (count > 0) {
        QMenu* sub = menu->addMenu(QStringLiteral("&Pod"));
        for (int pod = 0; pod < count; ++pod) {
            // Each pod's action carries ID_POD + pod as its data, and OnCommand maps that back to
            // the pod; the current pod is checked.
            QAction* a = sub->addAction(QStringLiteral("Pod &%1 (%2 bits)").arg(pod + 1).arg(pods->GetBits(pod)));
            a->setData(ID_POD + pod);
            a->setCheckable(true);
            a->setChecked(pod == m_nPod);
        }
    }
    return menu;
}

void CAnalogWnd::OnCommand(int id)
{
    switch (id) {
    case ID_GRID:
        m_bGrid = !m_bGrid;
        break;
    case ID_AXIS:
        m_bAxis = !m_bAxis;
        break;
    case ID_ZERO_LINE:
        m_bZeroLine = !m_bZeroLine;
        break;
    case ID_TRIG_LINE:
        m_bTrigLine = !m_bTrigLine;
        break;
    case ID_ZOOM_IN:
        // Zoom In is reported as changed without checking its result.
        m_geo.ZoomIn();
        AfterZoom({true, CTimingGeometry::Clamp::None});
        break;
    case ID_ZOOM_OUT:
        if (m_geo.ZoomOut(false))
            AfterZoom({true, CTimingGeometry::Clamp::None});
        break;
    case ID_ZOOM_FIT:
        ZoomToFit();
        break;
    case ID_SAVE_SIGNAL:
        if (m_pFrame)
            m_pFrame->SavePod(m_nPod);
        break;
    default:
        // Ids in the pod range choose a pod. Others, ID_BKCOLOR among them, go to CDrawWnd.
        if (id >= ID_POD && id < ID_POD + GetPodCount()) {
            SetPod(id - ID_POD);
            ShowStatus(Format("Analog view: pod %d", id - ID_POD + 1).c_str());
        } else {
            CDrawWnd::OnCommand(id);
        }
        break;
    }
    // Every command repaints, including those handled by CDrawWnd.
    viewport()->update();
}

} // namespace varnel
