/*
 * Chooses between a file beside the executable and its installed counterpart, preferring the one
 * beside it.
 */
#include "platform/CInstallLayout.h"

#include <filesystem>
#include <system_error>

#ifndef VARNEL_INSTALL_DRIVER_RELDIR
// Build definitions may replace these defaults; they are joined to appDir by string literal
// concatenation.
#define VARNEL_INSTALL_DRIVER_RELDIR "../lib/varnel/drivers"
#endif
#ifndef VARNEL_INSTALL_DOC_RELDIR
#define VARNEL_INSTALL_DOC_RELDIR "../share/doc/varnel"
#endif

namespace varnel {
namespace {

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The place beside the program unless only the installed one exists.
std::string Pick(const std::string& beside, const std::string& installed)
{
    // Example: appDir /usr/bin with no /usr/bin/drivers, but with an existing
    // /usr/bin/../lib/varnel/drivers, returns that installed path unnormalized.
    return Exists(beside) || !Exists(installed) ? beside : installed;
}

} // namespace

std::string CInstallLayout::DriverDirectory(const std::string& appDir)
{
    return Pick(appDir + "/drivers", appDir + "/" VARNEL_INSTALL_DRIVER_RELDIR);
}

std::string CInstallLayout::ManualPath(const std::string& appDir, const std::string& name)
{
    return Pick(appDir + "/" + name, appDir + "/" VARNEL_INSTALL_DOC_RELDIR "/" + name);
}

} // namespace varnel
