#include "CPatternItem.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "CPatternSynthesizer.h"
#include "IPlatform.h"

namespace varnel {

int CPatternItem::s_nCounter = 0;

CPatternItem::CPatternItem()
{
    m_szName = "Pattern" + std::to_string(++s_nCounter);
    m_szTitle = m_szName;
}

CPatternItem::~CPatternItem() = default;

int CPatternItem::NextNumber()
{
    return s_nCounter + 1;
}

int CPatternItem::BytesForBits(int bits)
{
    if (bits < 1 || bits > 32)
        return 0;
    if (bits <= 8)
        return 1;
    return bits <= 16 ? 2 : 4;
}

bool CPatternItem::Reallocate(int64_t bytes)
{
    if (bytes < 0 || bytes > INT_MAX)
        return false;
    auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(std::max<int64_t>(bytes, 1)), 1));
    if (!p)
        return false;
    if (m_pData)
        std::memcpy(p, m_pData, static_cast<size_t>(std::min<int64_t>(m_nCapacity, bytes)));
    m_hData.reset(p);
    m_pData = p;
    m_nCapacity = static_cast<int>(bytes);
    return true;
}

bool CPatternItem::Create(int length, int bits, int kind)
{
    int bytes = BytesForBits(bits);
    if (length < 0 || bytes == 0 || kind < KindEmpty || kind > KindCounter)
        return false;
    int64_t need = std::max<int64_t>(int64_t(length) * bytes, MinCapacity);
    if (need > INT_MAX)
        return false;
    auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(need), 1));
    if (!p)
        return false;
    m_hData.reset(p);
    m_pData = p;
    m_nCapacity = static_cast<int>(need);
    m_nKind = kind;
    m_nBits = bits;
    m_nBytes = bytes;
    m_nLength = length;
    CPatternSynthesizer::Fill(m_pData, length, bits, kind);
    return true;
}

void CPatternItem::MapWindowFor(int index)
{
    if (index < m_nWindowStart || index >= m_nWindowStart + m_nWindowLength)
        MapWindow(index);
}

uint8_t* CPatternItem::GetSamples(int start, int* count)
{
    if (start < 0 || start > m_nLength || !m_pData)
        return nullptr;
    int wanted = count ? std::max(*count, 0) : 0;
    uint8_t* p;
    if (IsMapped()) {
        MapWindowFor(start);
        wanted = m_nWindowLength - (start - m_nWindowStart);
        p = m_pData + size_t(start - m_nWindowStart) * m_nBytes;
    } else {
        p = m_pData + size_t(start) * m_nBytes;
    }
    if (count)
        *count = std::min(wanted, m_nLength - start);
    return p;
}

uint32_t CPatternItem::GetSample(int index)
{
    if (index < 0 || index >= m_nLength || !m_pData)
        return 0;
    size_t offset = size_t(index) * m_nBytes;
    if (IsMapped()) {
        MapWindowFor(index);
        offset = size_t(index - m_nWindowStart) * m_nBytes;
    }
    // Only the sample's own bytes are read: a 4-byte read at the last sample
    // of a narrow item would run past the memory.
    uint32_t value = 0;
    for (int b = 0; b < m_nBytes; ++b)
        value |= uint32_t(m_pData[offset + b]) << (8 * b);
    if (m_nBits < 32)
        value &= (uint32_t(1) << m_nBits) - 1;
    return value;
}

bool CPatternItem::SetLength(int n)
{
    if (n < 0 || m_nBytes == 0)
        return false;
    int64_t bytes = int64_t(n) * m_nBytes;
    if (bytes >= m_nCapacity) {
        // Grow to the next multiple of 128 above the need (an exact multiple
        // still gains a step); samples past the old capacity read 0.
        if (!Reallocate((bytes / Granularity + 1) * Granularity))
            return false;
    }
    m_nLength = n;
    return true;
}

int CPatternItem::DeleteSamples(int start, int count)
{
    if (IsMapped())
        return Platform().MessageBox("Not implemented for large files.");
    // Arguments outside the item are refused without change.
    if (start < 0 || count < 0 || start > m_nLength || count > m_nLength - start)
        return m_nLength;
    if (count > 0) {
        size_t from = size_t(start + count) * m_nBytes;
        size_t to = size_t(start) * m_nBytes;
        size_t rest = size_t(m_nLength - start - count) * m_nBytes;
        std::memmove(m_pData + to, m_pData + from, rest);
        m_nLength -= count;
    }
    return m_nLength;
}

bool CPatternItem::MapWindow(int)
{
    // Mapped mode needs the item's signal file; without one there is no
    // window to load.
    return false;
}

} // namespace varnel
