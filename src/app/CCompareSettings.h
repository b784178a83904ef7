#pragma once
#include <array>
#include <climits>
#include <cstdint>

namespace varnel {

// The compare settings and the current result window. A compare position k
// stands for sample m_nOutputOffset + k of every Output pod and sample
// m_nInputOffset + k of the same Input pod. Only the last window of
// WindowSize positions and the lowest and highest differing positions are
// kept, so the memory is the same for data of any length.
struct CCompareSettings {
    static constexpr int WindowSize = 100;
    static constexpr int NoFirstDiff = INT_MAX;
    static constexpr int NoLastDiff = -1;

    int m_nMode = 1;                        // 1 (and 3) From zero, 2 From present, others keep the offsets
    int m_nOutStartBit = 0;                 // shown and edited in the dialog; the comparison does not use it
    int m_nInStartBit = 0;                  // as above
    int m_nWidth = 8;                       // compare data width in bits
    int m_nLength = 0;                      // number of compare positions
    uint32_t m_nMask = 0;                   // the low m_nWidth bits
    int m_nInputOffset = 0;                 // first Input sample compared
    int m_nOutputOffset = 0;                // first Output sample compared
    int m_nWindowStart = 0;                 // compare position of window entry 0
    std::array<int, WindowSize> m_abSame{}; // 1 same, 0 differs
    int m_nFirstDiff = NoFirstDiff;
    int m_nLastDiff = NoLastDiff;
};

} // namespace varnel
