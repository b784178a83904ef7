/*
 * Checks the location column's text helpers: ten-character lines in decimal or hex, a column of
 * such lines, the pixel top of the trigger row, the column caption, and how the go-to field
 * formats and parses a location.
 */
#include <gtest/gtest.h>

#include "views/CLocationText.h"

using namespace varnel;

TEST(CLocationText, LinesAreTenCharactersInEitherRadix)
{
    struct Case {
        int n;
        bool hex;
        const char* want;
    };
    // In hex a negative value keeps its minus sign and magnitude, so -5 stays "-5" and the
    // smallest int shows as "-80000000" padded to ten characters. The largest int fills all ten
    // characters in decimal.
    const Case cases[] = {
        {0, false, "         0"},          {31, false, "        31"}, {31, true, "        1F"},
        {-5, false, "        -5"},         {-5, true, "        -5"},  {-0x7fffffff - 1, true, " -80000000"},
        {0x7fffffff, false, "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLocationText::Line(c.n, c.hex), c.want) << c.n;
}

// Five pre-trigger samples, view at its top: the column runs from -5 and the
// trigger picture sits on the sixth line.
TEST(CLocationText, ColumnFromThePretriggerAndTheTriggerRow)
{
    const std::string text = CLocationText::Column(-5, 7, false);
    EXPECT_EQ(text.substr(0, 11), "        -5\n");
    EXPECT_EQ(text.substr(5 * 11, 11), "         0\n");
    EXPECT_EQ(text.size(), 7u * 11);
    EXPECT_EQ(CLocationText::TriggerRowTop(-5, 15, true), 5 * 15);
    EXPECT_EQ(CLocationText::TriggerRowTop(0, 15, true), 0);
    EXPECT_EQ(CLocationText::TriggerRowTop(1, 15, true), std::nullopt);
    EXPECT_EQ(CLocationText::TriggerRowTop(-5, 15, false), std::nullopt);
    // The column stops at the last representable location.
    EXPECT_EQ(CLocationText::Column(0x7fffffff, 3, false), "2147483647\n");
}

TEST(CLocationText, CaptionsAndGoTo)
{
    EXPECT_EQ(CLocationText::Caption(true), "Location(H)");
    EXPECT_EQ(CLocationText::Caption(false), "Location");
    EXPECT_EQ(CLocationText::GoToText(31, true), "1F");
    EXPECT_EQ(CLocationText::GoToText(-5, true), "-5");
    EXPECT_EQ(CLocationText::GoToText(31, false), "31");

    struct Case {
        const char* text;
        bool hex;
        std::optional<int> want;
    };
    // Parsing trims surrounding whitespace and accepts either case of hex digit. Hex letters in
    // decimal mode, trailing junk, empty text, a lone sign and a value past the int range each
    // give nullopt.
    const Case cases[] = {
        {"1F", true, 31},
        {"1f", true, 31},
        {" 1F\n", true, 31},
        {"-5", true, -5},
        {"31", false, 31},
        {"1F", false, std::nullopt},
        {"", false, std::nullopt},
        {"12x", false, std::nullopt},
        {"99999999999", false, std::nullopt},
        {"-", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLocationText::ParseGoTo(c.text, c.hex), c.want) << '"' << c.text << '"';
}
