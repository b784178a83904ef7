#pragma once
#include "views/ViewColor.h"

#include <vector>

namespace varnel {

class IPodSource;

// One channel: one bit of one pod, as the views and the label bar show it.
struct ChannelInfo {
    int nIndex = 0; // global channel number (0-based)
    int nBit = 0;   // bit within its pod
    int nPod = 0;   // pod number (0-based)
    ViewColor crColor = Rgb(192, 192, 192);
    char szLabel[12] = {}; // NUL-terminated, default "B%d:" with nIndex and the data's channel name
    bool bHidden = false;  // not drawn, not listed in the label bar
};

// The channel table of a pane: one entry per bit of every pod, in global
// order (all bits of pod 0 from bit 0 up, then pod 1, ...), which the label
// bar may reorder and hide. Every view of the pane draws its rows from it.
class CChannelTable {
public:
    // Colour of the 12-colour cycle for channel n.
    static ViewColor CycleColor(int n);

    // Gives every entry its default number, pod, bit, label and colour again,
    // for the pods' current widths. When the total bit count is unchanged the
    // hidden flags stay with their channel numbers, else all are shown.
    void Rebuild(const IPodSource* pods);

    int GetChannelCount() const { return static_cast<int>(m_aChannels.size()); }
    ChannelInfo* GetChannels() { return m_aChannels.data(); }
    const ChannelInfo* GetChannels() const { return m_aChannels.data(); }
    // Entry at table position n; nullptr outside the table.
    ChannelInfo* GetChannel(int n);
    const ChannelInfo* GetChannel(int n) const;

    // Number of entries not hidden.
    int GetVisibleChannelCount() const;
    // Table position of the n-th (0-based) visible entry; -1 if there are fewer.
    int GetVisibleChannel(int n) const;

    // Sets an entry's label (at most 11 characters are kept).
    void SetLabel(int n, const char* text);
    void SetHidden(int n, bool hidden);
    // Clears every hidden flag.
    void ShowAll();
    // Moves the entry at table position n by d visible positions, passing over
    // hidden entries without counting them. Returns the entry's new position.
    int MoveByVisible(int n, int d);
    // Puts every entry back at the position of its global channel number.
    void ReorderAll();

private:
    std::vector<ChannelInfo> m_aChannels;
};

} // namespace varnel
