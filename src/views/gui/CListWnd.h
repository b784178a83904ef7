#pragma once
#include "views/CClipboardBlock.h"
#include "views/CListCursor.h"
#include "views/CListGeometry.h"
#include "views/CListSelection.h"
#include "views/CListText.h"
#include "views/gui/CDrawWnd.h"

#include <QBasicTimer>
#include <QPoint>

#include <cstdint>
#include <optional>
#include <span>

namespace varnel {

// The "List" view of a pane: one text row per sample holding every pod's
// value in DWORD, WORD, BYTE, BINARY or DECIMAL, most significant pod on the
// left. It is where data is edited as text: a caret, a selection (a block of
// characters or whole rows) made with the mouse or Shift and the movement
// keys, typing of digits, Clear, Delete, Cut, Copy, Paste (the CF_VARNEL
// clipboard block), Select All, Save Pod, and the pane's Apply operations on
// the selection. The text rules are CListText's, the operations
// CEditOperations', the clipboard block CClipboardBlock's; the window keeps
// the selection, the caret and the scrolling, and repaints only the rows
// and blocks that change.
//
// Scrolls in characters horizontally and in rows (sample indices)
// vertically. The caret is drawn over the copied image while the view has
// the focus.
class CListWnd : public CDrawWnd {
    Q_OBJECT
public:
    // Command ids of the list view (edit commands and context menu 139).
    enum : int {
        ID_CLEAR = 57632,
        ID_COPY = 57634,
        ID_CUT = 57635,
        ID_PASTE = 57637,
        ID_DELETE = 40080,
        ID_SELECT_ALL = 40081,
        ID_SAVE_POD = 40082,
    };
    // The auto-scroll step while the mouse button is held outside the view.
    static constexpr int kAutoScrollMs = 100;

    explicit CListWnd(IViewFrame* frame, QWidget* parent = nullptr);
    ~CListWnd() override;

    // --- for the pane -------------------------------------------------------
    // The list-format combo: 0 DWORD, 1 WORD, 2 BYTE, 3 BINARY, 4 DECIMAL.
    void SetListFormat(int format);
    int GetListFormat() const { return m_text.GetFormat(); }
    // The From/To fields: rows from..to (to = -1: the last row; clamped
    // into the rows there are) as a row selection. The rows selected are
    // handed back; nothing without rows.
    std::optional<std::pair<int, int>> SelectRows(int from, int to);
    // The Apply button: operation op over the selection, or without one
    // over rows from..to (to = -1: the last row), with the Mask operands.
    void ApplyOperation(int op, int from, int to, std::span<const uint32_t> operands);

    // --- commands (the main menu, the accelerators, context menu 139) -------
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    void DeleteSelection();
    void SelectAll();
    void SavePod(int pod);
    void OnCommand(int id) override;
    // Context menu 139 as it opens for the pod under the mouse at x (client
    // coordinates): Clear greyed without a selection, Save Pod greyed right
    // of the last pod field.
    QMenu* CreateContextMenuAt(int x);
    // The context menu's rule for a command: Cut, Copy, Delete and Clear
    // need a selection, Paste a block or text on the clipboard, Save Pod a
    // pod under the mouse.
    bool IsCommandEnabled(int id) const;
    QMenu* CreateContextMenu() override;

    // --- view -----------------------------------------------------------------
    void Recalc() override;
    bool SetPosH(int pos, int* pOut = nullptr) override;
    bool SetPosV(int pos, int* pOut = nullptr) override;
    void ScrollFromPartner(int pos) override;
    int GetPosition() const override { return m_nPosV; }

    const CListSelection& GetSelection() const { return m_cursor.sel; }
    bool HasSelection() const { return m_cursor.sel.nMode != CListSelection::MODE_NONE; }
    const CListText& Text() const { return m_text; }
    // Puts the caret on a cell (clamped into the rows there are).
    void SetCaret(int col, int row);
    int GetCaretCol() const { return m_cursor.nCol; }
    int GetCaretRow() const { return m_cursor.nRow; }
    // The caret's rectangle in the viewport; empty when it is not shown.
    QRect CaretRect() const;

    ViewColor m_crText = Rgb(0, 0, 0);
    ViewColor m_crSelText = Rgb(255, 255, 255);
    ViewColor m_crSelBack = Rgb(0, 0, 128);
    int m_nScrollDirV = 0;
    int m_nScrollDirH = 0;
    QPoint m_ptMouse;

protected:
    void PaintView(QPainter& p) override;
    void OnUserScrollH(int pos) override { SetPosH(pos); }
    void OnUserScrollV(int pos) override { SetPosV(pos); }
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    // Rows visibleFirst .. visibleLast (0-based from the top) into p.
    void PaintRows(QPainter& p, int first, int last);
    void PaintRow(QPainter& p, int y, int row, const std::string& text, bool bValid);

    // The pixel and cell arithmetic of the current scroll state.
    CListGeometry Geometry() const;
    // Rows and cells that changed.
    void InvalidateRect(const ViewRect& rc);
    void InvalidateRows(int r0, int r1);
    void InvalidateBlock(int r0, int r1, int c0, int c1);
    void InvalidateSelection(const CListSelection& sel);
    void RefreshCaret();
    // Selection changes, each repainting what changed.
    void SetSelection(const CListSelection& sel);
    void ClearSelection();
    // Forgets the selection without repainting; the pane hears of it.
    void DropSelection();

    // Keyboard.
    void MoveCaretByKey(int key, bool bShift);
    void ShowCaretForMove();
    void ScrollCaretIntoView(int margin);
    void TypeChar(char ch);
    // After an edit changed data: rows firstRow .. lastRow when known
    // (else any sample, or the shape, may have changed).
    void DataChanged(int firstRow = 0, int lastRow = -1);
    // The clipboard's text as a block for the destination of Paste; no
    // value (the user told why) when there is none or it cannot be read.
    std::optional<CClipboardBlock> BlockFromText(const IPodSource& pods);

    // Mouse: the visible cell under a point (scroll directions set when
    // outside), as a row text column and sample row.
    QPoint CellAt(QPoint pt, bool bSetDirections);
    // Repaints the selection's change since old, refreshes the caret and
    // tells the pane.
    void CursorMoved(const CListSelection& old, const std::vector<CListCursor::CReport>& reports);
    // A row selection shows the row end.
    void ShowRowEnd();

    int RowEnd() const;
    int LastRow() const { return m_nMaxV - 1; }
    int Pods() const { return GetPodCount(); }
    void UpdateScrollBars();

    CListText m_text;
    CListCursor m_cursor; // the caret and the selection
    bool m_bCaretShown = true;
    QRect m_rcCaret; // where the caret was last drawn
    QBasicTimer m_timer;
    bool m_bFromPartner = false;
    bool m_bBitmapValid = false;
};

} // namespace varnel
