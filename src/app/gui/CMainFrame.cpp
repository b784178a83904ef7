#include "app/gui/CMainFrame.h"

#include <QLabel>
#include <QStatusBar>

namespace varnel {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Varnel"));
    auto* status = new QLabel(QStringLiteral("Ready"), this);
    statusBar()->addWidget(status, 1);
    resize(900, 600);
}

} // namespace varnel
