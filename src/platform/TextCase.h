#pragma once
// The small text helpers of the configuration readers (the drivers' INI files).
#include <cctype>
#include <string>

namespace varnel {

// s with the white space at both ends removed.
inline std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// s in lower case (ASCII).
inline std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace varnel
