#include "data/CSetupReader.h"

#include <gtest/gtest.h>

#include <string>

using varnel::CSetupReader;

// A value is a whole decimal int with blanks around it; anything else leaves
// the setting as it was.
TEST(CSetupReader, ValuesAreWholeDecimalIntegers)
{
    struct Case {
        std::string value;
        bool found;
        int expected;
    };
    const Case cases[] = {
        {"12", true, 12},
        {"  12  ", true, 12},
        {"\t-7\t", true, -7},
        {"+5", true, 5},
        {"0010", true, 10},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {std::string("9\0junk", 6), true, 9}, // the value ends at a NUL byte
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"1 2", false, 0},
        {"12x", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"+", false, 0},
        {"- 3", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.value + "'");
        CSetupReader reader("[Option]\nloop = " + c.value + "\n");
        int v = -99;
        EXPECT_EQ(reader.Find("option", "loop", &v), c.found);
        EXPECT_EQ(v, c.found ? c.expected : -99);
    }
}
