#pragma once
#include <cstdint>

namespace varnel {

// Colours of the views and bars: 0xRRGGBB, red in the high byte.
using ViewColor = uint32_t;

constexpr ViewColor Rgb(int r, int g, int b)
{
    return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           static_cast<uint32_t>(b & 0xFF);
}

} // namespace varnel
