/*
 * Checks CDecEditModel, the text model of a number field that reads decimal or, after SetHex,
 * hexadecimal. TypeChar applies one keystroke to a CEditState of text and selection and reports
 * whether the key was taken. Parse turns text into an int, and SetNumber, Format, TakeText and
 * GetNumber carry the stored value to the text and back.
 */
#include <gtest/gtest.h>

#include "views/CDecEditModel.h"

using namespace varnel;

namespace {

struct TypeCase {
    const char* name;
    bool bHex;
    const char* text;
    int selStart, selEnd;
    char ch;
    bool bAccepted;
    // caret is where the selection collapses after an accepted key, and it is checked only then.
    const char* after; // text after typing (unchanged when refused)
    int caret;
};

} // namespace

// Which characters the field takes, where, and the overtype at the limit.
TEST(CDecEditModelTest, TypingRules)
{
    const TypeCase cases[] = {
        {"digit appended", false, "12", 2, 2, '3', true, "123", 3},
        {"digit replaces the selection", false, "12345", 1, 4, '9', true, "195", 2},
        {"letter refused in decimal", false, "12", 2, 2, 'a', false, "12", 2},
        {"hex letter in upper case", true, "1", 1, 1, 'b', true, "1B", 2},
        {"hex letter beyond F refused", true, "1", 1, 1, 'g', false, "1", 1},
        {"blank refused", false, "1", 1, 1, ' ', false, "1", 1},
        {"minus at the start", false, "5", 0, 0, '-', true, "-5", 1},
        {"minus replacing a selection from the start", false, "55", 0, 2, '-', true, "-", 1},
        {"minus elsewhere refused", false, "5", 1, 1, '-', false, "5", 1},
        {"at the limit the caret's character is typed over", false, "1234567890", 3, 3, '0', true, "1230567890", 4},
        {"at the limit a selection is replaced", false, "1234567890", 3, 6, '0', true, "12307890", 4},
        {"caret at the limit refused", false, "1234567890", 10, 10, '1', false, "1234567890", 10},
        {"hex limit is 8", true, "ABCDEF01", 8, 8, '1', false, "ABCDEF01", 8},
        {"hex overtype at 8", true, "ABCDEF01", 0, 0, 'f', true, "FBCDEF01", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDecEditModel model;
        model.SetHex(c.bHex);
        CEditState state{c.text, c.selStart, c.selEnd};
        // At the limit, 10 characters in decimal and 8 in hex, a caret with no selection types
        // over the character after it. Typing '0' at 3 in '1234567890' gives '1230567890' with the
        // caret at 4. At the end there is nothing to type over, so the key is refused.
        EXPECT_EQ(model.TypeChar(state, c.ch), c.bAccepted);
        EXPECT_EQ(state.strText, c.after);
        if (c.bAccepted) {
            EXPECT_EQ(state.nSelStart, c.caret);
            EXPECT_EQ(state.nSelEnd, c.caret);
        }
    }
}

TEST(CDecEditModelTest, ParseReadsLikeStrtol)
{
    const struct {
        const char* text;
        bool bHex;
        int value;
    } cases[] = {
        {"123", false, 123},
        {"-45", false, -45},
        {"  7x", false, 7},
        {"x7", false, 0},
        {"", false, 0},
        {"9999999999", false, 2147483647},
        {"-9999999999", false, -2147483647 - 1},
        {"ff", true, 255},
        {"FFFFFFFB", true, -5},
        {"-a", true, -10},
        {"1g", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Leading blanks are skipped, and reading stops at the first character that is not a digit
        // of the base; if no digit is read, the result is 0. Decimal input beyond the int range is
        // held at the range's bounds, while 'FFFFFFFB' reads as -5, its 32-bit two's-complement
        // value.
        EXPECT_EQ(CDecEditModel::Parse(c.text, c.bHex), c.value);
    }
}

// The stored value is shown in the field's base and read back unchanged;
// an empty field keeps it.
TEST(CDecEditModelTest, ValueRoundTripsThroughTheText)
{
    CDecEditModel model;
    EXPECT_EQ(model.GetLimit(), 10);
    model.SetNumber(-5);
    EXPECT_EQ(model.Format(), "-5");
    model.SetHex(true);
    EXPECT_EQ(model.GetLimit(), 8);
    // Format writes hex in lower case, while typed hex letters become upper case; both read back
    // to the same value.
    EXPECT_EQ(model.Format(), "fffffffb");
    model.TakeText(model.Format());
    EXPECT_EQ(model.GetNumber(), -5);
    model.TakeText("");
    EXPECT_EQ(model.GetNumber(), -5);
    model.TakeText("1A");
    EXPECT_EQ(model.GetNumber(), 26);
}
