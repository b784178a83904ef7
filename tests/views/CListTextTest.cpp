/*
 * Exercises CListText, which turns the samples of one or more pods at a row into fixed-width text
 * fields in five formats and works back from that text. The tables cover field layout and row
 * assembly across pods. They also cover caret columns that skip separators and the gap between
 * fields, the mapping from a column range to pod bits, and edits written into CVectorPods: typing,
 * Clear, cell shifts and moves. ColumnsToBits feeds ApplyCellOperation, so the cell tests call it
 * first, and CFakePlatform records the progress window a long move opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "views/CListText.h"

using namespace varnel;
using test::CVectorPods;

namespace {

// Short names for the format ids keep each case table entry on one line.
constexpr int DWORD = CListText::FORMAT_DWORD;
constexpr int WORD = CListText::FORMAT_WORD;
constexpr int BYTE = CListText::FORMAT_BYTE;
constexpr int BINARY = CListText::FORMAT_BINARY;
constexpr int DECIMAL = CListText::FORMAT_DECIMAL;

// Formats one value with a fresh CListText of the given format, as one field of a row is shown.
std::string Field(int format, int bits, uint32_t v)
{
    return CListText(format).FormatField(bits, v);
}

} // namespace

// Every format at every width, from the same word: right-aligned, exactly
// the field width, masked to the pod's width.
TEST(CListTextTest, FieldOfEveryFormatAndWidth)
{
    // Every case formats 0x12345678 masked to bits. For example, 12 bits leave 0x678, shown in
    // DECIMAL as 1656, and 24 bits leave 0x345678, shown as 03430008 with a zero padding it to
    // eight digits. The field widths are 8 for DWORD, 9 for WORD, 11 for BYTE, 39 for BINARY and
    // 10 for DECIMAL.
    const struct {
        int format;
        int bits;
        const char* text;
    } cases[] = {
        {DWORD, 8, "      78"},
        {DWORD, 12, "     678"},
        {DWORD, 16, "    5678"},
        {DWORD, 24, "  345678"},
        {DWORD, 32, "12345678"},
        {WORD, 8, "       78"},
        {WORD, 12, "      678"},
        {WORD, 16, "     5678"},
        {WORD, 24, "  34 5678"},
        {WORD, 32, "1234 5678"},
        {BYTE, 8, "         78"},
        {BYTE, 12, "       6 78"},
        {BYTE, 16, "      56 78"},
        {BYTE, 24, "   34 56 78"},
        {BYTE, 32, "12 34 56 78"},
        {BINARY, 8, "                              0111 1000"},
        {BINARY, 12, "                         0110 0111 1000"},
        {BINARY, 16, "                    0101 0110 0111 1000"},
        {BINARY, 24, "          0011 0100 0101 0110 0111 1000"},
        {BINARY, 32, "0001 0010 0011 0100 0101 0110 0111 1000"},
        {DECIMAL, 8, "       120"},
        {DECIMAL, 12, "      1656"},
        {DECIMAL, 16, "     22136"},
        {DECIMAL, 24, "  03430008"},
        {DECIMAL, 32, "0305419896"},
        // Other widths take the layout of the next width up, masked to their own.
        {DWORD, 14, "    1678"},
        {BYTE, 14, "      16 78"},
        {DECIMAL, 14, "     05752"},
        {BINARY, 1, "                              0000 0000"},
        {DWORD, 0, "        "},
        {DECIMAL, 33, "          "},
    };
    // Width 1 uses the 8-bit layout but keeps only bit 0, which is 0 here. Width 14 keeps 0x1678 =
    // 5752, shown as 05752 in the five-digit 16-bit decimal layout.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << "/" << c.bits);
        const std::string text = Field(c.format, c.bits, 0x12345678u);
        EXPECT_EQ(text, c.text);
        // The length holds even for widths 0 and 33, whose fields are all blanks.
        EXPECT_EQ(int(text.size()), CListText::FieldWidth(c.format));
    }
}

TEST(CListTextTest, SixteenBitValueInTheFiveFormats)
{
    // 0x12AB is 4779, shown with a leading zero in the five-digit 16-bit decimal layout.
    EXPECT_EQ(Field(DWORD, 16, 0x12AB), "    12AB");
    EXPECT_EQ(Field(WORD, 16, 0x12AB), "     12AB");
    EXPECT_EQ(Field(BYTE, 16, 0x12AB), "      12 AB");
    EXPECT_EQ(Field(BINARY, 16, 0x12AB), "                    0001 0010 1010 1011");
    EXPECT_EQ(Field(DECIMAL, 16, 0x12AB), "     04779");
}

// Pod 1's field first, two blanks, pod 0's; a pod without the row shows
// blanks; a pod that cannot read its sample makes the row invalid.
TEST(CListTextTest, RowOfTwoPods)
{
    // Pod 0 is 16 bits with three samples and pod 1 is 8 bits with one. The hole on pod 0 makes
    // row 2 unreadable, as that row's result shows.
    CVectorPods pods;
    pods.AddPod(16, {0x12AB, 0x0001, 0x0002});
    pods.AddPod(8, std::vector<uint32_t>{0xCD});
    pods.AddHole(0, 2, 1);
    const CListText list(DWORD);
    bool bValid = false;
    // Eight characters of pod 1, two blanks and eight of pod 0 make 18 in all, the same as
    // RowWidth(2).
    EXPECT_EQ(list.RowText(pods, 0, &bValid), "      CD      12AB");
    EXPECT_TRUE(bValid);
    EXPECT_EQ(list.RowText(pods, 1, &bValid), "              0001");
    EXPECT_TRUE(bValid);
    // An unreadable sample is shown as zeros and clears bValid, while a row past every pod (row 3)
    // is all blanks but stays valid.
    EXPECT_EQ(list.RowText(pods, 2, &bValid), "              0000");
    EXPECT_FALSE(bValid);
    EXPECT_EQ(list.RowText(pods, 3, &bValid), "                  ");
    EXPECT_TRUE(bValid);
    EXPECT_EQ(list.RowWidth(2), 18);
    // EndRow is one past the last row of the longest pod, here pod 0's three samples.
    EXPECT_EQ(CListText::EndRow(pods), 3);
}

TEST(CListTextTest, RowsRunFromThePretriggerToTheLongestPod)
{
    CVectorPods pods;
    // Pod 0 holds 10 rows from -4, so rows -4..5 give BeginRow -4 and EndRow 6; pod 1's three rows
    // start at 0.
    pods.AddPod(8, 10, -4);
    pods.AddPod(8, 3, 0);
    EXPECT_EQ(CListText::BeginRow(pods), -4);
    EXPECT_EQ(CListText::EndRow(pods), 6);
    // Row -4 is before pod 1's start, so its field is blank, while pod 0 shows its zero sample: 16
    // blanks, then 00.
    EXPECT_EQ(CListText(DWORD).RowText(pods, -4), "                00");
}

TEST(CListTextTest, CaretMapSkipsSeparators)
{
    // These are the separator columns inside one field: the space in WORD's '1234 5678', one after
    // each byte pair in BYTE and one after each group of four in BINARY. DWORD and DECIMAL have
    // none.
    const struct {
        int format;
        std::vector<int> separators;
    } cases[] = {
        {DWORD, {}}, {WORD, {4}}, {BYTE, {2, 5, 8}}, {BINARY, {4, 9, 14, 19, 24, 29, 34}}, {DECIMAL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const CListText list(c.format);
        for (int pos = 0; pos < list.GetFieldWidth(); ++pos) {
            const bool bSep = std::find(c.separators.begin(), c.separators.end(), pos) != c.separators.end();
            // Skip steps one column off a separator and leaves every other column unchanged.
            EXPECT_EQ(list.Skip(pos), bSep ? pos + 1 : pos) << pos;
            EXPECT_EQ(list.IsSeparator(pos), bSep) << pos;
        }
    }
}

// Right and Left over two BYTE fields '      12 AB  ...': the caret never
// rests on a separator or in the gap.
TEST(CListTextTest, CaretMovesOverSeparatorsAndGaps)
{
    const CListText list(BYTE);
    // The row is two 11-character BYTE fields with a two-blank gap between them; columns 11 and 12
    // are the gap.
    const int end = list.RowWidth(2); // 24
    const struct {
        const char* name;
        bool bRight;
        int col;
        int row;
        int toCol;
        int toRow;
        bool bMoved;
    } cases[] = {
        {"right onto the separator skips it", true, 7, 0, 9, 0, true},
        {"right within a byte", true, 6, 0, 7, 0, true},
        {"right from the field's end skips the gap", true, 10, 0, 13, 0, true},
        {"right to the row end", true, end - 1, 0, end, 0, true},
        {"right past the row end to the next row", true, end, 0, 0, 1, true},
        {"right at the end of the last row fails", true, end, 5, end, 5, false},
        {"right onto the end of the last row fails", true, end - 1, 5, end, 5, false},
        {"right from column 0", true, 0, 0, 1, 0, true},
        {"left from after the separator", false, 9, 0, 7, 0, true},
        {"left over the gap", false, 13, 0, 10, 0, true},
        {"left from column 0 to the previous row end", false, 0, 3, end, 2, true},
        {"left at the first row does nothing", false, 0, -2, 0, -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument matches the one given to RowWidth. The fourth is the last row for
        // Right and the first row for Left, which is why the cases at rows 5 and -2 do not move.
        const auto m = c.bRight ? list.CaretRight(c.col, c.row, 2, 5) : list.CaretLeft(c.col, c.row, 2, -2);
        EXPECT_EQ(m.nCol, c.toCol);
        EXPECT_EQ(m.nRow, c.toRow);
        EXPECT_EQ(m.bMoved, c.bMoved);
    }
    // A full walk to the right never rests on a separator or a gap.
    for (int col = 0, guard = 0; col < end && guard < 100; ++guard) {
        col = list.CaretRight(col, 0, 2, 5).nCol;
        EXPECT_TRUE(col == end || list.IsDigitColumn(col)) << col;
    }
    // Snap moves a column in the gap (11, 12) or on a separator (8) to the next digit column.
    EXPECT_EQ(list.Snap(11), 13);
    EXPECT_EQ(list.Snap(12), 13);
    EXPECT_EQ(list.Snap(8), 9);
}

// Columns to pods and bits, on two 16-bit pods (left pod 1, right pod 0)
// unless the case says otherwise.
TEST(CListTextTest, ColumnsToBits)
{
    // bits lists pod widths with pod 0 first, but pod 0 is the rightmost field. A range therefore
    // runs from nHighBit of the left pod down to nLowBit of the right pod, and c1 is exclusive.
    const struct {
        const char* name;
        int format;
        std::vector<int> bits; // widths of pods 0, 1, ...
        int c0, c1;
        bool bRange;
        int left, right, high, low;
    } cases[] = {
        {"DWORD '2A' of '    12AB'", DWORD, {16}, 5, 7, true, 0, 0, 11, 4},
        {"DWORD whole field", DWORD, {16}, 0, 8, true, 0, 0, 15, 0},
        {"DWORD across the gap", DWORD, {16, 16}, 6, 16, true, 1, 0, 7, 8},
        {"WORD low word", WORD, {32}, 5, 9, true, 0, 0, 15, 0},
        {"WORD from the separator", WORD, {32}, 4, 9, true, 0, 0, 15, 0},
        {"WORD high word to the separator", WORD, {32}, 0, 5, true, 0, 0, 31, 16},
        {"BYTE '2 A' of '12 AB'", BYTE, {16}, 7, 10, true, 0, 0, 11, 4},
        {"BYTE 12-bit top nibble", BYTE, {12}, 7, 8, true, 0, 0, 11, 8},
        {"BINARY one group", BINARY, {8}, 35, 39, true, 0, 0, 3, 0},
        {"BINARY one bit", BINARY, {8}, 30, 31, true, 0, 0, 7, 7},
        {"DECIMAL has no bits", DECIMAL, {16}, 0, 10, false, 0, 0, 0, 0},
        {"inside the gap", DWORD, {16, 16}, 8, 10, false, 0, 0, 0, 0},
        {"starting in the gap", DWORD, {16, 16}, 9, 16, true, 0, 0, 15, 8},
        {"blank part of the right pod drops out", DWORD, {16, 16}, 6, 12, true, 1, 1, 7, 0},
        {"empty range", DWORD, {16}, 3, 3, false, 0, 0, 0, 0},
        {"blank part of a narrow pod only", DWORD, {8}, 0, 4, false, 0, 0, 0, 0},
        {"right pod narrower than the low bit drops out", DWORD, {8, 16}, 4, 14, true, 1, 1, 15, 0},
        {"high bit limited to the left pod", DWORD, {16, 12}, 0, 18, true, 1, 0, 11, 0},
        {"beyond the row end is clipped", DWORD, {16}, 6, 400, true, 0, 0, 7, 0},
    };
    // In the case across the gap, columns 6 and 7 are pod 1's last two digits (bits 7..0) and
    // columns 10..15 reach pod 0's '1' and '2', so the low bit is 8. Blank columns above a pod's
    // width add no bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CListText list(c.format);
        const auto r = list.ColumnsToBits(c.c0, c.c1, c.bits);
        // No value comes back when the columns hold no bit: DECIMAL, the gap alone, an empty
        // range, or only the blank part of a narrow pod.
        ASSERT_EQ(r.has_value(), c.bRange);
        if (!r)
            continue;
        EXPECT_EQ(r->nLeftPod, c.left);
        EXPECT_EQ(r->nRightPod, c.right);
        EXPECT_EQ(r->nHighBit, c.high);
        EXPECT_EQ(r->nLowBit, c.low);
    }
}

TEST(CListTextTest, AcceptedCharacters)
{
    const struct {
        int format;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {BINARY, "01", "2aA -"},
        {DECIMAL, "0123456789", "aAfF -"},
        {DWORD, "0123456789abcdefABCDEF", "gG -\b"},
        {BYTE, "09afAF", "xX"},
    };
    for (const auto& c : cases) {
        const CListText list(c.format);
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_TRUE(list.AcceptsChar(*p)) << c.format << " " << *p;
        // Refused characters are printed as numbers because the list includes a backspace.
        for (const char* p = c.refused; *p; ++p)
            EXPECT_FALSE(list.AcceptsChar(*p)) << c.format << " " << int(*p);
    }
}

// A ch of 0 runs Clear instead of TypeChar, and after is compared masked to the pod's width.
struct EditCase {
    const char* name;
    int format;
    int bits;
    std::vector<uint32_t> before;
    CListSelection sel;
    char ch; // 0: Clear
    std::vector<uint32_t> after;
};

// Typing and Clear on one pod: the target positions become 0 except the
// separators, the typed character goes first, the field is parsed back.
TEST(CListTextTest, TypingAndClear)
{
    using S = CListSelection;
    // An 8-bit DECIMAL field puts its three digits at columns 7..9, so typing 7 there gives 700,
    // stored as 700 & 0xFF = 188, while the block's later rows become 0. A 12-bit DECIMAL field
    // gives 09000, kept as 9000 & 0xFFF = 808.
    const EditCase cases[] = {
        {"BYTE 'F' over the 2 of '12 AB'", BYTE, 16, {0x12AB}, S::Block(0, 0, 7, 8), 'F', {0x1FAB}},
        {"lower case is the same digit", BYTE, 16, {0x12AB}, S::Block(0, 0, 7, 8), 'f', {0x1FAB}},
        {"Clear over '2 A'", BYTE, 16, {0x12AB}, S::Block(0, 0, 7, 10), 0, {0x100B}},
        {"DECIMAL 7 over three rows", DECIMAL, 8, {1, 2, 3}, S::Block(0, 2, 7, 10), '7', {188, 0, 0}},
        {"same block selected upward", DECIMAL, 8, {1, 2, 3}, S::Block(2, 0, 10, 7), '7', {188, 0, 0}},
        {"a block starting on a separator types after it", BYTE, 16, {0x12AB}, S::Block(0, 0, 8, 10), '5', {0x125B}},
        {"rows selection clears whole rows", WORD, 32, {0xFFFFFFFF, 5}, S::Rows(1, 0), 0, {0, 0}},
        {"typed into the blank part of a narrow pod", DWORD, 12, {0x123}, S::Block(0, 0, 4, 8), 'F', {0}},
        {"typed value cut to the pod's width", DECIMAL, 12, {0}, S::Block(0, 0, 6, 7), '9', {9000}},
        {"BINARY 1 over a group", BINARY, 8, {0}, S::Block(0, 0, 35, 39), '1', {0x8}},
        {"refused character changes nothing", DWORD, 16, {0x1234}, S::Block(0, 0, 4, 8), 'G', {0x1234}},
    };
    // In the narrow-pod case, F lands on blank column 4, above the pod's 12 bits, so 0xF000 masks
    // to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorPods pods;
        pods.AddPod(c.bits, c.before);
        const CListText list(c.format);
        if (c.ch)
            list.TypeChar(pods, c.sel, c.ch);
        else
            list.Clear(pods, c.sel);
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(pods.GetSample(0, int(i)), c.after[i] & SampleFormat::Mask(c.bits)) << i;
    }
}

TEST(CListTextTest, TypingStopsAtTheFirstInvalidRow)
{
    // Row 2 of pod 0 is a hole. Typing 9 over rows 0..3 writes 0x90 in row 0 and 0 in row 1, stops
    // at row 2 and leaves row 3's 0x44.
    CVectorPods pods;
    pods.AddPod(8, {0x11, 0x22, 0x33, 0x44});
    pods.AddHole(0, 2, 1);
    const CListText list(DWORD);
    const auto result = list.TypeChar(pods, CListSelection::Block(0, 3, 6, 8), '9');
    EXPECT_TRUE(result.bStoppedAtInvalid);
    EXPECT_EQ(result.nRowsDone, 2);
    EXPECT_EQ(pods.GetSample(0, 0), 0x90u);
    EXPECT_EQ(pods.GetSample(0, 1), 0x00u);
    EXPECT_EQ(pods.GetSample(0, 3), 0x44u);
    EXPECT_GE(pods.m_nModified, 1);
}

TEST(CListTextTest, ReadOnlyPodsAreNotWritten)
{
    CVectorPods pods;
    // With the last AddPod argument false, TypeChar stores nothing and the modified count stays 0.
    pods.AddPod(8, std::vector<uint32_t>{0x11}, 0, false);
    const auto result = CListText(DWORD).TypeChar(pods, CListSelection::Block(0, 0, 6, 8), '9');
    EXPECT_FALSE(result.bStored);
    EXPECT_EQ(pods.GetSample(0, 0), 0x11u);
    EXPECT_EQ(pods.m_nModified, 0);
}

TEST(CListTextTest, CellTextShifts)
{
    // ShiftCellsLeft drops the digits in c0..c1, slides the later digits left and fills with 0 at
    // the end. ShiftCellsRight drops them, slides the earlier digits right and fills with 0 at the
    // start. Separators and blanks keep their places, as the two-pod case shows.
    const struct {
        const char* name;
        bool bLeft;
        const char* text;
        int c0, c1;
        const char* after;
    } cases[] = {
        {"left by '12'", true, "12AB 34CD", 0, 2, "AB34 CD00"},
        {"left by '12AB 34'", true, "12AB 34CD", 0, 7, "CD00 0000"},
        {"left over two pods", true, "      12      ABCD", 6, 7, "      2A      BCD0"},
        {"right by 'CD'", false, "12AB 34CD", 7, 9, "0012 AB34"},
        {"right by '34'", false, "12AB 34CD", 5, 7, "0012 ABCD"},
        {"whole row", true, "12 34", 0, 5, "00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        if (c.bLeft)
            CListText::ShiftCellsLeft(text, c.c0, c.c1);
        else
            CListText::ShiftCellsRight(text, c.c0, c.c1);
        EXPECT_EQ(text, c.after);
    }
    // Traced position by position: 1 takes 4, 2 takes a blank and so becomes 0, the blank takes 5,
    // and 3 takes 6.
    std::string text = "12 3";
    CListText::MoveCells(text, "4 56", 0, 4);
    EXPECT_EQ(text, "4056") << "a blank takes from's character; a digit takes 0 for a blank";
}

// The dialog's cell operations on pods: which samples change and which stay.
TEST(CListTextTest, CellOperationsOnPods)
{
    using S = CListSelection;
    // Every case starts from the same four 32-bit samples. MOVE_UP with the two-row block on the
    // high 16 bits pulls rows 2 and 3 up and zeroes the high halves of the last two rows.
    // MOVE_DOWN on row 2's low byte shifts rows 0..2 down by one and leaves row 3.
    const struct {
        const char* name;
        int format;
        int choice;
        CListSelection sel;
        std::vector<uint32_t> after;
    } cases[] = {
        // clang-format off
        {"shift left in WORD", WORD, CListText::CELLS_SHIFT_LEFT, S::Block(0, 0, 0, 2),
         {0xAB34CD00, 0x11112222, 0x33334444, 0x55556666}},
        {"shift right in WORD", WORD, CListText::CELLS_SHIFT_RIGHT, S::Block(1, 1, 7, 9),
         {0x12AB34CD, 0x00111122, 0x33334444, 0x55556666}},
        {"move up a 2-row block", DWORD, CListText::CELLS_MOVE_UP, S::Block(0, 1, 0, 4),
         {0x333334CD, 0x55552222, 0x00004444, 0x00006666}},
        {"move up selected upward", DWORD, CListText::CELLS_MOVE_UP, S::Block(1, 0, 4, 0),
         {0x333334CD, 0x55552222, 0x00004444, 0x00006666}},
        {"move down a 1-row block", DWORD, CListText::CELLS_MOVE_DOWN, S::Block(2, 2, 6, 8),
         {0x12AB3400, 0x111122CD, 0x33334422, 0x55556666}},
        {"clear", DWORD, CListText::CELLS_CLEAR, S::Block(3, 3, 0, 2),
         {0x12AB34CD, 0x11112222, 0x33334444, 0x00556666}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorPods pods;
        pods.AddPod(32, {0x12AB34CD, 0x11112222, 0x33334444, 0x55556666});
        const CListText list(c.format);
        // This ColumnsToBits overload takes the pods themselves and must find bits for every
        // case's columns.
        const auto range = list.ColumnsToBits(c.sel.FirstCol(), c.sel.LastCol(), pods);
        ASSERT_TRUE(range);
        EXPECT_TRUE(list.ApplyCellOperation(pods, c.choice, c.sel, *range));
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(pods.GetSample(0, int(i)), c.after[i]) << std::hex << i;
    }
}

// Move cell down touches only rows 0 .. r1: a block before the trigger
// stays as it is.
TEST(CListTextTest, MoveDownLeavesPretriggerRows)
{
    // The block is rows -2..-1, and a move down touches only rows 0 through its last row, so none
    // of the four samples 0x11..0x44 changes.
    CVectorPods pods;
    pods.AddPod(8, {0x11, 0x22, 0x33, 0x44}, -2);
    const CListText list(DWORD);
    const auto sel = CListSelection::Block(-2, -1, 6, 8);
    list.ApplyCellOperation(pods, CListText::CELLS_MOVE_DOWN, sel, *list.ColumnsToBits(6, 8, pods));
    for (int r = -2; r < 2; ++r)
        EXPECT_EQ(pods.GetSample(0, r), uint32_t(0x11 * (r + 3))) << r;
}

// Moving cells through a million rows or more shows its progress and
// closes the window; the cells still move exactly. A short move opens none.
TEST(CListText, ALongMoveOfCellsShowsItsProgress)
{
    test::CFakePlatform platform;
    // Three rows past the threshold are enough to open a progress window; sample i starts as 3i+1.
    const int count = CListText::kMoveProgressRows + 3;
    CVectorPods pods;
    pods.AddPod(32, count);
    for (int i = 0; i < count; ++i)
        pods.SetSample(0, i, uint32_t(i) * 3 + 1);
    const CListText list(CListText::FORMAT_DWORD);
    // the low 16 bits of every row move up by two rows
    const auto block = CListSelection::Block(0, 1, 4, 8);
    const auto range = list.ColumnsToBits(block.FirstCol(), block.LastCol(), pods);
    ASSERT_TRUE(range);
    ASSERT_TRUE(list.ApplyCellOperation(pods, CListText::CELLS_MOVE_UP, block, *range));
    // Rows near both ends are checked. The last two have no row two below them, so their low
    // halves become 0.
    for (int i : {0, 1, 500000, count - 3, count - 2, count - 1}) {
        const uint32_t high = (uint32_t(i) * 3 + 1) & 0xFFFF0000u;
        const uint32_t low = i + 2 < count ? (uint32_t(i + 2) * 3 + 1) & 0xFFFF : 0;
        EXPECT_EQ(pods.GetSample(0, i), high | low) << i;
    }
    // There is exactly one progress log, its last position is at most 100 and its nCloseSeconds is
    // -1.
    ASSERT_EQ(platform.m_aProgress.size(), 1u);
    const auto& log = platform.m_aProgress[0];
    EXPECT_EQ(log.strTitle, "Moving cells.  Please wait...");
    EXPECT_FALSE(log.aPositions.empty());
    EXPECT_LE(log.aPositions.back(), 100);
    EXPECT_EQ(log.nCloseSeconds, -1);

    // A 100-row pod stays under the threshold, so it adds no second progress log.
    CVectorPods small;
    small.AddPod(32, 100);
    ASSERT_TRUE(list.ApplyCellOperation(small, CListText::CELLS_MOVE_DOWN, block, *range));
    EXPECT_EQ(platform.m_aProgress.size(), 1u);
}
