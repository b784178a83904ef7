/*
 * The list view window: each sample row is shown as text that m_text builds from the pod source,
 * with a caret and a row or block selection held in m_cursor. Recalc derives the scroll ranges
 * from the pods and the current geometry. Painting goes into a cached bitmap, and the caret is
 * XORed onto the window afterwards. Mouse press, move, the auto-scroll timer and release drive
 * m_cursor; CursorMoved then repaints only what changed and passes the cursor's reports to the
 * frame. Typing, Clear, Delete, Cut, Paste and operations edit the pods, and every stored edit
 * goes through DataChanged so the frame is told.
 */
#include "views/gui/CListWnd.h"

#include "data/IPodSource.h"
#include "platform/IPlatform.h"
#include "views/CClipboardBlock.h"
#include "views/CClipboardText.h"
#include "views/CListCopy.h"
#include "views/CListGeometry.h"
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
#include <climits>
#include <memory>

namespace varnel {

namespace {

constexpr int kLeftMargin = CListGeometry::kLeftMargin;
// The caret is kept this many columns or rows inside the view when a key
// brings it back into view.
constexpr int kCaretMargin = 5;

// Context menu 139, with the desktop's edit commands first. An entry with
// a standard key shows the desktop's text for it.
struct CMenuEntry {
    const char* szText;
    int nId;
    QKeySequence::StandardKey nKey;
};
// The menu shows the entries in this order. Only entries with a standard key get a shortcut action
// in the constructor.
constexpr CMenuEntry kContextMenu[] = {
    {"Cu&t", CListWnd::ID_CUT, QKeySequence::Cut},
    {"&Copy", CListWnd::ID_COPY, QKeySequence::Copy},
    {"&Paste", CListWnd::ID_PASTE, QKeySequence::Paste},
    {"&Delete", CListWnd::ID_DELETE, QKeySequence::Delete},
    {"Clea&r\tCtrl+R", CListWnd::ID_CLEAR, QKeySequence::UnknownKey},
    {"Select &All\tCtrl+A", CListWnd::ID_SELECT_ALL, QKeySequence::UnknownKey},
    {"&Save Pod", CListWnd::ID_SAVE_POD, QKeySequence::UnknownKey},
};
// The entries after which the menu has a separator.
constexpr int kSeparatorAfter[] = {CListWnd::ID_DELETE, CListWnd::ID_SELECT_ALL};

// An entry with a standard key gets a tab and the desktop's native text for that key, for example
// "&Copy" plus the platform's copy shortcut. The other entries keep the shortcut text written into
// szText.
QString EntryText(const CMenuEntry& entry)
{
    QString text = QString::fromUtf8(entry.szText);
    if (entry.nKey != QKeySequence::UnknownKey)
        text += QLatin1Char('\t') + QKeySequence(entry.nKey).toString(QKeySequence::NativeText);
    return text;
}

QColor ToQColor(ViewColor c)
{
    return QColor::fromRgb(c);
}

// Keys that keep the selection when pressed without Shift or Ctrl: Delete
// and the keys that type digits.
bool KeepsSelection(int key)
{
    // The letter keys A to F count as digit keys here along with 0 to 9, so typing a hexadecimal
    // digit does not clear the selection it is about to replace.
    return key == Qt::Key_Delete || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_F);
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}

} // namespace

CListWnd::CListWnd(IViewFrame* frame, QWidget* parent) : CDrawWnd(frame, parent)
{
    m_crBack = Rgb(255, 255, 255);
    m_crDiff = Rgb(255, 0, 0);
    m_crNoData = Rgb(192, 192, 192);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // The desktop's edit keys, bound once while the view has the focus.
    for (const CMenuEntry& entry : kContextMenu) {
        if (entry.nKey == QKeySequence::UnknownKey)
            continue;
        // section() keeps only the part before the tab, so the action is named without its
        // shortcut. The widget-with-children context means the key fires only while this view or a
        // child of it has the focus.
        auto* action = new QAction(EntryText(entry).section(QLatin1Char('\t'), 0, 0), this);
        action->setObjectName(QStringLiteral("key%1").arg(entry.nId));
        action->setShortcuts(entry.nKey);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Each action captures its own entry's id, so it runs the same command path as the context
        // menu.
        connect(action, &QAction::triggered, this, [this, id = entry.nId] { OnCommand(id); });
        addAction(action);
    }
}

