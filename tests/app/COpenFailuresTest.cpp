/*
 * Checks the single message that sums up failed opens: file count, each name with its joined
 * details, and a cut-off after the first names.
 */
#include "app/COpenFailures.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(COpenFailures, OneMessageNamesTheFirstFilesAndCountsTheRest)
{
    COpenFailures one;
    EXPECT_TRUE(one.Empty());
    // Details follow "path: " joined by single spaces.
    one.Add("/a.sig", {"Cannot open the file.", "Second."});
    EXPECT_EQ(one.Text(), "Could not open 1 file:\n/a.sig: Cannot open the file. Second.");
    // A reader's message names the file itself: the name is not doubled.
    COpenFailures named;
    // A detail that already starts with the file's path gets no second prefix.
    named.Add("/b.sr", {"/b.sr: the load was cancelled; nothing was loaded"});
    EXPECT_EQ(named.Text(), "Could not open 1 file:\n/b.sr: the load was cancelled; nothing was loaded");

    COpenFailures many;
    // With 2800 failures only /f0 to /f11 are listed, and the rest are counted: 2800 - 12 = 2788.
    for (int i = 0; i < 2800; ++i)
        many.Add("/f" + std::to_string(i), {});
    const std::string text = many.Text();
    EXPECT_EQ(text.rfind("Could not open 2800 files:\n/f0\n/f1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n/f11\n... and 2788 more."), std::string::npos) << text;
    EXPECT_EQ(text.find("/f12"), std::string::npos);
}

} // namespace
} // namespace varnel
