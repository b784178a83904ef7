/*
 * Builds a checkable menu of the driver folders that CDriverFolders lists under the install's
 * driver directory, with the entry chosen by CDriverFolders::InForce from the profile value
 * checked. Rebuild runs at construction and again before each showing, so the entries follow the
 * folders present at that moment. Choosing an entry writes its name to the profile and passes the
 * text from CDriverFolders::ChoiceNote to the callback given at construction.
 */
#include "app/gui/CDriverFolderMenu.h"

#include <QActionGroup>

#include <cstdlib>

#include "platform/CDriverFolders.h"
#include "platform/CInstallLayout.h"
#include "platform/IPlatform.h"

namespace varnel {

CDriverFolderMenu::CDriverFolderMenu(QWidget* parent, Note note)
    : QMenu(QStringLiteral("Driver &Folder"), parent), m_fnNote(std::move(note))
{
    setObjectName(QStringLiteral("driverFolderMenu"));
    // Rebuilding on aboutToShow makes the check follow a profile value written by an earlier
    // choice.
    connect(this, &QMenu::aboutToShow, this, &CDriverFolderMenu::Rebuild);
    Rebuild();
}

void CDriverFolderMenu::Rebuild()
{
    clear();
    const std::string base = CInstallLayout::DriverDirectory(Platform().ApplicationDirectory());
    const std::string inForce =
        CDriverFolders::InForce(base, Platform().GetProfileString(CDriverFolders::kSection, CDriverFolders::kKey));
    // Read once per rebuild and captured by each entry's lambda, so the note reflects whether the
    // variable was set when the menu was opened.
    const bool bOverridden = std::getenv("VARNEL_DRIVER_DIR") != nullptr;
    // An action group is exclusive by default, so only one folder shows as checked after a choice.
    auto* group = new QActionGroup(this);
    for (const CDriverFolder& folder : CDriverFolders::List(base)) {
        QAction* action = addAction(QString::fromStdString(folder.strName));
        action->setCheckable(true);
        action->setChecked(folder.strName == inForce);
        action->setStatusTip(QString::fromStdString(folder.strPath));
        group->addAction(action);
        // The name is captured by value because the folder reference dies with the loop.
        connect(action, &QAction::triggered, this, [this, name = folder.strName, bOverridden] {
            Platform().WriteProfileString(CDriverFolders::kSection, CDriverFolders::kKey, name);
            m_fnNote(CDriverFolders::ChoiceNote(name, bOverridden));
        });
    }
    // Only when no folder was listed: a disabled placeholder keeps the submenu from being blank.
    if (actions().isEmpty())
        addAction(QStringLiteral("(no driver folder installed)"))->setEnabled(false);
}

} // namespace varnel
