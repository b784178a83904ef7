#pragma once
#include <QMainWindow>

namespace varnel {

// The application's main window: menus, action bar, status bar and the
// controller in its client area.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
};

} // namespace varnel
