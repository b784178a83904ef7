#include "views/gui/CListWnd.h"

#include "data/IPodSource.h"
#include "platform/IPlatform.h"
#include "views/CClipboardBlock.h"
#include "views/CEditOperations.h"
#include "views/gui/CDeleteSelDlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <memory>

namespace varnel {

namespace {

// Text starts this many pixels from the left edge.
constexpr int kLeftMargin = 5;
// The caret is kept this many columns or rows inside the view when a key
// brings it back into view.
constexpr int kCaretMargin = 5;

// Context menu 139.
struct CMenuEntry {
    const char* szText;
    int nId;
};
constexpr CMenuEntry kContextMenu[] = {
    {"Clea&r\tCtrl+R", CListWnd::ID_CLEAR},
    {"Select &All\tCtrl+A", CListWnd::ID_SELECT_ALL},
    {"&Save Pod", CListWnd::ID_SAVE_POD},
};

QColor ToQColor(ViewColor c)
{
    return QColor::fromRgb(c);
}

// Keys that keep the selection when pressed without Shift or Ctrl: Delete
// and the keys that type digits.
bool KeepsSelection(int key)
{
    return key == Qt::Key_Delete || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_F);
}

} // namespace

CListWnd::CListWnd(IViewFrame* frame, QWidget* parent) : CDrawWnd(frame, parent)
{
    m_crBack = Rgb(255, 255, 255);
    m_crDiff = Rgb(255, 0, 0);
    m_crNoData = Rgb(192, 192, 192);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
}

CListWnd::~CListWnd() = default;

int CListWnd::RowEnd() const
{
    return m_text.RowWidth(Pods());
}

// --- format, geometry, scrolling ------------------------------------------------

void CListWnd::SetListFormat(int format)
{
    m_text.SetFormat(format);
    m_nPosH = 0;
    Recalc();
    m_sel = CListSelection{};
    m_bBitmapValid = false;
    viewport()->update();
    RefreshCaret();
    if (m_pFrame)
        m_pFrame->SetListLayout(m_text.GetFieldWidth(), 0);
}

void CListWnd::Recalc()
{
    const IPodSource* pods = GetPods();
    m_nMinV = pods ? CListText::BeginRow(*pods) : 0;
    m_nMaxV = pods ? CListText::EndRow(*pods) : 0;
    if (m_pFrame)
        m_pFrame->SetTriggerOffset(-m_nMinV);
    m_nPageH = std::max(0, (m_rcClient.width() - 2 * kLeftMargin) / m_cxChar);
    m_nPageV = std::max(0, m_rcClient.height() / m_cyChar);
    m_nMinH = 0;
    m_nMaxH = RowEnd();
    m_nPageH = std::min(m_nPageH, m_nMaxH);
    if (m_nMaxV - m_nMinV < m_nPageV) {
        m_nPosV = m_nMinV;
        m_nPageV = m_nMaxV - m_nMinV;
    }
    m_nPosV = std::clamp(m_nPosV, m_nMinV, std::max(m_nMinV, m_nMaxV - m_nPageV));
    m_nPosH = std::clamp(m_nPosH, 0, std::max(0, m_nMaxH - m_nPageH));
    if (m_pFrame) {
        m_pFrame->SetBarValue(ViewBar::Left, 1, m_nPosV, true);
        m_pFrame->SetBarUnits(ViewBar::Left, m_cyChar, m_nPageV, VIEW_LIST);
        m_pFrame->SetBarUnits(ViewBar::Top, m_cxChar, m_nPageH, VIEW_LIST);
    }
    m_nCaretRow = std::clamp(m_nCaretRow, m_nMinV, std::max(m_nMinV, LastRow()));
    m_bBitmapValid = false;
    UpdateScrollBars();
}

void CListWnd::UpdateScrollBars()
{
    SetScrollBar(Qt::Horizontal, 0, m_nMaxH - m_nPageH, m_nPageH, m_nPosH);
    SetScrollBar(Qt::Vertical, m_nMinV, m_nMaxV - m_nPageV, m_nPageV, m_nPosV);
}

