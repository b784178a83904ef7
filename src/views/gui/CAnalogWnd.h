#pragma once
#include "data/CPodMinMax.h"
#include "views/CTimingGeometry.h"
#include "views/gui/CDrawWnd.h"

namespace varnel {

// The analog view: an oscilloscope-style graticule with one pod's value
// drawn as a waveform over it, like a DAC or ADC under test shows it. The
// value is unsigned over the pod's width, 0 on the bottom edge and the full
// scale on the top one; the VOLT steps magnify a window of it. Horizontally the view scrolls and zooms in cells of
// samples as the timing view does (TIME buttons, Zoom In/Out/to Fit, wheel,
// keys, synchronised scrolling); at many samples per pixel each column
// draws the band its samples span. The zero line and the trigger line are
// switched from the context menu, where the pod is chosen too.
class CAnalogWnd : public CDrawWnd {
    Q_OBJECT
public:
    // Command ids of context menu 136.
    enum {
        ID_GRID = 40086,
        ID_AXIS = 40087,
        ID_BKCOLOR = 40088,
        ID_ZERO_LINE = 40089,
        ID_TRIG_LINE = 40090,
        ID_ZOOM_IN = 40091,
        ID_ZOOM_OUT = 40092,
        ID_ZOOM_FIT = 40093,
        ID_SAVE_SIGNAL = 40113,
    };
    // "Pod n" of the pod submenu: ID_POD + pod.
    enum { ID_POD = 41100 };

    explicit CAnalogWnd(IViewFrame* frame, QWidget* parent = nullptr);

    void Recalc() override;
    void TimeInc() override;
    void TimeDec() override;
    // The VOLT steps: each halves (or doubles back) the window of values the
    // height shows, keeping the value in the middle; the vertical scroll bar
    // then moves the window a division at a time.
    void VoltInc() override;
    void VoltDec() override;
    bool SetPosH(int pos, int* pOut = nullptr) override;
    void ScrollFromPartner(int pos) override;
    int GetPosition() const override { return m_geo.m_nPosH; }
    void Redraw(bool bRecalc) override;

    void OnCommand(int id) override;
    QMenu* CreateContextMenu() override;

    // The pod whose value is drawn (out of range: none).
    void SetPod(int pod);
    int GetPod() const { return m_nPod; }
    // Takes another view's cell width, zoom and first cell (the timing view's, when the
    // frame switches to this view).
    void TakeZoom(int cellWidth, int samplesPerCell, int posH);
    // One zoom step around client x; in: fewer samples per cell.
    void ZoomAt(int x, bool in);
    void ZoomToFit();
    // The status text for client x: sample and the pod's value there.
    std::string ProbeText(int x) const;
    const CTimingGeometry& Geometry() const { return m_geo; }
    int GetGain() const { return m_nGain; }
    // The value on the bottom row.
    uint32_t WindowLow() const;

    ViewColor m_crGrid = Rgb(128, 128, 128);
    ViewColor m_crTrace = Rgb(255, 255, 0);
    ViewColor m_crZero = Rgb(0, 160, 255);
    ViewColor m_crTrig = Rgb(255, 255, 255);
    bool m_bGrid = true;
    bool m_bAxis = true;
    bool m_bZeroLine = false;
    bool m_bTrigLine = false;
    int m_nDivX = 12;
    int m_nDivY = 8;

protected:
    void PaintView(QPainter& p) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void OnUserScrollV(int pos) override;

private:
    void PaintGraticule(QPainter& p) const;
    void PaintTrace(QPainter& p);
    // The summary for the present zoom, or nullptr when the samples are read.
    const CPodMinMax* PaintSummary();
    // Publishes the geometry, moves the bars and repaints after a zoom.
    void AfterZoom(const CTimingGeometry::ZoomResult& result);
    void RefreshTexts();
    int PodBits() const;
    void SetGain(int gain);
    // The vertical scroll bar: one unit per division, the top is the
    // highest window.
    void UpdateVoltBar();
    // After a user move or zoom: the texts, the frame's bars and the partner.
    void ReportMove();

    CTimingGeometry m_geo;
    int m_nPod = 0;
    int m_nGain = 0;    // VOLT steps taken in
    int m_nVoltPos = 0; // divisions of the window below the top of the scale
    CPodMinMax m_summary;
    bool m_bSummaryFailed = false;
    bool m_bFromPartner = false; // a ScrollTo move: no partner step
    int m_nWheelAngle = 0;
};

} // namespace varnel
