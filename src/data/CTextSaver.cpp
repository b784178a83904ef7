#include "data/CTextSaver.h"

#include <algorithm>
#include <climits>

#include "data/CPatternItem.h"
#include "data/CSaveProgress.h"
#include "data/CSignalFile.h"

namespace varnel {

bool CTextSaver::Save(CPatternItem& item, CSignalFile& file, CSignalSaveInfo& info)
{
    return Save(file, info, item.m_nBits, item.m_nBytes, std::max(item.m_nLength, 0), 0.0,
                [&item](int64_t first, int* count) -> const uint8_t* {
                    return item.GetSamples(static_cast<int>(first), count);
                });
}

bool CTextSaver::Save(CSignalFile& file, CSignalSaveInfo& info, int bits, int bytesPerSample, int64_t count,
                      double startTime, const CSampleSource& source)
{
    file.m_header.nSampleBits = static_cast<int16_t>(bits);
    info.m_dTime = startTime;
    const uint64_t lineLength = CSignalFile::TextLineLength(info);
    const uint64_t total = lineLength * uint64_t(std::max<int64_t>(count, 0));
    if (!file.EnsureDiskSpace(total))
        return false;

    CSaveProgress progress(total);
    int64_t written = 0;
    while (written < count) {
        int n = static_cast<int>(std::min<int64_t>(count - written, INT_MAX / 4));
        const uint8_t* p = source(written, &n);
        if (!p || n <= 0)
            break;
        n = static_cast<int>(std::min<int64_t>(n, count - written));
        file.WriteText(p, static_cast<unsigned>(n) * static_cast<unsigned>(bytesPerSample), &info);
        written += n;
        if (written < count)
            progress.Step(written, count, uint64_t(written) * lineLength);
    }
    progress.Finish();
    return file.FinishSave(written >= count);
}

} // namespace varnel
