#pragma once
#include <string>

namespace varnel {

// Looks up keys in the text of a setup file. Tolerant: keys in any order,
// unknown keys and comment lines (';' or '#') ignored, section and key names
// compared without regard to case and without trailing blanks.
class CSetupReader {
public:
    explicit CSetupReader(std::string text) : m_strText(std::move(text)) {}

    // A setup file is not empty and has at least one line starting with '['.
    bool IsValid() const;
    // The value of key in the first section of that name. FALSE when the
    // section, the key or a decimal value for it is missing; *value is then
    // unchanged. Every call searches from the top.
    bool Find(const std::string& section, const std::string& key, int* value) const;

private:
    size_t FindSection(const std::string& section) const;
    // The next token from pos (moved past it); empty when there is none.
    std::string NextToken(size_t* pos) const;

    std::string m_strText;
};

} // namespace varnel
