#include "app/gui/CVarnelApp.h"

#include <QEvent>
#include <QTimer>

#include "app/COpenFailures.h"
#include "app/gui/CAppPictures.h"
#include "app/gui/CIoView.h"
#include "app/gui/CMainFrame.h"
#include "app/gui/CQtPlatform.h"
#include "app/gui/CSingleInstance.h"
#include "app/gui/CSplashWnd.h"

#include <cstdio>
#include <filesystem>

namespace varnel {

CVarnelApp::CVarnelApp(int& argc, char** argv) : QApplication(argc, argv), m_pPlatform(std::make_unique<CQtPlatform>())
{
    setApplicationName(QStringLiteral("Varnel"));
    setWindowIcon(CAppPictures::Icon());
    SetPlatform(m_pPlatform.get());
    // QApplication has taken its own options out of argv by now.
    for (int i = 1; i < argc; ++i)
        m_aArgs.emplace_back(argv[i]);
}

CVarnelApp::~CVarnelApp()
{
    m_pMainFrame.reset();
    SetPlatform(nullptr);
}

bool CVarnelApp::InitInstance()
{
    // The board selection and the files of the command line, made absolute
    // here: the running instance works in another folder.
    m_commandLine.Parse(m_aArgs);
    for (std::string& file : m_commandLine.m_aFiles) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(file, error);
        if (!error)
            file = absolute.string();
    }
    // 1. One instance per user: a running one comes to the front instead,
    // and opens the files given to this one.
    m_pInstance = std::make_unique<CSingleInstance>();
    switch (m_pInstance->HandOver(m_commandLine.m_aFiles)) {
    case CSingleInstance::HandedOver:
        m_nStartExitCode = 0;
        return false;
    case CSingleInstance::NotAccepted:
        std::fprintf(stderr, "varnel: the running instance did not accept the request to open %zu file(s)\n",
                     m_commandLine.m_aFiles.size());
        m_nStartExitCode = 1;
        return false;
    case CSingleInstance::Alone:
        break;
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
    // Requests of later starts that came during the start-up waited until now.
    m_pInstance->SetReady();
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
    m_pController = pController;
    m_pMainFrame->SetController(pController, pController);
    pController->Initialize(SelectedInput(), SelectedOutput());
    // Files named on the command line, and those a later start hands over.
    pController->OpenFiles(m_commandLine.m_aFiles);
    connect(m_pInstance.get(), &CSingleInstance::FilesRequested, this, &CVarnelApp::OpenHandedOverFiles);
}

void CVarnelApp::OpenHandedOverFiles(const std::vector<std::string>& files)
{
    // A file manager may hand over a whole folder: the files that fail are
    // told in one message at the end, not in a box each.
    CIoView* pController = m_pController;
    COpenFailures failures;
    for (const std::string& file : files) {
        std::vector<std::string> messages;
        m_pPlatform->CollectMessages(&messages);
        if (pController)
            pController->OpenFiles({file});
        m_pPlatform->CollectMessages(nullptr);
        if (!messages.empty())
            failures.Add(file, messages);
    }
    if (!failures.Empty())
        m_pPlatform->MessageBox(failures.Text(), MB_OK | MB_ICONWARNING);
}

} // namespace varnel
