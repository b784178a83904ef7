#include "views/gui/CAnalogWnd.h"

#include "views/CAnalogGraticule.h"

#include <QMenu>
#include <QPainter>

namespace varnel {

CAnalogWnd::CAnalogWnd(IViewFrame* frame, QWidget* parent) : CDrawWnd(frame, parent)
{
    m_crBack = Rgb(0, 0, 0);
}

void CAnalogWnd::paintEvent(QPaintEvent*)
{
    // Painted directly on the window: the picture is cheap.
    QPainter p(viewport());
    PaintView(p);
}

void CAnalogWnd::PaintView(QPainter& p)
{
    p.fillRect(m_rcClient, QColor::fromRgb(m_crBack));
    const CAnalogGraticule graticule(m_rcClient.width(), m_rcClient.height(), m_nDivX, m_nDivY);
    std::vector<QRect> rects;
    if (m_bGrid) {
        for (const GraticulePoint& d : graticule.GridDots())
            rects.emplace_back(d.x, d.y, 1, 1);
    }
    if (m_bAxis) {
        for (const GraticuleTick& t : graticule.AxisTicks())
            rects.emplace_back(QPoint(t.x0, t.y0), QPoint(t.x1, t.y1));
    }
    FillPixels(p, rects, m_crGrid);
}

QMenu* CAnalogWnd::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    AddMenuItem(menu, "&BkColor...", ID_BKCOLOR);
    AddMenuItem(menu, "&Grid", ID_GRID, m_bGrid);
    AddMenuItem(menu, "&Axis", ID_AXIS, m_bAxis);
    AddMenuItem(menu, "&Zero line", ID_ZERO_LINE);
    AddMenuItem(menu, "&Trig line", ID_TRIG_LINE);
    AddMenuItem(menu, "Zoom &In", ID_ZOOM_IN);
    AddMenuItem(menu, "Zoom &Out", ID_ZOOM_OUT);
    AddMenuItem(menu, "&Save Signal", ID_SAVE_SIGNAL);
    return menu;
}


void CAnalogWnd::OnCommand(int id)
{
    switch (id) {
    case ID_BKCOLOR:
        ChooseBackColor();
        break;
    case ID_GRID:
        m_bGrid = !m_bGrid;
        viewport()->update();
        break;
    case ID_AXIS:
        m_bAxis = !m_bAxis;
        viewport()->update();
        break;
    default:
        // Zero line, Trig line, the zooms and Save Signal do nothing here.
        break;
    }
}

} // namespace varnel
