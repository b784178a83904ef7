#pragma once
#include <QMenu>
#include <functional>
#include <vector>

#include "resources/CMenuTemplates.h"

class QMenuBar;

namespace varnel {

class CCommandRouter;

// Turns the menu tables into Qt menus whose items send their command ids,
// carry the command's status-bar prompt, and take their enabled and checked
// states from the command router each time the menu opens. Every item's
// action is named "cmd<id>" and holds its id in the property "commandId".
class CMenuBuilder {
public:
    using Send = std::function<void(int)>;

    // The popups of a menu resource as the menu bar's menus.
    static void FillMenuBar(QMenuBar& bar, int resourceId, const CCommandRouter& router, const Send& send);
    // The popup of a popup-menu resource (132, 142), deleted when it closes;
    // nullptr when there is none.
    static QMenu* CreatePopup(int resourceId, const CCommandRouter& router, const Send& send, QWidget* parent);
    // Asks the router for the state of every item of the menu and its submenus.
    static void Refresh(QMenu& menu, const CCommandRouter& router);
    // The item with that command in the menu or its submenus, or nullptr.
    static QAction* FindAction(const QMenu& menu, int id);

private:
    static void Fill(QMenu& menu, const std::vector<CMenuItem>& items, const CCommandRouter& router, const Send& send);
};

} // namespace varnel