CListWnd::~CListWnd() = default;

// The column just past the end of a row for the current number of pods. Caret columns run from 0
// to this value.
int CListWnd::RowEnd() const
{
    return m_text.RowWidth(Pods());
}

// --- format, geometry, scrolling ------------------------------------------------

void CListWnd::SetListFormat(int format)
{
    // A new format changes the field widths, so the horizontal position goes back to 0. The ranges
    // are recomputed, and the selection is dropped because its columns no longer match the new
    // layout.
    m_text.SetFormat(format);
    m_nPosH = 0;
    Recalc();
    m_cursor.sel = CListSelection{};
    m_bBitmapValid = false;
    viewport()->update();
    RefreshCaret();
    if (m_pFrame)
        m_pFrame->SetListLayout(m_text.GetFieldWidth(), 0);
}

// Vertical range: rows BeginRow to EndRow of the pod source, or 0 to 0 with no pods. The
// horizontal range is 0 to the row width. The page sizes come from how many columns and rows fit
// the client area.
void CListWnd::Recalc()
{
    const IPodSource* pods = GetPods();
    m_nMinV = pods ? CListText::BeginRow(*pods) : 0;
    m_nMaxV = pods ? CListText::EndRow(*pods) : 0;
    if (m_pFrame)
        m_pFrame->SetTriggerOffset(-m_nMinV);
    m_nPageH = Geometry().FitColumns();
    m_nPageV = Geometry().FitRows();
    m_nMinH = 0;
    m_nMaxH = RowEnd();
    m_nPageH = std::min(m_nPageH, m_nMaxH);
    // When there are fewer rows than a page, the page shrinks to the rows and the view goes to the
    // top. For example, with rows 0 to 10 and 25 rows fitting, posV becomes 0 and pageV becomes
    // 10.
    if (m_nMaxV - m_nMinV < m_nPageV) {
        m_nPosV = m_nMinV;
        m_nPageV = m_nMaxV - m_nMinV;
    }
    // Positions are clamped so the last page is a full one. If the range shrank, the view moves
    // back inside it.
    m_nPosV = std::clamp(m_nPosV, m_nMinV, std::max(m_nMinV, m_nMaxV - m_nPageV));
    m_nPosH = std::clamp(m_nPosH, 0, std::max(0, m_nMaxH - m_nPageH));
    if (m_pFrame) {
        m_pFrame->SetBarValue(ViewBar::Left, 1, m_nPosV, true);
        m_pFrame->SetBarUnits(ViewBar::Left, m_cyChar, m_nPageV, VIEW_LIST);
        m_pFrame->SetBarUnits(ViewBar::Top, m_cxChar, m_nPageH, VIEW_LIST);
    }
    // The cursor keeps its caret and selection inside these rows and columns.
    m_cursor.SetLimits(m_nMinV, LastRow(), RowEnd());
    m_bBitmapValid = false;
    UpdateScrollBars();
}

void CListWnd::UpdateScrollBars()
{
    // A scroll bar's maximum is the range minus the page. For example, a row 80 columns wide with
    // 60 visible scrolls from 0 to 20.
    SetScrollBar(Qt::Horizontal, 0, m_nMaxH - m_nPageH, m_nPageH, m_nPosH);
    SetScrollBar(Qt::Vertical, m_nMinV, m_nMaxV - m_nPageV, m_nPageV, m_nPosV);
}

// Returns false when the clamped position equals the current one, so callers can tell whether
// anything scrolled. The frame receives the new offset so the top bar lines up with the columns.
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

// With pOut set, the new position is only written back; the frame is not told and no partner is
// scrolled. Without pOut, the frame hears of the scroll, and in sync or compare mode the partner
// is scrolled by the position minus the sync offset.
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
    // The flag stops SetPosV from scrolling the partner in turn, which would bounce the scroll
    // back and forth between the two views.
    m_bFromPartner = true;
    SetPosV(pos + m_nSyncOffset);
    m_bFromPartner = false;
}

// --- painting ---------------------------------------------------------------------

