#pragma once
#include "views/CTimingGeometry.h"
#include "views/TimingPaintParams.h"
#include "views/gui/CDrawWnd.h"

#include <QPoint>

namespace varnel {

// The "Digital" view of a pane: every visible channel as a digital waveform,
// one row per channel, time to the right. Scrolls in cells horizontally and
// in channel rows vertically, zooms by cell size or on a rubber-band
// selection, marks differences during a compare and toggles single bits on
// a double-click.
class CTimingWnd : public CDrawWnd {
    Q_OBJECT
public:
    // Command ids of context menu 134.
    enum { ID_GRID = 40086, ID_BKCOLOR = 40088, ID_ZOOM_IN = 40091, ID_ZOOM_OUT = 40092 };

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
    void OnCommand(int id) override;
    QMenu* CreateContextMenu() override;

    // The paint-parameters value of the current state.
    TimingPaintParams GetPaintParams() const;
    // Paints only the given layers of the current state into image.
    void RenderLayers(QImage& image, unsigned layers);
    // Refreshes the top bar's position and scale texts.
    void RefreshPositionText();
    void RefreshScaleText();

    const CTimingGeometry& Geometry() const { return m_geo; }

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

private:
    // Copies the geometry into the base fields the frame reads.
    void Publish();
    void UpdateScrollBars();
    void ShiftSelection(int dx, int dy);
    ViewRect Band() const;
    void ToggleBit(int x, int y);

    CTimingGeometry m_geo;
    bool m_bFromPartner = false; // a ScrollTo move: no partner step
};

} // namespace varnel
