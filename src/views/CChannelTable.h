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

// One row of the timing view and its label bar: a channel (nChannel, its
// table position) or a pod's bus row (nBusPod).
struct ChannelRow {
    int nChannel = -1;
    int nBusPod = -1;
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
    const std::vector<ChannelRow>& Rows() const;

    std::vector<ChannelInfo> m_aChannels;
    std::vector<PodDisplay> m_aDisplay; // by pod
    // The rows, rebuilt when first asked after a change.
    mutable std::vector<ChannelRow> m_aRows;
    mutable bool m_bRowsValid = false;
};

} // namespace varnel
