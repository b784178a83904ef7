#pragma once
#include "views/CBusSegments.h"
#include "views/ViewColor.h"

#include <string>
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

// How the timing view shows a pod: its bits as single traces, one bus row
// with the pod's value written between its changes, or the bus row above
// the bits.
enum class BusMode { Bits, Bus, Both };

struct PodDisplay {
    BusMode eMode = BusMode::Bits;
    bool bHex = true;                     // the bus row writes hexadecimal, else decimal
    ViewColor crColor = Rgb(255, 255, 0); // of the bus row and its label

    bool operator==(const PodDisplay&) const = default;
};

// A bus row: of a pod (nPod) or of a group of channels (nGroup).
struct BusRef {
    int nPod = -1;
    int nGroup = -1;

    static BusRef Pod(int pod) { return {pod, -1}; }
    static BusRef Group(int group) { return {-1, group}; }
    bool IsValid() const { return nPod >= 0 || nGroup >= 0; }
    bool operator==(const BusRef&) const = default;
};

// Channels the user gathered into one bus row, from any pods: aChannels
// holds their global channel numbers, the first the value's lowest bit.
// Its display is Bus (the bus row instead of the channels' rows) or Both.
struct ChannelGroup {
    std::string szName;
    std::vector<int> aChannels;
    PodDisplay display{BusMode::Bus};
};

// One row of the timing view and its label bar: a channel (nChannel, its
// table position), a pod's bus row (nBusPod) or a group's (nBusGroup).
struct ChannelRow {
    int nChannel = -1;
    int nBusPod = -1;
    int nBusGroup = -1;

    BusRef Bus() const { return {nBusPod, nBusGroup}; }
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
    // Writing through the non-const accessors may change rows: they make
    // the rows be worked out again.
    ChannelInfo* GetChannels()
    {
        m_bRowsValid = false;
        return m_aChannels.data();
    }
    const ChannelInfo* GetChannels() const { return m_aChannels.data(); }
    // Entry at table position n; nullptr outside the table.
    ChannelInfo* GetChannel(int n);
    const ChannelInfo* GetChannel(int n) const;

    // How each pod is shown. A pod's bus row stands where the pod's first
    // entry stands in the table; in Bus mode its channels have no rows of
    // their own (their hidden flags are kept for the Bits mode).
    PodDisplay GetPodDisplay(int pod) const;
    void SetPodDisplay(int pod, const PodDisplay& display);

    // Groups of channels shown as one bus row each. A group's row stands
    // where its first member stands in the table; in Bus mode the members
    // have no rows of their own. Groups last across Rebuild while all their
    // channels exist.
    static constexpr int kMaxGroupBits = 32;
    // Adds a group of 1 to kMaxGroupBits distinct existing channel numbers
    // (the first the lowest bit) in mode Bus or Both; returns its number, or
    // -1 (and adds nothing) when the channels or the mode do not fit. An
    // empty name becomes NextGroupName().
    int AddGroup(const std::string& name, const std::vector<int>& channels, BusMode mode = BusMode::Bus);
    // "GN" for the smallest N from 1 that no group is named with.
    std::string NextGroupName() const;
    void RemoveGroup(int group);
    int GetGroupCount() const { return static_cast<int>(m_aGroups.size()); }
    // nullptr outside the groups.
    const ChannelGroup* GetGroup(int group) const;
    // The pod and bit of each member of group, lowest value bit first.
    std::vector<BusBit> GetGroupBits(int group) const;

    // How a pod's or a group's bus row shows. A group takes no Bits mode
    // (removing it shows its channels again).
    PodDisplay GetBusDisplay(BusRef bus) const;
    void SetBusDisplay(BusRef bus, const PodDisplay& display);

    // The timing view's rows: visible channels and bus rows in table order.
    int GetRowCount() const;
    // Row n; both numbers -1 outside the rows.
    ChannelRow GetRow(int n) const;
    // The row of the entry at table position n, -1 when it has none.
    int GetRowOfChannel(int n) const;

    // Number of entries not hidden.
    int GetVisibleChannelCount() const;
    // Table position of the n-th (0-based) visible entry; -1 if there are fewer.
    int GetVisibleChannel(int n) const;

    // Sets an entry's label (at most 11 characters are kept).
    void SetLabel(int n, const char* text);
    void SetHidden(int n, bool hidden);
    // Clears every hidden flag.
    void ShowAll();
    // Moves the entry at table position n by d rows, passing over entries
    // without a row (hidden, or of a pod shown as a bus only) without
    // counting them. Returns the entry's new position.
    int MoveByVisible(int n, int d);
    // Puts every entry back at the position of its global channel number.
    void ReorderAll();

private:
    // Whether the entry at table position n has a row of its own.
    bool HasRow(int n) const;
    // Whether channel number n belongs to a group shown as a bus only.
    bool InBusOnlyGroup(int n) const;
    const std::vector<ChannelRow>& Rows() const;

    std::vector<ChannelInfo> m_aChannels;
    std::vector<PodDisplay> m_aDisplay; // by pod
    std::vector<ChannelGroup> m_aGroups;
    // The rows, rebuilt when first asked after a change.
    mutable std::vector<ChannelRow> m_aRows;
    mutable bool m_bRowsValid = false;
};

} // namespace varnel
