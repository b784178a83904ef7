/*
 * Builds the application's main window and routes every command from its menu bar, accelerators,
 * logo button and action bar through one command router, with the installed controller asked
 * before the frame. The constructor wires the widgets in a fixed order: the client area and action
 * bar, then the menus, accelerators and status bar, then the minimum size and the stored
 * placement. SetController later swaps the central widget, recomputes the minimum width and
 * recentres the action bar. An application-wide event filter watches key presses for the CAP, NUM
 * and SCRL panes, and closing the window writes its placement to the profile.
 */
#include "app/gui/CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CFrameRules.h"
#include "app/CWindowPlacement.h"
#include "app/gui/CAboutDlg.h"
#include "app/gui/CActionBar.h"
#include "app/gui/CAppPictures.h"
#include "app/gui/CDriverFolderMenu.h"
#include "app/gui/CMenuBuilder.h"
#include "platform/IPlatform.h"
#include "resources/CMenuTemplates.h"
#include "resources/CStringTable.h"
#include "resources/CommandIds.h"

namespace varnel {

namespace {

// Profile section that RestorePlacement, SavePlacement and ShowFromProfile all read and write.
constexpr const char* kSection = "Settings";
// String-table ids: the idle prompt shown when the message pane is given empty text, and the title
// used unless the table's entry is empty.
constexpr int kIdsIdlePrompt = 57345;
constexpr int kIdsDefaultTitle = 128;

// The X11 modifier bits of Caps Lock and Num Lock in a key event's native state.
constexpr quint32 kLockMask = 0x02;
constexpr quint32 kNumLockMask = 0x10;

// Shared by OnCommand and OnUpdateCommand so that the frame handles exactly the help ids it
// reports as its own.
bool IsHelpCommand(int id)
{
    switch (id) {
    case cmd::kHelpContents:
    case cmd::kHelpTopics:
    case cmd::kContextHelp:
    case cmd::kHelp:
        return true;
    default:
        return false;
    }
}

// Sunken, centred pane used for the board status and the three lock indicators.
QLabel* NewPane(const QString& text, QWidget* parent)
{
    auto* pane = new QLabel(text, parent);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    return pane;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainFrame"));
    const std::string title = CStringTable::Load(kIdsDefaultTitle);
    setWindowTitle(QString::fromStdString(title.empty() ? "Varnel" : title));
    // The frame is a target before the menus are built, so their first refresh already sees its
    // commands.
    m_router.AddTarget(this);

    auto* client = new QWidget(this);
    m_pClientLayout = new QVBoxLayout(client);
    m_pClientLayout->setContentsMargins(0, 0, 0, 0);
    m_pClientLayout->setSpacing(0);
    m_pCentral = new QWidget(client);
    m_pClientLayout->addWidget(m_pCentral, 1);
    m_pActionBar = new CActionBar(
        m_router, [this](int id) { Execute(id); }, client);
    m_pClientLayout->addWidget(m_pActionBar, 0);
    setCentralWidget(client);

    CreateMenus();
    CreateAccelerators();
    CreateStatusBar();
    // The menu bar exists only after CreateMenus, so the action bar gets it here.
    m_pActionBar->SetMenuBar(menuBar());
    qApp->installEventFilter(this);

    // Computed after the action bar is built; RestorePlacement below depends on this minimum, so
    // the order matters.
    m_nMinWidth = std::max<int>(kDefaultMinWidth, m_pActionBar->sizeHint().width());
    setMinimumSize(m_nMinWidth, m_nMinHeight);
    RestorePlacement();
    RefreshCommandStates();
}

CMainFrame::~CMainFrame()
{
    // Without this the application would keep calling eventFilter on a destroyed frame.
    qApp->removeEventFilter(this);
    m_router.RemoveTarget(this);
}

void CMainFrame::SetController(IFrameController* pController, QWidget* pCentral)
{
    // The frame is removed and re-added after the new controller so it stays behind it in the
    // router's order.
    m_router.RemoveTarget(m_pController);
    m_router.RemoveTarget(this);
    m_pController = pController;
    m_router.AddTarget(pController);
    m_router.AddTarget(this);
    if (pCentral) {
        // replaceWidget hands back the layout item that held the old widget; the item and the old
        // widget are both deleted.
        delete m_pClientLayout->replaceWidget(m_pCentral, pCentral);
        delete m_pCentral;
        m_pCentral = pCentral;
        pCentral->show();
        // A central widget with no minimum width leaves the previous m_nMinWidth in place.
        if (pCentral->minimumWidth() > 0)
            m_nMinWidth = std::max(pCentral->minimumWidth(), m_pActionBar->sizeHint().width());
        setMinimumSize(m_nMinWidth, m_nMinHeight);
    }
    CenterActionBar();
    RefreshCommandStates();
}

void CMainFrame::CreateMenus()
{
    CMenuBuilder::FillMenuBar(*menuBar(), CMenuTemplates::IDR_MAINFRAME, m_router, [this](int id) { Execute(id); });
    AddDriverFolderMenu();
    // The logo at the right end of the menu bar opens the About box.
    auto* logo = new QToolButton(menuBar());
    // Named like the menu actions ("cmd<id>"), so it can be found the same way.
    logo->setObjectName(QStringLiteral("cmd%1").arg(cmd::kAbout));
    QIcon icon;
    // One pixmap per device pixel ratio, so QIcon can pick a sharp one on scaled screens.
    for (qreal ratio : {1.0, 2.0, 3.0})
        icon.addPixmap(CAppPictures::Logo(ratio));
    logo->setIcon(icon);
    logo->setIconSize(CAppPictures::kLogoSize);
    logo->setAutoRaise(true);
    logo->setFocusPolicy(Qt::NoFocus);
    connect(logo, &QToolButton::clicked, this, [this] { Execute(cmd::kAbout); });
    menuBar()->setCornerWidget(logo, Qt::TopRightCorner);
}

void CMainFrame::AddDriverFolderMenu()
{
    for (QAction* action : menuBar()->actions()) {
        // Matched by exact menu text; without a "&Setup" menu no driver-folder menu is added.
        if (action->menu() && action->text() == QStringLiteral("&Setup")) {
            action->menu()->addSeparator();
            action->menu()->addMenu(
                new CDriverFolderMenu(this, [this](const std::string& note) { SetMessageText(note); }));
            return;
        }
    }
}

void CMainFrame::CreateAccelerators()
{
    for (const CAccelerator& accelerator : *CMenuTemplates::FindAccelerators(CMenuTemplates::IDR_MAINFRAME)) {
        // The plain arrow keys are bound to commands nobody handles; as
        // accelerators they would only keep the arrows from the panes' views.
        if (accelerator.nCommand >= cmd::kArrowRight && accelerator.nCommand <= cmd::kArrowDown)
            continue;
        // Each accelerator becomes a shortcut named "acc<id>", live while any widget of this
        // window has focus.
        auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(accelerator.strKey)), this);
        shortcut->setObjectName(QStringLiteral("acc%1").arg(accelerator.nCommand));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = accelerator.nCommand] { Execute(id); });
    }
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_apPanes[PANE_MESSAGE] = new QLabel(bar);
    m_apPanes[PANE_MESSAGE]->setIndent(3);
    bar->addWidget(m_apPanes[PANE_MESSAGE], 1);
    // Empty text puts the idle prompt in the pane.
    SetMessageText({});
    m_apPanes[PANE_BOARD_STATUS] = NewPane(QStringLiteral(" "), bar);
    m_apPanes[PANE_BOARD_STATUS]->setFixedWidth(kBoardStatusWidth);
    bar->addPermanentWidget(m_apPanes[PANE_BOARD_STATUS]);
    // Ids in the order of PANE_CAP, PANE_NUM, PANE_SCRL; the loop relies on those enum values
    // being consecutive.
    const int indicatorIds[] = {59137, 59138, 59139};
    for (int i = 0; i < 3; ++i) {
        QLabel* pane = NewPane(CStringTable::Text(indicatorIds[i]), bar);
        // Each indicator is fixed to its text width plus 8 pixels and starts disabled, meaning the
        // lock is off.
        pane->setFixedWidth(pane->sizeHint().width() + 8);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
        m_apPanes[PANE_CAP + i] = pane;
    }
}

