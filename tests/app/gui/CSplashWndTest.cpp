#include "app/gui/CSplashWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

namespace varnel {
namespace {

// Lets the self-deleting window go.
void Settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(CSplashWnd, ShowsTheArtworkAndClosesItselfAfterThirtySeconds)
{
    QWidget owner;
    QPointer<CSplashWnd> splash = new CSplashWnd(&owner);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(404, 325));
    EXPECT_TRUE(splash->isWindow());
    EXPECT_EQ(splash->cursor().shape(), Qt::WaitCursor);
    // The picture fills the window: no corner is left unpainted.
    const QImage image = splash->grab().toImage();
    EXPECT_NE(image.pixelColor(2, 2), image.pixelColor(200, 40)) << "title drawn";
    EXPECT_EQ(image.pixelColor(403, 324).alpha(), 255);

    for (int second = 1; second < 30; ++second)
        splash->Tick();
    Settle();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->TicksLeft(), 1);
    splash->Tick();
    Settle();
    EXPECT_FALSE(splash) << "gone after 30 ticks";
}

TEST(CSplashWnd, AnyKeyOrClickInTheApplicationClosesIt)
{
    for (int input = 0; input < 2; ++input) {
        QWidget owner;
        owner.show();
        QPointer<CSplashWnd> splash = new CSplashWnd(&owner);
        if (input == 0)
            QTest::keyClick(&owner, Qt::Key_A);
        else
            QTest::mouseClick(&owner, Qt::RightButton);
        Settle();
        EXPECT_FALSE(splash) << input;
    }
}

// A question or a progress window with Cancel shown during the start-up
// takes the splash's place; a window that is not modal leaves it up.
TEST(CSplashWnd, AModalWindowTakesItsPlace)
{
    QWidget owner;
    QPointer<CSplashWnd> splash = new CSplashWnd(&owner);
    QWidget plain;
    plain.show();
    Settle();
    ASSERT_TRUE(splash);
    QDialog question(&owner);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    Settle();
    EXPECT_FALSE(splash);
}

} // namespace
} // namespace varnel
