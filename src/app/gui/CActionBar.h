#pragma once
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/gui/CDialogBuilder.h"

class QAbstractButton;

namespace varnel {

class CCommandRouter;

// The strip of action buttons under the panes, built from template 171.
// Every button sends its command id; enabled and checked states come from
// the command router. The four run buttons are relabelled while a run is in
// progress, together with their items in the Action menu (which keep their
// accelerator text). A right-click on Generate and Capture opens the order
// popup (menu 142), one on Compare sends Setup compare.
class CActionBar : public QWidget {
    Q_OBJECT
public:
    enum : int { IDD = 171, FIRST_CONTROL = 40020, LAST_CONTROL = 40041 };

    // send carries a command to the router (and refreshes the states).
    CActionBar(const CCommandRouter& router, std::function<void(int)> send, QWidget* parent = nullptr);

    // The menu bar whose Action menu (fifth popup) follows the relabelling.
    void SetMenuBar(QMenuBar* pMenuBar) { m_pMenuBar = pMenuBar; }

    void SetGenerateState(bool bOn);
    void SetCaptureState(bool bOn);
    void SetCompareState(bool bOn);
    void SetGenCapState(bool bOn);
    // Moves every control 40020 .. 40041 dx pixels to the right.
    void ShiftControls(int dx);
    // Asks the router for every button's enabled state and Sync Scroll's check.
    void RefreshStates();

    QWidget* Control(int id) const { return m_builder.Control(id); }
    // The order popup while it is open.
    QMenu* Popup() const { return m_pPopup.data(); }
    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Relabel(int id, int labelId);
    void FitText(QAbstractButton& button);
    void ShowOrderPopup(const QRect& inner);
    QRect InnerRect(int id) const;

    const CCommandRouter& m_router;
    std::function<void(int)> m_fnSend;
    CDialogBuilder m_builder;
    QPointer<QMenuBar> m_pMenuBar;
    QPointer<QMenu> m_pPopup;
    QSize m_size;
};

} // namespace varnel
