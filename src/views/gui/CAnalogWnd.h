#pragma once
#include "views/gui/CDrawWnd.h"

namespace varnel {

// The analog view: an oscilloscope-style graticule without sample data. It
// neither scrolls nor zooms; only the first three items of its context menu
// act.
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
        ID_SAVE_SIGNAL = 40113,
    };

    explicit CAnalogWnd(IViewFrame* frame, QWidget* parent = nullptr);

    void OnCommand(int id) override;
    QMenu* CreateContextMenu() override;

    ViewColor m_crGrid = Rgb(128, 128, 128);
    bool m_bGrid = true;
    bool m_bAxis = true;
    int m_nDivX = 12;
    int m_nDivY = 8;

protected:
    void PaintView(QPainter& p) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace varnel
