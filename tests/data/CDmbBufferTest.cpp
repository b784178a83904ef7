#include <gtest/gtest.h>

#include "data/CDmbBuffer.h"

using namespace varnel;

namespace {

constexpr uint32_t Page(int p)
{
    return static_cast<uint32_t>(p) * CDmbBuffer::PageSize;
}

// Fills a page the way the input board does: reserve, write, mark valid.
void Fill(CDmbBuffer& buffer, int page)
{
    uint8_t* p = buffer.GetPageForWrite(Page(page));
    ASSERT_NE(p, nullptr);
    p[0] = static_cast<uint8_t>(page);
    buffer.MarkValid(Page(page));
}

} // namespace

TEST(CDmbBuffer, ConstructionMapsTheFirstPagesToTheirSlots)
{
    CDmbBuffer buffer(200000);
    EXPECT_EQ(buffer.m_nPages, 49);
    for (int p = 0; p < 32; ++p) {
        EXPECT_EQ(buffer.m_pPageTable[p], p);
        EXPECT_TRUE(buffer.IsValid(Page(p) + 17));
    }
    for (int p = 32; p < 49; ++p)
        EXPECT_EQ(buffer.m_pPageTable[p], -1);
    EXPECT_FALSE(buffer.IsValid(Page(32)));
    EXPECT_FALSE(buffer.IsValid(Page(49))); // outside the table
    EXPECT_FALSE(buffer.IsValid(0xFFFFFFFFu));

    CDmbBuffer small(10000);
    EXPECT_EQ(small.m_nPages, 3);
    EXPECT_EQ(small.m_aSlots[3].nState, CDmbBuffer::Free);
}

TEST(CDmbBuffer, HandEvictsForwardForHighPagesAndBackwardForLowOnes)
{
    // Every slot holds one of the pages 64..95; pages below are unmapped.
    CDmbBuffer buffer(Page(128));
    buffer.TakeAll(nullptr);
    for (int p = 64; p < 96; ++p)
        Fill(buffer, p);
    ASSERT_EQ(buffer.m_pPageTable[64], 0);
    buffer.m_nLastSlot = 5;

    Fill(buffer, 40);
    EXPECT_EQ(buffer.m_pPageTable[40], 6);
    EXPECT_EQ(buffer.m_pPageTable[64 + 6], -1);
    EXPECT_EQ(buffer.m_nLastSlot, 6);

    Fill(buffer, 3); // below the hand: it steps backward
    EXPECT_EQ(buffer.m_pPageTable[3], 5);
    EXPECT_EQ(buffer.m_pPageTable[64 + 5], -1);
    EXPECT_EQ(buffer.m_nLastSlot, 5);

    buffer.m_nLastSlot = 0;
    Fill(buffer, 0); // page 0 is not below the hand: forward
    EXPECT_EQ(buffer.m_pPageTable[0], 1);
    buffer.m_nLastSlot = 31;
    Fill(buffer, 100); // forward from the last slot wraps to slot 0
    EXPECT_EQ(buffer.m_pPageTable[100], 0);
}

TEST(CDmbBuffer, FreeSlotsArePreferredAtThePageNumber)
{
    CDmbBuffer buffer(Page(64));
    int size = 0;
    buffer.TakeAll(&size);
    EXPECT_EQ(size, CDmbBuffer::BlockSize);
    for (int p = 0; p < 64; ++p)
        EXPECT_FALSE(buffer.IsValid(Page(p)));

    Fill(buffer, 7); // page 7 goes to slot 7
    EXPECT_EQ(buffer.m_pPageTable[7], 7);
    Fill(buffer, 40); // no slot of that number: the first free slot
    EXPECT_EQ(buffer.m_pPageTable[40], 0);
    buffer.m_nLastSlot = 10;
    Fill(buffer, 7 + 0); // already mapped: same slot
    EXPECT_EQ(buffer.m_pPageTable[7], 7);
    EXPECT_EQ(buffer.m_nLastSlot, 10); // GetPageForWrite does not move the hand
}

TEST(CDmbBuffer, BusySlotIsNeverEvicted)
{
    CDmbBuffer buffer(Page(64));
    buffer.m_nLastSlot = 5;
    ASSERT_NE(buffer.GetPageForWrite(Page(3)), nullptr); // slot 3 busy, still mapped
    buffer.m_aSlots[6].nState |= CDmbBuffer::Busy;
    Fill(buffer, 50);
    EXPECT_EQ(buffer.m_pPageTable[50], 7); // 6 skipped
    EXPECT_EQ(buffer.m_pPageTable[6], 6);
}

TEST(CDmbBuffer, ReadPointerContiguityAcrossPages)
{
    CDmbBuffer buffer(Page(64));
    int bytes = 1000;
    uint8_t* p = buffer.GetReadPtr(4000, &bytes);
    EXPECT_EQ(p, buffer.m_pBase + 4000);
    EXPECT_EQ(bytes, 1000); // page 1 sits in slot 1, Valid

    buffer.Invalidate(1);
    bytes = 1000;
    buffer.GetReadPtr(4000, &bytes);
    EXPECT_EQ(bytes, 96);

    bytes = 3 * 4096;
    buffer.GetReadPtr(Page(2), &bytes); // pages 2..4 in slots 2..4
    EXPECT_EQ(bytes, 3 * 4096);
    bytes = 100 * 4096;
    buffer.GetReadPtr(Page(30), &bytes); // stops at the last slot
    EXPECT_EQ(bytes, 2 * 4096);
    EXPECT_EQ(buffer.m_nLastSlot, 30);

    bytes = 16;
    EXPECT_EQ(buffer.GetReadPtr(Page(65), &bytes), nullptr);
    EXPECT_EQ(bytes, 0);
}

TEST(CDmbBuffer, InvalidateKeepsMappingsAndFillMakesValidAgain)
{
    CDmbBuffer buffer(Page(8));
    buffer.Invalidate(-1);
    for (int p = 0; p < 9; ++p) {
        EXPECT_FALSE(buffer.IsValid(Page(p)));
        EXPECT_EQ(buffer.m_pPageTable[p], p);
        EXPECT_EQ(buffer.m_aSlots[p].nState, CDmbBuffer::Stale);
    }
    EXPECT_EQ(buffer.m_aSlots[9].nState, CDmbBuffer::Free);
    Fill(buffer, 4);
    EXPECT_TRUE(buffer.IsValid(Page(4)));
    EXPECT_EQ(buffer.m_pPageTable[4], 4);
    buffer.Invalidate(99); // out of range: ignored
    buffer.MarkValid(Page(100));
    EXPECT_EQ(buffer.GetPageForWrite(Page(8)), buffer.m_pBase + 8 * 4096);
    EXPECT_EQ(buffer.GetPageForWrite(Page(9)), nullptr); // past the table
}
