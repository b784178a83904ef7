// Fuzzes the signal-file reader: the header checks, the read range, every
// read option and width, the block cache and loading into a sample block.
// The input is the file; its first bytes also pick the File Format choice.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CFuzzPlatform.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"

using namespace varnel;

namespace {

// The file the input is written to; removed when the fuzzer exits.
char g_szInput[] = "/tmp/varnel-fuzz-sig-XXXXXX";

std::string InputPath()
{
    static const bool made = [] {
        int fd = mkstemp(g_szInput);
        if (fd < 0)
            return false;
        close(fd);
        std::atexit([] { unlink(g_szInput); });
        return true;
    }();
    return made ? std::string(g_szInput) : std::string();
}

void ReadEverywhere(CSignalFile& file)
{
    const int n = file.GetSampleCount();
    std::vector<uint32_t> buf(512);
    for (int first : {0, n / 2, std::max(n - 100, 0)}) {
        int count = std::min(static_cast<int>(buf.size()), std::max(n - first, 0) + 3);
        file.ReadSamples(buf.data(), first, count);
    }
    file.RawSample(-1);
    file.RawSample(int64_t(1) << 40);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzPlatform platform;
    static CPlatformScope scope(platform);
    const std::string path = InputPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // The choice comes from the bytes the header keeps reserved, so it varies
    // without spoiling the header's checks.
    auto byte = [&](size_t at) { return at < size ? data[at] : uint8_t(0); };
    CFileFormatChoice choice;
    choice.nStart = static_cast<int8_t>(byte(309)) * 16;
    choice.nEnd = static_cast<int16_t>(byte(310) | byte(311) << 8);
    choice.nStartBit = byte(312) % 40 - 4;
    choice.nWidth = byte(343) % 40 - 4;
    choice.nReadOption = byte(344) % 5;
    platform.m_choice = choice;

    for (int destBits : {8, 12, 16, 24, 32, 7}) {
        for (int option : {1, 2, 3}) {
            CSignalFile file;
            file.m_nReadOption = option;
            if (file.Open(path.c_str(), destBits, false, (byte(0) & 1) != 0) != CSignalFile::OpenOk)
                break;
            ReadEverywhere(file);
        }
    }
    if (byte(1) & 1) {
        CPatternItem item;
        if (item.LoadFile(32, path.c_str())) {
            item.GetSample(item.m_nLength - 1);
            item.GetSample(item.m_nLength / 2);
        }
    }
    return 0;
}
