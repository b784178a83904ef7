#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace varnel {

// The files of one batch that could not be opened, with the messages their
// loading gave, told together in one message instead of one box each.
class COpenFailures {
public:
    static constexpr std::size_t kMaxListed = 12; // files named in the text

    void Add(const std::string& file, const std::vector<std::string>& messages);
    bool Empty() const { return m_nCount == 0; }
    // "Could not open 2 files:" and a line per file ("name: message"), the
    // first kMaxListed of them, then how many more.
    std::string Text() const;

private:
    std::vector<std::string> m_aLines;
    std::size_t m_nCount = 0;
};

} // namespace varnel
