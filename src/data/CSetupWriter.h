#pragma once
#include <string>

namespace varnel {

// Builds the text of a setup file: the comment lines, sections and keys in
// the fixed layout, every line ending in CR LF.
class CSetupWriter {
public:
    // The five comment lines, with the file's path and the local date and time.
    void Begin(const std::string& path, int year, int month, int day, int hour, int minute, int second);
    void Section(const std::string& name);
    void Key(const std::string& key, int value);
    // A key followed by a comment with a readable name.
    void Key(const std::string& key, int value, const std::string& name);
    const std::string& Text() const { return m_strText; }

private:
    void Add(const std::string& line); // line breaks become CR LF
    std::string m_strText;
};

} // namespace varnel
