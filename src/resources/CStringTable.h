#pragma once

#include <cstddef>
#include <string>

namespace varnel {

// The application's string resources: every user-visible text with its
// numeric identifier. Texts are stored exactly as shown to the user (line
// breaks, trailing blanks and printf formats included). A command's string
// holds its status-bar prompt, a line break and its tooltip.
class CStringTable {
public:
    // The text of a string resource, or nullptr when the id is unknown.
    static const char* Find(int id);
    // The text, or an empty string when the id is unknown.
    static std::string Load(int id);
    // The text, or "" when the id is unknown: never null, so it is safe
    // wherever a C string or a printf format is expected.
    static const char* Text(int id);
    // The text used as a printf format with the arguments given; an unknown
    // id gives an empty text. The arguments must match the table's format.
    static std::string Format(int id, ...);

    // Number of entries, and the id of the entry at index i in ascending
    // order (0 when i is out of range).
    static std::size_t Count();
    static int IdAt(std::size_t i);
};

} // namespace varnel