void CListWnd::PaintView(QPainter& p)
{
    // Paints rows 0 to height/cyChar, which takes in the partly visible bottom row. For example,
    // height 100 with 16-pixel rows gives rows 0 to 6.
    PaintRows(p, 0, std::max(0, m_rcClient.height() / m_cyChar));
}

void CListWnd::PaintRows(QPainter& p, int first, int last)
{
    p.setFont(m_font);
    const int top = first * m_cyChar;
    // The background is filled first, so rows past the end of the data, or all rows when there are
    // no pods, show blank.
    p.fillRect(QRect(0, top, m_rcClient.width(), (last - first + 1) * m_cyChar), ToQColor(m_crBack));
    const IPodSource* pods = GetPods();
    if (!pods)
        return;
    std::string text;
    for (int r = first; r <= last && r < m_nPageV + 1; ++r) {
        // Widened to long long so the position plus the row offset cannot overflow int before it
        // is compared with m_nMaxV.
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
    // Drawing stops at the page's right edge or at the end of the text, whichever comes first. For
    // example, posH 10, page 60 and text 40 characters long give end 40.
    const int end = std::min<int>(m_nPosH + m_nPageH, static_cast<int>(text.size()));
    const auto piece = [&](int c0, int c1, bool bSelected) {
        if (c1 <= c0)
            return;
        // The x of column c0 is the left margin plus (c0 - posH) character widths, so scrolled-off
        // columns would fall left of the margin.
        const QRect rc(kLeftMargin + (c0 - m_nPosH) * m_cxChar, y, (c1 - c0) * m_cxChar, m_cyChar);
        if (bSelected)
            p.fillRect(rc, ToQColor(m_crSelBack));
        p.setPen(ToQColor(bMarked ? marked : bSelected ? m_crSelText : m_crText));
        p.drawText(rc, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromLatin1(text.data() + c0, c1 - c0));
    };
    // A row selection fills the whole width. A block selection splits the row into unselected,
    // selected and unselected pieces.
    const bool bInRows = m_cursor.sel.IsActive() && row >= m_cursor.sel.FirstRow() && row <= m_cursor.sel.LastRow();
    if (bInRows && m_cursor.sel.IsRows()) {
        p.fillRect(QRect(0, y, m_rcClient.width(), m_cyChar), ToQColor(m_crSelBack));
        piece(m_nPosH, end, true);
    } else if (bInRows && m_cursor.sel.IsBlock()) {
        // The block's columns are clamped to the visible columns, so the parts scrolled out of
        // view draw nothing.
        const int b0 = std::clamp(m_cursor.sel.FirstCol(), m_nPosH, m_nPosH + m_nPageH);
        const int b1 = std::clamp(m_cursor.sel.LastCol(), m_nPosH, m_nPosH + m_nPageH);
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
    // The bitmap is sized in device pixels. A new size or pixel ratio means the cache is gone and
    // the whole client area must be painted again.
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
        // Row indices are taken from the exposed pixel range. For example, top 20 and bottom 45
        // with 16-pixel rows repaints rows 1 and 2.
        PaintRows(p, exposed.top() / m_cyChar, exposed.bottom() / m_cyChar);
    }
    m_bBitmapValid = true;
    QPainter window(viewport());
    // The caret is XORed onto the window only, never into the bitmap, so the cache holds no caret.
    // m_rcCaret records where the caret was drawn, for RefreshCaret to erase it later.
    window.drawImage(exposed, m_bitmap, QRectF(exposed.topLeft() * dpr, exposed.size() * dpr));
    m_rcCaret = CaretRect();
    if (!m_rcCaret.isEmpty()) {
        window.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        window.fillRect(m_rcCaret, Qt::white);
    }
}

// --- repainting what changed ---------------------------------------------------------

CListGeometry CListWnd::Geometry() const
{
    // Built fresh on each call, so it always reflects the current scroll position, page and client
    // size.
    return {m_cxChar, m_cyChar, m_nPosH, m_nPosV, m_nPageH, m_nPageV, m_rcClient.width(), m_rcClient.height()};
}

void CListWnd::InvalidateRect(const ViewRect& rc)
{
    if (!rc.IsEmpty())
        viewport()->update(rc.left, rc.top, rc.Width(), rc.Height());
}

void CListWnd::InvalidateRows(int r0, int r1)
{
    InvalidateRect(Geometry().RowsRect(r0, r1));
}

void CListWnd::InvalidateBlock(int r0, int r1, int c0, int c1)
{
    InvalidateRect(Geometry().CellRect(c0, c1, r0, r1));
}

void CListWnd::InvalidateSelection(const CListSelection& sel)
{
    if (sel.IsBlock())
        InvalidateBlock(sel.FirstRow(), sel.LastRow(), sel.FirstCol(), sel.LastCol());
    else if (sel.IsRows())
        InvalidateRows(sel.FirstRow(), sel.LastRow());
}

// When the mode and the anchor corner (row0, col0) are unchanged, only the moving corner changed.
// Then only the rows between the old and new row1, or the bounding box of both blocks, are
// repainted. For example, rows anchored at 5 with the end moving from 8 to 10 repaints rows 8 to
// 10. Otherwise both selections are repainted in full.
void CListWnd::SetSelection(const CListSelection& sel)
{
    const CListSelection old = m_cursor.sel;
    m_cursor.sel = sel;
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
    InvalidateSelection(m_cursor.sel);
    // DropSelection alone only resets the state and is used where a full redraw follows anyway.
    DropSelection();
}

void CListWnd::DropSelection()
{
    const bool bHad = m_cursor.sel.IsActive();
    m_cursor.sel = CListSelection{};
    // The pane's From and To fields become editable again however the
    // selection went; a click reports for itself.
    if (bHad && !m_bTracking && m_pFrame)
        m_pFrame->ReportSelection(0, 0);
}

QRect CListWnd::CaretRect() const
{
    // The caret is empty without the focus or while hidden. Geometry also gives an empty rectangle
    // when the caret is scrolled out of view.
    if (!hasFocus() || !m_bCaretShown)
        return {};
    const ViewRect rc = Geometry().CaretRect(m_cursor.nCol, m_cursor.nRow);
    return rc.IsEmpty() ? QRect() : QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

void CListWnd::RefreshCaret()
{
    // Both the old and the new caret rectangles are repainted. paintEvent then draws the caret at
    // its new place and stores it in m_rcCaret.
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
    // The column is kept within 0 to RowEnd, and the row within the first and last rows.
    m_cursor.nCol = std::clamp(col, 0, RowEnd());
    m_cursor.nRow = std::clamp(row, m_nMinV, std::max(m_nMinV, LastRow()));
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
    // Without the focus CaretRect is empty, so this repaint erases the caret without drawing a new
    // one.
    if (!m_rcCaret.isEmpty())
        viewport()->update(m_rcCaret);
}

// --- keyboard ---------------------------------------------------------------------------

void CListWnd::keyPressEvent(QKeyEvent* event)
{
    const bool bShift = event->modifiers() & Qt::ShiftModifier;
    const bool bCtrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    // A modifier alone, or a key with Alt (the menu bar's), is not the
    // view's: it keeps the selection, so Alt+E still finds it for Copy.
    if (IsModifierKey(key) || (event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    // Without Shift or Ctrl, any key other than Delete and the digit keys clears the selection
    // first. Arrow keys therefore collapse it, while a typed digit still replaces it.
    if (!bShift && !bCtrl && !KeepsSelection(key))
        ClearSelection();
    switch (key) {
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
    // Only a single printable character typed without Shift or Ctrl is typed into the data.
    // TypeChar beeps for a character the format does not take.
    if (bShift || bCtrl || text.size() != 1 || !text[0].isPrint())
        return;
    TypeChar(text[0].toLatin1());
}

void CListWnd::ShowCaretForMove()
{
    // Before a move, an off-screen caret, or any caret while the view lacks the focus, is scrolled
    // back into view with a margin, so the move starts from where the user can see it.
    if (CaretRect().isEmpty() || !hasFocus())
        ScrollCaretIntoView(kCaretMargin);
}

// Scrolls only along the axis where the caret is outside the page, then lets SetPosH and SetPosV
// clamp. For example, caret row 100 with posV 50 and page 30 gives posV = 100 - 30 + 1 + margin,
// which with margin 0 puts the caret on the bottom row.
void CListWnd::ScrollCaretIntoView(int margin)
{
    int posH = m_nPosH;
    if (m_cursor.nCol < m_nPosH)
        posH = m_cursor.nCol - margin;
    else if (m_cursor.nCol > m_nPosH + m_nPageH)
        posH = m_cursor.nCol - m_nPageH + margin;
    int posV = m_nPosV;
    if (m_cursor.nRow < m_nPosV)
        posV = m_cursor.nRow - margin;
    else if (m_cursor.nRow >= m_nPosV + m_nPageV)
        posV = m_cursor.nRow - m_nPageV + 1 + margin;
    SetPosH(posH);
    SetPosV(posV);
}

void CListWnd::MoveCaretByKey(int key, bool bShift)
{
    ShowCaretForMove();
    // Shift starts or continues a key selection. The flag is true for the keys that move between
    // rows.
    if (bShift)
        m_cursor.StartKeySelection(key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                                   key == Qt::Key_PageDown);
    const int oldRow = m_cursor.nRow;
    const int pods = Pods();
    int col = m_cursor.nCol;
    int row = m_cursor.nRow;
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
        // A Right move that wrapped onto the next row scrolls back to column 0, where the caret
        // now is.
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
            // PageUp moves the caret a page only when the view actually scrolled; if the view
            // could not scroll, the caret jumps to the first row. For example, with page 30, row
            // 40 and posV 20, the view clamps to 0 and the caret goes to row 10.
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
    m_cursor.nCol = std::clamp(col, 0, RowEnd());
    m_cursor.nRow = std::clamp(row, m_nMinV, std::max(m_nMinV, LastRow()));
    ScrollCaretIntoView(0);
    // The selection is worked out on a copy, so SetSelection still sees the old selection in
    // m_cursor and repaints only the difference.
    CListCursor follow = m_cursor;
    follow.FollowCaret();
    SetSelection(follow.sel);
    RefreshCaret();
}

void CListWnd::TypeChar(char ch)
{
    IPodSource* pods = GetPods();
    // The format is checked first, so a refused character beeps even when there are no pods.
    if (!m_text.AcceptsChar(ch)) {
        Platform().Beep(); // 2000 Hz: a character the format does not take
        return;
    }
    if (!pods)
        return;
    CListSelection target = m_cursor.sel;
    if (!m_cursor.sel.IsActive()) {
        // With no selection, a caret at the row end wraps to column 0 of the next row. It beeps
        // instead on the last row. The target is then a one-column block at the caret, snapped to
        // a digit column.
        if (m_cursor.nCol >= RowEnd()) {
            if (m_cursor.nRow >= LastRow()) {
                Platform().Beep(); // 4000 Hz: typing past the end of the last row
                return;
            }
            m_cursor.nCol = 0;
            ++m_cursor.nRow;
        }
        m_cursor.nCol = m_text.Snap(m_cursor.nCol);
        target = CListSelection::Block(m_cursor.nRow, m_cursor.nRow, m_cursor.nCol, m_cursor.nCol + 1);
    }
    const auto result = m_text.TypeChar(*pods, target, ch);
    // The first column is taken from the target before the selection is dropped, and is used to
    // place the caret after typing.
    const int firstCol = m_text.SelectedColumns(target, Pods()).first;
    InvalidateSelection(target);
    DropSelection();
    // The caret goes one digit right of where the typing began; an invalid
    // row keeps it at the start.
    m_cursor.nRow = target.FirstRow();
    m_cursor.nCol = std::min(m_text.Snap(result.bStoppedAtInvalid ? firstCol : firstCol + 1), RowEnd());
    ScrollCaretIntoView(0);
    RefreshCaret();
    if (result.bStored)
        DataChanged(target.FirstRow(), target.LastRow());
}

// Sets the modified flag, then tells the frame about the edited rows. The end passed is exclusive
// and saturates at INT_MAX, so editing rows 3 to 5 reports (3, 6). An empty range skips
// SamplesEdited but still marks the document modified. A running compare stops marking because the
// data changed.
void CListWnd::DataChanged(int firstRow, int lastRow)
{
    m_bModified = true;
    if (m_pFrame) {
        // Rows are sample indices.
        if (firstRow <= lastRow)
            m_pFrame->SamplesEdited(firstRow, static_cast<int>(std::min<long long>(INT_MAX, lastRow + 1LL)));
        m_pFrame->MarkModified();
        if (m_bCompare)
            m_pFrame->EndCompareMarking();
    }
}

// --- mouse ----------------------------------------------------------------------------

QPoint CListWnd::CellAt(QPoint pt, bool bSetDirections)
{
    // When asked, the hit test's scroll directions are stored for the auto-scroll timer, which
    // uses them while the pointer is outside the text. The column is clamped to 0 to RowEnd and
    // the row is capped at the last row.
    const auto hit = Geometry().HitTest(pt.x(), pt.y());
    if (bSetDirections) {
        m_nScrollDirH = hit.nDirH;
        m_nScrollDirV = hit.nDirV;
    }
    const int lastRow = std::max(m_nMinV, LastRow());
    return QPoint(std::clamp(hit.nCol, 0, RowEnd()), std::min(hit.nRow, lastRow));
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
    // Any old selection is cleared before Press, so a new click starts from nothing. m_bTracking
    // is already set, so DropSelection leaves the reporting to this click.
    ClearSelection();
    const QPoint cell = CellAt(m_ptMouse, true);
    const CListSelection old = m_cursor.sel;
    const auto report = m_cursor.Press(cell.x(), cell.y(), bShift, bAlt);
    if (bShift)
        ShowRowEnd();
    CursorMoved(old, {report});
    // The timer keeps extending the selection while the button is held, even if the mouse stops
    // moving.
    m_timer.start(kAutoScrollMs, this);
}

void CListWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bTracking)
        return;
    m_ptMouse = event->position().toPoint();
    const QPoint cell = CellAt(m_ptMouse, true);
    const CListSelection old = m_cursor.sel;
    const auto report = m_cursor.Track(cell.x(), cell.y());
    // A drag that turns into a row selection scrolls to the end of the row.
    if (m_cursor.sel.IsRows() && !old.IsRows())
        ShowRowEnd();
    CursorMoved(old, {report});
}

void CListWnd::ShowRowEnd()
{
    if (m_nPosH + m_nPageH < RowEnd())
        SetPosH(RowEnd() - m_nPageH);
}

void CListWnd::CursorMoved(const CListSelection& old, const std::vector<CListCursor::CReport>& reports)
{
    const CListSelection now = m_cursor.sel;
    // m_cursor.sel is briefly set back to the old selection so SetSelection can repaint only what
    // differs. The cursor's reports then reach the frame in order.
    m_cursor.sel = old;
    SetSelection(now);
    RefreshCaret();
    if (m_pFrame)
        for (const auto& report : reports)
            m_pFrame->ReportSelection(report.nKind, report.nRow);
}

void CListWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId() || !m_bTracking)
        return CDrawWnd::timerEvent(event);
    const CListSelection old = m_cursor.sel;
    // Each axis counts as moved only if SetPosV or SetPosH really scrolled. The cursor then
    // extends the selection by exactly those steps.
    const int dRows = m_nScrollDirV && SetPosV(m_nPosV + m_nScrollDirV) ? m_nScrollDirV : 0;
    const int dCols = m_nScrollDirH && SetPosH(m_nPosH + m_nScrollDirH) ? m_nScrollDirH : 0;
    const auto report = m_cursor.Scroll(dRows, dCols);
    CursorMoved(old, report ? std::vector<CListCursor::CReport>{*report} : std::vector<CListCursor::CReport>{});
}

void CListWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bTracking)
        return;
    // Tracking ends before Release, so reports and later selection drops behave as outside a drag.
    m_bTracking = false;
    m_timer.stop();
    m_nScrollDirH = m_nScrollDirV = 0;
    const CListSelection old = m_cursor.sel;
    CursorMoved(old, m_cursor.Release());
}

void CListWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const IPodSource* pods = GetPods();
    if (event->button() != Qt::LeftButton || !pods)
        return;
    const QPoint cell = CellAt(event->position().toPoint(), false);
    const CListSelection old = m_cursor.sel;
    // Selects the word in that row's text under the clicked column, and repaints only the
    // difference from the old selection.
    m_cursor.SelectWord(m_text.RowText(*pods, cell.y()), cell.x(), cell.y());
    // The caret is not redrawn until its next refresh.
    const CListSelection now = m_cursor.sel;
    m_cursor.sel = old;
    SetSelection(now);
}

// --- context menu and commands -----------------------------------------------------

QMenu* CListWnd::CreateContextMenuAt(int x)
{
    // The pod under the click is remembered for Save Pod. A negative value disables that entry and
    // makes SavePod do nothing.
    m_nMenuPod = m_text.PodAt(Geometry().ColumnAt(x), Pods());
    auto* menu = new QMenu(this);
    for (const CMenuEntry& entry : kContextMenu) {
        QAction* action = menu->addAction(EntryText(entry));
        action->setData(entry.nId);
        action->setEnabled(IsCommandEnabled(entry.nId));
        if (std::find(std::begin(kSeparatorAfter), std::end(kSeparatorAfter), entry.nId) != std::end(kSeparatorAfter))
            menu->addSeparator();
    }
    return menu;
}

