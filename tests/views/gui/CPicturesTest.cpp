#include <gtest/gtest.h>

#include <QImage>

#include "views/gui/CPictures.h"

using namespace varnel;

namespace {

QImage Image(CPictures::EPicture picture, qreal ratio, bool bEnabled = true)
{
    return CPictures::Pixmap(picture, ratio, bEnabled).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels neither fully drawn nor empty: the blur of a picture scaled up.
int PartialPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0 && qAlpha(image.pixel(x, y)) != 255;
    return n;
}

} // namespace

// Every picture is drawn at the device resolution: twice the pixels at 2x,
// and at 1x only whole pixels, no smeared edges.
TEST(CPicturesTest, DrawnAtTheDeviceResolution)
{
    for (int i = 0; i < CPictures::PICTURE_COUNT; ++i) {
        const auto picture = static_cast<CPictures::EPicture>(i);
        SCOPED_TRACE(i);
        const QSize size = CPictures::Size(picture);
        ASSERT_FALSE(size.isEmpty());
        const QImage one = Image(picture, 1.0);
        const QImage two = Image(picture, 2.0);
        EXPECT_EQ(one.size(), size);
        EXPECT_EQ(two.size(), size * 2);
        EXPECT_EQ(CPictures::Pixmap(picture, 2.0).devicePixelRatio(), 2.0);
        EXPECT_EQ(PartialPixels(one), 0);
        EXPECT_NE(Image(picture, 1.0, false), one); // greyed looks different
    }
}

// The trigger marker points down at its middle column; the arrows point
// away from the view.
TEST(CPicturesTest, MarkerAndArrowsPointTheRightWay)
{
    const QRgb yellow = qRgb(255, 255, 0);
    const QImage marker = Image(CPictures::TRIGGER_MARKER, 1.0);
    EXPECT_EQ(marker.pixel(0, 0), yellow);
    EXPECT_EQ(marker.pixel(12, 0), yellow);
    EXPECT_EQ(marker.pixel(6, 6), yellow);
    EXPECT_EQ(qAlpha(marker.pixel(0, 7)), 0);
    EXPECT_EQ(qAlpha(marker.pixel(12, 7)), 0);
    const QImage marker2 = Image(CPictures::TRIGGER_MARKER, 2.0);
    EXPECT_EQ(marker2.pixel(13, 12), yellow);
    EXPECT_EQ(qAlpha(marker2.pixel(1, 14)), 0);

    const QImage left = Image(CPictures::ARROW_LEFT, 1.0);
    const QImage right = Image(CPictures::ARROW_RIGHT, 1.0);
    EXPECT_EQ(left.pixel(1, 4), yellow);
    EXPECT_EQ(qAlpha(left.pixel(12, 0)), 0);
    EXPECT_EQ(left.mirrored(true, false), right);
}

TEST(CPicturesTest, IconsHaveEnabledAndDisabledLooks)
{
    const QIcon icon = CPictures::Icon(CPictures::CLOSE);
    const QImage normal = icon.pixmap(QSize(12, 12), 2.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(12, 12), 2.0, QIcon::Disabled).toImage();
    EXPECT_EQ(normal.size(), QSize(24, 24));
    EXPECT_NE(normal, disabled);
}