void CMainFrame::Execute(int id)
{
    m_router.Route(id);
    // Refreshing after every command keeps the action bar in step with whatever the command
    // changed.
    RefreshCommandStates();
}

void CMainFrame::RefreshCommandStates()
{
    m_pActionBar->RefreshStates();
}

bool CMainFrame::OnCommand(int id)
{
    if (id == cmd::kAppExit) {
        close();
    } else if (id == cmd::kViewStatusBar) {
        // Toggles: a hidden bar is shown and a shown one hidden.
        statusBar()->setVisible(statusBar()->isHidden());
    } else if (id == cmd::kAbout) {
        ShowAbout();
    } else if (IsHelpCommand(id)) {
        CFrameRules::OpenManual();
    } else {
        // False tells the router the frame did not handle this id.
        return false;
    }
    return true;
}

bool CMainFrame::OnUpdateCommand(int id, CCmdUI& ui)
{
    if (id == cmd::kViewStatusBar) {
        // Only the status-bar command gets a checkmark; the other ids simply count as handled,
        // with their CCmdUI left as it is.
        ui.bChecked = !statusBar()->isHidden();
        return true;
    }
    return id == cmd::kAppExit || id == cmd::kAbout || IsHelpCommand(id);
}

void CMainFrame::ShowAbout()
{
    const IFrameController* counter = m_pController;
    // Without a controller the About box shows 0 for both counts.
    CAboutDlg about(counter ? counter->GetBoardCount(1) : 0, counter ? counter->GetBoardCount(2) : 0, this);
    about.exec();
}

void CMainFrame::SetMessageText(const std::string& text)
{
    m_apPanes[PANE_MESSAGE]->setText(QString::fromStdString(text.empty() ? CStringTable::Load(kIdsIdlePrompt) : text));
}

