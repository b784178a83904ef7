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
    return CreateMenu({{"&BkColor...", ID_BKCOLOR},
                       {"&Grid", ID_GRID, m_bGrid},
                       {"&Axis", ID_AXIS, m_bAxis},
                       {"&Zero line", ID_ZERO_LINE},
                       {"&Trig line", ID_TRIG_LINE},
                       {"Zoom &In", ID_ZOOM_IN},
                       {"Zoom &Out", ID_ZOOM_OUT},
                       {"&Save Signal", ID_SAVE_SIGNAL}});
}

void CAnalogWnd::OnCommand(int id)
{
    // Zero line, Trig line, the zooms and Save Signal do nothing here.
    if (id == ID_GRID)
        m_bGrid = !m_bGrid;
    else if (id == ID_AXIS)
        m_bAxis = !m_bAxis;
    else
        CDrawWnd::OnCommand(id);
    viewport()->update();
}

} // namespace varnel
