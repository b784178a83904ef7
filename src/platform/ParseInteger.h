#pragma once
// Reading an integer from text the way the C library's strtoll does, on
// std::from_chars: no locale, no errno. Header-only and free of other
// includes from src/, so the simulated drivers use it too.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnel {

struct ParsedInteger {
    int64_t nValue = 0;   // the number; saturated at the int64_t limits when out of range
    size_t nUsed = 0;     // characters read (white space, sign, prefix, digits); 0: no number
    bool bInRange = true; // FALSE when the digits do not fit int64_t
};

// Leading white space, an optional '+' or '-', then digits of base 10; with
// base 0 the C prefixes choose the base ("0x" hexadecimal, "0" octal).
// What follows the digits is left to the caller (see nUsed).
inline ParsedInteger ParseInteger(std::string_view text, int base)
{
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    auto isHexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    ParsedInteger r;
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (base == 0) {
        base = 10;
        if (i < text.size() && text[i] == '0') {
            base = 8;
            if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && isHexDigit(text[i + 2])) {
                base = 16;
                i += 2;
            }
        }
    }
    // An unsigned magnitude: from_chars then takes no second sign.
    uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), magnitude, base);
    if (ec == std::errc::invalid_argument)
        return r;
    r.nUsed = static_cast<size_t>(end - text.data());
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    if (ec == std::errc::result_out_of_range || magnitude > limit) {
        r.bInRange = false;
        r.nValue = negative ? INT64_MIN : INT64_MAX;
    } else {
        r.nValue = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    }
    return r;
}

} // namespace varnel
