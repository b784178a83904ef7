// Fuzzes varnel's own command line: the input is a list of arguments
// separated by NUL bytes. The board numbers are read as atoi reads them,
// saturated, and every argument that selects no board is a file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CCommandLine.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    CCommandLine line;
    line.Parse(args);
    if (line.m_aFiles.size() > args.size())
        abort();
    for (const std::string& arg : args)
        CCommandLine::AtoI(arg);
    return 0;
}