bool CListWnd::SetPosH(int pos, int* pOut)
{
    pos = std::clamp(pos, 0, std::max(0, m_nMaxH - m_nPageH));
    if (pos == m_nPosH)
        return false;
    m_nPosH = pos;
    UpdateScrollBars();
    viewport()->update();
    if (pOut)
        *pOut = pos;
    if (m_pFrame)
        m_pFrame->SetListLayout(m_text.GetFieldWidth(), m_nPosH);
    RefreshCaret();
    return true;
}

bool CListWnd::SetPosV(int pos, int* pOut)
{
    pos = std::clamp(pos, m_nMinV, std::max(m_nMinV, m_nMaxV - m_nPageV));
    if (pos == m_nPosV)
        return false;
    m_nPosV = pos;
    UpdateScrollBars();
    viewport()->update();
    RefreshCaret();
    if (pOut) {
        *pOut = pos;
        return true;
    }
    if (m_pFrame) {
        m_pFrame->OnViewScrolled(1, 1, m_nPosV);
        if ((m_bSync || m_bCompare) && !m_bFromPartner)
            m_pFrame->ScrollPartner(m_nPosV - m_nSyncOffset);
    }
    return true;
}

void CListWnd::ScrollFromPartner(int pos)
{
    m_bFromPartner = true;
    SetPosV(pos + m_nSyncOffset);
    m_bFromPartner = false;
}

// --- painting ---------------------------------------------------------------------

void CListWnd::PaintView(QPainter& p)
{
    PaintRows(p, 0, std::max(0, m_rcClient.height() / m_cyChar));
}

void CListWnd::PaintRows(QPainter& p, int first, int last)
{
    p.setFont(m_font);
    const int top = first * m_cyChar;
    p.fillRect(QRect(0, top, m_rcClient.width(), (last - first + 1) * m_cyChar), ToQColor(m_crBack));
    const IPodSource* pods = GetPods();
    if (!pods)
        return;
    std::string text;
    for (int r = first; r <= last && r < m_nPageV + 1; ++r) {
        const long long row = static_cast<long long>(m_nPosV) + r;
        if (row >= m_nMaxV)
            break;
        const bool bValid = m_text.BuildRow(*pods, static_cast<int>(row), text);
        PaintRow(p, r * m_cyChar, static_cast<int>(row), text, bValid);
    }
}

void CListWnd::PaintRow(QPainter& p, int y, int row, const std::string& text, bool bValid)
{
    // Rule of the text colour: grey for an invalid row, red for a row that
    // differs during a compare, else black (white inside the selection).
    const bool bDiff = bValid && m_bCompare && !IsSame(row - m_nSyncOffset);
    const ViewColor marked = !bValid ? m_crNoData : m_crDiff;
    const bool bMarked = !bValid || bDiff;
    const int end = std::min<int>(m_nPosH + m_nPageH, static_cast<int>(text.size()));
    const auto piece = [&](int c0, int c1, bool bSelected) {
        if (c1 <= c0)
            return;
        const QRect rc(kLeftMargin + (c0 - m_nPosH) * m_cxChar, y, (c1 - c0) * m_cxChar, m_cyChar);
        if (bSelected)
            p.fillRect(rc, ToQColor(m_crSelBack));
        p.setPen(ToQColor(bMarked ? marked : bSelected ? m_crSelText : m_crText));
        p.drawText(rc, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromLatin1(text.data() + c0, c1 - c0));
    };
    const bool bInRows = m_sel.IsActive() && row >= m_sel.FirstRow() && row <= m_sel.LastRow();
    if (bInRows && m_sel.IsRows()) {
        p.fillRect(QRect(0, y, m_rcClient.width(), m_cyChar), ToQColor(m_crSelBack));
        piece(m_nPosH, end, true);
    } else if (bInRows && m_sel.IsBlock()) {
        const int b0 = std::clamp(m_sel.FirstCol(), m_nPosH, m_nPosH + m_nPageH);
        const int b1 = std::clamp(m_sel.LastCol(), m_nPosH, m_nPosH + m_nPageH);
        piece(m_nPosH, std::min(b0, end), false);
        // The block may reach beyond the text of a short row: its background still shows.
        const QRect rc(kLeftMargin + (b0 - m_nPosH) * m_cxChar, y, (b1 - b0) * m_cxChar, m_cyChar);
        p.fillRect(rc, ToQColor(m_crSelBack));
        piece(b0, std::min(b1, end), true);
        piece(b1, end, false);
    } else {
        piece(m_nPosH, end, false);
    }
}

