// Fuzzes the csv reader (CCsvReader): the file is the input.
#include "PodReaderFuzz.h"
#include "data/CCsvReader.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzReader(data, size,
                      [&](const std::string& path, std::string& error) { return CCsvReader::Read(path, error); });
}
