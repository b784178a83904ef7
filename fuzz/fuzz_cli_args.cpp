// Fuzzes varnel-cli's option parsers: the input is a list of words
// separated by NUL bytes, read as the sample limit every command takes, then
// with the options of convert (the command with the most), info (none),
// compare and run, each option asked for as the commands ask for it. No
// board is touched: run's options are read, nothing more.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CCliApp.h"
#include "NulSeparated.h"
#include "CCliArguments.h"
#include "CComparison.h"
#include "CRunCommand.h"
#include "data/CPodFileBuilder.h"

using namespace varnel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The usage errors the parsers say would only slow the run down.
    std::freopen("/dev/null", "w", stderr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = NulSeparated(data, size);

    std::string error;
    std::vector<std::string> rest = words;
    CCliApp::TakeSampleLimit(rest, error);
    CPodFileBuilder::SetSampleLimit(CPodFileBuilder::DefaultSampleLimit);

    CCliArguments convert({"bits", "read-option", "start-bit", "width", "to"}, {"time-column", "from-start"});
    if (convert.Parse(words)) {
        int value = 0;
        convert.Number("bits", 1, 32, &value);
        convert.Number("start-bit", 0, 31, &value);
        convert.Number("to", 0, 0x7FFFFFFF, &value);
        convert.Value("read-option");
        convert.Has("time-column");
        convert.Positional();
    }
    CCliArguments info({}, {});
    info.Parse(words);

    CCliArguments compare(CComparison::ValueOptions(), CComparison::Flags());
    if (compare.Parse(words)) {
        CComparison comparison;
        comparison.Parse(compare, error);
    }
    CRunCommand run;
    run.ParseOptions(words);
    return 0;
}
