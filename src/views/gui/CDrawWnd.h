#pragma once
#include "views/IViewFrame.h"
#include "views/ViewColor.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace varnel {

class CChannelTable;
class IPodSource;

// View types of a frame.
enum { VIEW_TIMING = 0, VIEW_LIST = 1, VIEW_ANALOG = 2 };

// Base of the three data views of a frame. A view owns an off-screen image
// of its client size, scroll ranges and positions in its own units, and
// reaches the pane's data only through its frame (IViewFrame), never the
// pane or the controller. Derived views paint in PaintView and recompute
// their geometry in Recalc.
class CDrawWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    // frame may be nullptr (no data, no bars).
    explicit CDrawWnd(IViewFrame* frame, QWidget* parent = nullptr);
    ~CDrawWnd() override;

    // The fixed-pitch font of all views and bars.
    static QFont DefaultFont();
    // Takes the frame's font; the character cell follows its real metrics.
    void SetViewFont(const QFont& font);

    // Recompute page sizes, scroll ranges and scroll bars after a size,
    // zoom or data change.
    virtual void Recalc() {}
    // The pane's TIME and VOLT buttons.
    virtual void TimeInc() {}
    virtual void TimeDec() {}
    virtual void VoltInc() {}
    virtual void VoltDec() {}
    // Recalc first if asked, then repaint the whole client area.
    virtual void Redraw(bool bRecalc);

    // Moves to pos (timing and analog: horizontally in cells, list: first
    // row). With pOut a quiet move: nothing is reported, the new position is
    // handed back. Returns whether the view moved. The base does nothing.
    virtual bool SetPosH(int pos, int* pOut = nullptr);
    virtual bool SetPosV(int pos, int* pOut = nullptr);
    // The frame's ScrollTo: moves to pos plus this view's sync offset as a
    // user move without the partner step. The base does nothing.
    virtual void ScrollFromPartner(int pos);
    // The position synchronised scrolling and compare offsets use.
    virtual int GetPosition() const { return m_nPosH; }

    // The view's context menu as it would open now (the caller owns it);
    // nullptr when the view has none.
    virtual QMenu* CreateContextMenu() { return nullptr; }
    // Runs a context-menu command; the base handles "&BkColor..." (40088).
    virtual void OnCommand(int id);

    // Shows a short message in the main window's status bar (or as a tool
    // tip where the view has no main window).
    void ShowStatus(const char* text);

    // Frame switches.
    void SetSync(bool bOn, int nOffset);
    void SetCompare(bool bOn, int nOffset);

    // Paints the whole view into image (client size, any device pixel ratio)
    // exactly as the window shows it.
    void RenderTo(QImage& image);
    // The last painted off-screen image.
    const QImage& GetBitmap() const { return m_bitmap; }

    // Fills whole-pixel rectangles (dots, ticks) in one colour: unlike points
    // and pen lines they cover the same pixels at every device pixel ratio.
    static void FillPixels(QPainter& p, const std::vector<QRect>& rects, ViewColor color);

    // Data access through the frame.
    IPodSource* GetPods() const;
    int GetPodCount() const;
    int GetBits(int pod) const;
    int GetLength(int pod) const;
    int GetPretrigger(int pod) const;
    // Nanoseconds per sample (0 without a time base).
    double GetSamplePeriodNs() const;
    // Samples from index on as bytes; empty where there is no data.
    std::span<uint8_t> GetSamples(int pod, int index, int count) const;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const;
    void DeleteSamples(int pod, int index, int count);
    int GetVisibleChannelCount() const;
    int GetVisibleChannel(int n) const;
    const CChannelTable* GetChannelTable() const;
    bool IsSame(int index) const;
    // The run of sample indices from index on sharing its compare result:
    // its end (above index, at most limit), with same set.
    int SameRunEnd(int index, int limit, bool& same) const;

    // Fields named as the views' design names them.
    int m_nId;
    QFont m_font;
    int m_cxChar = 7;
    int m_cyChar = 15;
    IViewFrame* m_pFrame;
    QImage m_bitmap;
    QRect m_rcClient;
    ViewColor m_crBack = Rgb(0, 0, 0);
    ViewColor m_crDiff = Rgb(64, 0, 0);
    ViewColor m_crNoData = Rgb(96, 96, 96);
    int m_nMinH = 0, m_nMaxH = 0, m_nMinV = 0, m_nMaxV = 0;
    int m_nPosH = 0, m_nPosV = 0;
    int m_nPageH = 0, m_nPageV = 0;
    int m_nSamplesPerCell = 1;
    bool m_bTracking = false;
    bool m_bModified = false;
    bool m_bCompare = false;
    bool m_bSync = false;
    int m_nSyncOffset = 0;
    int m_nMenuPod = -1;
    std::string m_szStatus; // the last ShowStatus text

protected:
    // Paints the client area (size m_rcClient) with painter p; the base
    // fills it with m_crBack.
    virtual void PaintView(QPainter& p);
    // Brings the off-screen image up to date before it is shown; fresh: it
    // was just made and holds nothing yet. The base paints it whole.
    virtual void UpdateBitmap(QImage& bitmap, bool /*fresh*/) { RenderTo(bitmap); }
    // Sets a scroll bar's range, page and position without it reporting a
    // user move.
    void SetScrollBar(Qt::Orientation o, int min, int max, int page, int pos);
    // A scroll bar moved because of the user.
    virtual void OnUserScrollH(int pos) { SetPosH(pos); }
    virtual void OnUserScrollV(int pos) { SetPosV(pos); }

    // One item of a context menu; checked >= 0 makes it checkable.
    struct MenuItem {
        const char* text;
        int id;
        int checked = -1;
    };
    // A context menu of the items, each carrying its command id.
    QMenu* CreateMenu(std::initializer_list<MenuItem> items);
    // "&BkColor...": the colour chooser preset to m_crBack; repaints on OK.
    void ChooseBackColor();

    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    void UpdateClient();
    bool m_bSettingBars = false;
};

} // namespace varnel
