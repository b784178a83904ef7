#include "app/gui/CProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QAbstractButton>
#include <QPushButton>
#include <QTimerEvent>
#include <algorithm>
#include <climits>

#include "resources/CStringTable.h"

namespace varnel {

CProgressDlg::CProgressDlg(bool bShowClose, QWidget* parent)
    : QDialog(parent), m_builder(*this), m_bShowClose(bShowClose)
{
    // A small window with a caption and no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    m_builder.Build(CDialogTemplates::IDD_PROGRESS);
    m_pProgress = m_builder.Get<QProgressBar>(IDC_PROGRESS);
    m_pProgress->hide();
    m_builder.Control(IDC_CLOSE)->setVisible(m_bShowClose);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_bBusyCursor = true;
    show();
    ShowUpdate();
}

CProgressDlg::~CProgressDlg()
{
    RestoreCursor();
}

void CProgressDlg::SetTitle(const QString& text)
{
    m_builder.Get<QLabel>(IDC_TITLE)->setText(text);
    FitText(IDC_TITLE);
    ShowUpdate();
}

void CProgressDlg::SetTitle(int stringId)
{
    SetTitle(QString::fromStdString(CStringTable::Load(stringId)));
}

void CProgressDlg::SetMessage(const QString& text, bool bAppend)
{
    m_strText = bAppend ? m_builder.Get<QLabel>(IDC_MESSAGE)->text() + QLatin1Char('\n') + text : text;
    m_builder.Get<QLabel>(IDC_MESSAGE)->setText(m_strText);
    FitText(IDC_MESSAGE);
    ShowUpdate();
}

void CProgressDlg::SetMessage(int stringId, bool bAppend)
{
    SetMessage(QString::fromStdString(CStringTable::Load(stringId)), bAppend);
}

void CProgressDlg::SetRange(int lo, int hi)
{
    m_pProgress->setRange(lo, std::max(lo, hi));
    m_pProgress->setValue(lo);
    m_pProgress->show();
    ShowUpdate();
}

void CProgressDlg::SetPos(int pos)
{
    m_pProgress->setValue(std::clamp(pos, m_pProgress->minimum(), m_pProgress->maximum()));
    ShowUpdate();
}

void CProgressDlg::Close(int seconds)
{
    RestoreCursor();
    if (seconds < 0) {
        CloseNow();
        return;
    }
    if (m_nCloseTimer)
        killTimer(m_nCloseTimer);
    m_nCloseDelay = seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000;
    m_nCloseTimer = startTimer(m_nCloseDelay);
}

void CProgressDlg::AllowCancel()
{
    m_bCancellable = true;
    auto* button = m_builder.Get<QAbstractButton>(IDC_CLOSE);
    button->setText(QStringLiteral("Cancel"));
    button->show();
    // Modal, so that the user's input reaches only this window while the
    // operation lets events through.
    hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    ShowUpdate();
}

bool CProgressDlg::IsCancelled()
{
    if (m_bCancellable && !m_bCancelled && isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_bCancelled;
}

void CProgressDlg::accept()
{
    if (m_bCancellable) {
        m_bCancelled = true;
        return;
    }
    CloseNow();
}

void CProgressDlg::reject()
{
    // Escape acts like the Close button, and only where there is one: a
    // window without it closes itself when its operation is done.
    if (m_bCancellable)
        m_bCancelled = true;
    else if (m_bShowClose)
        CloseNow();
}

void CProgressDlg::timerEvent(QTimerEvent* event)
{
    if (m_nCloseTimer && event->timerId() == m_nCloseTimer)
        CloseNow();
    else
        QDialog::timerEvent(event);
}

void CProgressDlg::CloseNow()
{
    // The window goes at once; the object is deleted when control returns to
    // the event loop, so a caller still inside one of its handlers (the
    // Close button's click) never runs on freed memory. Its timer dies with it.
    if (m_bClosing)
        return;
    m_bClosing = true;
    RestoreCursor();
    if (m_nCloseTimer) {
        killTimer(m_nCloseTimer);
        m_nCloseTimer = 0;
    }
    hide();
    deleteLater();
}

void CProgressDlg::RestoreCursor()
{
    if (!m_bBusyCursor)
        return;
    m_bBusyCursor = false;
    QApplication::restoreOverrideCursor();
}

void CProgressDlg::FitText(int id)
{
    // The desktop font may be wider than the one the layout was drawn for:
    // a line that does not fit widens the window, the texts and the bar, and
    // the Close button stays centred.
    auto* label = m_builder.Get<QLabel>(id);
    int needed = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        needed = std::max(needed, label->fontMetrics().horizontalAdvance(line) + 2 * label->margin() + 2);
    int delta = needed - label->width();
    if (delta <= 0)
        return;
    setFixedWidth(width() + delta);
    for (int grow : {IDC_TITLE, IDC_MESSAGE, IDC_PROGRESS}) {
        QWidget* control = m_builder.Control(grow);
        control->resize(control->width() + delta, control->height());
    }
    QWidget* close = m_builder.Control(IDC_CLOSE);
    close->move(close->x() + delta / 2, close->y());
}

void CProgressDlg::ShowUpdate()
{
    // The operation keeps the user-interface thread busy: let the window's
    // pending paint (and first exposure) through, but no user input, so
    // the Close button acts between operations only. A window with Cancel
    // is modal and takes all events, as IsCancelled does: X11 input held
    // back here would wait for the next event from the X server, so a
    // click on Cancel did nothing until the operation ended.
    if (isVisible())
        QCoreApplication::processEvents(m_bCancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace varnel
