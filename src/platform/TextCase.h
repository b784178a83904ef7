#pragma once
// Small text helpers: trimming and case for the configuration readers (the
// drivers' INI files), digit values for the number parsers of the views.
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

// The value of a hexadecimal digit (either case); 99, a value no base takes,
// for any other character, so "HexDigitValue(ch) < base" tests a digit.
inline int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return 99;
}

} // namespace varnel