void CListWnd::paintEvent(QPaintEvent* event)
{
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize pixels = m_rcClient.size() * dpr;
    if (m_bitmap.size() != pixels || m_bitmap.devicePixelRatio() != dpr) {
        m_bitmap = QImage(pixels, QImage::Format_RGB32);
        m_bitmap.setDevicePixelRatio(dpr);
        m_bBitmapValid = false;
    }
    if (m_bitmap.isNull())
        return;
    // Only the rows of the exposed area are painted again.
    const QRect exposed = m_bBitmapValid ? event->rect() : m_rcClient;
    {
        QPainter p(&m_bitmap);
        p.setClipRect(exposed);
        PaintRows(p, exposed.top() / m_cyChar, exposed.bottom() / m_cyChar);
    }
    m_bBitmapValid = true;
    QPainter window(viewport());
    window.drawImage(exposed, m_bitmap, QRectF(exposed.topLeft() * dpr, exposed.size() * dpr));
    m_rcCaret = CaretRect();
    if (!m_rcCaret.isEmpty()) {
        window.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        window.fillRect(m_rcCaret, Qt::white);
    }
}

// --- repainting what changed ---------------------------------------------------------

void CListWnd::InvalidateRows(int r0, int r1)
{
    const long long top = (static_cast<long long>(std::min(r0, r1)) - m_nPosV) * m_cyChar;
    const long long bottom = (static_cast<long long>(std::max(r0, r1)) - m_nPosV + 1) * m_cyChar;
    const long long y0 = std::max<long long>(top, 0);
    const long long y1 = std::min<long long>(bottom, m_rcClient.height());
    if (y1 > y0)
        viewport()->update(0, static_cast<int>(y0), m_rcClient.width(), static_cast<int>(y1 - y0));
}

void CListWnd::InvalidateBlock(int r0, int r1, int c0, int c1)
{
    const long long top = (static_cast<long long>(std::min(r0, r1)) - m_nPosV) * m_cyChar;
    const long long bottom = (static_cast<long long>(std::max(r0, r1)) - m_nPosV + 1) * m_cyChar;
    const int x0 = std::max(0, kLeftMargin + (std::min(c0, c1) - m_nPosH) * m_cxChar);
    const int x1 = std::min(m_rcClient.width(), kLeftMargin + (std::max(c0, c1) - m_nPosH) * m_cxChar);
    const long long y0 = std::max<long long>(top, 0);
    const long long y1 = std::min<long long>(bottom, m_rcClient.height());
    if (y1 > y0 && x1 > x0)
        viewport()->update(x0, static_cast<int>(y0), x1 - x0, static_cast<int>(y1 - y0));
}

void CListWnd::InvalidateSelection(const CListSelection& sel)
{
    if (sel.IsBlock())
        InvalidateBlock(sel.FirstRow(), sel.LastRow(), sel.FirstCol(), sel.LastCol());
    else if (sel.IsRows())
        InvalidateRows(sel.FirstRow(), sel.LastRow());
}

