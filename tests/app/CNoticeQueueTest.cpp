/*
 * Checks that notices offered while the queue holds are kept once each, in order, until TakeHeld
 * returns them. Offer returns false for anything shown at once: questions, and all notices offered
 * outside holding. A repeated text counts as held but is not stored again, and the first style is
 * kept.
 */
#include <gtest/gtest.h>

#include "app/CNoticeQueue.h"
#include "platform/IPlatform.h"

using namespace varnel;

TEST(CNoticeQueue, HoldsEachNoticeOnceUntilTakenAndNeverAQuestion)
{
    CNoticeQueue queue;
    EXPECT_FALSE(queue.Offer("before", MB_OK)); // not holding: shown at once
    queue.Hold();
    struct Case {
        const char* text;
        unsigned style;
        bool held;
    };
    for (const Case& c :
         {Case{"too large", MB_OK | MB_ICONWARNING, true}, Case{"too large", MB_OK, true},
          Case{"save?", MB_YESNO, false}, Case{"cancel?", MB_OKCANCEL, false}, Case{"read only", MB_OK, true}})
        EXPECT_EQ(queue.Offer(c.text, c.style), c.held) << c.text;
    const auto held = queue.TakeHeld();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].strText, "too large");
    EXPECT_EQ(held[0].nStyle, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(held[1].strText, "read only");
    EXPECT_FALSE(queue.Offer("after", MB_OK)); // holding ended
    EXPECT_TRUE(queue.TakeHeld().empty());
}