bool CListWnd::IsCommandEnabled(int id) const
{
    // Cut, Copy, Delete and Clear need a selection. Paste needs a block in the private format or
    // plain text on the clipboard. Save Pod depends on the pod found when the menu was last built.
    switch (id) {
    case ID_CUT:
    case ID_COPY:
    case ID_DELETE:
    case ID_CLEAR:
        return m_cursor.sel.IsActive();
    case ID_PASTE:
        return Platform().HasClipboardData(CClipboardBlock::kFormatName) ||
               Platform().HasClipboardData(IPlatform::kClipboardText);
    case ID_SAVE_POD:
        return m_nMenuPod >= 0;
    default:
        return true;
    }
}

QMenu* CListWnd::CreateContextMenu()
{
    return CreateContextMenuAt(mapFromGlobal(QCursor::pos()).x());
}

void CListWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // The unique_ptr deletes the menu after exec. The chosen action's data holds its command id.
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

// The selection is repainted whatever the result, but DataChanged is called only when a value was
// stored.
void CListWnd::Clear()
{
    IPodSource* pods = GetPods();
    if (!m_cursor.sel.IsActive() || !pods)
        return;
    const auto result = m_text.Clear(*pods, m_cursor.sel);
    InvalidateSelection(m_cursor.sel);
    if (result.bStored)
        DataChanged(m_cursor.sel.FirstRow(), m_cursor.sel.LastRow());
}