void CListWnd::SetSelection(const CListSelection& sel)
{
    const CListSelection old = m_sel;
    m_sel = sel;
    if (old.nMode == sel.nMode && old.nRow0 == sel.nRow0 && old.nCol0 == sel.nCol0) {
        // The moving corner moved: the rows or the block it passed.
        if (sel.IsRows())
            InvalidateRows(old.nRow1, sel.nRow1);
        else if (sel.IsBlock())
            InvalidateBlock(std::min(old.FirstRow(), sel.FirstRow()), std::max(old.LastRow(), sel.LastRow()),
                            std::min(old.FirstCol(), sel.FirstCol()), std::max(old.LastCol(), sel.LastCol()));
        return;
    }
    InvalidateSelection(old);
    InvalidateSelection(sel);
}

void CListWnd::ClearSelection()
{
    SetSelection(CListSelection{});
}

QRect CListWnd::CaretRect() const
{
    if (!hasFocus() || !m_bCaretShown)
        return {};
    const long long col = static_cast<long long>(m_nCaretCol) - m_nPosH;
    const long long row = static_cast<long long>(m_nCaretRow) - m_nPosV;
    if (col < 0 || col > m_nPageH || row < 0 || row >= m_nPageV)
        return {};
    return QRect(static_cast<int>(col) * m_cxChar + kLeftMargin, static_cast<int>(row) * m_cyChar, 2, m_cyChar);
}

void CListWnd::RefreshCaret()
{
    const QRect now = CaretRect();
    if (now == m_rcCaret)
        return;
    if (!m_rcCaret.isEmpty())
        viewport()->update(m_rcCaret);
    if (!now.isEmpty())
        viewport()->update(now);
}

void CListWnd::SetCaret(int col, int row)
{
    m_nCaretCol = std::clamp(col, 0, RowEnd());
    m_nCaretRow = std::clamp(row, m_nMinV, std::max(m_nMinV, LastRow()));
    RefreshCaret();
}

void CListWnd::focusInEvent(QFocusEvent* event)
{
    CDrawWnd::focusInEvent(event);
    RefreshCaret();
}

void CListWnd::focusOutEvent(QFocusEvent* event)
{
    CDrawWnd::focusOutEvent(event);
    if (!m_rcCaret.isEmpty())
        viewport()->update(m_rcCaret);
}

// --- keyboard ---------------------------------------------------------------------------

void CListWnd::keyPressEvent(QKeyEvent* event)
{
    // The desktop's clipboard keys: the main menu offers no Copy, Cut or
    // Paste items, so the view takes them itself.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    const bool bShift = event->modifiers() & Qt::ShiftModifier;
    const bool bCtrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (!bShift && !bCtrl && !KeepsSelection(key))
        ClearSelection();
    switch (key) {
    case Qt::Key_Delete:
        if (m_sel.IsActive())
            DeleteSelection();
        else
            ClearSelection();
        return;
    case Qt::Key_Left:
    case Qt::Key_Backspace:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        MoveCaretByKey(key, bShift);
        return;
    default:
        break;
    }
    // Typing: a character held with Shift or Ctrl is ignored.
    const QString text = event->text();
    if (bShift || bCtrl || text.size() != 1 || !text[0].isPrint())
        return;
    TypeChar(text[0].toLatin1());
}

void CListWnd::ShowCaretForMove()
{
    if (CaretRect().isEmpty() || !hasFocus())
        ScrollCaretIntoView(kCaretMargin);
}

void CListWnd::ScrollCaretIntoView(int margin)
{
    int posH = m_nPosH;
    if (m_nCaretCol < m_nPosH)
        posH = m_nCaretCol - margin;
    else if (m_nCaretCol > m_nPosH + m_nPageH)
        posH = m_nCaretCol - m_nPageH + margin;
    int posV = m_nPosV;
    if (m_nCaretRow < m_nPosV)
        posV = m_nCaretRow - margin;
    else if (m_nCaretRow >= m_nPosV + m_nPageV)
        posV = m_nCaretRow - m_nPageV + 1 + margin;
    SetPosH(posH);
    SetPosV(posV);
}

