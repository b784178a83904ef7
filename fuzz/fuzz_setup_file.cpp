// Fuzzes the setup-file reader: validity and the key lookup of every
// section and key the application reads, plus a name taken from the input.
#include <cstdint>
#include <string>

#include "data/CSetupReader.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSetupReader reader(text);
    if (!reader.IsValid())
        return 0;
    static const char* const kSections[] = {"option", "output", "output board", "input", "input board", ""};
    static const char* const kKeys[] = {
        "sync scroll", "compare mode", "draw mode", "list mode", "timing mode", "opcode", "trigger source",
        "trigger slope", "trigger imped", "trigger level", "clock index", "clock imped", "clock level", "loop",
        "sync out", "data transfer", "board mode", "multiple record", "input range", "trigger depth",
        "trigger timeout", "pretrigger", "clock edge", "ext clock delay", "ext clock rate", "",
    };
    int value = 0;
    for (const char* section : kSections)
        for (const char* key : kKeys)
            reader.Find(section, key, &value);
    // Names from the input itself: its first line as section and key.
    const std::string line = text.substr(0, text.find('\n'));
    reader.Find(line, line, &value);
    return 0;
}
