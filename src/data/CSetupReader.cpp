/*
 * Answers key lookups over setup text held as one string, rescanning from the top on every call.
 * FindSection locates the section's header line. NextToken walks key and value tokens, skipping
 * blanks, line ends and comment lines. Find pairs a matching key with the token that follows it.
 */
#include "data/CSetupReader.h"

#include <climits>
#include <strings.h>

#include "platform/ParseInteger.h"

namespace varnel {

namespace {

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

bool SameName(const std::string& a, const std::string& b)
{
    // Both sides are trimmed first, so "opcode     " in the file matches the key "opcode".
    return strcasecmp(TrimRight(a).c_str(), TrimRight(b).c_str()) == 0;
}

// A decimal integer after optional leading blanks, with nothing but blanks
// after it; anything else is not a value.
bool ParseValue(const std::string& token, int* value)
{
    // The value ends at a NUL byte, as a C string would.
    const std::string_view text(token.c_str());
    const ParsedInteger n = ParseInteger(text, 10);
    // nUsed 0 means no digits were found. A value such as 3000000000 does not fit an int and is
    // refused.
    if (n.nUsed == 0 || !n.bInRange || n.nValue < INT_MIN || n.nValue > INT_MAX)
        return false;
    // Only blanks may follow the number: "12 " passes and "12a" fails.
    for (size_t i = n.nUsed; i < text.size(); ++i)
        if (!IsBlank(text[i]))
            return false;
    *value = static_cast<int>(n.nValue);
    return true;
}

} // namespace

bool CSetupReader::IsValid() const
{
    if (m_strText.empty())
        return false;
    // Only the first character of each line counts, so an indented "[" does not make the text
    // valid.
    for (size_t pos = 0; pos < m_strText.size();) {
        if (m_strText[pos] == '[')
            return true;
        size_t eol = m_strText.find('\n', pos);
        if (eol == std::string::npos)
            break;
        pos = eol + 1;
    }
    return false;
}

size_t CSetupReader::FindSection(const std::string& section) const
{
    const std::string& t = m_strText;
    for (size_t pos = 0; pos < t.size();) {
        size_t eol = t.find('\n', pos);
        if (eol == std::string::npos)
            eol = t.size();
        // The name runs from '[' to the first ']', '=', line end or comment sign. The result is
        // that line's end, so the key search starts on the next line.
        if (t[pos] == '[') {
            size_t end = t.find_first_of("]=\r\n;#", pos + 1);
            if (end == std::string::npos)
                end = t.size();
            if (strcasecmp(t.substr(pos + 1, end - pos - 1).c_str(), section.c_str()) == 0)
                return eol;
        }
        pos = eol + 1;
    }
    return std::string::npos;
}

std::string CSetupReader::NextToken(size_t* pos) const
{
    const std::string& t = m_strText;
    size_t p = *pos;
    for (;;) {
        while (p < t.size() && (IsBlank(t[p]) || IsLineEnd(t[p])))
            ++p;
        // A comment sign discards the rest of its line, including after a value, as in "board type
        // = 3 ; name".
        if (p < t.size() && (t[p] == ';' || t[p] == '#')) {
            while (p < t.size() && !IsLineEnd(t[p]))
                ++p;
            continue;
        }
        break;
    }
    // A single '=' is skipped so the value token starts after it; any blanks after the '=' stay at
    // the token's front.
    if (p < t.size() && t[p] == '=')
        ++p;
    size_t end = t.find_first_of("=\r\n;#", p);
    if (end == std::string::npos)
        end = t.size();
    *pos = end;
    return TrimRight(t.substr(p, end - p));
}

bool CSetupReader::Find(const std::string& section, const std::string& key, int* value) const
{
    size_t pos = FindSection(section);
    if (pos == std::string::npos)
        return false;
    for (;;) {
        std::string token = NextToken(&pos);
        // The search stops at the next section or at the end of the text, so a key is found only
        // in its own section.
        if (token.empty() || token[0] == '[')
            return false;
        // Tokens alternate key, value, key. A value that is not wanted is simply compared as a
        // name and never matches a key.
        if (SameName(token, key)) {
            std::string v = NextToken(&pos);
            return !v.empty() && ParseValue(v, value);
        }
    }
}

} // namespace varnel
