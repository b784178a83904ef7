#include "views/gui/CAnalogWnd.h"

#include "support/ViewTestHelpers.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::PixelAt;

constexpr unsigned kGrid = Rgb(128, 128, 128);
constexpr unsigned kBlack = Rgb(0, 0, 0);

QImage Render(CAnalogWnd& view)
{
    QImage image(view.m_rcClient.size(), QImage::Format_RGB32);
    view.RenderTo(image);
    return image;
}

TEST(CAnalogWnd, GraticuleCrossesAndTicksAt600By400)
{
    CAnalogWnd view(nullptr);
    test::ShowWithClient(view, 600, 400);
    ASSERT_EQ(view.m_rcClient.size(), QSize(600, 400));
    view.m_bAxis = false;
    QImage image = Render(view);
    // crosses every 50 pixels from (0, 0) to (550, 350)
    for (int x = 50; x <= 550; x += 50)
        for (int y = 50; y <= 350; y += 50) {
            EXPECT_EQ(PixelAt(image, x, y), kGrid);
            EXPECT_EQ(PixelAt(image, x - 1, y), kGrid);
            EXPECT_EQ(PixelAt(image, x, y + 1), kGrid);
            EXPECT_EQ(PixelAt(image, x + 1, y + 1), kBlack);
        }
    EXPECT_EQ(PixelAt(image, 0, 0), kGrid);
    EXPECT_EQ(PixelAt(image, 10, 50), kGrid);    // subdivision dot on a division line
    EXPECT_EQ(PixelAt(image, 10, 10), kBlack);   // between division lines
    EXPECT_EQ(PixelAt(image, 599, 200), kBlack); // no dots on the right edge
    EXPECT_EQ(PixelAt(image, 300, 399), kBlack); // nor on the bottom edge

    // axis on, grid off: ticks only, 8 pixels every 50, 4 between
    view.OnCommand(CAnalogWnd::ID_AXIS);
    view.OnCommand(CAnalogWnd::ID_GRID);
    image = Render(view);
    for (int y = 196; y <= 203; ++y)
        EXPECT_EQ(PixelAt(image, 50, y), kGrid) << y; // major tick on the centre line
    EXPECT_EQ(PixelAt(image, 50, 195), kBlack);
    EXPECT_EQ(PixelAt(image, 50, 204), kBlack);
    EXPECT_EQ(PixelAt(image, 60, 198), kGrid);
    EXPECT_EQ(PixelAt(image, 60, 197), kBlack); // minor tick is 4 long
    EXPECT_EQ(PixelAt(image, 300, 3), kGrid);   // tick on the top edge
    EXPECT_EQ(PixelAt(image, 55, 200), kBlack); // no continuous line
    EXPECT_EQ(PixelAt(image, 50, 50), kBlack);  // no grid

    // At twice the scale the same pixels double; VARNEL_VIEW_PNG_DIR keeps the picture.
    view.OnCommand(CAnalogWnd::ID_GRID);
    QImage twice(view.m_rcClient.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    view.RenderTo(twice);
    for (const QPoint& pt : {QPoint(100, 100), QPoint(101, 101), QPoint(98, 100), QPoint(100, 403)})
        EXPECT_EQ(PixelAt(twice, pt.x(), pt.y()), kGrid) << pt.x() << "," << pt.y();
    EXPECT_EQ(PixelAt(twice, 102, 102), kBlack);
    if (const QString dir = qEnvironmentVariable("VARNEL_VIEW_PNG_DIR"); !dir.isEmpty())
        twice.save(dir + "/analog-2x.png");
}

TEST(CAnalogWnd, ContextMenu136OnlyFirstThreeAct)
{
    CAnalogWnd view(nullptr);
    std::unique_ptr<QMenu> menu(view.CreateContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text() + "=" + a->data().toString();
    EXPECT_EQ(texts.join(","),
              "&BkColor...=40088,&Grid=40086,&Axis=40087,&Zero line=40089,&Trig line=40090,Zoom &In=40091,"
              "Zoom &Out=40092,&Save Signal=40113");
    for (int id : {40089, 40090, 40091, 40092, 40113})
        view.OnCommand(id);
    EXPECT_TRUE(view.m_bGrid);
    EXPECT_TRUE(view.m_bAxis);
    view.TimeInc();
    view.VoltDec();
    EXPECT_FALSE(view.SetPosH(10));
}

} // namespace
} // namespace varnel
