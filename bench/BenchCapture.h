#pragma once
// Reads a whole capture as the Input pane does: GetSamples page by page from
// the first pretrigger sample to the end. Returns the samples read; adds the
// first byte of each piece to *sum so that nothing is optimised away.
#include <cstdint>

#include "boards/CInputBoard.h"

namespace bench {

inline int64_t ReadWholeCapture(varnel::CInputBoard& in, uint64_t* sum)
{
    int64_t samples = 0;
    const int end = static_cast<int>(in.GetDepth());
    for (int start = -in.m_nCapturedPretrigger; start < end;) {
        int count = end - start;
        const uint8_t* data = in.GetSamples(start, &count);
        if (!data || count <= 0)
            break;
        *sum += data[0];
        start += count;
        samples += count;
    }
    return samples;
}

} // namespace bench
