// Fuzzes the signal-file reader: the header checks, the read range, every
// read option and width, the block cache and loading into a sample block,
// mapped or not, with and without a working copy. The input is the file (an
// in-memory file); bytes of it also pick the width, the read option, the File
// Format choice, the mapping threshold and whether a working copy is made.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CMemoryFile.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "support/CQuietPlatform.h"

using namespace varnel;

namespace {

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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Working copies go to memory, like the input.
    setenv("TMPDIR", "/dev/shm", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietPlatform platform;
    static CPlatformScope scope(platform);
    static CMemoryFile input("varnel-fuzz-sig");
    if (!input.Write(data, size))
        return 0;
    const char* path = input.Path().c_str();

    // The choice comes from the bytes the header keeps reserved, so it varies
    // without spoiling the header's checks.
    auto byte = [&](size_t at) { return at < size ? data[at] : uint8_t(0); };
    CFileFormatChoice choice;
    choice.nStart = static_cast<int8_t>(byte(309)) * 16;
    choice.nEnd = static_cast<int16_t>(byte(310) | byte(311) << 8);
    choice.nStartBit = byte(312) % 40 - 4;
    choice.nWidth = byte(343) % 40 - 4;
    choice.nReadOption = byte(344) % 5;
    CConsolePlatform::CFileFormatAnswerScope answer([&](const CFileFormatRequest&) { return choice; });

    // One width and read option per input, from the padding at the end of
    // the header: the fuzzer's mutations reach every combination.
    static const int kDestBits[] = {8, 12, 16, 24, 32, 7};
    CSignalFile file;
    file.m_nReadOption = byte(421) % 3 + 1;
    if (file.Open(path, kDestBits[byte(420) % 6], false, (byte(0) & 1) != 0) == CSignalFile::OpenOk)
        ReadEverywhere(file);
    if (byte(1) & 1) {
        // Small inputs reach mapping (and its working copies) through a
        // lowered threshold.
        CPatternItem::SetMapThreshold((byte(1) & 2) ? 256 : CPatternItem::MaxInMemoryBytes);
        platform.m_bNoTempFiles = (byte(1) & 4) != 0;
        CPatternItem item;
        if (item.LoadFile((byte(1) & 8) ? 16 : 32, path)) {
            item.GetSample(item.m_nLength - 1);
            item.GetSample(item.m_nLength / 2);
            if (item.IsMapped()) {
                item.MapWindow(item.m_nLength / 2);
                int count = 8;
                item.GetSamples(item.m_nLength - 1, &count);
            }
        }
    }
    return 0;
}
