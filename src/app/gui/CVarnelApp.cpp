#include "app/gui/CVarnelApp.h"

#include <QEvent>
#include <QTimer>

#include "app/gui/CAppPictures.h"
#include "app/gui/CIoView.h"
#include "app/gui/CMainFrame.h"
#include "app/gui/CQtPlatform.h"
#include "app/gui/CSingleInstance.h"
#include "app/gui/CSplashWnd.h"

namespace varnel {

CVarnelApp::CVarnelApp(int& argc, char** argv) : QApplication(argc, argv), m_pPlatform(std::make_unique<CQtPlatform>())
{
    setApplicationName(QStringLiteral("Varnel"));
    setWindowIcon(CAppPictures::Icon());
    SetPlatform(m_pPlatform.get());
}

CVarnelApp::~CVarnelApp()
{
    m_pMainFrame.reset();
    SetPlatform(nullptr);
}

bool CVarnelApp::InitInstance()
{
    // The board selection and the files of the command line (Qt's own
    // options removed).
    std::vector<std::string> args;
    for (const QString& arg : arguments().mid(1))
        args.push_back(arg.toStdString());
    m_commandLine.Parse(args);
    QStringList files;
    for (const std::string& file : m_commandLine.m_aFiles)
        files << QString::fromStdString(file);
    // 1. One instance per user: a running one comes to the front instead,
    // and opens the files given to this one.
    m_pInstance = std::make_unique<CSingleInstance>();
    if (m_pInstance->AnotherInstanceRuns(files)) {
        m_nStartExitCode = 0;
        return false;
    }
    // 2. The profile lives under the company's key.
    setOrganizationName(QStringLiteral("Sorel Labs Inc."));
    // 4. The main frame, not yet visible.
    m_pMainFrame = std::make_unique<CMainFrame>();
    connect(m_pInstance.get(), &CSingleInstance::ActivationRequested, m_pMainFrame.get(), &CMainFrame::BringToFront);
    // 5. The splash covers the time the drivers take to load.
    m_pSplash = new CSplashWnd(m_pMainFrame.get());
    processEvents();
    // 6. The controller finds the boards and fills the client area. Notices
    // about the files it opens wait for the frame's first paint.
    m_pPlatform->HoldNotices();
    InitializeController();
    // 7. The splash goes (unless a key or click took it already) and the
    // frame comes up as it was left.
    if (m_pSplash)
        m_pSplash->close();
    m_pMainFrame->installEventFilter(this);
    m_pMainFrame->ShowFromProfile();
    return true;
}

bool CVarnelApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pMainFrame.get() && event->type() == QEvent::Paint) {
        // After this paint has reached the screen, the held notices show.
        m_pMainFrame->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { m_pPlatform->ShowHeldNotices(); });
    }
    return QApplication::eventFilter(watched, event);
}

void CVarnelApp::InitializeController()
{
    // The controller reads the panes' modes from the profile when it is
    // made; the frame puts it first in the command chain and owns its window.
    auto* pController = new CIoView(*m_pMainFrame);
    m_pMainFrame->SetController(pController, pController);
    pController->Initialize(SelectedInput(), SelectedOutput());
    // Files named on the command line, and those a later start hands over.
    pController->OpenFiles(m_commandLine.m_aFiles);
    connect(m_pInstance.get(), &CSingleInstance::FilesRequested, pController, [pController](const QStringList& files) {
        std::vector<std::string> paths;
        for (const QString& file : files)
            paths.push_back(file.toStdString());
        pController->OpenFiles(paths);
    });
}

} // namespace varnel
