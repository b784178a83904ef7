#pragma once
#include <QApplication>
#include <memory>

namespace varnel {

class CMainFrame;
class CQtPlatform;

// The application object: installs the Qt platform services and creates the
// main window.
class CVarnelApp : public QApplication {
    Q_OBJECT
public:
    CVarnelApp(int& argc, char** argv);
    ~CVarnelApp() override;
    bool InitInstance();

private:
    std::unique_ptr<CQtPlatform> m_pPlatform;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

} // namespace varnel
