/*
 * Saves one pod as text lines. It sets the header's bit count and the time of the first line,
 * checks the disk for room for every line, then reads the pod in steps of about StepBytes of raw
 * samples. Each run is written as text, and the progress window moves at step boundaries. The file
 * is committed only when every sample was written.
 */
#include "data/CTextSaver.h"

#include <algorithm>
#include <vector>

#include "data/CPatternItem.h"
#include "data/CSaveProgress.h"
#include "data/CSignalFile.h"
#include "data/IPodSource.h"

namespace varnel {

bool CTextSaver::Save(CSignalFile& file, CSignalSaveInfo& info, const IPodSource& pods, int pod)
{
    const int bits = pods.GetBits(pod);
    const int bytes = CPatternItem::BytesForBits(bits);
    const int first = pods.GetFirstIndex(pod);
    // A pod with no bytes per sample, or with a negative length, writes no lines.
    const int64_t count = bytes ? std::max(pods.GetLength(pod), 0) : 0;
    file.m_header.nSampleBits = static_cast<int16_t>(bits);
    info.m_dTime = double(first) * info.m_dPeriod * 1e-9;
    const uint64_t lineLength = CSignalFile::TextLineLength(info);
    const uint64_t total = lineLength * uint64_t(count);
    if (!file.EnsureDiskSpace(total))
        return false;

    CSaveProgress progress(total);
    // Samples per step, at least 1. For example, 2-byte samples give 65,536.
    const int64_t step = std::max<int64_t>(StepBytes / std::max(bytes, 1), 1);
    int64_t written = 0;
    std::vector<uint8_t> buffer;
    while (written < count) {
        // The end is the next multiple of step, so a short run resumes within the same step. For
        // example, a step of 65,536 with 70,000 samples written gives an end of 131,072.
        const int64_t stepEnd = std::min(count, (written / step + 1) * step);
        const auto run =
            pods.ReadRun(pod, static_cast<int>(first + written), static_cast<int>(stepEnd - written), buffer);
        if (run.empty())
            break;
        file.WriteText(run.data(), static_cast<unsigned>(run.size()), &info);
        written += int64_t(run.size()) / bytes;
        if (written == stepEnd && written < count)
            progress.Step(written, count, uint64_t(written) * lineLength);
    }
    progress.Finish();
    return file.FinishSave(written >= count);
}

} // namespace varnel
