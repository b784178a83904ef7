/*
 * Maps board-memory pages onto the 32 slots of one block. m_pPageTable gives each page its slot or
 * -1, and each slot records its page and state. A writer takes a page's slot with GetPageForWrite,
 * fills it and calls MarkValid; readers use IsValid and GetReadPtr. A page without a slot takes a
 * free one; otherwise EvictSlot moves the hand m_nLastSlot to the next slot that is not Busy.
 * GetReadPtr leaves the hand on each slot it reads, so eviction follows the reading direction.
 */
#include "data/CDmbBuffer.h"

namespace varnel {

CDmbBuffer::CDmbBuffer(uint32_t memoryBytes)
    : m_nPages(static_cast<int>(memoryBytes / PageSize + 1)), m_pPageTable(static_cast<size_t>(m_nPages), -1),
      m_block(new uint8_t[BlockSize]())
{
    m_pBase = m_block.get();
    for (int i = 0; i < SlotCount; ++i) {
        // The slots lie back to back in the block, so pages in consecutive slots are consecutive
        // in memory. GetReadPtr relies on this.
        m_aSlots[i].pData = m_pBase + i * PageSize;
        m_aSlots[i].nState = Free;
        m_aSlots[i].nPage = -1;
    }
    // The first pages start out in the slots of the same number.
    for (int i = 0; i < SlotCount && i < m_nPages; ++i) {
        m_pPageTable[i] = i;
        m_aSlots[i].nPage = i;
        m_aSlots[i].nState = Valid;
    }
}

void CDmbBuffer::Invalidate(int slot)
{
    // Stale slots keep their page mapping, so SlotFor still returns them; only their state says
    // the data must be fetched again.
    if (slot == -1) {
        for (auto& s : m_aSlots)
            if (s.nState != Free)
                s.nState = Stale;
    } else if (slot >= 0 && slot < SlotCount) {
        m_aSlots[slot].nState = Stale;
    }
}

int CDmbBuffer::MappedSlot(uint32_t offset) const
{
    uint32_t page = offset / PageSize;
    if (page >= static_cast<uint32_t>(m_nPages))
        return -1;
    return m_pPageTable[page];
}

bool CDmbBuffer::IsValid(uint32_t offset) const
{
    int slot = MappedSlot(offset);
    return slot >= 0 && m_aSlots[slot].nState == Valid;
}

int CDmbBuffer::FindFreeSlot(int page) const
{
    // Low pages prefer the slot of their own number, searching away from the
    // hand; otherwise the first free slot.
    if (page < m_nLastSlot) {
        // Below the hand, the search runs downward from the page's own number; otherwise it runs
        // upward from that number.
        for (int s = page; s >= 0; --s)
            if (m_aSlots[s].nState == Free)
                return s;
    } else if (page < SlotCount) {
        for (int s = page; s < SlotCount; ++s)
            if (m_aSlots[s].nState == Free)
                return s;
    }
    for (int s = 0; s < SlotCount; ++s)
        if (m_aSlots[s].nState == Free)
            return s;
    return -1;
}

int CDmbBuffer::EvictSlot(int page)
{
    // The hand moves at least one slot, forward when reading forward through
    // memory and backward otherwise, skipping a slot that is being filled.
    const int step = page >= m_nLastSlot ? 1 : SlotCount - 1;
    for (int tries = 0; tries < SlotCount; ++tries) {
        m_nLastSlot = (m_nLastSlot + step) % SlotCount;
        CSlot& victim = m_aSlots[m_nLastSlot];
        // If every slot is Busy, the loop gives up after SlotCount tries.
        if (victim.nState & Busy)
            continue;
        if (victim.nPage >= 0)
            m_pPageTable[victim.nPage] = -1;
        victim.nPage = -1;
        victim.nState = Free;
        return m_nLastSlot;
    }
    return -1; // every slot is being filled
}

int CDmbBuffer::SlotFor(int page)
{
    int slot = m_pPageTable[page];
    if (slot >= 0)
        return slot;
    slot = FindFreeSlot(page);
    if (slot < 0)
        slot = EvictSlot(page);
    if (slot < 0)
        return -1;
    m_aSlots[slot].nState = Reserved;
    m_aSlots[slot].nPage = page;
    m_pPageTable[page] = slot;
    return slot;
}

uint8_t* CDmbBuffer::GetPageForWrite(uint32_t offset)
{
    uint32_t page = offset / PageSize;
    if (page >= static_cast<uint32_t>(m_nPages))
        return nullptr;
    int slot = SlotFor(static_cast<int>(page));
    if (slot < 0)
        return nullptr;
    // Busy keeps EvictSlot off the slot until MarkValid replaces the state.
    m_aSlots[slot].nState |= Busy;
    m_aSlots[slot].nPage = static_cast<int>(page);
    return m_aSlots[slot].pData;
}

void CDmbBuffer::MarkValid(uint32_t offset)
{
    int slot = MappedSlot(offset);
    if (slot >= 0)
        m_aSlots[slot].nState = Valid;
}

uint8_t* CDmbBuffer::GetReadPtr(uint32_t offset, int* bytes)
{
    uint32_t page = offset / PageSize;
    // An unmapped page gets a slot reserved here, which may evict another page. Its bytes stay the
    // slot's old contents until the page is filled.
    int slot = page < static_cast<uint32_t>(m_nPages) ? SlotFor(static_cast<int>(page)) : -1;
    if (slot < 0) {
        if (bytes)
            *bytes = 0;
        return nullptr;
    }
    m_nLastSlot = slot;
    const int within = static_cast<int>(offset % PageSize);
    if (bytes && *bytes > 0 && within + *bytes > PageSize) {
        // Further pages count while they sit in the following slots, Valid.
        int readable = PageSize - within;
        // Example: an offset 4000 bytes into its page with 200 bytes wanted leaves 96 bytes in
        // this page. If the next page sits Valid in the next slot, 4192 bytes are readable and 200
        // stays; otherwise bytes drops to 96.
        for (int p = static_cast<int>(page) + 1, s = slot + 1; p < m_nPages && s < SlotCount && readable < *bytes;
             ++p, ++s) {
            if (m_pPageTable[p] != s || m_aSlots[s].nState != Valid)
                break;
            readable += PageSize;
        }
        if (readable < *bytes)
            *bytes = readable;
    }
    return m_aSlots[slot].pData + within;
}

uint8_t* CDmbBuffer::TakeAll(int* size)
{
    for (auto& s : m_aSlots) {
        if (s.nPage >= 0)
            m_pPageTable[s.nPage] = -1;
        s.nPage = -1;
        s.nState = Free;
    }
    if (size)
        *size = BlockSize;
    return m_pBase;
}

} // namespace varnel
