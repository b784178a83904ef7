#include "views/CBarGeometry.h"

namespace varnel {

CBarGeometry::MarkerPlace CBarGeometry::TriggerMarker(int triggerOffset, int triggerX, int barWidth)
{
    if (triggerOffset == 0)
        return {Marker::None, 0};
    if (triggerX <= 0)
        return {Marker::LeftArrow, ViewLeft};
    if (static_cast<long long>(ViewLeft) + triggerX > barWidth)
        return {Marker::RightArrow, barWidth - MarkerWidth};
    return {Marker::Trigger, ViewLeft + triggerX - MarkerWidth / 2};
}

CBarGeometry::PodHeader CBarGeometry::PodColumn(int k, int podCount, int charsPerPod, int cxChar, int offset)
{
    const int left = LocationWidth + k * (charsPerPod + 2) * cxChar - offset;
    return {left, left + charsPerPod * cxChar, podCount - k};
}

} // namespace varnel
