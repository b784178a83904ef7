/*
 * Tests the status-pane words for each board status code, and that Change reports a rewrite only
 * when the shown text would differ.
 */
#include "app/CBoardStatusText.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CBoardStatusText, TextsOfTheStatusCodes)
{
    const std::pair<int, const char*> table[] = {{0, "Ready"},   {2, "Auto"},  {4, "Triggered"},
                                                 {8, "Waiting"}, {16, "Busy"}, {64, "Saving..."},
                                                 {1, ""},        {32, ""},     {0x1004, ""}};
    for (const auto& [code, text] : table)
        EXPECT_EQ(CBoardStatusText::Text(code), text) << code;
}

TEST(CBoardStatusText, ThePaneIsRewrittenOnlyWhenItsTextChanges)
{
    CBoardStatusText status;
    std::string text;
    EXPECT_TRUE(status.Change(8, text));
    EXPECT_EQ(text, "Waiting");
    text.clear();
    EXPECT_FALSE(status.Change(8, text));
    EXPECT_FALSE(status.Change(32, text)); // no text: the pane keeps "Waiting"
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(status.Change(16, text));
    EXPECT_EQ(text, "Busy");
    EXPECT_TRUE(status.Change(0, text));
    EXPECT_EQ(text, "Ready");
    // Forget drops the remembered text, so the same code 0 counts as a change again.
    status.Forget();
    EXPECT_TRUE(status.Change(0, text));
}

} // namespace
} // namespace varnel
