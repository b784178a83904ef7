/*
 * Base of the three data views: a scroll area that paints through an offscreen image. It reads
 * pods and channels through the frame, with 0, -1 or empty results when the frame or the pods are
 * missing. It also holds the shared background colour, context menu, and sync and compare state.
 * Scroll-bar changes made by SetScrollBar are kept from reaching OnUserScrollH and OnUserScrollV
 * by m_bSettingBars. paintEvent makes a new image when the viewport size or pixel ratio changes
 * and tells UpdateBitmap whether the image is new.
 */
#include "views/gui/CDrawWnd.h"

#include "data/IPodSource.h"
#include "views/CChannelTable.h"
#include "views/gui/CColorChooser.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolTip>

#include <cmath>
#include <memory>

namespace varnel {

namespace {
// Counts the views created, giving each one a distinct m_nId starting at 1.
int g_nViewCount = 0;
}

CDrawWnd::CDrawWnd(IViewFrame* frame, QWidget* parent)
    : QAbstractScrollArea(parent), m_nId(++g_nViewCount), m_pFrame(frame)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setCursor(Qt::ArrowCursor);
    SetViewFont(DefaultFont());
    // Only moves made by the user reach OnUserScroll; SetScrollBar sets m_bSettingBars around its
    // own changes.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_bSettingBars)
            OnUserScrollH(v);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_bSettingBars)
            OnUserScrollV(v);
    });
}

CDrawWnd::~CDrawWnd() = default;

QFont CDrawWnd::DefaultFont()
{
    // A 12-pixel fixed-pitch font; the monospace style hint lets Qt choose another fixed-pitch
    // family where this one is missing.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

void CDrawWnd::SetViewFont(const QFont& font)
{
    m_font = font;
    const QFontMetrics fm(font);
    // The character width is the advance of '0', and both sizes are at least 1.
    m_cxChar = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    m_cyChar = std::max(1, fm.height());
}

void CDrawWnd::Redraw(bool bRecalc)
{
    if (bRecalc)
        Recalc();
    viewport()->update();
}

void CDrawWnd::ShowStatus(const char* text)
{
    m_szStatus = text;
    // In a main window with a status bar, the text shows there for 5 seconds; otherwise, while the
    // view is visible, it shows as a tooltip at the mouse.
    if (auto* main = qobject_cast<QMainWindow*>(window()); main && main->statusBar())
        main->statusBar()->showMessage(QString::fromUtf8(text), 5000);
    else if (isVisible())
        QToolTip::showText(QCursor::pos(), QString::fromUtf8(text), this);
}

// The base view never moves on request and reports no change; the same holds for SetPosV.
bool CDrawWnd::SetPosH(int, int*)
{
    return false;
}

bool CDrawWnd::SetPosV(int, int*)
{
    return false;
}

void CDrawWnd::ScrollFromPartner(int) {}

void CDrawWnd::SetSync(bool bOn, int nOffset)
{
    m_bSync = bOn;
    m_nSyncOffset = nOffset;
}

void CDrawWnd::SetCompare(bool bOn, int nOffset)
{
    m_bCompare = bOn;
    // Turning compare on also sets the offset; turning it off keeps the last offset.
    if (bOn)
        m_nSyncOffset = nOffset;
    viewport()->update();
}

// Paints the view with its own font into an image the caller owns, apart from the viewport's
// bitmap.
void CDrawWnd::RenderTo(QImage& image)
{
    QPainter p(&image);
    p.setFont(m_font);
    PaintView(p);
}

void CDrawWnd::PaintView(QPainter& p)
{
    p.fillRect(m_rcClient, QColor::fromRgb(m_crBack));
}

QMenu* CDrawWnd::CreateMenu(std::initializer_list<MenuItem> items)
{
    auto* menu = new QMenu(this);
    for (const MenuItem& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.text));
        a->setData(item.id);
        // checked below 0 makes a plain item; 0 or any other value makes a checkable item in that
        // state.
        if (item.checked >= 0) {
            a->setCheckable(true);
            a->setChecked(item.checked != 0);
        }
    }
    return menu;
}

void CDrawWnd::OnCommand(int id)
{
    // Id 40088 opens the background colour chooser; other ids do nothing at this level.
    if (id == 40088)
        ChooseBackColor();
}

void CDrawWnd::ChooseBackColor()
{
    if (const auto color = CColorChooser::Ask(this, m_crBack)) {
        m_crBack = *color;
        viewport()->update();
    }
}

void CDrawWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // A null menu means no context menu; the unique_ptr deletes the menu once exec returns.
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    if (!menu)
        return;
    if (QAction* chosen = menu->exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
}

void CDrawWnd::FillPixels(QPainter& p, const std::vector<QRect>& rects, ViewColor color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(color));
    p.drawRects(rects.data(), static_cast<int>(rects.size()));
    // The brush is reset so that later outlines are not filled.
    p.setBrush(Qt::NoBrush);
}

