/*
 * Implements the owning pattern list: bounds-checked access, creation and naming of new patterns,
 * the editing operations behind the pattern dialogs, and the walk that hands enabled patterns to
 * an output board. Editing calls take an index and refuse anything outside the list instead of
 * failing hard. Delete is the only one here that calls ClampCurrent; the others leave the current
 * index alone. ForEachLoadRun calls CheckFits once per enabled pattern and relies on
 * CPatternItem::GetSamples for contiguous runs. RoundLength and StepLength are pure helpers for
 * the editor's length field.
 */
#include "patterns/CPatternList.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>

#include "platform/Format.h"
#include "platform/IPlatform.h"

namespace varnel {

CPatternItem* CPatternList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_aItems[static_cast<size_t>(index)].get();
}

// An index at or past the end drops to the last entry, then a negative one rises to 0. For
// example, count 3 and current 5 gives 2, and current -2 gives 0. An empty list gives 0, for which
// GetAt still returns nullptr.
int CPatternList::ClampCurrent()
{
    if (m_nCurrent >= GetCount())
        m_nCurrent = std::max(GetCount() - 1, 0);
    if (m_nCurrent < 0)
        m_nCurrent = 0;
    return m_nCurrent;
}

// The item is released here when Create fails, so the caller gets either a ready pattern or
// nullptr.
std::unique_ptr<CPatternItem> CPatternList::CreatePattern(int kind, int length, int bits)
{
    auto item = std::make_unique<CPatternItem>();
    if (!item->Create(length, bits, kind))
        return nullptr;
    return item;
}

// Only names that are "Pattern" followed by a number from_chars consumes to the end are counted;
// "Pattern", "Pattern7b" or an out-of-range number are skipped. For example, names Pattern1,
// Pattern4 and Pattern give highest 4, so the new name is "Pattern5", and the title starts out
// equal to it.
std::unique_ptr<CPatternItem> CPatternList::CreateNamedPattern(int kind, int length, int bits) const
{
    auto item = CreatePattern(kind, length, bits);
    if (!item)
        return nullptr;
    constexpr std::string_view kPrefix = "Pattern";
    long long highest = 0;
    for (const auto& other : m_aItems) {
        const std::string_view name = other->m_szName;
        if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size())
            continue;
        long long number = 0;
        const auto [end, error] = std::from_chars(name.data() + kPrefix.size(), name.data() + name.size(), number);
        if (error == std::errc() && end == name.data() + name.size())
            highest = std::max(highest, number);
    }
    item->m_szName = std::string(kPrefix) + std::to_string(highest + 1);
    item->m_szTitle = item->m_szName;
    return item;
}

// Any selected outside the list, including -1, appends. For example, with count 3 and selected 1
// the item goes to index 2.
int CPatternList::Insert(int selected, std::unique_ptr<CPatternItem> item)
{
    if (selected < 0 || selected >= GetCount())
        return InsertAt(GetCount(), std::move(item));
    return InsertAt(selected + 1, std::move(item));
}

int CPatternList::InsertAt(int index, std::unique_ptr<CPatternItem> item)
{
    if (!item)
        return -1;
    // For example, -5 inserts at the front and 99 at the end; the index actually used is returned.
    index = std::clamp(index, 0, GetCount());
    m_aItems.insert(m_aItems.begin() + index, std::move(item));
    return index;
}

bool CPatternList::Replace(int selected, std::unique_ptr<CPatternItem> item)
{
    if (!item || selected < 0 || selected >= GetCount())
        return false;
    // Assigning over the unique_ptr destroys the old pattern; the current index is not changed.
    m_aItems[static_cast<size_t>(selected)] = std::move(item);
    return true;
}

// After the erase, ClampCurrent pulls the current index back when it is now past the end. For
// example, with count 3 and current 2, any deletion leaves count 2 and current 1.
bool CPatternList::Delete(int selected)
{
    if (GetCount() < 2 || selected < 0 || selected >= GetCount())
        return false;
    m_aItems.erase(m_aItems.begin() + selected);
    ClampCurrent();
    return true;
}

