/*
 * Runs ParseInteger and std::strtoll over the same table and requires the same value, count of
 * characters used and range flag. The table covers leading white space, signs, where the digits
 * stop, base 0 choosing hex or octal from a prefix, and clamping at the int64_t limits.
 */
#include "platform/ParseInteger.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

using varnel::ParseInteger;

namespace {

struct Case {
    const char* text;
    int base;
    int64_t value;
    // Counts leading white space and the sign, together with the digits.
    size_t used; // 0: no number
    // False only when the value was clamped to a limit.
    bool inRange;
};

// Signs, white space, what stops the digits, the base prefixes and the
// int64_t limits.
const Case kCases[] = {
    {"42", 10, 42, 2, true},
    {"-42", 10, -42, 3, true},
    {"+42", 10, 42, 3, true},
    {" \t\v\f\r\n7", 10, 7, 7, true},
    {"12 ", 10, 12, 2, true},
    {"12abc", 10, 12, 2, true},
    {"007", 10, 7, 3, true},
    {"", 10, 0, 0, true},
    {"   ", 10, 0, 0, true},
    {"-", 10, 0, 0, true},
    {"+-5", 10, 0, 0, true},
    {"--5", 10, 0, 0, true},
    {"- 5", 10, 0, 0, true},
    {"x5", 10, 0, 0, true},
    {"0x1F", 10, 0, 1, true},
    {"9223372036854775807", 10, INT64_MAX, 19, true},
    {"-9223372036854775808", 10, INT64_MIN, 20, true},
    {"9223372036854775808", 10, INT64_MAX, 19, false},
    {"-9223372036854775809", 10, INT64_MIN, 20, false},
    {"99999999999999999999999", 10, INT64_MAX, 23, false},
    {"0x1F", 0, 31, 4, true},
    {"0XfF", 0, 255, 4, true},
    {"-0x10", 0, -16, 5, true},
    {"0x", 0, 0, 1, true},
    {"0xg", 0, 0, 1, true},
    {"0x-5", 0, 0, 1, true},
    {"017", 0, 15, 3, true},
    {"08", 0, 0, 1, true},
    {"0", 0, 0, 1, true},
    {"250", 0, 250, 3, true},
    {"0xFFFFFFFFFFFFFFFF", 0, INT64_MAX, 18, false},
};

} // namespace

TEST(ParseInteger, ReadsWhatTheCLibraryReads)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("'") + c.text + "' base " + std::to_string(c.base));
        const auto n = ParseInteger(c.text, c.base);
        EXPECT_EQ(n.nValue, c.value);
        EXPECT_EQ(n.nUsed, c.used);
        EXPECT_EQ(n.bInRange, c.inRange);

        // The same answer as strtoll, which the parsers used before.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(c.text, &end, c.base);
        const bool strtollRange = errno != ERANGE;
        // The number of characters strtoll consumed, measured from where it stopped.
        EXPECT_EQ(n.nUsed, static_cast<size_t>(end - c.text));
        EXPECT_EQ(n.nValue, v);
        EXPECT_EQ(n.bInRange, strtollRange);
    }
}
