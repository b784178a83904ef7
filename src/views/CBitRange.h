#pragma once
#include <cstdint>

#include "data/SampleFormat.h"

namespace varnel {

// A range of pods and bits in the list view's on-screen order: from the high
// bit of the leftmost pod (the highest pod number) down to the low bit of the
// rightmost pod (the lowest pod number). The pods between are covered with
// all their bits. A single pod covers nLowBit..nHighBit. Bits above a pod's
// width never belong to the range.
struct CBitRange {
    int nLeftPod = 0;  // highest pod number in the range
    int nRightPod = 0; // lowest pod number in the range
    int nHighBit = 31; // in the leftmost pod
    int nLowBit = 0;   // in the rightmost pod

    // Every bit of pods 0..pods-1.
    static CBitRange AllPods(int pods) { return {pods - 1, 0, 31, 0}; }

    bool Covers(int pod) const { return pod >= nRightPod && pod <= nLeftPod; }
    // The lowest and highest bit of the range in a pod of the given width;
    // High < Low when the pod contributes no bit (outside the range, or
    // narrower than the range's low bit).
    int Low(int pod) const { return pod == nRightPod ? nLowBit : 0; }
    int High(int pod, int bits) const
    {
        const int top = pod == nLeftPod ? nHighBit : 31;
        return Covers(pod) ? (top < bits - 1 ? top : bits - 1) : -1;
    }
    bool HasBits(int pod, int bits) const { return High(pod, bits) >= Low(pod); }
    int BitCount(int pod, int bits) const { return HasBits(pod, bits) ? High(pod, bits) - Low(pod) + 1 : 0; }
    // The bits Low..High set (0 when the pod contributes nothing).
    uint32_t Mask(int pod, int bits) const
    {
        if (!HasBits(pod, bits))
            return 0;
        return SampleFormat::Mask(High(pod, bits) + 1) & ~SampleFormat::Mask(Low(pod));
    }
};

} // namespace varnel
