#pragma once
#include <QMainWindow>
#include <QPointer>

#include "app/CCommandRouter.h"
#include "app/ICommandTarget.h"
#include "app/IFrameController.h"
#include "app/IFrameHost.h"

class QLabel;
class QVBoxLayout;

namespace varnel {

class CActionBar;

// The application's main window: the main menu (128) with the logo item at
// its right end, the accelerators (128), the controller in the client area,
// the action bar under it and the status bar (message pane, board status,
// CAP, NUM, SCRL). Every command of every route goes through one command
// router: the controller first, then this frame, which handles Exit, the
// status bar, About and the manual. The frame keeps at least its minimum
// size, keeps the action bar's buttons centred as it grows, and remembers
// its placement in the profile ("Settings": x, y, cx, cy, Show).
class CMainFrame : public QMainWindow, public IFrameHost, public ICommandTarget {
    Q_OBJECT
public:
    enum : int { kDefaultMinWidth = 600, kMinHeight = 450, kBoardStatusWidth = 80 };
    enum EPane { PANE_MESSAGE, PANE_BOARD_STATUS, PANE_CAP, PANE_NUM, PANE_SCRL, PANE_COUNT };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Puts the controller first in the command chain and its window in the
    // client area. The controller's minimumWidth() (twice the Input pane's
    // natural width), or the action bar's width when that is larger, becomes
    // the frame's minimum width.
    void SetController(IFrameController* pController, QWidget* pCentral);

    // Sends a command through the router, as the menu, the accelerators and
    // the action bar do, then refreshes every command's state.
    void Execute(int id);
    // Shows the frame as the profile's "Show" says (2 minimised, 3 maximised,
    // else normal).
    void ShowFromProfile();
    // A later start asked for this instance: restore, raise and activate
    // the frame, or the dialog it shows.
    void BringToFront();

    CCommandRouter& Router() { return m_router; }
    CActionBar* ActionBar() const { return m_pActionBar; }
    QLabel* StatusPane(EPane pane) const { return m_apPanes[pane]; }
    int MinWidth() const { return m_nMinWidth; }
    int BarOffset() const { return m_nBarOffset; }

    // IFrameHost
    void SetMessageText(const std::string& text) override;
    void SetBoardStatus(const std::string& text) override;
    void SetFrameTitle(const std::string& title) override;
    void SetGenerateState(bool bOn) override;
    void SetCaptureState(bool bOn) override;
    void SetCompareState(bool bOn) override;
    void SetGenCapState(bool bOn) override;
    void RefreshCommandStates() override;

    // ICommandTarget
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CCmdUI& ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void AddDriverFolderMenu();
    void CreateAccelerators();
    void CreateStatusBar();
    void RestorePlacement();
    void SavePlacement();
    void CenterActionBar();
    void ShowAbout();
    void UpdateKeyIndicators(const QKeyEvent& event);

    CCommandRouter m_router;
    IFrameController* m_pController = nullptr;
    QVBoxLayout* m_pClientLayout = nullptr;
    QPointer<QWidget> m_pCentral;
    CActionBar* m_pActionBar = nullptr;
    QLabel* m_apPanes[PANE_COUNT] = {};
    int m_nMinWidth = kDefaultMinWidth;
    int m_nMinHeight = kMinHeight;
    int m_nBarOffset = 0;
    bool m_bScrollLock = false;
};

} // namespace varnel
