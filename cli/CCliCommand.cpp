/*
 * Shared reporting and help handling for the commands. Each message goes to stderr with the
 * program's name in front, and the function returns the exit status that kind of trouble calls
 * for; UsageError also adds a pointer to the command's help.
 */
#include "CCliCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "data/CSignalFile.h"
#include "platform/IPlatform.h"
#include "resources/CStringTable.h"

namespace varnel {

int CCliCommand::UsageError(const std::string& text) const
{
    std::fprintf(stderr, "varnel-cli %s: %s\nTry 'varnel-cli %s --help'.\n", Name(), text.c_str(), Name());
    return ExitUsage;
}

int CCliCommand::Failure(const std::string& text)
{
    std::fprintf(stderr, "varnel-cli: %s\n", text.c_str());
    return ExitFailed;
}

int CCliCommand::Trouble(const std::string& text)
{
    std::fprintf(stderr, "varnel-cli: %s\n", text.c_str());
    return ExitUsage;
}

int CCliCommand::OpenFailure(const std::string& path, int result)
{
    // Only for a not-found result is the system asked why. faccessat with AT_EACCESS checks read
    // access with the effective ids, and its errno supplies the reason text.
    std::string text = path + ": " + CStringTable::Load(result);
    // The file may exist and still not open: ask the system why.
    if (result == CSignalFile::OpenNotFound && faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
        text += "\n" + Platform().ErrorText(errno);
    return Failure(text);
}

bool CCliCommand::PrintHelpIfAsked(const std::vector<std::string>& args) const
{
    for (const auto& a : args) {
        // Words after "--" are never taken as a request for help.
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            std::fputs(Help(), stdout);
            return true;
        }
    }
    return false;
}

} // namespace varnel
