/*
 * Keeps one entry per pod bit, a display mode per pod and the user's channel groups, and derives
 * from them the cached row list of the timing view. Rebuild regenerates the entries from an
 * IPodSource; Rows() builds the row list only when m_bRowsValid is false, and every method that
 * can change what has a row clears that flag, including the non-const GetChannel. An entry's table
 * position and its nIndex differ once MoveByVisible has moved entries, until ReorderAll sorts them
 * back. Groups and hidden flags are keyed by nIndex, so moving entries never breaks them.
 */
#include "views/CChannelTable.h"

#include "data/IPodSource.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace varnel {

ViewColor CChannelTable::CycleColor(int n)
{
    static constexpr ViewColor kCycle[12] = {
        Rgb(192, 192, 192), Rgb(255, 0, 0),   Rgb(0, 0, 255), Rgb(0, 255, 0),   Rgb(128, 0, 0),   Rgb(255, 255, 0),
        Rgb(128, 0, 128),   Rgb(255, 0, 255), Rgb(0, 128, 0), Rgb(0, 255, 255), Rgb(0, 128, 128), Rgb(255, 255, 255),
    };
    // The double modulo also wraps negative numbers: n = -1 gives 11, n = 13 gives 1.
    return kCycle[((n % 12) + 12) % 12];
}

void CChannelTable::Rebuild(const IPodSource* pods)
{
    // A null source or a negative pod count yields an empty table.
    const int podCount = pods ? std::max(0, pods->GetPodCount()) : 0;
    int total = 0;
    for (int p = 0; p < podCount; ++p)
        total += std::clamp(pods->GetBits(p), 0, 32);

    // The hidden flags belong to the channels, so they survive the order
    // being undone below.
    std::vector<bool> hidden(static_cast<size_t>(total), false);
    // Flags are carried over only when the bit count is unchanged. They are read by nIndex, so a
    // reordered table still hands each flag to the right channel; otherwise every channel starts
    // shown.
    if (total == GetChannelCount()) {
        for (const ChannelInfo& c : m_aChannels)
            if (c.nIndex >= 0 && c.nIndex < total)
                hidden[static_cast<size_t>(c.nIndex)] = c.bHidden;
    }
    // Resetting every entry also drops any reordering: the table is back in global order.
    m_aChannels.assign(static_cast<size_t>(total), ChannelInfo{});
    int index = 0;
    for (int p = 0; p < podCount; ++p) {
        const int bits = std::clamp(pods->GetBits(p), 0, 32);
        for (int b = 0; b < bits; ++b, ++index) {
            ChannelInfo& c = m_aChannels[static_cast<size_t>(index)];
            c.nIndex = index;
            c.nPod = p;
            c.nBit = b;
            c.crColor = CycleColor(index);
            // A channel the data names shows its name after its number.
            SetLabel(index, ("B" + std::to_string(index) + ":" + pods->GetChannelName(p, b)).c_str());
            c.bHidden = hidden[static_cast<size_t>(index)];
        }
    }
    // The pods keep how they are shown across captures, and so do the
    // groups whose channels all still exist.
    m_aDisplay.resize(static_cast<size_t>(podCount));
    // A group is dropped as soon as any member number is no longer below the new total.
    std::erase_if(m_aGroups, [total](const ChannelGroup& g) {
        return std::any_of(g.aChannels.begin(), g.aChannels.end(), [total](int n) { return n >= total; });
    });
    m_bRowsValid = false;
}

PodDisplay CChannelTable::GetPodDisplay(int pod) const
{
    // A pod outside the table reads as the default display (Bits), which HasRow and Rows rely on
    // for any pod number.
    return pod >= 0 && pod < static_cast<int>(m_aDisplay.size()) ? m_aDisplay[static_cast<size_t>(pod)] : PodDisplay{};
}

void CChannelTable::SetPodDisplay(int pod, const PodDisplay& display)
{
    if (pod < 0 || pod >= static_cast<int>(m_aDisplay.size()))
        return;
    m_aDisplay[static_cast<size_t>(pod)] = display;
    m_bRowsValid = false;
}

int CChannelTable::AddGroup(const std::string& name, const std::vector<int>& channels, BusMode mode)
{
    const int count = static_cast<int>(channels.size());
    // Bits mode is refused because a group in Bits mode would be a group with no visible effect;
    // only Bus and Both are stored.
    if (count < 1 || count > kMaxGroupBits || mode == BusMode::Bits)
        return -1;
    std::vector<bool> seen(m_aChannels.size(), false);
    for (int n : channels) {
        // Members are global channel numbers, which run 0..count-1 like table positions, so the
        // same bounds check applies; seen rejects duplicates.
        if (n < 0 || n >= GetChannelCount() || seen[static_cast<size_t>(n)])
            return -1;
        seen[static_cast<size_t>(n)] = true;
    }
    // The new group's number is the count before the push, i.e. its index in m_aGroups.
    const int group = GetGroupCount();
    ChannelGroup g{name.empty() ? NextGroupName() : name, channels, PodDisplay{mode}};
    m_aGroups.push_back(std::move(g));
    m_bRowsValid = false;
    return group;
}

