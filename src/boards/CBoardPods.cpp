/*
 * Presents a chain of boards as the pods of a pod source. Each call walks from the first board
 * along m_pNext to the board at the pod's position, then forwards to that board's own virtual
 * operations, using one pattern index shared by the whole chain. Input boards are told apart by
 * dynamic_cast: they read only through GetRun, their first index comes from the pretrigger of
 * their last capture, and they are never writable. Sample indices passed in are checked against
 * the pod's first index and length before any board is asked.
 */
#include "boards/CBoardPods.h"

#include <algorithm>
#include <cstdint>

#include "boards/CBoard.h"
#include "boards/CInputBoard.h"
#include "data/CPatternItem.h"
#include "patterns/CPatternPods.h"

namespace varnel {

// The index is stored first, so GetLength, GetChannelName and MarkModified use it even when there
// is no chain; only the first board is called directly.
void CBoardPods::SelectPattern(int index)
{
    m_nPattern = index;
    if (m_pFirst)
        m_pFirst->SelectPattern(index);
}

// Walks pod steps from the first board, and a negative pod gives nullptr at once. A pod past the
// end runs out of links: pod 3 of a two-board chain reaches null after the second step.
CBoard* CBoardPods::Board(int pod) const
{
    CBoard* board = pod >= 0 ? m_pFirst : nullptr;
    for (int p = 0; board && p < pod; ++p)
        board = board->m_pNext;
    return board;
}

int CBoardPods::GetPodCount() const
{
    return m_pFirst ? m_pFirst->ChainLength() : 0;
}

int CBoardPods::GetBits(int pod) const
{
    const CBoard* board = Board(pod);
    return board ? board->m_nBits : 0;
}

int CBoardPods::GetLength(int pod) const
{
    // Clamping to 0 makes the range checks in GetRun and GetSample reject every index of such a
    // pod.
    CBoard* board = Board(pod);
    // A pattern index the board does not have gives -1.
    return board ? std::max(board->GetPatternLength(m_nPattern), 0) : 0;
}

int CBoardPods::GetFirstIndex(int pod) const
{
    // With no board behind the pod, its first index is 0.
    CBoard* board = Board(pod);
    if (!board)
        return 0;
    // The capture's own pretrigger: the pretrigger setting can differ from it
    // (by the trigger address's remainder, or a change since the capture).
    if (const auto* input = dynamic_cast<const CInputBoard*>(board))
        return -input->m_nCapturedPretrigger;
    return -board->GetPretrigger();
}

std::string CBoardPods::GetChannelName(int pod, int bit) const
{
    const CBoard* board = Board(pod);
    CPatternItem* item = board ? board->m_aPatterns.GetAt(m_nPattern) : nullptr;
    return item ? CPatternPods(*item).GetChannelName(0, bit) : std::string();
}

double CBoardPods::GetSamplePeriod() const
{
    return m_pFirst ? m_pFirst->GetSamplePeriod() * 1e-9 : 0.0;
}

std::span<uint8_t> CBoardPods::GetRun(int pod, int index, int count) const
{
    CBoard* board = Board(pod);
    const int first = GetFirstIndex(pod);
    // The difference is taken in 64 bits so that index minus a large negative first index cannot
    // overflow. For example, first -512 and length 2560 accept indices -512 through 2047.
    if (!board || count <= 0 || index < first || int64_t(index) - first >= GetLength(pod))
        return {};
    // n carries the requested count in and the count the board could hand out back; RunOf receives
    // both with the sample byte width.
    int n = count;
    uint8_t* p = board->GetSamples(index, &n);
    return RunOf(p, n, count, board->m_nBytes);
}

std::span<const uint8_t> CBoardPods::ReadRun(int pod, int index, int count, std::vector<uint8_t>& buffer) const
{
    CBoard* board = Board(pod);
    if (!board || dynamic_cast<const CInputBoard*>(board))
        return GetRun(pod, index, count);
    // An output board reads its current pattern item from index 0, as
    // CBoard::GetSamples does.
    CPatternItem* item = board->m_aPatterns.GetAt(board->m_nPattern);
    // The item's own ReadRun is used only when its sample width matches the board's; with no
    // current item, or a different width, the board's GetRun path serves.
    return item && board->m_nBytes == item->m_nBytes ? item->ReadRun(index, count, buffer) : GetRun(pod, index, count);
}

uint32_t CBoardPods::GetSample(int pod, int index, bool* ok) const
{
    CBoard* board = Board(pod);
    const int first = GetFirstIndex(pod);
    // The pod range is checked first, so the board is asked only for indices inside its pattern or
    // capture; an input board can still clear the flag, for example while it is capturing.
    bool valid = board && index >= first && int64_t(index) - first < GetLength(pod);
    uint32_t value = 0;
    // An output board leaves the flag as it is: inside its pattern every
    // sample can be read.
    if (valid)
        value = board->GetSample(index, &valid);
    if (ok)
        *ok = valid;
    // A failed read returns 0 whatever value the board produced.
    return valid ? value : 0;
}

bool CBoardPods::IsWritable(int pod) const
{
    CBoard* board = Board(pod);
    // A capture is never writable; an output pod is writable only when its current pattern item
    // exists and has m_bWritable set.
    if (!board || dynamic_cast<const CInputBoard*>(board))
        return false;
    const CPatternItem* item = board->m_aPatterns.GetAt(m_nPattern);
    return item && item->m_bWritable;
}

bool CBoardPods::SetLength(int pod, int n)
{
    CBoard* board = Board(pod);
    return board && board->SetPatternLength(m_nPattern, n);
}

int CBoardPods::DeleteSamples(int pod, int index, int count)
{
    // The resulting length is returned even when there is no board (0) or the board refused the
    // deletion.
    if (CBoard* board = Board(pod))
        board->DeleteSamples(m_nPattern, index, count);
    return GetLength(pod);
}

void CBoardPods::MarkModified()
{
    // Boards that have no item at the current pattern index are skipped.
    for (CBoard* board = m_pFirst; board; board = board->m_pNext)
        if (CPatternItem* item = board->m_aPatterns.GetAt(m_nPattern))
            item->m_bModified = 1;
}

} // namespace varnel
