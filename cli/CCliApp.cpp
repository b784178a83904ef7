#include "CCliApp.h"

#include <cstdio>

#include "CCompareCommand.h"
#include "CConvertCommand.h"
#include "CInfoCommand.h"
#include "CRunCommand.h"
#include "CSynthCommand.h"

namespace varnel {

CCliApp::CCliApp()
{
    m_aCommands.push_back(std::make_unique<CSynthCommand>());
    m_aCommands.push_back(std::make_unique<CInfoCommand>());
    m_aCommands.push_back(std::make_unique<CConvertCommand>());
    m_aCommands.push_back(std::make_unique<CCompareCommand>());
    m_aCommands.push_back(std::make_unique<CRunCommand>());
}

void CCliApp::PrintUsage(FILE* to) const
{
    std::fprintf(to, "Usage: varnel-cli COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const auto& c : m_aCommands)
        std::fprintf(to, "  %-10s %s\n", c->Name(), c->Summary());
    std::fprintf(to, "\n'varnel-cli COMMAND --help' describes a command.\n");
}

int CCliApp::Run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        PrintUsage(stderr);
        return CCliCommand::ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(stdout);
        return CCliCommand::ExitOk;
    }
    for (const auto& c : m_aCommands)
        if (args[0] == c->Name())
            return c->Run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::fprintf(stderr, "varnel-cli: unknown command '%s'\n", args[0].c_str());
    PrintUsage(stderr);
    return CCliCommand::ExitUsage;
}

} // namespace varnel