void CMainFrame::SetBoardStatus(const std::string& text)
{
    const QString status = QString::fromStdString(text);
    // Unchanged text is skipped, which avoids a needless immediate repaint.
    if (m_apPanes[PANE_BOARD_STATUS]->text() == status)
        return;
    m_apPanes[PANE_BOARD_STATUS]->setText(status);
    // repaint paints at once, unlike update, so the status shows even while the user-interface
    // thread stays busy.
    m_apPanes[PANE_BOARD_STATUS]->repaint();
}

void CMainFrame::SetFrameTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::SetGenerateState(bool bOn)
{
    m_pActionBar->SetGenerateState(bOn);
}

void CMainFrame::SetCaptureState(bool bOn)
{
    m_pActionBar->SetCaptureState(bOn);
}

void CMainFrame::SetCompareState(bool bOn)
{
    m_pActionBar->SetCompareState(bOn);
}

void CMainFrame::SetGenCapState(bool bOn)
{
    m_pActionBar->SetGenCapState(bOn);
}

void CMainFrame::CenterActionBar()
{
    const int offset = CFrameRules::BarOffset(width(), m_nMinWidth);
    // Only the change is applied: if the offset goes from 0 to 40 the controls move 40, and if it
    // then becomes 25 they move -15.
    m_pActionBar->ShiftControls(offset - m_nBarOffset);
    m_nBarOffset = offset;
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    CenterActionBar();
}

void CMainFrame::RestorePlacement()
{
    IPlatform& platform = Platform();
    // A width or height of -1 means no size was ever stored, which selects FirstStart below.
    const CPlaceRect stored{platform.GetProfileInt(kSection, "x", 50), platform.GetProfileInt(kSection, "y", 50),
                            platform.GetProfileInt(kSection, "cx", -1), platform.GetProfileInt(kSection, "cy", -1)};
    // The screen under the stored top-left corner, else the primary screen.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(stored.x, stored.y));
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        move(stored.x, stored.y);
        // With no screen at all the stored values are used raw, and a missing size falls back to
        // the minimum (cx -1 gives m_nMinWidth).
        resize(std::max(stored.cx, m_nMinWidth), std::max(stored.cy, m_nMinHeight));
        return;
    }
    // The remembered placement (or, at the first start, one that suits the
    // screen) always lies on the screen, whatever its size or scale now.
    const QRect available = screen->availableGeometry();
    const CPlaceRect area{available.x(), available.y(), available.width(), available.height()};
    const CPlaceRect place = stored.cx < 0 || stored.cy < 0
                                 ? CWindowPlacement::FirstStart(area, m_nMinWidth, m_nMinHeight)
                                 : CWindowPlacement::Fit(stored, area, m_nMinWidth, m_nMinHeight);
    move(place.x, place.y);
    resize(place.cx, place.cy);
}

void CMainFrame::SavePlacement()
{
    IPlatform& platform = Platform();
    const int show = CFrameRules::ShowState(isMinimized(), isMaximized());
    platform.WriteProfileInt(kSection, "Show", show);
    // The position is kept only for a normal window, so a maximised or minimised geometry never
    // replaces the normal one.
    if (show != CFrameRules::SHOW_NORMAL)
        return;
    platform.WriteProfileInt(kSection, "x", x());
    platform.WriteProfileInt(kSection, "y", y());
    platform.WriteProfileInt(kSection, "cx", width());
    platform.WriteProfileInt(kSection, "cy", height());
}

void CMainFrame::ShowFromProfile()
{
    switch (Platform().GetProfileInt(kSection, "Show", CFrameRules::SHOW_NORMAL)) {
    case CFrameRules::SHOW_MINIMIZED:
        showMinimized();
        break;
    case CFrameRules::SHOW_MAXIMIZED:
        showMaximized();
        break;
    default:
        show();
        break;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Saved before the base class handles the close, while the geometry is still the window's.
    SavePlacement();
    QMainWindow::closeEvent(event);
}

void CMainFrame::BringToFront()
{
    if (!isVisible())
        return; // still starting: it comes up in front anyway
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // A dialog the frame shows comes before it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Every key press reaches a window object first and its widgets after:
    // looking at the window's copy counts each press once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        UpdateKeyIndicators(static_cast<const QKeyEvent&>(*event));
    // The event is never consumed; the filter only observes.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateKeyIndicators(const QKeyEvent& event)
{
    // On X11 a key event carries the lock state from before the key; a lock
    // key itself changes it.
    const bool bX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    // Off X11 the state stays 0 and the CAP and NUM panes are left untouched.
    const quint32 state = bX11 ? event.nativeModifiers() : 0;
    bool bCaps = state & kLockMask;
    bool bNum = state & kNumLockMask;
    if (event.key() == Qt::Key_CapsLock)
        bCaps = !bCaps;
    else if (event.key() == Qt::Key_NumLock)
        bNum = !bNum;
    else if (event.key() == Qt::Key_ScrollLock && !event.isAutoRepeat())
        m_bScrollLock = !m_bScrollLock;
    if (bX11) {
        m_apPanes[PANE_CAP]->setEnabled(bCaps);
        m_apPanes[PANE_NUM]->setEnabled(bNum);
    }
    m_apPanes[PANE_SCRL]->setEnabled(m_bScrollLock);
}

} // namespace varnel
