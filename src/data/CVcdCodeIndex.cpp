/*
 * Numbers codes by first appearance. Add returns the number Find already has; otherwise it stores
 * m_nCount at the code's slot, or in the hash map for long codes, and then advances the count.
 */
#include "data/CVcdCodeIndex.h"

namespace varnel {

int CVcdCodeIndex::Add(std::string_view code)
{
    const int found = Find(code);
    if (found != NotFound)
        return found;
    const int slot = ShortSlot(code);
    if (slot >= 0 && slot < Printable) {
        m_aOne[size_t(slot)] = m_nCount;
    } else if (slot >= 0) {
        // The two-character table is created the first time it is needed. Later resizes to the
        // same size leave it unchanged.
        m_aTwo.resize(size_t(Printable) * Printable, NotFound);
        m_aTwo[size_t(slot - Printable)] = m_nCount;
    } else {
        m_long.emplace(std::string(code), m_nCount);
    }
    return m_nCount++;
}

int CVcdCodeIndex::FindLong(std::string_view code) const
{
    const auto it = m_long.find(code);
    return it == m_long.end() ? NotFound : it->second;
}

} // namespace varnel
