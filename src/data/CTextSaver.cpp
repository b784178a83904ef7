#include "CTextSaver.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "CPatternItem.h"
#include "CSignalFile.h"
#include "CStringTable.h"
#include "IPlatform.h"

namespace varnel {

namespace {

std::string ProgressText(uint64_t doneKb, uint64_t totalKb, uint32_t elapsedMs)
{
    const unsigned seconds = elapsedMs / 1000;
    char text[200];
    std::snprintf(text, sizeof text, "%llu K of %llu K saved,\nTime used = %u minute %u second",
                  static_cast<unsigned long long>(doneKb), static_cast<unsigned long long>(totalKb), seconds / 60,
                  seconds % 60);
    return text;
}

} // namespace

bool CTextSaver::Save(CPatternItem& item, CSignalFile& file, CSignalSaveInfo& info)
{
    file.m_header.nSampleBits = static_cast<int16_t>(item.m_nBits);
    info.m_dTime = 0;
    const uint64_t lineLength = CSignalFile::TextLineLength(info);
    const uint64_t total = lineLength * uint64_t(std::max(item.m_nLength, 0));
    std::string root;
    if (!file.CheckDiskSpace(total, file.m_szPath.c_str(), &root)) {
        char text[600];
        std::snprintf(text, sizeof text, CStringTable::Find(61286), root.c_str(), static_cast<int>(total / 1024));
        Platform().MessageBox(text);
        return false;
    }

    auto progress = Platform().CreateProgress(false);
    const std::string title = CStringTable::Load(61285);
    progress->SetTitle(title);
    progress->SetRange(0, 100);
    const uint32_t start = Platform().GetTickCount();

    int written = 0;
    while (written < item.m_nLength) {
        int count = item.m_nLength - written;
        const uint8_t* p = item.GetSamples(written, &count);
        if (!p || count <= 0)
            break;
        const int n = std::min(count, item.m_nLength - written);
        file.WriteText(p, static_cast<unsigned>(n) * item.m_nBytes, &info);
        written += n;
        if (written < item.m_nLength) {
            progress->SetPos(static_cast<int>(100LL * written / item.m_nLength));
            progress->SetMessage(ProgressText(uint64_t(written) * lineLength / 1024, total / 1024,
                                              Platform().GetTickCount() - start),
                                 false);
        }
    }
    const bool complete = written >= item.m_nLength;
    progress->SetPos(100);
    progress->SetTitle(title);
    progress->SetMessage(ProgressText(total / 1024, total / 1024, Platform().GetTickCount() - start), false);
    progress->Close(1);
    return file.FinishSave(complete);
}

} // namespace varnel
