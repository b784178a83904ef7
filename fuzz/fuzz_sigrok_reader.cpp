// Fuzzes the sigrok reader (CSigrokReader): the file is the input.
#include "PodReaderFuzz.h"
#include "data/CSigrokReader.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzReader(data, size, [&](const std::string& path, std::string& error) {
        std::string notice;
        return CSigrokReader::Read(path, error, notice);
    });
}
