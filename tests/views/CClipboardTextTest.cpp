#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CVectorPods.h"
#include "views/CClipboardText.h"
#include "views/CListText.h"

using namespace varnel;
using test::CVectorPods;
using Rows = std::vector<std::vector<uint32_t>>;

enum { DWORD, WORD, BYTE, BINARY, DECIMAL };

// Text in each format, as the list shows it and as other programs write it.
TEST(CClipboardTextTest, ParsesRowsOfValues)
{
    const struct {
        int format;
        const char* szText;
        Rows rows;
    } cases[] = {
        {DWORD, "12AB\n3456\n", {{0x12AB}, {0x3456}}},
        {WORD, "1234 5678  ABCD", {{0x12345678, 0xABCD}}},           // groups join, two blanks part pods
        {BYTE, "  12 34 56 78\t", {{0x12345678}}},                   // blanks at either end are dropped
        {BINARY, "0001 0010  1111", {{0x12, 0xF}}},                  //
        {DECIMAL, "04779, 12\r\n1 2\r\n\r\n", {{4779, 12}, {1, 2}}}, // CR LF, trailing blank lines
        {DWORD, "0x12, 0X34;ff", {{0x12, 0x34, 0xFF}}},              // spreadsheet separators
        {WORD, "0x12 0x34", {{0x12, 0x34}}},                         // a 0x prefix keeps groups apart
        {BINARY, "0x1F\t101", {{0x1F, 5}}},                          // 0x is hexadecimal in any format
        {DWORD, "ffffffff", {{0xFFFFFFFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        const auto parsed = CClipboardText::Parse(c.szText, c.format);
        EXPECT_EQ(parsed.nBadLine, 0) << parsed.strError;
        EXPECT_EQ(parsed.aRows, c.rows);
    }
}

// The first line that cannot be read is named, with what is wrong with it.
TEST(CClipboardTextTest, NamesTheFirstBadLine)
{
    const struct {
        int format;
        const char* szText;
        int line;
        const char* szError;
    } cases[] = {
        {DWORD, "12\n1G\n2H", 2, "has \"1G\", which is not a hexadecimal number."},
        {BINARY, "0101\n0102", 2, "has \"0102\", which is not a binary number."},
        {DECIMAL, "4294967296", 1, "has \"4294967296\", which is larger than 32 bits."},
        {DWORD, "100000000", 1, "has \"100000000\", which is larger than 32 bits."},
        {DWORD, "1,,2", 1, "has an empty value."},
        {DWORD, "1\n\n2", 2, "is empty."},
        {DWORD, "1\n2, 3", 2, "has 2 values, line 1 has 1."},
        {DWORD, "  \n", 1, "is empty."},
        {DWORD, "0x", 1, "has \"0x\", which is not a hexadecimal number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        const auto parsed = CClipboardText::Parse(c.szText, c.format);
        EXPECT_EQ(parsed.nBadLine, c.line);
        EXPECT_EQ(parsed.strError, c.szError);
    }
    EXPECT_EQ(CClipboardText::Message(2, "is empty."), "The text on the clipboard cannot be pasted: line 2 is empty.");
}

// Values go to the destination's pods from the left, right-aligned in each
// pod's bits there; a value too wide for them, or more values than pods,
// is refused with a message naming the line.
TEST(CClipboardTextTest, ValuesBecomeRecordsOfTheDestinationBits)
{
    CVectorPods pods;
    pods.AddPod(8, 2);  // pod 0, shown right
    pods.AddPod(16, 2); // pod 1, shown left
    std::string error;
    auto block = CClipboardText::ToBlock(CClipboardText::Parse("12AB  55\n1  2", DWORD), pods, {1, 0, 31, 0}, error);
    ASSERT_TRUE(block) << error;
    ASSERT_EQ(block->GetRecordCount(), 2);
    EXPECT_EQ(block->GetRecords()[0].nHighBit, 15);
    EXPECT_EQ(block->GetRecords()[0].aValues, (std::vector<uint32_t>{0x12AB, 1}));
    EXPECT_EQ(block->GetRecords()[1].nHighBit, 7);
    EXPECT_EQ(block->GetRecords()[1].aValues, (std::vector<uint32_t>{0x55, 2}));

    // Bits 4..11 of pod 1: the value lands shifted to bit 4.
    block = CClipboardText::ToBlock(CClipboardText::Parse("AB", DWORD), pods, {1, 1, 11, 4}, error);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetRecords()[0].nLowBit, 4);
    EXPECT_EQ(block->GetRecords()[0].aValues, (std::vector<uint32_t>{0xAB0}));

    EXPECT_FALSE(CClipboardText::ToBlock(CClipboardText::Parse("1\n1FF", DWORD), pods, {0, 0, 31, 0}, error));
    EXPECT_EQ(error, "The text on the clipboard cannot be pasted: line 2 has 0x1FF, which does not fit into the "
                     "8 bits of pod 1.");
    EXPECT_FALSE(CClipboardText::ToBlock(CClipboardText::Parse("1  2", DECIMAL), pods, {0, 0, 31, 0}, error));
    EXPECT_EQ(error, "The text on the clipboard cannot be pasted: line 1 has 2 values, but the place it goes to has "
                     "1 pods.");
}
