/*
 * Splits a command's words into positional words, value options and flags in one left-to-right
 * pass. Values are recorded in m_values and every option given is recorded in m_seen; Has, Value
 * and Number then read these. Parse stops at the first unknown option or missing value and leaves
 * the reason in m_strError.
 */
#include "CCliArguments.h"

#include "platform/ParseInteger.h"

namespace varnel {

CCliArguments::CCliArguments(std::set<std::string> valueOptions, std::set<std::string> flags)
    : m_valueOptions(std::move(valueOptions)), m_flags(std::move(flags))
{
}

bool CCliArguments::Parse(const std::vector<std::string>& words)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--") {
            // The end of the options: every later word is a file name.
            m_aPositional.insert(m_aPositional.end(), words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
            break;
        }
        // A word shorter than three characters or not starting with "--" is positional, so "-" and
        // "-h" are taken as file names here.
        if (w.size() < 3 || w.compare(0, 2, "--") != 0) {
            m_aPositional.push_back(w);
            continue;
        }
        std::string name = w.substr(2);
        std::optional<std::string> value;
        // Only the first '=' splits the word, so "--name=a=b" gives the value "a=b".
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A flag given as "--flag=value" falls through to the next test and, unless it is also a
        // value option, is reported as unknown.
        if (m_flags.count(name) && !value) {
            m_seen.insert(name);
        } else if (m_valueOptions.count(name)) {
            if (!value) {
                if (i + 1 >= words.size()) {
                    m_strError = "option --" + name + " needs a value";
                    return false;
                }
                // The next word becomes the value even when it starts with "--".
                value = words[++i];
            }
            // A repeated option keeps its last value.
            m_values[name] = *value;
            m_seen.insert(name);
        } else {
            m_strError = "unknown option " + w;
            return false;
        }
    }
    return true;
}

bool CCliArguments::Has(const std::string& name) const
{
    return m_seen.count(name) != 0;
}

std::optional<std::string> CCliArguments::Value(const std::string& name) const
{
    auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool CCliArguments::Number(const std::string& name, long lo, long hi, int* out)
{
    auto text = Value(name);
    // An absent option succeeds without touching *out, so the caller's default stays in place.
    if (!text)
        return true;
    const ParsedInteger n = ParseInteger(*text, 10);
    if (n.nUsed == 0 || n.nUsed != text->size() || !n.bInRange || n.nValue < lo || n.nValue > hi) {
        m_strError = "--" + name + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", not '" + *text + "'";
        return false;
    }
    *out = static_cast<int>(n.nValue);
    return true;
}

} // namespace varnel