std::string CChannelTable::NextGroupName() const
{
    // Ends because there are finitely many groups: with "G1" and "G3" taken it returns "G2".
    for (int n = 1;; ++n) {
        std::string name = "G" + std::to_string(n);
        if (std::none_of(m_aGroups.begin(), m_aGroups.end(), [&](const ChannelGroup& g) { return g.szName == name; }))
            return name;
    }
}

void CChannelTable::RemoveGroup(int group)
{
    if (!GetGroup(group))
        return;
    // Later groups move down by one, so group numbers held by callers above this one change.
    m_aGroups.erase(m_aGroups.begin() + group);
    m_bRowsValid = false;
}

const ChannelGroup* CChannelTable::GetGroup(int group) const
{
    return group >= 0 && group < GetGroupCount() ? &m_aGroups[static_cast<size_t>(group)] : nullptr;
}

std::vector<BusBit> CChannelTable::GetGroupBits(int group) const
{
    std::vector<BusBit> bits;
    if (const ChannelGroup* g = GetGroup(group)) {
        for (int n : g->aChannels) {
            // Members are channel numbers, not table positions, so each is searched by nIndex,
            // which still works after reordering. A member not found is skipped.
            const auto it = std::find_if(m_aChannels.begin(), m_aChannels.end(),
                                         [n](const ChannelInfo& c) { return c.nIndex == n; });
            if (it != m_aChannels.end())
                bits.push_back({it->nPod, it->nBit});
        }
    }
    return bits;
}

PodDisplay CChannelTable::GetBusDisplay(BusRef bus) const
{
    // A valid group number wins over the pod number; otherwise the pod's display is returned,
    // default for an invalid pod.
    if (const ChannelGroup* g = GetGroup(bus.nGroup))
        return g->display;
    return GetPodDisplay(bus.nPod);
}

void CChannelTable::SetBusDisplay(BusRef bus, const PodDisplay& display)
{
    if (bus.nGroup < 0) {
        SetPodDisplay(bus.nPod, display);
    } else if (GetGroup(bus.nGroup) && display.eMode != BusMode::Bits) {
        m_aGroups[static_cast<size_t>(bus.nGroup)].display = display;
        m_bRowsValid = false;
    }
}

bool CChannelTable::InBusOnlyGroup(int n) const
{
    return std::any_of(m_aGroups.begin(), m_aGroups.end(), [n](const ChannelGroup& g) {
        // Only Bus groups hide their members; Both groups show members too.
        return g.display.eMode == BusMode::Bus &&
               std::find(g.aChannels.begin(), g.aChannels.end(), n) != g.aChannels.end();
    });
}

bool CChannelTable::HasRow(int n) const
{
    // n is a table position and is not bounds-checked; callers pass 0..GetChannelCount()-1.
    const ChannelInfo& c = m_aChannels[static_cast<size_t>(n)];
    // A pod in Both mode keeps its channels' rows; only Bus hides them.
    return !c.bHidden && GetPodDisplay(c.nPod).eMode != BusMode::Bus && !InBusOnlyGroup(c.nIndex);
}

const std::vector<ChannelRow>& CChannelTable::Rows() const
{
    if (m_bRowsValid)
        return m_aRows;
    // Built lazily inside a const method through the mutable cache.
    m_aRows.clear();
    // Each group's row stands at the table position of its first member.
    std::vector<int> position(m_aChannels.size(), GetChannelCount());
    // position maps channel number to current table position; a number never seen keeps the count,
    // which later means "none".
    for (int i = 0; i < GetChannelCount(); ++i) {
        const int n = m_aChannels[static_cast<size_t>(i)].nIndex;
        if (n >= 0 && n < GetChannelCount())
            position[static_cast<size_t>(n)] = i;
    }
    std::vector<std::vector<int>> groupsAt(m_aChannels.size());
    for (int g = 0; g < GetGroupCount(); ++g) {
        int at = GetChannelCount();
        for (int n : m_aGroups[static_cast<size_t>(g)].aChannels)
            at = std::min(at, position[static_cast<size_t>(n)]);
        if (at < GetChannelCount())
            groupsAt[static_cast<size_t>(at)].push_back(g);
    }
    std::vector<bool> seen(m_aDisplay.size(), false);
    for (int i = 0; i < GetChannelCount(); ++i) {
        const int pod = m_aChannels[static_cast<size_t>(i)].nPod;
        const bool first = pod >= 0 && pod < static_cast<int>(seen.size()) && !seen[static_cast<size_t>(pod)];
        // A pod's bus row goes before the first of its entries in table order, even when all its
        // channels are hidden.
        if (first) {
            seen[static_cast<size_t>(pod)] = true;
            if (GetPodDisplay(pod).eMode != BusMode::Bits)
                m_aRows.push_back({-1, pod});
        }
        // Order at one position: pod bus row, then groups anchored there, then the channel. E.g.
        // pod 0 in Both mode with its bit 0 at position 0, and a group whose earliest member is at
        // position 0, give pod row, group row, channel row.
        for (int g : groupsAt[static_cast<size_t>(i)])
            m_aRows.push_back({-1, -1, g});
        if (HasRow(i))
            m_aRows.push_back({i, -1});
    }
    m_bRowsValid = true;
    return m_aRows;
}