// selected must be 1..count-1; after the swap it points at the moved entry again.
bool CPatternList::MoveUp(int* selected)
{
    if (!selected || *selected <= 0 || *selected >= GetCount())
        return false;
    std::swap(m_aItems[*selected], m_aItems[*selected - 1]);
    --*selected;
    return true;
}

// selected must be 0..count-2.
bool CPatternList::MoveDown(int* selected)
{
    if (!selected || *selected < 0 || *selected + 1 >= GetCount())
        return false;
    std::swap(m_aItems[*selected], m_aItems[*selected + 1]);
    ++*selected;
    return true;
}

bool CPatternList::CheckFits(const CPatternItem& item, int64_t capacityBytes)
{
    // Computed in 64 bits so that length times bytes cannot overflow int. On failure a message box
    // shows both byte counts.
    int64_t bytes = int64_t(item.m_nLength) * item.m_nBytes;
    if (bytes <= capacityBytes)
        return true;
    Platform().MessageBox(
        Format("This Pattrix card cannot hold %lld bytes of data.\nCard will only be loaded with %lld bytes of data.",
               static_cast<long long>(bytes), static_cast<long long>(capacityBytes)));
    return false;
}

void CPatternList::ForEachLoadRun(int64_t capacityBytes, const std::function<void(const CPatternRun&)>& run) const
{
    // A first pass finds the last enabled pattern so its final run can carry bLast; patterns after
    // it are never visited.
    int last = -1;
    for (int i = 0; i < GetCount(); ++i)
        if (m_aItems[i]->m_bEnabled)
            last = i;
    for (int i = 0; i <= last; ++i) {
        CPatternItem& item = *m_aItems[i];
        if (!item.m_bEnabled || item.m_nBytes == 0)
            continue;
        const bool isLast = i == last;
        int64_t bytes = int64_t(item.m_nLength) * item.m_nBytes;
        if (!CheckFits(item, capacityBytes))
            bytes = capacityBytes;
        // An oversized pattern is cut to the capacity, and any partial sample is dropped. For
        // example, capacity 10 with 2-byte samples and length 8 (16 bytes) loads 5 samples.
        const int64_t samples = bytes / item.m_nBytes;
        int64_t start = 0;
        bool sentLast = false;
        while (start < samples) {
            // Each request is capped at INT_MAX / 4 samples, so count * m_nBytes below stays
            // within int for samples up to 4 bytes.
            int count = static_cast<int>(std::min<int64_t>(samples - start, INT_MAX / 4));
            const uint8_t* p = item.GetSamples(static_cast<int>(start), &count);
            if (!p || count <= 0)
                break;
            // GetSamples may hand out more than asked (a mapped window), so count is cut back to
            // what remains of this pattern.
            count = static_cast<int>(std::min<int64_t>(count, samples - start));
            start += count;
            const bool lastRun = isLast && start >= samples;
            run({p, count * item.m_nBytes, item.m_nIteration, lastRun});
            sentLast = sentLast || lastRun;
        }
        // An empty (or unreadable) last pattern still ends the sequence.
        if (isLast && !sentLast)
            run({nullptr, 0, item.m_nIteration, true});
    }
}

int CPatternList::RoundLength(int typed, int bytesPerSample)
{
    if (bytesPerSample <= 0 || typed <= 0)
        return std::max(typed, 0);
    // 8 / bytesPerSample samples make 8 bytes for 1-, 2-, 4- and 8-byte samples. For example,
    // typed 13 with 2-byte samples gives multiple 4 and length 16.
    const int multiple = 8 / std::min(bytesPerSample, 8);
    const int64_t rounded = (int64_t(typed) + multiple - 1) / multiple * multiple;
    // The cap is the largest multiple of `multiple` that fits in int.
    return static_cast<int>(std::min<int64_t>(rounded, INT_MAX - multiple + 1));
}

int CPatternList::StepLength(int length, int steps)
{
    // Each step is 2 samples, clamped to 4..INT_MAX-1 in 64 bits. For example, length 5 with -1
    // step gives 3, which becomes 4.
    const int64_t next = int64_t(length) + 2 * int64_t(steps);
    return static_cast<int>(std::clamp<int64_t>(next, 4, INT_MAX - 1));
}

} // namespace varnel
