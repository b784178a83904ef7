/*
 * Format and FormatTo both use vsnprintf. Format passes its arguments to FormatV, which first
 * tries a 256-byte stack buffer and formats a second time into a string of the exact length only
 * when the text does not fit.
 */
#include "platform/Format.h"

#include <cstdio>

namespace varnel {

std::string Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = FormatV(fmt, args);
    va_end(args);
    return text;
}

std::string FormatV(const char* fmt, va_list args)
{
    if (!fmt)
        return std::string();
    // The first vsnprintf consumes args, so a copy is kept for the second pass.
    va_list again;
    va_copy(again, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    std::string text;
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The extra byte is the terminator std::string keeps past its end; e.g. n = 300 resizes to
        // 300 and passes 301.
        std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    }
    va_end(again);
    return text;
}

size_t FormatTo(char* buf, size_t size, const char* fmt, ...)
{
    if (!buf || size == 0)
        return 0;
    buf[0] = '\0';
    if (!fmt)
        return 0;
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, size, fmt, args);
    va_end(args);
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text would need; e.g. size 10 and a 25-character text
    // stores 9 characters and returns 9.
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

} // namespace varnel