void CListWnd::SelectAll()
{
    // Keeps the mode and columns of the current selection, or uses a row selection when there is
    // none, and stretches it over rows 0 to the last row.
    CListSelection sel = m_cursor.sel.IsActive() ? m_cursor.sel : CListSelection::Rows(0, 0);
    sel.nRow0 = 0;
    sel.nRow1 = std::max(0, LastRow());
    InvalidateSelection(m_cursor.sel);
    m_cursor.sel = sel;
    InvalidateSelection(m_cursor.sel);
}

void CListWnd::SavePod(int pod)
{
    if (pod >= 0 && m_pFrame)
        m_pFrame->SavePod(pod);
}

std::optional<std::pair<int, int>> CListWnd::SelectRows(int from, int to)
{
    // FieldRows checks the From and To fields against the row range. When it gives no rows, the
    // selection stays as it is and the caller gets nullopt.
    const auto rows = CListSelection::FieldRows(from, to, m_nMinV, m_nMaxV);
    if (rows)
        SetSelection(CListSelection::Rows(rows->first, rows->second));
    return rows;
}

void CListWnd::ApplyOperation(int op, int from, int to, std::span<const uint32_t> operands)
{
    IPodSource* pods = GetPods();
    if (!pods)
        return;
    // When no bit range applies, the selection is cleared. When the operation is done, only its
    // rows are repainted and reported. Any other outcome changes nothing here.
    const auto result = CEditOperations::ApplyOperation(*pods, m_text, m_cursor.sel, op, from, to, operands);
    if (result.nOutcome == CEditOperations::APPLY_NO_BIT_RANGE) {
        ClearSelection();
    } else if (result.nOutcome == CEditOperations::APPLY_DONE) {
        InvalidateRows(result.nFirstRow, result.nLastRow);
        DataChanged(result.nFirstRow, result.nLastRow);
    }
}

