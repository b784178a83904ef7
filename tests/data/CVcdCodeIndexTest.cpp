#include "data/CVcdCodeIndex.h"

#include <gtest/gtest.h>

using namespace varnel;

TEST(CVcdCodeIndex, EveryCodeKeepsANumberOfItsOwn)
{
    // The ends of the one- and two-character table, codes that only differ
    // in order or length, and codes the table does not take (blank, byte
    // above 126, three characters).
    const std::string codes[] = {"!",   "~",   "!!", "!~",   "~!",   "~~",    "\"!", "#$",
                                 "!!!", "abc", " ",  "\x80", "\x7f", "a\x80", "é",   "~~~~~~~~~~"};
    CVcdCodeIndex index;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < int(std::size(codes)); ++i)
            EXPECT_EQ(index.Add(codes[i]), i) << codes[i] << " in round " << round;
    EXPECT_EQ(index.Count(), int(std::size(codes)));
    for (int i = 0; i < int(std::size(codes)); ++i)
        EXPECT_EQ(index.Find(codes[i]), i) << codes[i];
    for (const char* absent : {"", "\"", "!\"", "\"\"", "~}", "!!!!", "ab", "\x81"})
        EXPECT_EQ(index.Find(absent), CVcdCodeIndex::NotFound) << absent;
}

TEST(CVcdCodeIndex, AllShortCodesAreApart)
{
    CVcdCodeIndex index;
    std::vector<std::string> codes;
    for (char a = '!'; a <= '~'; ++a) {
        codes.push_back(std::string(1, a));
        for (char b = '!'; b <= '~'; ++b)
            codes.push_back(std::string{a, b});
    }
    for (const std::string& code : codes)
        index.Add(code);
    ASSERT_EQ(index.Count(), 94 + 94 * 94);
    for (size_t i = 0; i < codes.size(); ++i)
        ASSERT_EQ(index.Find(codes[i]), int(i)) << codes[i];
}
