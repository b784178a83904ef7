#pragma once
#include "data/CPodSummary.h"
#include "views/CTimingGeometry.h"
#include "views/TimingPaintParams.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CFindDlg.h"

#include <QPoint>

#include <optional>
#include <string>

namespace varnel {

struct BusRef;

// The "Digital" view of a pane: every visible channel as a digital waveform,
// one row per channel, time to the right. Scrolls in cells horizontally and
// in channel rows vertically, zooms by cell size or on a rubber-band
// selection, marks differences during a compare and toggles single bits on
// a double-click.
class CTimingWnd : public CDrawWnd {
    Q_OBJECT
public:
    // Command ids of context menu 134.
    enum { ID_GRID = 40086, ID_BKCOLOR = 40088, ID_ZOOM_IN = 40091, ID_ZOOM_OUT = 40092, ID_ZOOM_FIT = 40093 };
    // The view's own context commands.
    enum { ID_CURSOR_A = 41001, ID_CURSOR_B = 41002, ID_CLEAR_CURSORS = 41003, ID_GOTO = 41004 };
    // Edit > Find..., Find Next, Find Previous.
    enum { ID_FIND = 40120, ID_FIND_NEXT = 40121, ID_FIND_PREVIOUS = 40122 };
    // Keys U and X: the pod under the mouse to its next way of showing, its
    // bus row to the other radix (the menu's ids are CBusCommands').
    enum { ID_BUS_CYCLE = 41015, ID_BUS_RADIX = 41016 };

    explicit CTimingWnd(IViewFrame* frame, QWidget* parent = nullptr);

    void Recalc() override;
    void TimeInc() override;
    void TimeDec() override;
    bool SetPosH(int pos, int* pOut = nullptr) override;
    bool SetPosV(int pos, int* pOut = nullptr) override;
    void ScrollFromPartner(int pos) override;
    int GetPosition() const override { return m_geo.m_nPosH; }

    // The pane's time mode: 0 Timing, 1 State.
    void SetStateMode(int mode);
    void ZoomIn();
    void ZoomOut();
    // Shows the whole data on one page.
    void ZoomToFit();
    // One zoom step around client x (Ctrl+wheel); in: fewer samples per cell.
    void ZoomAt(int x, bool in);
    // Pans by cells (Shift+wheel, the horizontal wheel).
    void Pan(int cells);
    // Shows sample in the middle of the page, as far as the data allows.
    void GoTo(long long sample);
    // Asks for a sample index or a time and goes there.
    void GoToDialog();
    // Measuring cursor which (0: A, 1: B) at a sample; the readout goes to
    // the top bar.
    void SetCursor(int which, long long sample);
    void ClearCursors();
    std::optional<long long> GetCursor(int which) const;
    // Asks what to find, then finds it.
    void FindDialog();
    // Runs a search and shows the match in the middle of the page; false
    // (with a message) when there is none.
    bool Find(const CFindDlg::Request& request);
    // Repeats the last search one way (the dialog when there was none).
    void FindAgain(bool forward);
    // The sample the last search found.
    std::optional<long long> GetFound() const { return m_nFound; }
    // The status text for client point pt (sample, bit and pod value).
    std::string ProbeText(QPoint pt) const;
    void Redraw(bool bRecalc) override;
    // The summaries the waveforms are drawn from at coarse zooms, built for
    // the present data when first needed.
    const CPodSummary* Summary();
    // The summaries when the present zoom draws from them, else nullptr.
    const CPodSummary* PaintSummary();
    // Builds the summaries now when the present zoom draws from them, behind
    // a progress window with Cancel for large data.
    void PrepareSummary();
    // The data was replaced: the summaries are built anew when next needed.
    void InvalidateSummary();
    // Samples from .. to - 1 of every pod were edited: their spans are
    // rebuilt.
    void UpdateSummary(int from, int to);
    void OnCommand(int id) override;
    QMenu* CreateContextMenu() override;

