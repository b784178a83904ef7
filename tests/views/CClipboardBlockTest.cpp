/*
 * Exercises CClipboardBlock, which copies a list selection into per-pod records of bits, encodes
 * them as bytes, decodes such bytes back after checking them, and pastes records into pods. The
 * tests build pods with the test double CVectorPods and select text with CListSelection: Block
 * takes a rectangle of rows and columns, and Rows takes whole rows. Each test then checks the
 * encoded bytes, the decoded records or the pods' samples after a paste.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/SampleFormat.h"
#include "support/CVectorPods.h"
#include "views/CClipboardBlock.h"
#include "views/CListText.h"

using namespace varnel;
using test::CVectorPods;
using S = CListSelection;
using V = std::vector<uint32_t>;

namespace {

// Turns an expected int32 layout into the bytes that Encode produces and Decode reads, four bytes
// per value through SampleFormat::Store32. The uint32_t cast stores a negative value as its
// two's-complement bit pattern, so -1 becomes 0xFFFFFFFF.
std::vector<uint8_t> Ints(const std::vector<int32_t>& ints)
{
    std::vector<uint8_t> bytes(ints.size() * 4);
    for (size_t i = 0; i < ints.size(); ++i)
        SampleFormat::Store32(bytes.data() + 4 * i, static_cast<uint32_t>(ints[i]));
    return bytes;
}

// Pod 1 (16 bits, shown left) and pod 0 (8 bits, shown right):
// DWORD rows '    12AB        55'.
CVectorPods TwoPods(const V& left, const V& right)
{
    CVectorPods pods;
    // Pod 0 is added first, so it is the 8-bit pod holding the right values. The 16-bit pod 1 is
    // shown to its left in the row text.
    pods.AddPod(8, right);
    pods.AddPod(16, left);
    return pods;
}

} // namespace

// The block's int32 layout: header, then per record low, high and values,
// masked and not shifted, zero where the pod had no sample.
TEST(CClipboardBlockTest, CopyLaysOutTheBlock)
{
    CVectorPods pods = TwoPods(V{0x12AB, 0x34CD, 0x56EF}, V{0x55, 0x66});
    const CListText text;
    // Rows 2 up to 0 and columns 6 to 18 of '    12AB        55' cover 'AB', the low byte of pod
    // 1, and '55', all of pod 0. The blank columns between them add no bits, so GetSourceBits is 8
    // + 8.
    const auto block = CClipboardBlock::Copy(pods, text, S::Block(2, 0, 6, 18)); // 'AB' and '55'
    ASSERT_TRUE(block);
    // The header gives 2 records of 5 ints each: low bit, high bit and three rows. Pod 1 gives
    // 0xAB, 0xCD and 0xEF. Pod 0 gives 0x55 and 0x66, then 0 for row 2, where it has no sample.
    EXPECT_EQ(block->Encode(), Ints({2, 5, 0, 7, 0x00AB, 0x00CD, 0x00EF, 0, 7, 0x55, 0x66, 0}));
    EXPECT_EQ(block->GetSourceBits(), 16);

    const auto rows = CClipboardBlock::Copy(pods, text, S::Rows(1, 1));
    ASSERT_TRUE(rows);
    // One row with every bit, so each record is 3 ints long and pod 1 spans bits 0..15.
    EXPECT_EQ(rows->Encode(), Ints({2, 3, 0, 15, 0x34CD, 0, 7, 0x66}));
    EXPECT_EQ(CClipboardBlock::Copy(pods, text, S{}), std::nullopt);
    // In the decimal format a block selection yields no block, but a row selection still does.
    EXPECT_EQ(CClipboardBlock::Copy(pods, CListText(CListText::FORMAT_DECIMAL), S::Block(0, 0, 0, 4)), std::nullopt);
    EXPECT_TRUE(CClipboardBlock::Copy(pods, CListText(CListText::FORMAT_DECIMAL), S::Rows(0, 0)));
}

TEST(CClipboardBlockTest, CopyStopsAtTheFirstRunWithoutData)
{
    CVectorPods pods;
    pods.AddPod(8, V{1, 2, 3, 4});
    pods.AddHole(0, 2, 1);
    const auto block = CClipboardBlock::Copy(pods, CListText(), S::Rows(0, 3));
    ASSERT_TRUE(block);
    // Only rows 0 and 1 keep their values. The value 4 comes after the row without data and is not
    // copied either.
    EXPECT_EQ(block->GetRecords()[0].aValues, (V{1, 2, 0, 0}));
}

TEST(CClipboardBlockTest, DecodeRefusesMalformedBlocks)
{
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than the header", {1, 0, 0, 0}},
        {"not whole ints", {1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 9}},
        {"size below the header's", Ints({1, 4, 0, 7, 1})},
        {"size above the header's", Ints({1, 3, 0, 7, 1, 2})},
        {"no records", Ints({0, 3})},
        {"negative records", Ints({-1, 3, 0, 7, 1})},
        {"absurd records", Ints({65, 3})},
        {"no rows", Ints({1, 2, 0, 7})},
        {"negative record length", Ints({1, -3, 0, 7, 1})},
        {"a product that would wrap in 32 bits", Ints({64, INT_MAX, 0, 7, 1})},
        {"low bit below 0", Ints({1, 3, -1, 7, 1})},
        {"high bit above 31", Ints({1, 3, 0, 32, 1})},
        {"high below low", Ints({1, 3, 8, 7, 1})},
        {"second record bad", Ints({2, 3, 0, 7, 1, 0, 40, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every malformed layout must give nullopt. In the wrap case, 64 times INT_MAX does not
        // fit in 32 bits, and the block must still be refused.
        EXPECT_EQ(CClipboardBlock::Decode(c.bytes), std::nullopt);
    }
    // Two records of four ints, so each has two rows. Record 0 covers bits 4..7: 0x1F5 & 0xF0 and
    // 0xFFFFFFFF & 0xF0 both give 0xF0, which stays in place rather than being shifted down.
    // Record 1 covers bits 0..31, so -1 stays 0xFFFFFFFF.
    const auto ok = CClipboardBlock::Decode(Ints({2, 4, 4, 7, 0x1F5, -1, 0, 31, -1, 7}));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->GetRowCount(), 2);
    EXPECT_EQ(ok->GetRecords()[0].aValues, (V{0xF0, 0xF0})) << "values are masked to their bits";
    EXPECT_EQ(ok->GetRecords()[1].aValues, (V{0xFFFFFFFF, 7}));
    EXPECT_EQ(CClipboardBlock::Decode(ok->Encode())->Encode(), ok->Encode());
}

// Paste places the source bits MSB-aligned: min(source, destination) bits
// per row, and only those change.
TEST(CClipboardBlockTest, PasteIsMsbAligned)
{
    const CListText text;
    const struct {
        const char* name;
        CListSelection from;
        CListSelection to;
        V left, right;
    } cases[] = {
        {"bits 4..11 into bits 0..7", S::Block(0, 0, 5, 7), S::Block(0, 0, 16, 18), {0x12AB}, {0x2A}},
        {"4 bits into 8 change the top 4", S::Block(0, 0, 6, 7), S::Block(0, 0, 16, 18), {0x12AB}, {0xA5}},
        {"16 bits into 8 take the top 8", S::Block(0, 0, 4, 8), S::Block(0, 0, 16, 18), {0x12AB}, {0x12}},
        {"8 bits into bits 0..11 of the left pod", S::Block(0, 0, 16, 18), S::Block(0, 0, 5, 8), {0x155B}, {0x55}},
        {"across both pods", S::Block(0, 0, 7, 18), S::Block(0, 0, 4, 18), {0xB55B}, {0x55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked case 'across both pods': columns 7..17 hold 'B' (bits 0..3 of pod 1) and '55',
        // twelve bits of value 0xB55. The destination holds 24 bits, so those twelve go to the
        // top. Bits 4..15 of pod 1 become 0xB55 while its low 'B' and all of pod 0 stay, which
        // gives 0xB55B and 0x55.
        CVectorPods pods = TwoPods(V{0x12AB}, V{0x55});
        const auto block = CClipboardBlock::Copy(pods, text, c.from);
        ASSERT_TRUE(block);
        const auto bytes = block->Encode();
        const auto decoded = CClipboardBlock::Decode(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Paste(pods, text, c.to, 0, 0).nOutcome, CClipboardBlock::PASTE_DONE);
        EXPECT_EQ(pods.Samples(1), c.left);
        EXPECT_EQ(pods.Samples(0), c.right);
    }
}

// Destination rows: at the caret without a selection, a block's first rows
// (no more than it has), a row selection with every bit.
TEST(CClipboardBlockTest, PasteDestinationRows)
{
    CClipboardBlock block(3);
    block.AddRecord(0, 7, V{0x11, 0x22, 0x33});
    const CListText text;
    const struct {
        const char* name;
        CListSelection sel;
        int caretRow, caretCol;
        V after;
        int first, last;
    } cases[] = {
        {"at the caret", S{}, 2, 0, {0, 0, 0x11, 0x22, 0x33, 0}, 2, 4},
        {"at the caret near the end", S{}, 4, 0, {0, 0, 0, 0, 0x11, 0x22}, 4, 6},
        {"into a 2-row block", S::Block(1, 2, 6, 8), 0, 0, {0, 0x11, 0x22, 0, 0, 0}, 1, 2},
        {"into rows selected upward", S::Rows(5, 0), 0, 0, {0x11, 0x22, 0x33, 0, 0, 0}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorPods pods;
        pods.AddPod(8, 6);
        // Without a selection the paste starts at the caret row, so a caret at row 4 of six leaves
        // room only for 0x11 and 0x22. A selection takes at most the block's three rows from its
        // top row.
        const auto r = block.Paste(pods, text, c.sel, c.caretRow, c.caretCol);
        EXPECT_EQ(pods.Samples(0), c.after);
        EXPECT_EQ(r.nFirstRow, c.first);
        EXPECT_EQ(r.nLastRow, c.last);
    }
    CVectorPods pods;
    pods.AddPod(8, 6);
    // The decimal format has no bit range to paste into when nothing is selected. The outcome
    // reports this, and no sample is modified.
    EXPECT_EQ(block.Paste(pods, CListText(CListText::FORMAT_DECIMAL), S{}, 0, 0).nOutcome,
              CClipboardBlock::PASTE_NO_BIT_RANGE);
    EXPECT_EQ(pods.m_nModified, 0);
}

// An upward selection copies the same block as the downward one.
TEST(CClipboardBlockTest, UpwardSelectionCopiesLikeDownward)
{
    CVectorPods pods = TwoPods(V{1, 2, 3, 4}, V{5, 6, 7, 8});
    const CListText text;
    // Swapping the anchor and the end, in rows and in columns, must not change the copied bytes.
    EXPECT_EQ(CClipboardBlock::Copy(pods, text, S::Block(3, 1, 18, 6))->Encode(),
              CClipboardBlock::Copy(pods, text, S::Block(1, 3, 6, 18))->Encode());
    EXPECT_EQ(CClipboardBlock::Copy(pods, text, S::Rows(3, 1))->Encode(),
              CClipboardBlock::Copy(pods, text, S::Rows(1, 3))->Encode());
}
