#pragma once
#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandLine.h"

namespace varnel {

class CIoView;
class CMainFrame;
class CQtPlatform;
class CSingleInstance;
class CSplashWnd;

// The application object: installs the Qt platform services and starts the
// application in order: one instance per user, the command line's board
// selection, the main frame, the splash while the controller finds the
// boards, and the frame shown as the profile remembers it.
class CVarnelApp : public QApplication {
    Q_OBJECT
public:
    CVarnelApp(int& argc, char** argv);
    ~CVarnelApp() override;
    // False ends the application at once: another instance runs (it has
    // been brought to the front) or the main frame could not be made.
    bool InitInstance();
    // The exit code after InitInstance returned false: 0 when another
    // instance took over, 1 on a failure (also when the running instance
    // did not accept the files).
    int StartExitCode() const { return m_nStartExitCode; }

    // /indin= and /indout= of the command line (0: all boards).
    int SelectedInput() const { return m_commandLine.m_nSelectedInput; }
    int SelectedOutput() const { return m_commandLine.m_nSelectedOutput; }
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitializeController();
    void OpenHandedOverFiles(const std::vector<std::string>& files);

    std::unique_ptr<CQtPlatform> m_pPlatform;
    std::unique_ptr<CSingleInstance> m_pInstance;
    // The arguments after the program's name as raw bytes, Qt's own options
    // removed: a file name need not be UTF-8.
    std::vector<std::string> m_aArgs;
    CCommandLine m_commandLine;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    QPointer<CSplashWnd> m_pSplash;
    QPointer<CIoView> m_pController;
    int m_nStartExitCode = 1;
};

} // namespace varnel
