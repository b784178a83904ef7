#pragma once
#include <QDialog>
#include <QString>

#include "platform/gui/CDialogBuilder.h"

class QProgressBar;

namespace varnel {

// The small modeless window that reports a long operation running on the
// user-interface thread: a title line, a message, an optional progress bar
// and an optional Close button. It lives on the heap, shows a busy cursor
// while the operation runs and deletes itself when closed: at once, after
// a delay so the last message can be read, or by its Close button. After
// each update it lets pending events other than user input through, so it
// paints while the operation keeps the thread busy; a line too wide for the
// desktop font widens the window.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_TITLE = 1260, IDC_MESSAGE = 1261, IDC_PROGRESS = 1262, IDC_CLOSE = 1 };

    explicit CProgressDlg(bool bShowClose, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void SetTitle(const QString& text);
    void SetTitle(int stringId);
    void SetMessage(const QString& text, bool bAppend);
    void SetMessage(int stringId, bool bAppend);
    // Shows the bar with the range lo .. hi and its position at lo.
    void SetRange(int lo, int hi);
    // Positions outside the range are clamped to it.
    void SetPos(int pos);
    // -1 (or any negative value): hides at once and deletes on return to the
    // event loop; otherwise after that many seconds. The cursor is back to
    // normal in either case.
    void Close(int seconds);
    // Turns the Close button into Cancel for an operation that stops between
    // steps: the window becomes modal, and IsCancelled lets all pending
    // events through (the Cancel click among them) and tells whether Cancel
    // or Escape was pressed. The window stays until Close.
    void AllowCancel();
    bool IsCancelled();

    QWidget* Control(int id) const { return m_builder.Control(id); }

protected:
    // The Close button and Escape (when the button is shown) close the window
    // at once, also while the self-close timer is pending.
    void accept() override;
    void reject() override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CloseNow();
    void RestoreCursor();
    void ShowUpdate();
    void FitText(int id);

    CDialogBuilder m_builder;
    QProgressBar* m_pProgress = nullptr;
    int m_nCloseDelay = 0; // milliseconds of the pending self-close
    bool m_bShowClose = false;
    QString m_strText;     // the message as last set
    int m_nCloseTimer = 0; // the running self-close timer (the application's timer 500), 0 = none
    bool m_bBusyCursor = false;
    bool m_bClosing = false;
    bool m_bCancellable = false;
    bool m_bCancelled = false;
};

} // namespace varnel