void CListWnd::MoveCaretByKey(int key, bool bShift)
{
    ShowCaretForMove();
    if (bShift && !m_sel.IsActive()) {
        const bool bRows = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        m_sel = bRows ? CListSelection::Rows(m_nCaretRow, m_nCaretRow)
                      : CListSelection::Block(m_nCaretRow, m_nCaretRow, m_nCaretCol, m_nCaretCol);
    }
    const int oldRow = m_nCaretRow;
    const int pods = Pods();
    int col = m_nCaretCol;
    int row = m_nCaretRow;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Backspace: {
        const auto move = m_text.CaretLeft(col, row, pods, m_nMinV);
        col = move.nCol;
        row = move.nRow;
        break;
    }
    case Qt::Key_Right: {
        const auto move = m_text.CaretRight(col, row, pods, LastRow());
        col = move.nCol;
        row = move.nRow;
        if (row != oldRow)
            SetPosH(0);
        break;
    }
    case Qt::Key_Up:
        row = std::max(m_nMinV, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(LastRow(), row + 1);
        break;
    case Qt::Key_PageUp:
        if (row > m_nMinV) {
            row = SetPosV(m_nPosV - m_nPageV) ? std::max(m_nMinV, row - m_nPageV) : m_nMinV;
        }
        break;
    case Qt::Key_PageDown:
        if (row < LastRow()) {
            row = SetPosV(m_nPosV + m_nPageV) ? std::min(LastRow(), row + m_nPageV) : LastRow();
        }
        break;
    case Qt::Key_Home:
        col = 0;
        SetPosH(0);
        break;
    case Qt::Key_End:
        col = RowEnd();
        break;
    default:
        break;
    }
    m_nCaretCol = std::clamp(col, 0, RowEnd());
    m_nCaretRow = std::clamp(row, m_nMinV, std::max(m_nMinV, LastRow()));
    ScrollCaretIntoView(0);
    if (m_sel.IsActive()) {
        CListSelection sel = m_sel;
        sel.nRow1 = m_nCaretRow;
        if (sel.IsBlock())
            sel.nCol1 = m_nCaretCol;
        SetSelection(sel);
    }
    RefreshCaret();
}

void CListWnd::TypeChar(char ch)
{
    IPodSource* pods = GetPods();
    if (!m_text.AcceptsChar(ch)) {
        Platform().Beep(); // 2000 Hz: a character the format does not take
        return;
    }
    if (!pods)
        return;
    CListSelection target = m_sel;
    if (!m_sel.IsActive()) {
        if (m_nCaretCol >= RowEnd()) {
            if (m_nCaretRow >= LastRow()) {
                Platform().Beep(); // 4000 Hz: typing past the end of the last row
                return;
            }
            m_nCaretCol = 0;
            ++m_nCaretRow;
        }
        m_nCaretCol = m_text.Snap(m_nCaretCol);
        target = CListSelection::Block(m_nCaretRow, m_nCaretRow, m_nCaretCol, m_nCaretCol + 1);
    }
    const auto result = m_text.TypeChar(*pods, target, ch);
    const int firstCol = m_text.SelectedColumns(target, Pods()).first;
    InvalidateSelection(target);
    m_sel = CListSelection{};
    // The caret goes one digit right of where the typing began; an invalid
    // row keeps it at the start.
    m_nCaretRow = target.FirstRow();
    m_nCaretCol = std::min(m_text.Snap(result.bStoppedAtInvalid ? firstCol : firstCol + 1), RowEnd());
    ScrollCaretIntoView(0);
    RefreshCaret();
    if (result.bStored)
        DataChanged();
}

void CListWnd::DataChanged()
{
    m_bModified = true;
    if (m_pFrame) {
        m_pFrame->MarkModified();
        if (m_bCompare)
            m_pFrame->EndCompareMarking();
    }
}

