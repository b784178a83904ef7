// Fuzzes the csv reader (CCsvReader): the file is the input.
#include "PodReaderFuzz.h"
#include "data/CCsvReader.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A small read buffer picked by the first byte: short inputs already
    // cross many buffer refills.
    const size_t buffer = size > 0 ? size_t(1) << (data[0] % 8) : 1; // 1 to 128 bytes
    return FuzzReader(data, size, [&](const std::string& path, std::string& error) {
        std::string notice;
        return CCsvReader::Read(path, buffer, error, notice);
    });
}
