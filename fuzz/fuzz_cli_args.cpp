// Fuzzes varnel-cli's argument parser: the input is a list of words
// separated by NUL bytes, parsed with the options convert declares (the
// command with the most) and with none (info), then every option is asked
// for as the commands ask for it.
#include <cstdint>
#include <string>
#include <vector>

#include "CCliArguments.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }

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
    return 0;
}
