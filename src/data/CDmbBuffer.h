#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

// The input board's page cache: 32 slots of 4096 bytes through which board
// memory is read on demand. Pages are fetched when a view or a save asks for
// them and recycled by a clock-like replacement hand.
class CDmbBuffer {
public:
    static constexpr int PageSize = 4096;
    static constexpr int SlotCount = 32;
    static constexpr int BlockSize = PageSize * SlotCount; // 131072

    // Slot states; Busy is added while a slot is being filled.
    enum : int { Free = 0, Reserved = 1, Valid = 2, Stale = 4, Busy = 8 };

    struct CSlot {
        uint8_t* pData;
        int nState;
        int nPage;
    };

    explicit CDmbBuffer(uint32_t memoryBytes);
    CDmbBuffer(const CDmbBuffer&) = delete;
    CDmbBuffer& operator=(const CDmbBuffer&) = delete;

    // The slot (or with -1 every slot that is not Free) becomes Stale.
    void Invalidate(int slot);
    // TRUE when the page holding offset is mapped to a slot that is Valid.
    bool IsValid(uint32_t offset) const;
    // Gives the page holding offset a slot, marks it Busy and returns the
    // start of the slot's memory; nullptr for a page outside board memory.
    uint8_t* GetPageForWrite(uint32_t offset);
    // The page's slot becomes Valid (which also clears Busy).
    void MarkValid(uint32_t offset);
    // Pointer to offset inside its page's slot; bytes in: wanted, out: lowered
    // to what is readable contiguously. nullptr (bytes 0) outside board memory.
    uint8_t* GetReadPtr(uint32_t offset, int* bytes);
    // Empties the cache and hands the whole block out as scratch memory.
    uint8_t* TakeAll(int* size);

    int m_nPages;
    std::vector<int> m_pPageTable;
    int m_nSlots = SlotCount;
    uint8_t* m_pBase;
    CSlot m_aSlots[SlotCount];
    int m_nLastSlot = 0;

private:
    int SlotFor(int page);
    int FindFreeSlot(int page) const;
    int EvictSlot(int page);
    int MappedSlot(uint32_t offset) const;

    std::unique_ptr<uint8_t[]> m_block;
};

} // namespace varnel
