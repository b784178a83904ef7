#pragma once

#include <QMenu>

#include <functional>
#include <string>

namespace varnel {

// Setup > Driver Folder: the installed driver folders (CDriverFolders), the
// one in the profile checked. Picking one writes the profile and hands the
// note for the status bar to the frame; the drivers load at the next start.
class CDriverFolderMenu : public QMenu {
public:
    using Note = std::function<void(const std::string&)>;
    CDriverFolderMenu(QWidget* parent, Note note);

private:
    void Rebuild();
    Note m_fnNote;
};

} // namespace varnel
