/*
 * Checks Format, which returns printf-style text of any length as a std::string, and FormatTo,
 * which writes into a caller's buffer. FormatTo cuts the text to fit, always terminates it when
 * the size is nonzero, and returns the count stored. A null format gives empty text.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using varnel::Format;
using varnel::FormatTo;

TEST(Format, GivesTheWholeTextWhateverItsLength)
{
    EXPECT_EQ(Format("%d samples of %s", 12, "32 bits"), "12 samples of 32 bits");
    EXPECT_EQ(Format("%s", ""), "");
    // Longer than any stack buffer the formatting starts with.
    const std::string path(1000, 'p');
    // The result is over 1000 characters, and %lld carries a value beyond 32 bits.
    const std::string text = Format("Drive <%s> is full (%lld KB).", path.c_str(), 123456789012LL);
    EXPECT_EQ(text, "Drive <" + path + "> is full (123456789012 KB).");
}

TEST(Format, ANullFormatGivesAnEmptyTextInsteadOfACrash)
{
    const char* missing = nullptr;
    EXPECT_EQ(Format(missing), "");
    // The buffer starts full of text, to show that a null format still writes an empty string.
    char line[8] = "garbage";
    EXPECT_EQ(FormatTo(line, sizeof line, missing), 0u);
    EXPECT_STREQ(line, "");
}

TEST(Format, FormatToStoresWhatFitsAndAlwaysTerminates)
{
    struct Case {
        size_t size;
        size_t stored;
        const char* text;
    };
    // "%.10u" pads 42 to ten digits and "\n" adds one more, making 11 characters. A size of 12
    // fits all of them with the terminator; a size of 11 keeps 10.
    const Case cases[] = {
        {16, 11, "0000000042\n"}, // room to spare
        {12, 11, "0000000042\n"}, // exactly the text and its terminator
        {11, 10, "0000000042"},   // one short: cut, still terminated
        {1, 0, ""},               // room for the terminator only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buf[16];
        // The 'x' fill shows whether any byte at or past the given size was written.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(FormatTo(buf, c.size, "%.10u\n", 42u), c.stored);
        EXPECT_STREQ(buf, c.text);
        if (c.size < sizeof buf) {
            EXPECT_EQ(buf[c.size], 'x') << "wrote past the given size";
        }
    }
    char untouched = 'x';
    // A size of 0 writes nothing at all, not even a terminator.
    EXPECT_EQ(FormatTo(&untouched, 0, "%d", 7), 0u);
    EXPECT_EQ(untouched, 'x');
}
