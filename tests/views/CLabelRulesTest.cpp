/*
 * Checks CLabelRules, which keeps a label's text up to and including its first colon fixed while
 * the rest is edited. ProtectedLength gives the length of that fixed part. CommitText cuts the
 * label at its first line break and to nine characters. OnKey decides, for Delete, Backspace and
 * typed characters, whether the key passes on or beeps and where the selection moves, so that no
 * edit reaches the fixed part.
 */
#include <gtest/gtest.h>

#include "views/CLabelRules.h"

using namespace varnel;

TEST(CLabelRules, ProtectedPrefixAndNineCharacterLimit)
{
    EXPECT_EQ(CLabelRules::ProtectedLength("B3:"), 3);
    EXPECT_EQ(CLabelRules::ProtectedLength("B31:CLK"), 4);
    // Only the first colon counts: in "A:B:C" it sits at index 1, so two characters are fixed.
    EXPECT_EQ(CLabelRules::ProtectedLength("A:B:C"), 2);
    EXPECT_EQ(CLabelRules::ProtectedLength("nocolon"), 0);
    EXPECT_EQ(CLabelRules::ProtectedLength(""), 0);

    // "B3:CLOCK_IN" has eleven characters, and the first nine are kept with the prefix counted
    // among them.
    EXPECT_EQ(CLabelRules::CommitText("B3:CLOCK_IN"), "B3:CLOCK_");
    EXPECT_EQ(CLabelRules::CommitText("B3:CLK"), "B3:CLK");
    EXPECT_EQ(CLabelRules::CommitText("B3:A\r\nB"), "B3:A");
    EXPECT_EQ(CLabelRules::CommitText(""), "");
}

TEST(CLabelRules, KeysNeverChangeTheProtectedPart)
{
    using K = CLabelRules::Key;
    // protect is the fixed length or NoProtect, and passOn, beep and newStart..newEnd are what
    // OnKey must return for the selection selStart..selEnd.
    struct Case {
        K key;
        int selStart, selEnd, protect;
        bool passOn, beep;
        int newStart, newEnd;
    };
    const Case cases[] = {
        // Delete inside the fixed part steps the caret right and beeps.
        {K::Delete, 0, 0, 3, false, true, 1, 1},
        {K::Delete, 2, 2, 3, false, true, 3, 3},
        {K::Delete, 1, 5, 3, false, true, 2, 2},
        {K::Delete, 3, 3, 3, true, false, 3, 3},
        // Backspace at the fixed part's end (or into it) beeps.
        {K::Backspace, 3, 3, 3, false, true, 3, 3},
        {K::Backspace, 1, 1, 3, false, true, 3, 3},
        {K::Backspace, 2, 6, 3, false, true, 3, 6},
        {K::Backspace, 3, 6, 3, true, false, 3, 6},
        {K::Backspace, 4, 4, 3, true, false, 4, 4},
        // Typing with the selection starting in the fixed part moves its start.
        {K::Character, 0, 3, 3, false, true, 3, 3},
        {K::Character, 0, 7, 3, false, true, 3, 7},
        {K::Character, 1, 1, 3, false, true, 3, 3},
        {K::Character, 3, 3, 3, true, false, 3, 3},
        // The Go to editor has nothing protected.
        {K::Backspace, 0, 0, CLabelRules::NoProtect, true, false, 0, 0},
        {K::Delete, 0, 0, 0, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = CLabelRules::OnKey(c.key, c.selStart, c.selEnd, c.protect);
        SCOPED_TRACE(testing::Message() << int(c.key) << " sel " << c.selStart << ".." << c.selEnd);
        EXPECT_EQ(r.bPassOn, c.passOn);
        EXPECT_EQ(r.bBeep, c.beep);
        EXPECT_EQ(r.nSelStart, c.newStart);
        EXPECT_EQ(r.nSelEnd, c.newEnd);
    }
}
