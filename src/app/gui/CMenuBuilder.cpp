/*
 * Builds Qt menus from the menu tables and keeps their item states current through the command
 * router. Fill walks a table recursively, adding separators, submenus and actions, and each action
 * sends its command id when triggered. Each filled menu, submenus included, refreshes from the
 * router when it is about to open. The router is captured by reference, so it must outlive the
 * menus built from it.
 */
#include "app/gui/CMenuBuilder.h"

#include <QMenuBar>

#include "app/CCommandRouter.h"
#include "app/CFrameRules.h"

namespace varnel {

namespace {

// Property holding an action's command id; FindAction and Refresh read it back through CommandOf.
constexpr const char* kCommandId = "commandId";

// Returns 0 for an action without the property, such as one added by other code.
int CommandOf(const QAction& action)
{
    return action.property(kCommandId).toInt();
}

} // namespace

void CMenuBuilder::Fill(QMenu& menu, const std::vector<CMenuItem>& items, const CCommandRouter& router,
                        const Send& send)
{
    for (const CMenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (item.IsPopup()) {
            // Each submenu gets its own Fill, so its aboutToShow refresh is connected as well.
            Fill(*menu.addMenu(QString::fromStdString(item.strText)), item.aItems, router, send);
        } else {
            QAction* action = menu.addAction(QString::fromStdString(item.strText));
            action->setObjectName(QStringLiteral("cmd%1").arg(item.nId));
            action->setProperty(kCommandId, item.nId);
            action->setStatusTip(QString::fromStdString(CFrameRules::Prompt(item.nId)));
            // The text after the tab is the accelerator's: the keys
            // themselves are the main window's accelerator table.
            action->setShortcutContext(Qt::WidgetShortcut);
            QObject::connect(action, &QAction::triggered, &menu, [send, id = item.nId] { send(id); });
        }
    }
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &router] { Refresh(menu, router); });
}

void CMenuBuilder::FillMenuBar(QMenuBar& bar, int resourceId, const CCommandRouter& router, const Send& send)
{
    const std::vector<CMenuItem>* popups = CMenuTemplates::Find(resourceId);
    if (!popups)
        return;
    for (const CMenuItem& popup : *popups) {
        QMenu* menu = bar.addMenu(QString::fromStdString(popup.strText));
        Fill(*menu, popup.aItems, router, send);
    }
}

QMenu* CMenuBuilder::CreatePopup(int resourceId, const CCommandRouter& router, const Send& send, QWidget* parent)
{
    const std::vector<CMenuItem>* popups = CMenuTemplates::Find(resourceId);
    // Only the resource's first popup is used; an unknown or empty resource gives nullptr.
    if (!popups || popups->empty())
        return nullptr;
    auto* menu = new QMenu(QString::fromStdString(popups->front().strText), parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Fill(*menu, popups->front().aItems, router, send);
    return menu;
}

void CMenuBuilder::Refresh(QMenu& menu, const CCommandRouter& router)
{
    for (QAction* action : menu.actions()) {
        // Submenus are refreshed along with their parent, so they are current before they open.
        if (action->menu()) {
            Refresh(*action->menu(), router);
            continue;
        }
        const int id = CommandOf(*action);
        // Actions without a command id are left as they are.
        if (id == 0)
            continue;
        const CCmdUI ui = router.Update(id);
        action->setEnabled(ui.bEnabled);
        // An item is checkable only while it is checked, so unchecked items show no check box.
        action->setCheckable(ui.bChecked);
        action->setChecked(ui.bChecked);
        // Empty text from the router keeps the current label.
        if (!ui.text.empty())
            action->setText(QString::fromStdString(ui.text));
    }
}

QAction* CMenuBuilder::FindAction(const QMenu& menu, int id)
{
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            // Depth-first: the first match in menu order wins, and an action that opens a submenu
            // never matches itself.
            if (QAction* found = FindAction(*action->menu(), id))
                return found;
        } else if (CommandOf(*action) == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace varnel
