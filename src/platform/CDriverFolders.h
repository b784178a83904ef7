#pragma once

#include <string>
#include <vector>

namespace varnel {

// One installed driver folder: its name in the setting and the menu, and
// where it lies.
struct CDriverFolder {
    std::string strName;
    std::string strPath;
};

// The installed driver folders and which one the drivers load from. The
// driver folder itself holds the simulated bench ("sim"); each subfolder
// holding a driver library with its configuration file (the sigrok input
// driver's "sigrok") is another. The user's choice is kept in the profile by
// name and read at start-up; $VARNEL_DRIVER_DIR overrides it.
class CDriverFolders {
public:
    static constexpr const char* kBaseName = "sim";
    static constexpr const char* kSection = "Drivers";
    static constexpr const char* kKey = "Folder";

    // The driver folders under base, the base first, the others by name.
    static std::vector<CDriverFolder> List(const std::string& base);
    // The folder to load from: env when set (empty means no drivers), else
    // the chosen folder when it is still installed, else base.
    static std::string Resolve(const char* env, const std::string& base, const std::string& chosen);
    // The name of the folder in force among List(base) for a choice: the
    // choice when installed, else the base's.
    static std::string InForce(const std::string& base, const std::string& chosen);
    // The status bar's note after the user picks a folder: it takes effect
    // at the next start, and not at all while $VARNEL_DRIVER_DIR is set.
    static std::string ChoiceNote(const std::string& name, bool bOverridden);
};

} // namespace varnel