// --- mouse ----------------------------------------------------------------------------

QPoint CListWnd::CellAt(QPoint pt, bool bSetDirections)
{
    int col = std::min((m_cxChar / 2 + pt.x() - kLeftMargin) / m_cxChar, m_nPageH);
    int row = std::min(pt.y() / m_cyChar, m_nPageV);
    int dirH = 0, dirV = 0;
    if (pt.x() < 0) {
        col = 0;
        dirH = -1;
    } else if (pt.x() >= m_rcClient.width()) {
        col = m_nPageH;
        dirH = 1;
    }
    if (pt.y() < 0) {
        row = 0;
        dirV = -1;
    } else if (pt.y() >= m_rcClient.height()) {
        row = std::max(0, m_nPageV - 1);
        dirV = 1;
    }
    if (bSetDirections) {
        m_nScrollDirH = dirH;
        m_nScrollDirV = dirV;
    }
    const int lastRow = std::max(m_nMinV, LastRow());
    return QPoint(std::clamp(std::max(col, 0) + m_nPosH, 0, RowEnd()), std::min(row + m_nPosV, lastRow));
}

void CListWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool bShift = event->modifiers() & Qt::ShiftModifier;
    const bool bAlt = event->modifiers() & Qt::AltModifier;
    m_ptMouse = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    m_bTracking = true;
    ClearSelection();
    const QPoint cell = CellAt(m_ptMouse, true);
    CListSelection sel{CListSelection::MODE_PENDING, cell.y(), cell.y(), cell.x(), cell.x()};
    if (bShift) {
        sel = CListSelection::Rows(m_nCaretRow, cell.y());
        m_nCaretRow = cell.y();
        m_nCaretCol = RowEnd();
        if (m_nPosH + m_nPageH < RowEnd())
            SetPosH(RowEnd() - m_nPageH);
    } else {
        m_nCaretRow = cell.y();
        m_nCaretCol = cell.x();
        if (bAlt)
            sel.nMode = CListSelection::MODE_BLOCK;
    }
    SetSelection(sel);
    RefreshCaret();
    if (m_pFrame)
        m_pFrame->ReportSelection(1, m_sel.nRow0);
    m_timer.start(kAutoScrollMs, this);
}

void CListWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bTracking)
        return;
    m_ptMouse = event->position().toPoint();
    TrackTo(CellAt(m_ptMouse, true));
}

void CListWnd::TrackTo(QPoint cell)
{
    CListSelection sel = m_sel;
    if (sel.nMode == CListSelection::MODE_PENDING) {
        if (cell.y() != sel.nRow0) {
            sel = CListSelection::Rows(sel.nRow0, cell.y());
            if (m_nPosH + m_nPageH < RowEnd())
                SetPosH(RowEnd() - m_nPageH);
            m_nCaretCol = RowEnd();
        } else if (cell.x() != sel.nCol0) {
            sel.nMode = CListSelection::MODE_BLOCK;
        }
    }
    if (sel.IsBlock()) {
        sel.nRow1 = cell.y();
        sel.nCol1 = cell.x();
        m_nCaretCol = cell.x();
    } else if (sel.IsRows()) {
        sel.nRow1 = cell.y();
        m_nCaretCol = RowEnd();
    }
    if (sel.nMode != CListSelection::MODE_PENDING)
        m_nCaretRow = cell.y();
    SetSelection(sel);
    RefreshCaret();
    if (m_pFrame)
        m_pFrame->ReportSelection(2, m_sel.nRow1);
}

void CListWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId() || !m_bTracking)
        return CDrawWnd::timerEvent(event);
    if (m_nScrollDirV && SetPosV(m_nPosV + m_nScrollDirV)) {
        CListSelection sel = m_sel;
        sel.nRow1 = std::clamp(sel.nRow1 + m_nScrollDirV, m_nMinV, std::max(m_nMinV, LastRow()));
        m_nCaretRow = sel.nRow1;
        SetSelection(sel);
        if (m_pFrame)
            m_pFrame->ReportSelection(2, m_sel.nRow1);
    }
    if (m_nScrollDirH && SetPosH(m_nPosH + m_nScrollDirH)) {
        CListSelection sel = m_sel;
        sel.nCol1 = std::clamp(sel.nCol1 + m_nScrollDirH, 0, RowEnd());
        m_nCaretCol = sel.nCol1;
        SetSelection(sel);
    }
    RefreshCaret();
}

void CListWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bTracking)
        return;
    m_bTracking = false;
    m_timer.stop();
    m_nScrollDirH = m_nScrollDirV = 0;
    if (m_sel.nMode == CListSelection::MODE_PENDING || (m_sel.IsBlock() && m_sel.nCol0 == m_sel.nCol1)) {
        ClearSelection();
        if (m_pFrame)
            m_pFrame->ReportSelection(0, 0);
        return;
    }
    // Ascending order from now on.
    const CListSelection sel = m_sel;
    m_sel = {sel.nMode, sel.FirstRow(), sel.LastRow(), sel.FirstCol(), sel.LastCol()};
    if (m_pFrame) {
        m_pFrame->ReportSelection(1, m_sel.nRow0);
        m_pFrame->ReportSelection(3, m_sel.nRow1);
    }
}

void CListWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const IPodSource* pods = GetPods();
    if (event->button() != Qt::LeftButton || !pods)
        return;
    const QPoint cell = CellAt(event->position().toPoint(), false);
    const std::string text = m_text.RowText(*pods, cell.y());
    const int end = static_cast<int>(text.size());
    const auto blank = [&](int c) { return c >= end || text[size_t(c)] == ' '; };
    const int c = cell.x();
    int start = c > 0 && blank(c) ? c - 1 : c;
    while (start > 1 && !blank(start))
        --start;
    if (blank(start) && start < c)
        ++start;
    int stop = c;
    if (!blank(c))
        while (stop < end && !blank(stop))
            ++stop;
    SetSelection(CListSelection::Block(cell.y(), cell.y(), std::min(start, stop), stop));
    m_nCaretRow = cell.y();
    m_nCaretCol = stop;
}

// --- context menu and commands -----------------------------------------------------

QMenu* CListWnd::CreateContextMenuAt(int x)
{
    const int col = (m_cxChar / 2 + x - kLeftMargin) / m_cxChar + m_nPosH;
    m_nMenuPod = m_text.PodAt(col, Pods());
    auto* menu = new QMenu(this);
    for (const CMenuEntry& entry : kContextMenu) {
        QAction* action = menu->addAction(QString::fromUtf8(entry.szText));
        action->setData(entry.nId);
        if (entry.nId == ID_CLEAR)
            action->setEnabled(m_sel.IsActive());
        if (entry.nId == ID_SAVE_POD)
            action->setEnabled(m_nMenuPod >= 0);
    }
    return menu;
}

QMenu* CListWnd::CreateContextMenu()
{
    return CreateContextMenuAt(mapFromGlobal(QCursor::pos()).x());
}

void CListWnd::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(CreateContextMenuAt(viewport()->mapFrom(this, event->pos()).x()));
    if (QAction* chosen = menu->exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
}

void CListWnd::OnCommand(int id)
{
    switch (id) {
    case ID_CLEAR:
        Clear();
        break;
    case ID_COPY:
        Copy();
        break;
    case ID_CUT:
        Cut();
        break;
    case ID_PASTE:
        Paste();
        break;
    case ID_DELETE:
        DeleteSelection();
        break;
    case ID_SELECT_ALL:
        SelectAll();
        break;
    case ID_SAVE_POD:
        SavePod(m_nMenuPod);
        break;
    default:
        CDrawWnd::OnCommand(id);
        break;
    }
}

