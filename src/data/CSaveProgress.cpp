/*
 * Drives a platform progress window during a save. The bar shows percent done, and a string-table
 * message shows kilobytes saved of the total and the time since construction. Step updates both,
 * Finish fills the bar, shows the total and closes with 1, and Abandon closes with -1.
 */
#include "data/CSaveProgress.h"

#include <algorithm>
#include <cstdio>

#include "resources/CStringTable.h"
#include "platform/IPlatform.h"

namespace varnel {

namespace {

constexpr int TitleId = 61285;   // "Saving file to disk.  Please wait..."
constexpr int MessageId = 59147; // "%u K of %u K saved,\nTime used = %u minute %u second"

unsigned Kilobytes(uint64_t bytes)
{
    // Kilobytes are rounded down and capped at UINT32_MAX to fit the message's unsigned arguments.
    return static_cast<unsigned>(std::min<uint64_t>(bytes / 1024, UINT32_MAX));
}

} // namespace

CSaveProgress::CSaveProgress(uint64_t totalBytes)
    : m_pProgress(Platform().CreateProgress(false)), m_nTotalBytes(totalBytes), m_nStart(Platform().GetTickCount())
{
    m_pProgress->SetTitle(CStringTable::Load(TitleId));
    m_pProgress->SetRange(0, 100);
}

CSaveProgress::~CSaveProgress() = default;

int CSaveProgress::Percent(int64_t done, int64_t total)
{
    // Nothing to save counts as done. done is clamped to 0 .. total, so 3 of 8 shows 37.
    if (total <= 0)
        return 100;
    return static_cast<int>(std::clamp<int64_t>(done, 0, total) * 100 / total);
}

void CSaveProgress::ShowMessage(uint64_t doneBytes)
{
    // The tick difference is divided by 1000 as milliseconds; 125 seconds show as 2 minutes 5
    // seconds.
    const unsigned seconds = (Platform().GetTickCount() - m_nStart) / 1000;
    m_pProgress->SetMessage(
        CStringTable::Format(MessageId, Kilobytes(doneBytes), Kilobytes(m_nTotalBytes), seconds / 60, seconds % 60),
        false);
}

void CSaveProgress::Step(int64_t done, int64_t total, uint64_t doneBytes)
{
    m_pProgress->SetPos(Percent(done, total));
    ShowMessage(doneBytes);
}

void CSaveProgress::Finish()
{
    m_pProgress->SetPos(100);
    m_pProgress->SetTitle(CStringTable::Load(TitleId));
    ShowMessage(m_nTotalBytes);
    m_pProgress->Close(1);
}

void CSaveProgress::Abandon()
{
    m_pProgress->Close(-1);
}

} // namespace varnel
