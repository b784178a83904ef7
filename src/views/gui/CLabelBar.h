#pragma once
#include "views/CChannelTable.h"
#include "views/gui/CDrawBar.h"

#include <QPoint>
#include <QRect>

#include <vector>

class QMenu;

namespace varnel {

// The left bar of a frame. Timing mode: one label per visible channel row in
// the channel's colour; a label can be selected, dragged to another row,
// renamed, recoloured and hidden. List mode: the sample location of every
// list row in decimal or hexadecimal, with Go to. Analog mode: nothing.
// Every change lives in the frame's channel table.
class CLabelBar : public CDrawBar {
    Q_OBJECT
public:
    // Command ids of the bar's context menus.
    enum {
        ID_RENAME = 40075,
        ID_COLOR = 40076,
        ID_HIDE = 40077,
        ID_SHOWALL = 40078,
        ID_REORDERALL = 40079,
        ID_DECIMAL = 40105,
        ID_HEXADECIMAL = 40106,
        ID_GOTO = 40107,
    };

    explicit CLabelBar(CDrawFrame* frame);

    void SetValue(int kind, int value, bool bRepaint) override;
    void SetUnits(int unitPixels, int visibleUnits, int viewType) override;

    // Carries out one of the commands above; false for an unknown id.
    bool OnCommand(int id);
    // Whether a command is enabled and checked in the current state.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    // The channel table was rebuilt: selection and order state start over.
    void OnChannelsRebuilt();
    // Table index of the label at a point in timing mode, -1 for none.
    int HitTest(QPoint pt) const;

    int m_nSelected = -1;
    int m_nRowHeight = 20;
    int m_nRows = 0;
    int m_nFirstRow = 0;
    int m_nListFirst = 0;
    int m_nListRows = 0;
    ViewColor m_crSelBack = Rgb(0, 0, 128);
    bool m_bDragging = false;
    QPoint m_ptDown, m_ptLast;
    bool m_bSomeHidden = false;
    bool m_bReordered = false;
    QRect m_rcLabel{QPoint(0, 0), QPoint(72, 0)};
    QRect m_rcDragStart;
    bool m_bHex = false;
    // The pod or group whose bus items the last timing-mode context menu
    // offered.
    BusRef m_menuBus;
    // Channel numbers marked with Ctrl+click (one) or Shift+click (the labels
    // from the last Ctrl+click on) for "Bus from Channels...", which starts
    // with them checked. A plain click clears them.
    std::vector<int> m_aMarked;
    int m_nMarkAnchor = -1; // table position of the last label Ctrl+clicked

protected:
    void Commit(const std::string& text) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The row at a point in timing mode (none below the rows).
    ChannelRow RowAt(QPoint pt) const;
    // Selects the label at pt (timing mode); returns whether one was hit.
    bool SelectAt(QPoint pt);
    // Position of a table entry among the visible ones.
    int VisibleRank(int index) const;
    void PaintTiming(QPainter& p);
    // The height of one label: the character cell, or less where rows are
    // too low for it; and a font whose line fits that height.
    int LabelHeight() const;
    QFont RowFont(int height) const;
    void PaintList(QPainter& p);
    void Rename();
    void ChooseColor();
    void Hide();
    void ShowAll();
    void ReorderAll();
    void SetHex(bool bHex);
    void GoTo();
    void RedrawView(bool bRecalc);
    // Carries out a bus command from the context menu or makes a new group,
    // with a status message.
    void BusCommand(int id);
    // Marks the label at table position index (with range, every label with
    // a row from the anchor to it) and says how many are marked.
    void Mark(int index, bool range);
    void AddItem(QMenu& menu, int id, const char* text);
    int m_nListUnit = 15;
};

} // namespace varnel