void CListWnd::Clear()
{
    IPodSource* pods = GetPods();
    if (!m_sel.IsActive() || !pods)
        return;
    const auto result = m_text.Clear(*pods, m_sel);
    InvalidateSelection(m_sel);
    if (result.bStored)
        DataChanged();
}

void CListWnd::SelectAll()
{
    CListSelection sel = m_sel.IsActive() ? m_sel : CListSelection::Rows(0, 0);
    sel.nRow0 = 0;
    sel.nRow1 = std::max(0, LastRow());
    InvalidateSelection(m_sel);
    m_sel = sel;
    InvalidateSelection(m_sel);
}

void CListWnd::SavePod(int pod)
{
    if (pod >= 0 && m_pFrame)
        m_pFrame->SavePod(pod);
}

std::optional<std::pair<int, int>> CListWnd::SelectRows(int from, int to)
{
    if (m_nMaxV <= m_nMinV)
        return std::nullopt;
    const int last = LastRow();
    from = std::clamp(from, m_nMinV, last);
    to = std::clamp(to, m_nMinV, last);
    SetSelection(CListSelection::Rows(from, to));
    return std::make_pair(from, to);
}

void CListWnd::ApplyOperation(int op, int from, int to, std::span<const uint32_t> operands)
{
    IPodSource* pods = GetPods();
    if (!pods)
        return;
    const auto result = CEditOperations::ApplyOperation(*pods, m_text, m_sel, op, from, to, operands);
    if (result.nOutcome == CEditOperations::APPLY_NO_BIT_RANGE) {
        ClearSelection();
    } else if (result.nOutcome == CEditOperations::APPLY_DONE) {
        InvalidateRows(result.nFirstRow, result.nLastRow);
        DataChanged();
    }
}

void CListWnd::DeleteSelection()
{
    IPodSource* pods = GetPods();
    if (!pods)
        return;
    const auto choose = [this](const CEditOperations::CDeleteCells& cells) {
        CDeleteSelDlg dialog(cells.nStartPod, cells.nStartBit, cells.nEndPod, cells.nEndBit, this);
        return dialog.exec() == QDialog::Accepted ? dialog.GetChoice() : -1;
    };
    switch (CEditOperations::DeleteSelection(*pods, m_text, m_sel, choose)) {
    case CEditOperations::DELETE_NO_BIT_RANGE:
        ClearSelection();
        break;
    case CEditOperations::DELETE_SAMPLES:
    case CEditOperations::DELETE_CELLS:
        m_sel = CListSelection{};
        Redraw(true);
        DataChanged();
        break;
    case CEditOperations::DELETE_REFUSED:
        // The pod told the user why; the view shows what is there now.
        m_sel = CListSelection{};
        Redraw(true);
        break;
    default: // nothing selected, or the dialog was cancelled
        break;
    }
}

void CListWnd::Copy()
{
    const IPodSource* pods = GetPods();
    if (!pods)
        return;
    if (const auto block = CClipboardBlock::Copy(*pods, m_text, m_sel))
        Platform().SetClipboardBlock(CClipboardBlock::kFormatName, block->Encode());
}

void CListWnd::Cut()
{
    Copy();
    DeleteSelection();
}

void CListWnd::Paste()
{
    IPodSource* pods = GetPods();
    const auto bytes = pods ? Platform().GetClipboardBlock(CClipboardBlock::kFormatName) : std::nullopt;
    // A block another program put there is untrusted: one that does not
    // decode is not pasted.
    const auto block = bytes ? CClipboardBlock::Decode(*bytes) : std::nullopt;
    if (!block)
        return;
    const auto result = block->Paste(*pods, m_text, m_sel, m_nCaretRow, m_nCaretCol);
    if (result.nOutcome == CClipboardBlock::PASTE_NOTHING)
        return;
    ClearSelection();
    if (result.nOutcome == CClipboardBlock::PASTE_DONE) {
        InvalidateRows(result.nFirstRow, result.nLastRow);
        DataChanged();
    }
}

} // namespace varnel
