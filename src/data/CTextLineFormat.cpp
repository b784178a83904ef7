#include "data/CTextLineFormat.h"

#include <charconv>

namespace varnel {

size_t CTextLineFormat::Value(char* out, uint32_t value)
{
    // Ten digits hold any 32-bit value: fill them from the right.
    for (int i = 9; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out[10] = '\n';
    return 11;
}

size_t CTextLineFormat::TimedValue(char* out, double seconds, uint32_t value)
{
    // Fixed notation with a precision formats as printf's %.9f does.
    const auto result = std::to_chars(out, out + MaxLine - 12, seconds, std::chars_format::fixed, 9);
    char* p = result.ptr;
    *p++ = '\t';
    return size_t(p - out) + Value(p, value);
}

} // namespace varnel
