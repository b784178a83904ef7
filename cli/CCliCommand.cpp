#include "CCliCommand.h"

#include <cstdio>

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

bool CCliCommand::PrintHelpIfAsked(const std::vector<std::string>& args) const
{
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(Help(), stdout);
            return true;
        }
    }
    return false;
}

} // namespace varnel
