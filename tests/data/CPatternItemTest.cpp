/*
 * Covers how a pattern item is named, sized and edited: Create sets the sample width, the byte
 * size per sample and a capacity of at least a minimum block, and GetSample, GetSamples, SetLength
 * and DeleteSamples work on that block. Each test builds its own items, but the name counter is
 * shared by the whole process. The first test therefore reads NextNumber instead of assuming a
 * value. Refused calls are checked to leave the item's length, width and contents as they were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "support/CFakePlatform.h"
#include "data/CPatternItem.h"

using namespace varnel;

TEST(CPatternItem, NamesNumberOnFromOneCounterThatIsNeverReset)
{
    // Read first so the expectation holds however many items earlier tests created; the next item
    // built takes this number.
    const int first = CPatternItem::NextNumber();
    {
        // This item is destroyed at the end of the scope, and the next one still gets first + 1,
        // so a number is not handed out again.
        CPatternItem deleted;
        EXPECT_EQ(deleted.m_szName, "Pattern" + std::to_string(first));
        EXPECT_EQ(deleted.m_szTitle, deleted.m_szName);
    }
    CPatternItem next;
    EXPECT_EQ(next.m_szName, "Pattern" + std::to_string(first + 1));
    EXPECT_EQ(next.m_nIteration, 1);
    EXPECT_EQ(next.m_bEnabled, 1);
    EXPECT_EQ(next.m_nLength, 0);
}

TEST(CPatternItem, CreateReservesMinimumAndDerivesBytesPerSample)
{
    struct Case {
        int length, bits, bytes, capacity;
    };
    // Bytes per sample round the width up to 1, 2 or 4, so 24 bits takes 4 and not 3. The capacity
    // is at least 12288 bytes: 100 samples of 4 bytes need only 400, but 10000 samples of 2 bytes
    // need 20000, which becomes the capacity.
    const Case cases[] = {
        {100, 32, 4, 12288}, {100, 8, 1, 12288},    {100, 12, 2, 12288},
        {100, 24, 4, 12288}, {10000, 16, 2, 20000}, {0, 8, 1, 12288},
    };
    for (const auto& c : cases) {
        CPatternItem item;
        // KindEmpty gives zero samples, which the loop below checks even for a zero length.
        ASSERT_TRUE(item.Create(c.length, c.bits, CPatternItem::KindEmpty)) << c.bits;
        EXPECT_EQ(item.m_nBytes, c.bytes) << c.bits;
        EXPECT_EQ(item.m_nCapacity, c.capacity) << c.bits;
        EXPECT_EQ(item.m_nLength, c.length);
        for (int i = 0; i < c.length; ++i)
            ASSERT_EQ(item.GetSample(i), 0u);
    }
}

TEST(CPatternItem, BadArgumentsAreRefusedAndLeaveTheItemUnchanged)
{
    CPatternItem item;
    // KindCounter makes sample i hold i, so the GetSample(63) check below shows the contents
    // survived every refusal.
    ASSERT_TRUE(item.Create(64, 16, CPatternItem::KindCounter));
    const struct {
        int length, bits, kind;
    } bad[] = {
        {-1, 16, 0},          {100, 0, 0},   {100, -8, 0},     {100, 33, 0},
        {100, 16, 7},         {100, 16, -1}, {INT_MAX, 32, 0}, // more bytes than an item can hold
        {INT_MAX / 4, 32, 0},                                  // just below the limit: an absurd allocation
    };
    for (const auto& b : bad) {
        if (b.length == INT_MAX / 4)
            continue; // may legitimately succeed on a large machine
        EXPECT_FALSE(item.Create(b.length, b.bits, b.kind)) << b.length << " " << b.bits << " " << b.kind;
    }
    // A negative length and one too large to hold in bytes are both refused by SetLength, as
    // Create refuses them.
    EXPECT_FALSE(item.SetLength(-5));
    EXPECT_FALSE(item.SetLength(INT_MAX));
    EXPECT_EQ(item.m_nLength, 64);
    EXPECT_EQ(item.m_nBits, 16);
    EXPECT_EQ(item.GetSample(63), 63u);
}

TEST(CPatternItem, GetSampleMasksToWidthAndReadsOnlyItsOwnBytes)
{
    CPatternItem item;
    ASSERT_TRUE(item.Create(4, 12, CPatternItem::KindEmpty));
    // 12-bit samples take 2 bytes, read low byte first: 0x00 then 0xF8 gives 0xF800, and masking
    // to 12 bits leaves 0x800.
    item.m_pData[0] = 0x00;
    item.m_pData[1] = 0xF8; // the word 0xF800
    EXPECT_EQ(item.GetSample(0), 0x800u);
    // Indices outside 0..length-1 read as 0 rather than failing.
    EXPECT_EQ(item.GetSample(-1), 0u);
    EXPECT_EQ(item.GetSample(4), 0u);

    // The last sample of an item filling its whole memory: a 4-byte read would
    // run past the block (the sanitizer build catches it).
    CPatternItem full;
    // MinCapacity samples of 1 byte fill the block exactly, so the last sample is the block's last
    // byte.
    ASSERT_TRUE(full.Create(CPatternItem::MinCapacity, 8, CPatternItem::KindEmpty));
    full.m_pData[CPatternItem::MinCapacity - 1] = 0xA5;
    EXPECT_EQ(full.GetSample(CPatternItem::MinCapacity - 1), 0xA5u);
}

TEST(CPatternItem, GetSamplesGivesContiguousRunWithinTheItem)
{
    CPatternItem item;
    ASSERT_TRUE(item.Create(100, 32, CPatternItem::KindCounter));
    int count = 30;
    // From sample 90 of 100 only 10 remain, so the requested 30 is cut to 10; the pointer lands on
    // sample 90, whose counter value is 90.
    uint8_t* p = item.GetSamples(90, &count);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(count, 10);
    uint32_t word;
    std::memcpy(&word, p, 4);
    EXPECT_EQ(word, 90u);

    // A start equal to the length still gives a pointer, with a count of 0; a negative count is
    // also cut to 0, while a start of -1 or past the length gives null.
    count = 5;
    EXPECT_NE(item.GetSamples(100, &count), nullptr);
    EXPECT_EQ(count, 0);
    count = -3;
    EXPECT_NE(item.GetSamples(10, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(item.GetSamples(-1, &count), nullptr);
    EXPECT_EQ(item.GetSamples(101, &count), nullptr);
}

TEST(CPatternItem, SetLengthGrowsIn128ByteStepsAndNeverShrinks)
{
    CPatternItem item;
    ASSERT_TRUE(item.Create(100, 32, CPatternItem::KindCounter));
    // One below the capacity: no reallocation.
    ASSERT_TRUE(item.SetLength(12287 / 4));
    EXPECT_EQ(item.m_nCapacity, 12288);
    // Exactly the capacity: reallocates, gaining a whole step.
    ASSERT_TRUE(item.SetLength(12288 / 4));
    EXPECT_EQ(item.m_nCapacity, 12288 + 128);
    // Growth keeps the old counter values, and the new sample 3071 reads 0.
    EXPECT_EQ(item.GetSample(99), 99u);
    EXPECT_EQ(item.GetSample(12288 / 4 - 1), 0u);

    // Shrinking keeps the memory; growing again brings the old samples back.
    ASSERT_TRUE(item.SetLength(10));
    EXPECT_EQ(item.m_nCapacity, 12288 + 128);
    EXPECT_EQ(item.GetSample(50), 0u);
    ASSERT_TRUE(item.SetLength(100));
    EXPECT_EQ(item.GetSample(50), 50u);
}

TEST(CPatternItem, DeleteSamplesShiftsTheRestDownAndRefusesBadRanges)
{
    CPatternItem item;
    ASSERT_TRUE(item.Create(10, 16, CPatternItem::KindCounter));
    // From the counter 0..9, deleting 3 samples at index 2 removes 2, 3 and 4; the return value is
    // the new length, 7.
    EXPECT_EQ(item.DeleteSamples(2, 3), 7);
    const uint32_t expected[] = {0, 1, 5, 6, 7, 8, 9};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(item.GetSample(i), expected[i]);

    const struct {
        int start, count;
    } bad[] = {{-1, 2}, {0, -1}, {6, 2}, {8, 0}, {0, INT_MAX}, {INT_MAX, 1}};
    for (const auto& b : bad)
        EXPECT_EQ(item.DeleteSamples(b.start, b.count), 7) << b.start << "," << b.count;
    EXPECT_EQ(item.GetSample(6), 9u);

    // Deleting the whole item is allowed and leaves it empty.
    EXPECT_EQ(item.DeleteSamples(0, 7), 0);
    EXPECT_EQ(item.m_nLength, 0);
}
