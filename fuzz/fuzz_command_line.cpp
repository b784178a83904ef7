// Fuzzes varnel's own command line: the input is a list of arguments
// separated by NUL bytes. The board numbers are read as atoi reads them,
// saturated, and every argument that selects no board is a file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "NulSeparated.h"
#include "app/CCommandLine.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> args = NulSeparated(data, size);
    CCommandLine line;
    line.Parse(args);
    if (line.m_aFiles.size() > args.size())
        abort();
    for (const std::string& arg : args)
        CCommandLine::AtoI(arg);
    return 0;
}
