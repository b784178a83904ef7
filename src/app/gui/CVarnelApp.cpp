#include "app/gui/CVarnelApp.h"

#include "app/gui/CMainFrame.h"
#include "app/gui/CQtPlatform.h"

namespace varnel {

CVarnelApp::CVarnelApp(int& argc, char** argv) : QApplication(argc, argv), m_pPlatform(std::make_unique<CQtPlatform>())
{
    setOrganizationName(QStringLiteral("Sorel Labs Inc."));
    setApplicationName(QStringLiteral("Varnel"));
    SetPlatform(m_pPlatform.get());
}

CVarnelApp::~CVarnelApp()
{
    m_pMainFrame.reset();
    SetPlatform(nullptr);
}

bool CVarnelApp::InitInstance()
{
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainFrame->show();
    return true;
}

} // namespace varnel
