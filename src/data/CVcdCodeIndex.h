#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnel {

// Numbers the identifier codes of a value change dump's wires in the order
// they are first added, and finds a code's number again. The short codes
// writers give (one or two printable characters: 8,930 of them) index a
// table directly, so the lookup for every value change costs no string
// compare; longer codes go to a hash map.
class CVcdCodeIndex {
public:
    static constexpr int NotFound = -1;

    // The number of code: the one it has, or the next one when it is new.
    int Add(std::string_view code);
    // The number of code, or NotFound.
    int Find(std::string_view code) const
    {
        const int slot = ShortSlot(code);
        if (slot < 0)
            return FindLong(code);
        if (slot < Printable)
            return m_aOne[size_t(slot)];
        return m_aTwo.empty() ? NotFound : m_aTwo[size_t(slot - Printable)];
    }
    int Count() const { return m_nCount; }

private:
    static constexpr int First = '!';
    static constexpr int Printable = '~' - '!' + 1; // 94

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    // The table slot of a code of one or two printable characters; -1 for
    // any other code.
    static int ShortSlot(std::string_view code)
    {
        const auto digit = [](char c) {
            const int d = static_cast<unsigned char>(c) - First;
            return d >= 0 && d < Printable ? d : -1;
        };
        if (code.size() == 1)
            return digit(code[0]);
        if (code.size() != 2)
            return -1;
        const int hi = digit(code[0]), lo = digit(code[1]);
        return hi < 0 || lo < 0 ? -1 : Printable + hi * Printable + lo;
    }
    int FindLong(std::string_view code) const;

    // By slot: the codes of one character, and of two (made with the first
    // such code: a small dump costs no 35 KB table).
    std::vector<int> m_aOne = std::vector<int>(size_t(Printable), NotFound);
    std::vector<int> m_aTwo;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_long;
    int m_nCount = 0;
};

} // namespace varnel
