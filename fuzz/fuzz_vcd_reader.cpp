// Fuzzes the vcd reader (CVcdReader): the file is the input.
#include "PodReaderFuzz.h"
#include "data/CVcdReader.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks a sampling period (the dump's step or one of a
    // few), a reading of unknown levels and a small read buffer, so that
    // short inputs already cross many buffer refills.
    const uint8_t pick = size > 0 ? data[0] : 0;
    CPodOpenOptions options;
    options.dPeriod = (pick % 4) * 1e-9;
    options.eUnknown = static_cast<CPodOpenOptions::Unknown>((pick / 4) % 3);
    options.nTextBufferBytes = size_t(1) << (pick / 16 % 8); // 1 to 128 bytes
    return FuzzReader(data, size, [&](const std::string& path, std::string& error) {
        std::string notice;
        return CVcdReader::Read(path, options, error, notice);
    });
}
