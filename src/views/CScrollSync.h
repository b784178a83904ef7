#pragma once

namespace varnel {

// Scroll-position arithmetic shared by the views of a frame and by the
// synchronised scrolling of the two panes.
//
// With Sync Scroll or difference marking on, each view keeps an offset (its
// position when Sync Scroll was switched on, or the compare offset). A view
// the user moved to p asks the partner frame for p - own offset; the
// partner's view goes to that request plus its own offset, clamped to its
// range, and does not pass the move on — so the two panes never echo.
class CScrollSync {
public:
    // pos clamped into [min, max - page]; min when the range is shorter than
    // one page.
    static int Clamp(int pos, int min, int max, int page);
    // The offset every view of a frame keeps when Sync Scroll is switched:
    // the current view's position when switched on, else 0.
    static int SyncOffset(bool bOn, int currentPos);
    // What a view that the user moved to newPos asks its partner for.
    static int PartnerRequest(int newPos, int ownOffset);
    // Where the partner's view goes for a request, within its own range.
    static int PartnerTarget(int request, int partnerOffset, int min, int max, int page);
    // The timing view's first cell that shows the list view's first row
    // (both count from the trigger sample; rounds toward the earlier cell).
    static int CellForSample(int sample, int samplesPerCell);
};

} // namespace varnel
