// Fuzzes the vcd reader (CVcdReader): the file is the input.
#include "PodReaderFuzz.h"
#include "data/CVcdReader.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks a sampling period: the dump's step or one of a few.
    const double period = size > 0 ? (data[0] % 4) * 1e-9 : 0;
    return FuzzReader(
        data, size, [&](const std::string& path, std::string& error) { return CVcdReader::Read(path, period, error); });
}
