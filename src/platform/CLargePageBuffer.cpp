/*
 * Reserves anonymous memory in 2 MiB steps and drops the old block whenever it must grow.
 */
#include "platform/CLargePageBuffer.h"

#include <sys/mman.h>

namespace varnel {

bool CLargePageBuffer::Reserve(size_t bytes)
{
    if (bytes <= m_nCapacity)
        return true;
    Release();
    // Rounds up to whole large pages, so 3 MiB becomes 4 MiB.
    const size_t size = (bytes + LargePage - 1) / LargePage * LargePage;
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Release has already run, so a failure leaves no block and zero capacity.
    if (p == MAP_FAILED)
        return false;
    ::madvise(p, size, MADV_HUGEPAGE); // a hint: without it the pages are small
    m_pData = static_cast<uint8_t*>(p);
    m_nCapacity = size;
    return true;
}

void CLargePageBuffer::Release()
{
    if (m_pData)
        ::munmap(m_pData, m_nCapacity);
    m_pData = nullptr;
    m_nCapacity = 0;
}

} // namespace varnel
