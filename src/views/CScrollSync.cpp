/*
 * Integer helpers for the scroll arithmetic. Sums and differences are computed in long long and
 * saturated or clamped, so positions and offsets near the int limits do not overflow.
 */
#include "views/CScrollSync.h"

#include <algorithm>

namespace varnel {

int CScrollSync::Clamp(int pos, int min, int max, int page)
{
    // last is the highest position that still shows a full page: max 100 with a page of 30 allows
    // positions 0 to 70.
    const long long last = static_cast<long long>(max) - page;
    if (last < min)
        return min;
    return static_cast<int>(std::clamp<long long>(pos, min, last));
}

int CScrollSync::SyncOffset(bool bOn, int currentPos)
{
    return bOn ? currentPos : 0;
}

int CScrollSync::PartnerRequest(int newPos, int ownOffset)
{
    // With an offset of 40, a move to 100 asks the partner for 60.
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(newPos) - ownOffset, -0x7fffffffLL, 0x7fffffffLL));
}

int CScrollSync::PartnerTarget(int request, int partnerOffset, int min, int max, int page)
{
    const long long target = static_cast<long long>(request) + partnerOffset;
    return Clamp(static_cast<int>(std::clamp<long long>(target, -0x7fffffffLL, 0x7fffffffLL)), min, max, page);
}

int CScrollSync::CellForSample(int sample, int samplesPerCell)
{
    if (samplesPerCell <= 1)
        return sample;
    // Floor division, so a negative (pre-trigger) row lands on the cell that
    // contains it.
    int cell = sample / samplesPerCell;
    // C++ division truncates toward zero. Sample -3 at 2 per cell gives -1 with remainder -1, so
    // cell becomes -2, the cell holding samples -4 and -3.
    if (sample % samplesPerCell != 0 && sample < 0)
        --cell;
    return cell;
}

} // namespace varnel
