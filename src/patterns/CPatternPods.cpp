/*
 * Maps IPodSource calls onto the single CPatternItem that Item() reaches: pod 0 only, and for a
 * list, whatever Current() returns at that call. Every method treats a missing item as a pod
 * without data, answering 0, an empty span or false. Reads, length changes and deletions are
 * forwarded to the item. GetRun passes what the item hands out to RunOf together with the
 * requested count.
 */
#include "patterns/CPatternPods.h"

#include <algorithm>

#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "patterns/CPatternList.h"

namespace varnel {

CPatternItem* CPatternPods::Item(int pod) const
{
    if (pod != 0)
        return nullptr;
    // Only one of the two pointers is set by the constructors; a list with no current entry yields
    // nullptr.
    return m_pList ? m_pList->Current() : m_pItem;
}

int CPatternPods::GetBits(int pod) const
{
    const CPatternItem* item = Item(pod);
    return item ? item->m_nBits : 0;
}

std::string CPatternPods::GetChannelName(int pod, int bit) const
{
    const CPatternItem* item = Item(pod);
    if (!item || !item->m_pFile || bit < 0)
        return {};
    const std::vector<std::string>& names = item->m_pFile->ChannelNames();
    return size_t(bit) < names.size() ? names[size_t(bit)] : std::string();
}

int CPatternPods::GetLength(int pod) const
{
    const CPatternItem* item = Item(pod);
    // A negative item length is reported as 0.
    return item ? std::max(item->m_nLength, 0) : 0;
}

std::span<uint8_t> CPatternPods::GetRun(int pod, int index, int count) const
{
    CPatternItem* item = Item(pod);
    // The index is checked against the item's length before GetSamples is asked for it.
    if (!item || count <= 0 || index < 0 || index >= item->m_nLength)
        return {};
    int n = count;
    uint8_t* p = item->GetSamples(index, &n);
    // A mapped item hands out the rest of its window, more than asked.
    return RunOf(p, n, count, item->m_nBytes);
}

std::span<const uint8_t> CPatternPods::ReadRun(int pod, int index, int count, std::vector<uint8_t>& buffer) const
{
    CPatternItem* item = Item(pod);
    return item ? item->ReadRun(index, count, buffer) : std::span<const uint8_t>();
}

uint32_t CPatternPods::GetSample(int pod, int index, bool* ok) const
{
    CPatternItem* item = Item(pod);
    // An out-of-range index or missing item returns 0, and *ok, when given, tells that apart from
    // a real 0 sample.
    const bool valid = item && index >= 0 && index < item->m_nLength;
    if (ok)
        *ok = valid;
    return valid ? item->GetSample(index) : 0;
}

bool CPatternPods::IsWritable(int pod) const
{
    const CPatternItem* item = Item(pod);
    return item && item->m_bWritable;
}

bool CPatternPods::SetLength(int pod, int n)
{
    CPatternItem* item = Item(pod);
    return item && item->SetLength(n);
}

int CPatternPods::DeleteSamples(int pod, int index, int count)
{
    // The item tells the user when it cannot delete (a mapped item); the
    // length it has afterwards is the answer either way.
    if (CPatternItem* item = Item(pod))
        item->DeleteSamples(index, count);
    return GetLength(pod);
}

void CPatternPods::MarkModified()
{
    // Always pod 0, the only pod there is.
    if (CPatternItem* item = Item(0))
        item->m_bModified = 1;
}

} // namespace varnel
