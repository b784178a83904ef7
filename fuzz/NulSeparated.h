#pragma once
// A fuzz input read as a list of words separated by NUL bytes, as a program's
// arguments are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

inline std::vector<std::string> NulSeparated(const uint8_t* data, size_t size)
{
    std::vector<std::string> words;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

} // namespace varnel
