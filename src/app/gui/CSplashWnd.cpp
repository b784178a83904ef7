#include "app/gui/CSplashWnd.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include "app/gui/CAppPictures.h"

namespace varnel {

CSplashWnd::CSplashWnd(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_pOwner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("splash"));
    setFixedSize(CAppPictures::kSplashSize);
    setCursor(Qt::WaitCursor);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    qApp->installEventFilter(this);
    m_timer.start(1000, this);
    show();
}

CSplashWnd::~CSplashWnd()
{
    qApp->removeEventFilter(this);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, CAppPictures::Splash(devicePixelRatioF()));
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}

void CSplashWnd::Tick()
{
    if (--m_nTicks > 0)
        return;
    m_timer.stop();
    close();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // A question or a progress window with Cancel during the start-up
        // takes the user's clicks: the splash makes way for it before the
        // first one, which would otherwise close the splash on its way to
        // the button and be lost.
        if (auto* window = qobject_cast<QWidget*>(watched);
            window && window != this && window->isWindow() && window->isModal()) {
            qApp->removeEventFilter(this);
            close();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        qApp->removeEventFilter(this);
        close();
        if (m_pOwner && m_pOwner->isVisible())
            m_pOwner->repaint();
        break;
    default:
        break;
    }
    return false;
}

} // namespace varnel
