#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varnel {

// The arguments of one command: positional words, options with a value
// ("--bits 8" or "--bits=8") and flags ("--time-column"). Which options take a
// value and which are flags is declared by the command, so that a mistyped
// option is reported instead of being taken for a file name. "--" ends the
// options: the words after it are positional even when they start with "--".
class CCliArguments {
public:
    CCliArguments(std::set<std::string> valueOptions, std::set<std::string> flags);

    // FALSE with Error() set for an unknown option or a missing value.
    bool Parse(const std::vector<std::string>& words);

    const std::vector<std::string>& Positional() const { return m_aPositional; }
    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    // The option as a whole decimal number in lo..hi; FALSE with Error() set
    // when it is not one. An absent option leaves *out unchanged (TRUE).
    bool Number(const std::string& name, long lo, long hi, int* out);
    const std::string& Error() const { return m_strError; }

private:
    std::set<std::string> m_valueOptions;
    std::set<std::string> m_flags;
    std::vector<std::string> m_aPositional;
    std::map<std::string, std::string> m_values;
    std::set<std::string> m_seen;
    std::string m_strError;
};

} // namespace varnel