void CListWnd::DeleteSelection()
{
    IPodSource* pods = GetPods();
    if (!pods)
        return;
    // Asked only when deleting part of the pods' bits. The dialog's choice is returned, or -1 when
    // it is cancelled.
    const auto choose = [this](const CEditOperations::CDeleteCells& cells) {
        CDeleteSelDlg dialog(cells.nStartPod, cells.nStartBit, cells.nEndPod, cells.nEndBit, this);
        return dialog.exec() == QDialog::Accepted ? dialog.GetChoice() : -1;
    };
    int refused = -1;
    // Deleting samples or cells changes which rows exist, so the whole view is redrawn rather than
    // just the selection.
    switch (CEditOperations::DeleteSelection(*pods, m_text, m_cursor.sel, choose, &refused)) {
    case CEditOperations::DELETE_NO_BIT_RANGE:
        ClearSelection();
        break;
    case CEditOperations::DELETE_SAMPLES:
    case CEditOperations::DELETE_CELLS:
        DropSelection();
        Redraw(true);
        DataChanged();
        break;
    case CEditOperations::DELETE_REFUSED:
        // The pod told the user why (or the user cancelled its long
        // delete); the view shows what is there now.
        DropSelection();
        Redraw(true);
        ShowStatus(CEditOperations::NotDeletedText());
        break;
    case CEditOperations::DELETE_PARTLY:
        DropSelection();
        Redraw(true);
        DataChanged();
        ShowStatus(CEditOperations::PartlyDeletedText(refused).c_str());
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
    // Puts the encoded block and its text form on the clipboard together, so this view can paste
    // the block while other programs get the text.
    if (auto copied = CListCopy::Run(*pods, m_text, m_cursor.sel))
        Platform().SetClipboardBlock(CClipboardBlock::kFormatName, copied->block.Encode(), copied->strText);
}

void CListWnd::Cut()
{
    // Copy, then what Delete does with the selection (the Delete selection
    // dialog asks for a block of part of the pods' bits).
    Copy();
    DeleteSelection();
}

void CListWnd::Paste()
{
    IPodSource* pods = GetPods();
    if (!pods)
        return;
    // The private block format wins. Clipboard text is parsed only when no block is present at
    // all.
    const auto bytes = Platform().GetClipboardBlock(CClipboardBlock::kFormatName);
    // A block another program put there is untrusted: one that does not
    // decode is not pasted.
    std::optional<CClipboardBlock> block = bytes ? CClipboardBlock::Decode(*bytes) : std::nullopt;
    if (!bytes)
        block = BlockFromText(*pods);
    if (!block)
        return;
    // The block is pasted at the selection, or at the caret when there is none. PASTE_NOTHING
    // leaves the selection untouched.
    const auto result = block->Paste(*pods, m_text, m_cursor.sel, m_cursor.nRow, m_cursor.nCol);
    if (result.nOutcome == CClipboardBlock::PASTE_NOTHING)
        return;
    ClearSelection();
    if (result.nOutcome == CClipboardBlock::PASTE_DONE) {
        InvalidateRows(result.nFirstRow, result.nLastRow);
        DataChanged(result.nFirstRow, result.nLastRow);
    }
}

std::optional<CClipboardBlock> CListWnd::BlockFromText(const IPodSource& pods)
{
    // The text is parsed in the view's current format. A bad line, or text that cannot become a
    // block for the destination's range, ends in a warning box with the error.
    const auto text = Platform().GetClipboardText();
    if (!text)
        return std::nullopt;
    const auto parsed = CClipboardText::Parse(*text, m_text.GetFormat());
    std::string error;
    if (parsed.nBadLine) {
        error = CClipboardText::Message(parsed.nBadLine, parsed.strError);
    } else if (const auto dest = CClipboardBlock::Destination(pods, m_text, m_cursor.sel, m_cursor.nRow, m_cursor.nCol,
                                                              static_cast<int>(parsed.aRows.size()))) {
        if (auto block = CClipboardText::ToBlock(parsed, pods, dest->range, error))
            return block;
    } else {
        // No bits where it would go: Paste clears the selection, as for a block.
        ClearSelection();
        return std::nullopt;
    }
    Platform().MessageBox(error, MB_OK | MB_ICONWARNING);
    return std::nullopt;
}

} // namespace varnel
