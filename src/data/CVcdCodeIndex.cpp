#include "data/CVcdCodeIndex.h"

namespace varnel {

int CVcdCodeIndex::Add(std::string_view code)
{
    const int found = Find(code);
    if (found != NotFound)
        return found;
    const int slot = ShortSlot(code);
    if (slot >= 0)
        m_aShort[size_t(slot)] = m_nCount;
    else
        m_long.emplace(std::string(code), m_nCount);
    return m_nCount++;
}

int CVcdCodeIndex::FindLong(std::string_view code) const
{
    const auto it = m_long.find(code);
    return it == m_long.end() ? NotFound : it->second;
}

} // namespace varnel