int CChannelTable::GetRowCount() const
{
    return static_cast<int>(Rows().size());
}

ChannelRow CChannelTable::GetRow(int n) const
{
    const auto& rows = Rows();
    return n >= 0 && n < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(n)] : ChannelRow{};
}

// n is a table position; -1 also when the entry has no row because it is hidden or bus-only.
int CChannelTable::GetRowOfChannel(int n) const
{
    const auto& rows = Rows();
    const auto it = std::find_if(rows.begin(), rows.end(), [n](const ChannelRow& r) { return r.nChannel == n; });
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

ChannelInfo* CChannelTable::GetChannel(int n)
{
    // Cleared even when nullptr is returned, since the caller may write hidden flags or labels
    // through the pointer.
    m_bRowsValid = false;
    return n >= 0 && n < GetChannelCount() ? &m_aChannels[static_cast<size_t>(n)] : nullptr;
}

const ChannelInfo* CChannelTable::GetChannel(int n) const
{
    return n >= 0 && n < GetChannelCount() ? &m_aChannels[static_cast<size_t>(n)] : nullptr;
}

int CChannelTable::GetVisibleChannelCount() const
{
    // Counts hidden flags only; channels hidden by a bus-only pod or group still count here.
    return static_cast<int>(
        std::count_if(m_aChannels.begin(), m_aChannels.end(), [](const ChannelInfo& c) { return !c.bHidden; }));
}

// Like the count above, this skips only hidden entries, not entries without a row.
int CChannelTable::GetVisibleChannel(int n) const
{
    if (n < 0)
        return -1;
    for (int i = 0; i < GetChannelCount(); ++i) {
        if (m_aChannels[static_cast<size_t>(i)].bHidden)
            continue;
        if (n-- == 0)
            return i;
    }
    return -1;
}

void CChannelTable::SetLabel(int n, const char* text)
{
    if (ChannelInfo* c = GetChannel(n)) {
        // A null text stores an empty label.
        std::snprintf(c->szLabel, sizeof c->szLabel, "%s", text ? text : "");
    }
}

void CChannelTable::SetHidden(int n, bool hidden)
{
    // No explicit cache clear here: GetChannel has already cleared it.
    if (ChannelInfo* c = GetChannel(n))
        c->bHidden = hidden;
}

void CChannelTable::ShowAll()
{
    for (ChannelInfo& c : m_aChannels)
        c.bHidden = false;
    m_bRowsValid = false;
}

int CChannelTable::MoveByVisible(int n, int d)
{
    if (!GetChannel(n))
        return n;
    m_bRowsValid = false;
    // Copied first because the shifting loops overwrite position n.
    const ChannelInfo moved = m_aChannels[static_cast<size_t>(n)];
    int pos = n;
    // Neighbours are shifted one slot at a time toward n. HasRow(pos) tests the entry just passed,
    // which still sits at pos, so only passed entries with a row use up a step of d. E.g. from 4
    // with d = -1, a hidden entry at 3 and a shown one at 2, the moved entry lands at 2.
    while (d < 0 && pos > 0) {
        m_aChannels[static_cast<size_t>(pos)] = m_aChannels[static_cast<size_t>(pos - 1)];
        --pos;
        if (HasRow(pos))
            ++d;
    }
    // Both loops stop at the table's ends, so a larger d just moves the entry to the first or last
    // position.
    while (d > 0 && pos < GetChannelCount() - 1) {
        m_aChannels[static_cast<size_t>(pos)] = m_aChannels[static_cast<size_t>(pos + 1)];
        ++pos;
        if (HasRow(pos))
            --d;
    }
    m_aChannels[static_cast<size_t>(pos)] = moved;
    return pos;
}

void CChannelTable::ReorderAll()
{
    // nIndex values are distinct after Rebuild, so this restores global order exactly.
    std::stable_sort(m_aChannels.begin(), m_aChannels.end(),
                     [](const ChannelInfo& a, const ChannelInfo& b) { return a.nIndex < b.nIndex; });
    m_bRowsValid = false;
}

} // namespace varnel
