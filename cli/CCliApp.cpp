/*
 * Dispatches the first argument of varnel-cli to one of the registered commands. Before the
 * command runs, TakeSampleLimit removes any --max-samples option from its arguments and applies it
 * to CPodFileBuilder's global limit. Help, an empty argument list and an unknown command all print
 * the command list: to stdout when help was asked for, to stderr otherwise.
 */
#include "CCliApp.h"

#include <cstdio>

#include "CCompareCommand.h"
#include "CConvertCommand.h"
#include "CInfoCommand.h"
#include "CRunCommand.h"
#include "CSynthCommand.h"
#include "data/CPodFileBuilder.h"
#include "platform/ParseInteger.h"

namespace varnel {

// The registration order is both the order of the usage listing and the order of the name search.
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
    std::fprintf(to,
                 "\nEvery command that reads files takes --max-samples N: the most samples a file\n"
                 "may expand to (default %lld, at most %lld).\n"
                 "\n'varnel-cli COMMAND --help' describes a command.\n",
                 static_cast<long long>(CPodFileBuilder::DefaultSampleLimit),
                 static_cast<long long>(CPodFileBuilder::MaxSamples));
}

int CCliApp::Run(const std::vector<std::string>& args)
{
    if (args.empty()) {
        PrintUsage(stderr);
        return CCliCommand::ExitUsage;
    }
    // Help is recognised here only as the first word; a command's own --help is left to that
    // command.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(stdout);
        return CCliCommand::ExitOk;
    }
    for (const auto& c : m_aCommands) {
        if (args[0] != c->Name())
            continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        std::string error;
        // The limit is taken before the command sees its arguments, so no command has to declare
        // --max-samples itself.
        if (!TakeSampleLimit(rest, error)) {
            std::fprintf(stderr, "varnel-cli: %s\n", error.c_str());
            return CCliCommand::ExitUsage;
        }
        return c->Run(rest);
    }
    std::fprintf(stderr, "varnel-cli: unknown command '%s'\n", args[0].c_str());
    PrintUsage(stderr);
    return CCliCommand::ExitUsage;
}

bool CCliApp::TakeSampleLimit(std::vector<std::string>& args, std::string& error)
{
    static const std::string kName = "--max-samples";
    // Scanning stops at "--", so a word "--max-samples" after it stays a file name.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--")
            break;
        std::string value;
        size_t taken = 1;
        if (args[i] == kName) {
            if (i + 1 == args.size()) {
                error = kName + " needs a number";
                return false;
            }
            value = args[i + 1];
            taken = 2;
        } else if (args[i].rfind(kName + "=", 0) == 0) {
            // The prefix test above matches only at position 0; for example "--max-samples=500"
            // gives the value "500".
            value = args[i].substr(kName.size() + 1);
        } else {
            continue;
        }
        const ParsedInteger n = ParseInteger(value, 10);
        // The whole value must parse: "12x" uses 2 of its 3 characters and is rejected, and so are
        // 0 and anything over MaxSamples.
        if (n.nUsed == 0 || n.nUsed != value.size() || !n.bInRange || n.nValue < 1 ||
            n.nValue > CPodFileBuilder::MaxSamples) {
            error = kName + " must be a whole number from 1 to " + std::to_string(CPodFileBuilder::MaxSamples) +
                    ", not '" + value + "'";
            return false;
        }
        // A repeated option sets the limit each time, so the last one wins.
        CPodFileBuilder::SetSampleLimit(n.nValue);
        // The one or two words are erased and i is stepped back, so the word that moved into slot
        // i is examined next. At i == 0 the decrement wraps, and ++i brings it back to 0.
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i + taken));
        --i;
    }
    return true;
}

} // namespace varnel