    // The paint-parameters value of the current state.
    TimingPaintParams GetPaintParams() const;
    // Paints only the given layers of the current state into image.
    void RenderLayers(QImage& image, unsigned layers);
    // Brings image (the last one painted, unless fresh) up to the current
    // state: after a horizontal move of less than a page and nothing else,
    // the old columns move over and only the uncovered ones are painted.
    void UpdateBitmap(QImage& bitmap, bool fresh) override;
    // Refreshes the top bar's position and scale texts.
    void RefreshPositionText();
    void RefreshScaleText();

    const CTimingGeometry& Geometry() const { return m_geo; }

    // Data of at least this many samples builds its summaries behind a
    // progress window.
    long long m_nProgressSamples = 1LL << 25;
    ViewColor m_crGrid = Rgb(128, 128, 128);
    ViewColor m_crSelFrame = Rgb(255, 255, 255);
    ViewColor m_crSelFill = Rgb(0, 0, 64);
    bool m_bGrid = true;
    bool m_bStateMode = true;
    int m_nSelState = 0;
    ViewRect m_rcSel;
    QPoint m_ptAnchor;
    QPoint m_ptCurrent;

protected:
    void PaintView(QPainter& p) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Copies the geometry into the base fields the frame reads.
    void Publish();
    void UpdateScrollBars();
    // Moves one axis to pos (clamped): true when the view moved.
    bool Move(bool horizontal, int pos, int* pOut);
    void AfterTimeStep();
    void ShiftSelection(int dx, int dy);
    ViewRect Band() const;
    void ToggleBit(int x, int y);
    // Moves the bars, the texts and the partner after a zoom; says where a
    // clamped zoom ended.
    void AfterZoom(const CTimingGeometry::ZoomResult& result);
    void RefreshCursorText();
    // The bus row under the mouse, or the pod of the channel row there (the
    // first row when the mouse is elsewhere); none below the rows.
    BusRef MouseBus() const;
    // A bus command for the bus under the mouse; false (with a status
    // message) when there is none.
    bool BusCommand(int id);
    // Asks for channels to show as a new bus row; false when none is made.
    bool NewGroup();
    bool DrawsFromSummary() const;
    // Whether a bus row is on the page (a scroll then paints everything).
    bool BusRowShown() const;
    // Builds the summaries of the present data; on failure the zoom out
    // stops where the samples can still be read for every paint.
    const CPodSummary* BuildSummary(bool withProgress);
    void LimitZoomWithoutSummary(const char* why);
    // Whether now is before moved by cells and nothing else.
    static bool OnlyScrolled(const TimingPaintParams& before, const TimingPaintParams& now, int cells);
    // Moves the columns of image dx client pixels left (right when
    // negative); false (image untouched) when that is no whole number of
    // device pixels.
    static bool ShiftImage(QImage& image, int dx);
    // The cursor whose line lies within a few pixels of x, or -1.
    int CursorNear(int x) const;
    // The sample under the mouse, or in the middle of the page when the
    // mouse is elsewhere.
    long long MouseSample() const;

    CTimingGeometry m_geo;
    bool m_bFromPartner = false; // a ScrollTo move: no partner step
    CPodSummary m_summary;
    std::optional<long long> m_anCursor[2];
    CFindDlg::Request m_lastFind;
    bool m_bHaveFind = false;
    std::optional<long long> m_nFound; // where the last search stopped
    int m_nDragCursor = -1;            // the cursor being dragged
    QPoint m_ptMouse;                  // the last mouse position over the view
    bool m_bSummaryFailed = false;     // the last build ran out of memory
    int m_nWheelAngle = 0;             // Ctrl+wheel eighths of a degree not yet used
    // The state of the last paint into the view's image, and what changed
    // since: cells moved, or anything that needs a full paint.
    TimingPaintParams m_lastPaint;
    bool m_bPainted = false;
    bool m_bFullPaint = true;
    int m_nScrollCells = 0;
};

} // namespace varnel
