#pragma once
// The line grammar of the drivers' INI files, shared by their readers.
#include <sstream>
#include <string>

#include "platform/TextCase.h"

namespace varnel {

// Walks the lines of an INI text in order: blank lines and lines starting
// with ';' or '#' are skipped, "[name]" starts a section, "key = value"
// calls entry(section, key, value) with section and key trimmed and
// lower-cased and value trimmed. Other lines are skipped; entries before the
// first section have the section "".
template <class Entry> void ForEachIniEntry(const std::string& text, Entry entry)
{
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t end = line.find(']');
            section = Lower(Trim(line.substr(1, end == std::string::npos ? std::string::npos : end - 1)));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            entry(section, Lower(Trim(line.substr(0, eq))), Trim(line.substr(eq + 1)));
    }
}

} // namespace varnel
