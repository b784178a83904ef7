/*
 * Finds driver folders by testing for a library next to its configuration file. It lists the base
 * first and the qualifying subfolders by name, and maps a stored choice to a name (InForce) or to
 * a load path (Resolve).
 */
#include "platform/CDriverFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace varnel {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path)
{
    std::error_code ec;
    // The error_code overload reports unreadable paths as absent instead of throwing.
    return fs::exists(path, ec);
}

// A driver library beside its configuration file: a folder of test
// libraries without one is no choice for the user.
bool IsDriverFolder(const fs::path& dir)
{
    return (Exists(dir / "libsorel_drv.so") && Exists(dir / "SORELSCP.INC")) ||
           (Exists(dir / "libptxwin.so") && Exists(dir / "PATTRIX.INC"));
}

} // namespace

std::vector<CDriverFolder> CDriverFolders::List(const std::string& base)
{
    std::vector<CDriverFolder> folders;
    // An empty base, or a base without drivers, gives an empty list, so InForce falls back to
    // kBaseName and Resolve falls back to base.
    if (base.empty() || !IsDriverFolder(base))
        return folders;
    folders.push_back({kBaseName, base});
    std::error_code ec;
    std::vector<CDriverFolder> subfolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        // A subfolder named like the base is skipped so that each name in the list is unique.
        if (name != kBaseName && entry.is_directory(ec) && IsDriverFolder(entry.path()))
            subfolders.push_back({name, entry.path().string()});
    }
    std::sort(subfolders.begin(), subfolders.end(),
              [](const CDriverFolder& a, const CDriverFolder& b) { return a.strName < b.strName; });
    folders.insert(folders.end(), subfolders.begin(), subfolders.end());
    return folders;
}

std::string CDriverFolders::InForce(const std::string& base, const std::string& chosen)
{
    for (const CDriverFolder& folder : List(base))
        if (folder.strName == chosen)
            return chosen;
    return kBaseName;
}

std::string CDriverFolders::Resolve(const char* env, const std::string& base, const std::string& chosen)
{
    // A set variable wins, even an empty one.
    if (env)
        return env;
    // Example: with base /d and chosen sigrok, where /d/sigrok qualifies, the result is /d/sigrok.
    // A chosen name no longer listed gives /d.
    for (const CDriverFolder& folder : List(base))
        if (folder.strName == chosen)
            return folder.strPath;
    return base;
}

std::string CDriverFolders::ChoiceNote(const std::string& name, bool bOverridden)
{
    std::string note = "Driver folder \"" + name + "\" chosen: it is used from the next start of Varnel.";
    if (bOverridden)
        note += " VARNEL_DRIVER_DIR is set and overrides it.";
    return note;
}

} // namespace varnel
