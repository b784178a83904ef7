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
    return kCycle[((n % 12) + 12) % 12];
}

void CChannelTable::Rebuild(const IPodSource* pods)
{
    const int podCount = pods ? std::max(0, pods->GetPodCount()) : 0;
    int total = 0;
    for (int p = 0; p < podCount; ++p)
        total += std::clamp(pods->GetBits(p), 0, 32);

    // The hidden flags belong to the channels, so they survive the order
    // being undone below.
    std::vector<bool> hidden(static_cast<size_t>(total), false);
    if (total == GetChannelCount()) {
        for (const ChannelInfo& c : m_aChannels)
            if (c.nIndex >= 0 && c.nIndex < total)
                hidden[static_cast<size_t>(c.nIndex)] = c.bHidden;
    }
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
}

ChannelInfo* CChannelTable::GetChannel(int n)
{
    return n >= 0 && n < GetChannelCount() ? &m_aChannels[static_cast<size_t>(n)] : nullptr;
}

const ChannelInfo* CChannelTable::GetChannel(int n) const
{
    return n >= 0 && n < GetChannelCount() ? &m_aChannels[static_cast<size_t>(n)] : nullptr;
}

int CChannelTable::GetVisibleChannelCount() const
{
    return static_cast<int>(
        std::count_if(m_aChannels.begin(), m_aChannels.end(), [](const ChannelInfo& c) { return !c.bHidden; }));
}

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
        std::snprintf(c->szLabel, sizeof c->szLabel, "%s", text ? text : "");
    }
}

void CChannelTable::SetHidden(int n, bool hidden)
{
    if (ChannelInfo* c = GetChannel(n))
        c->bHidden = hidden;
}

void CChannelTable::ShowAll()
{
    for (ChannelInfo& c : m_aChannels)
        c.bHidden = false;
}

int CChannelTable::MoveByVisible(int n, int d)
{
    if (!GetChannel(n))
        return n;
    const ChannelInfo moved = m_aChannels[static_cast<size_t>(n)];
    int pos = n;
    while (d < 0 && pos > 0) {
        m_aChannels[static_cast<size_t>(pos)] = m_aChannels[static_cast<size_t>(pos - 1)];
        --pos;
        if (!m_aChannels[static_cast<size_t>(pos)].bHidden)
            ++d;
    }
    while (d > 0 && pos < GetChannelCount() - 1) {
        m_aChannels[static_cast<size_t>(pos)] = m_aChannels[static_cast<size_t>(pos + 1)];
        ++pos;
        if (!m_aChannels[static_cast<size_t>(pos)].bHidden)
            --d;
    }
    m_aChannels[static_cast<size_t>(pos)] = moved;
    return pos;
}

void CChannelTable::ReorderAll()
{
    std::stable_sort(m_aChannels.begin(), m_aChannels.end(),
                     [](const ChannelInfo& a, const ChannelInfo& b) { return a.nIndex < b.nIndex; });
}

} // namespace varnel
