/*
 * Places the top bar's pictures and texts from plain pixel arithmetic, with no state kept between
 * calls. Offsets are measured from the bar's left edge, so the view's x coordinates are shifted by
 * ViewLeft.
 */
#include "views/CBarGeometry.h"

#include <algorithm>

namespace varnel {

CBarGeometry::MarkerPlace CBarGeometry::TriggerMarker(int triggerOffset, int triggerX, int barWidth)
{
    if (triggerOffset == 0)
        return {Marker::None, 0};
    if (triggerX <= 0)
        return {Marker::LeftArrow, ViewLeft};
    // The sum is widened so that a very large triggerX cannot overflow. Otherwise the marker is
    // centred: with triggerX 20 it starts at 74 + 20 - 6 = 88.
    if (static_cast<long long>(ViewLeft) + triggerX > barWidth)
        return {Marker::RightArrow, barWidth - MarkerWidth};
    return {Marker::Trigger, ViewLeft + triggerX - MarkerWidth / 2};
}

std::vector<CBarGeometry::TextPlace> CBarGeometry::TextRow(std::span<const TextSize> texts, int left, int right,
                                                           int gap)
{
    std::vector<TextPlace> places;
    places.reserve(texts.size());
    int x = left;
    for (const TextSize& t : texts) {
        const int room = std::max(0, right - x);
        places.push_back({x, std::min(std::max(0, t.nWidth), room)});
        // Advances by the slot or the text, whichever is wider, and clamps at right. For example,
        // with right 100 and gap 4, texts {30,40} then {50,0} land at 0 and 44, and the next is
        // cut to width 2 at x 98.
        x += std::max(t.nWidth, t.nSlot) + gap;
        x = std::min(x, right);
    }
    return places;
}

CBarGeometry::PodHeader CBarGeometry::PodColumn(int k, int podCount, int charsPerPod, int cxChar, int offset)
{
    const int left = LocationWidth + k * (charsPerPod + 2) * cxChar - offset;
    return {left, left + charsPerPod * cxChar, podCount - k};
}

} // namespace varnel
