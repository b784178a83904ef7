#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// The lines of a text export, formatted without printf: the value as an
// unsigned decimal of at least ten digits, zero-padded, and, with the time
// column, the time in seconds with nine decimals and a tab before it. The
// digits are exactly those of the formats "%.10u\n" and "%.9f\t%.10u\n".
class CTextLineFormat {
public:
    // Room one line needs at most (a time of any double and a value).
    static constexpr size_t MaxLine = 400;

    // Writes the line into out (MaxLine bytes) and returns its length.
    static size_t Value(char* out, uint32_t value);
    static size_t TimedValue(char* out, double seconds, uint32_t value);
};

} // namespace varnel
