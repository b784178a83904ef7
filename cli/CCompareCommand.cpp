/*
 * Runs compare. It parses the options CComparison declares, opens both files through CCliPodFile,
 * and has CComparison run the engine into a CCompareReport. It then prints the report as text or
 * JSON. A file that does not open, or offsets that leave nothing to compare, give ExitUsage;
 * differences give ExitFailed.
 */
#include "CCompareCommand.h"

#include <cstdio>

#include "CCliArguments.h"
#include "CCliPodFile.h"
#include "CComparison.h"
#include "data/IPodSource.h"

namespace varnel {

const char* CCompareCommand::Help() const
{
    // Built once, on the first call, so the returned pointer stays valid for the rest of the
    // program.
    static const std::string help = std::string("Usage: varnel-cli compare A B [options]\n"
                                                "\n"
                                                "Compares file B with file A sample by sample over the low bits of\n"
                                                "every pod both have, and prints the number of differing positions,\n"
                                                "the first and the last, and the first differing positions with both\n"
                                                "values in hexadecimal, by pod.\n"
                                                "\n") +
                                    CComparison::Help() +
                                    "  --help                show this help\n"
                                    "\n"
                                    "Exit status: 0 no differences, 1 differences found, 2 trouble (also when\n"
                                    "the offsets leave nothing to compare).\n";
    return help.c_str();
}

int CCompareCommand::Run(const std::vector<std::string>& args)
{
    // Help is checked before parsing, so --help works even next to an option that would not parse.
    if (PrintHelpIfAsked(args))
        return ExitOk;
    CCliArguments a(CComparison::ValueOptions(), CComparison::Flags());
    CComparison comparison;
    std::string error;
    if (!a.Parse(args))
        return UsageError(a.Error());
    // Options are checked before the file count, so a bad option is reported before a missing
    // file.
    if (!comparison.Parse(a, error))
        return UsageError(error);
    if (a.Positional().size() != 2)
        return UsageError("give two files to compare");
    const std::string& pathA = a.Positional()[0];
    const std::string& pathB = a.Positional()[1];
    auto fileA = CCliPodFile::Open(pathA, error);
    if (!fileA)
        return Trouble(error);
    auto fileB = CCliPodFile::Open(pathB, error);
    if (!fileB)
        return Trouble(error);
    auto report = comparison.Run(*fileA, *fileB, pathA, pathB);
    // Checked before any output, so no report is printed when the offsets left nothing to compare.
    if (const std::string nothing = comparison.NothingCompared(*fileA, *fileB, *report); !nothing.empty())
        return Trouble(nothing);
    if (comparison.Json())
        std::printf("%s\n", report->Json().c_str());
    else
        report->PrintText(stdout);
    // The exit status rests on the total count, not on how many positions were listed.
    return report->Total() ? ExitFailed : ExitOk;
}

} // namespace varnel
