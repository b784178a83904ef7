/*
 * Builds one line per failed file, for at most kMaxListed files, while counting every failure.
 * Text joins a header, those lines and a note of the rest.
 */
#include "app/COpenFailures.h"

namespace varnel {

void COpenFailures::Add(const std::string& file, const std::vector<std::string>& messages)
{
    // The count grows for every file, even past the cap, so Text can tell how many were left out:
    // with 15 failures it lists 12 lines, then "... and 3 more."
    if (m_nCount++ >= kMaxListed)
        return;
    std::string line = file;
    const char* separator = ": ";
    for (const std::string& message : messages) {
        // A message that names the file already ("FILE: line 3: ...") is
        // not given the name twice.
        const bool named = message.compare(0, file.size() + 2, file + ": ") == 0;
        line += separator + (named ? message.substr(file.size() + 2) : message);
        separator = " ";
    }
    m_aLines.push_back(std::move(line));
}

std::string COpenFailures::Text() const
{
    std::string text = m_nCount == 1 ? std::string("Could not open 1 file:")
                                     : "Could not open " + std::to_string(m_nCount) + " files:";
    for (const std::string& line : m_aLines)
        text += "\n" + line;
    if (m_nCount > m_aLines.size())
        text += "\n... and " + std::to_string(m_nCount - m_aLines.size()) + " more.";
    return text;
}

} // namespace varnel
