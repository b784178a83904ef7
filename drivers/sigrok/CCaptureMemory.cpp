/*
 * Before Trigger, Push writes each sample into the ring at slot m_nSeen modulo P. After it, Push
 * appends to m_aPost until D samples are there, and At maps board addresses onto the two stores.
 */
#include "CCaptureMemory.h"

#include <algorithm>

namespace sorelsigrok {

void CCaptureMemory::Start(int32_t pretrigger, int32_t depth)
{
    m_nPretrigger = std::max<int32_t>(pretrigger, 0);
    m_nDepth = std::max<int32_t>(depth, 0);
    m_bTriggered = false;
    m_nSeen = 0;
    m_aRing.assign(static_cast<size_t>(m_nPretrigger), 0);
    m_aPost.clear();
    m_aPost.reserve(static_cast<size_t>(m_nDepth));
}

bool CCaptureMemory::Push(uint32_t value)
{
    if (m_bTriggered) {
        if (Full())
            return false;
        m_aPost.push_back(value);
        return true;
    }
    if (m_nPretrigger > 0)
        m_aRing[static_cast<size_t>(m_nSeen % m_nPretrigger)] = value;
    ++m_nSeen;
    return true;
}

void CCaptureMemory::Trigger()
{
    m_bTriggered = true;
}

int64_t CCaptureMemory::KeptBefore() const
{
    return std::min<int64_t>(m_nSeen, m_nPretrigger);
}

uint32_t CCaptureMemory::At(int64_t a) const
{
    const int64_t k = a - m_nPretrigger; // relative to the trigger sample
    if (k >= 0)
        return k < KeptAfter() ? m_aPost[static_cast<size_t>(k)] : 0;
    if (-k > KeptBefore())
        return 0;
    // With P = 4 and 10 samples seen, address 3 gives k = -1 and ring slot (10 - 1) % 4 = 1, which
    // holds the tenth sample, the last one before the trigger.
    return m_aRing[static_cast<size_t>((m_nSeen + k) % m_nPretrigger)];
}

void CCaptureMemory::Clear()
{
    std::vector<uint32_t>().swap(m_aRing);
    std::vector<uint32_t>().swap(m_aPost);
    m_nSeen = 0;
    m_bTriggered = false;
}

} // namespace sorelsigrok