void CDrawWnd::SetScrollBar(Qt::Orientation o, int min, int max, int page, int pos)
{
    QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    m_bSettingBars = true;
    // A max below min becomes an empty range at min, and the page step is kept at 1 or more.
    bar->setRange(min, std::max(min, max));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(1);
    bar->setValue(pos);
    m_bSettingBars = false;
}

void CDrawWnd::UpdateClient()
{
    m_rcClient = QRect(QPoint(0, 0), viewport()->size());
}

void CDrawWnd::paintEvent(QPaintEvent*)
{
    // The image is sized in device pixels and tagged with the ratio, so drawing it at (0, 0) fills
    // the viewport at full resolution: a 100×50 client at ratio 2 gives a 200×100 image.
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize pixels = m_rcClient.size() * dpr;
    // fresh tells UpdateBitmap that the image holds no earlier content.
    const bool fresh = m_bitmap.size() != pixels || m_bitmap.devicePixelRatio() != dpr;
    if (fresh) {
        m_bitmap = QImage(pixels, QImage::Format_RGB32);
        m_bitmap.setDevicePixelRatio(dpr);
    }
    // An empty client rectangle gives a null image, and nothing is drawn.
    if (m_bitmap.isNull())
        return;
    UpdateBitmap(m_bitmap, fresh);
    QPainter window(viewport());
    window.drawImage(0, 0, m_bitmap);
}

void CDrawWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only a change in the viewport's size rebuilds the client rectangle and recalculates.
    if (viewport()->size() == m_rcClient.size())
        return;
    UpdateClient();
    Recalc();
    viewport()->update();
}

IPodSource* CDrawWnd::GetPods() const
{
    return m_pFrame ? m_pFrame->GetPods() : nullptr;
}

int CDrawWnd::GetPodCount() const
{
    const IPodSource* pods = GetPods();
    // A negative count from the source reads as 0, as do negative lengths below.
    return pods ? std::max(0, pods->GetPodCount()) : 0;
}

int CDrawWnd::GetBits(int pod) const
{
    const IPodSource* pods = GetPods();
    return pods ? pods->GetBits(pod) : 0;
}

int CDrawWnd::GetLength(int pod) const
{
    const IPodSource* pods = GetPods();
    return pods ? std::max(0, pods->GetLength(pod)) : 0;
}

int CDrawWnd::GetPretrigger(int pod) const
{
    const IPodSource* pods = GetPods();
    // Pretrigger samples are those before index 0: a first index of -100 gives 100, and a positive
    // first index gives 0.
    return pods ? std::max(0, -pods->GetFirstIndex(pod)) : 0;
}

double CDrawWnd::GetSamplePeriodNs() const
{
    const IPodSource* pods = GetPods();
    // Rounded to femtoseconds, so that 10 ns stays 10 and not 10.000000000000002.
    return pods ? std::round(pods->GetSamplePeriod() * 1e15) / 1e6 : 0.0;
}

std::span<uint8_t> CDrawWnd::GetSamples(int pod, int index, int count) const
{
    const IPodSource* pods = GetPods();
    // A count of 0 or less returns an empty span without asking the source.
    return pods && count > 0 ? pods->GetRun(pod, index, count) : std::span<uint8_t>();
}

uint32_t CDrawWnd::GetSample(int pod, int index, bool* ok) const
{
    const IPodSource* pods = GetPods();
    if (!pods) {
        // ok is optional; without pods the call reports failure and returns 0.
        if (ok)
            *ok = false;
        return 0;
    }
    return pods->GetSample(pod, index, ok);
}

void CDrawWnd::DeleteSamples(int pod, int index, int count)
{
    if (IPodSource* pods = GetPods())
        pods->DeleteSamples(pod, index, count);
    // Redraws with a recalculation even when there are no pods.
    Redraw(true);
}

const CChannelTable* CDrawWnd::GetChannelTable() const
{
    return m_pFrame ? &m_pFrame->GetChannelTable() : nullptr;
}

int CDrawWnd::GetVisibleChannelCount() const
{
    const CChannelTable* table = GetChannelTable();
    return table ? table->GetVisibleChannelCount() : 0;
}

int CDrawWnd::GetVisibleChannel(int n) const
{
    const CChannelTable* table = GetChannelTable();
    return table ? table->GetVisibleChannel(n) : -1;
}

bool CDrawWnd::IsSame(int index) const
{
    // Negative indices, and a view without a frame, always count as the same.
    return index < 0 || !m_pFrame || m_pFrame->IsSame(index);
}

int CDrawWnd::SameRunEnd(int index, int limit, bool& same) const
{
    // Without a frame, the whole range up to limit is one run of matching samples.
    if (!m_pFrame) {
        same = true;
        return limit;
    }
    return m_pFrame->SameRunEnd(index, limit, same);
}

} // namespace varnel
