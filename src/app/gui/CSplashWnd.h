#pragma once
#include <QBasicTimer>
#include <QWidget>

namespace varnel {

// The borderless start-up picture shown while the drivers load. It closes
// (and deletes itself) after 30 one-second ticks of its timer, at the first
// key or mouse-button press anywhere in the application, which also repaints
// its owner at once, or when a modal window (a question, a progress window
// with Cancel) is shown.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    enum : int { kTimerId = 555, kSeconds = 30 };

    // Shows the splash centred on the screen, owned by owner.
    explicit CSplashWnd(QWidget* owner);
    ~CSplashWnd() override;

    int TicksLeft() const { return m_nTicks; }
    // One second of the countdown (timer 555); the last one closes the window.
    void Tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_pOwner;
    QBasicTimer m_timer;
    int m_nTicks = kSeconds;
};

} // namespace varnel
