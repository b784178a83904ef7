/*
 * Checks that a row's caption is the pattern's title followed by its kind's name and its iteration
 * count as "xN", with 0 shown as x0.
 */
#include "patterns/CPatternRowModel.h"

#include <gtest/gtest.h>

#include "data/CPatternItem.h"
#include "patterns/CPatternList.h"
#include "support/CFakePlatform.h"

namespace varnel {
namespace {

TEST(CPatternRowModel, CaptionGivesTheKindAndHowOftenThePatternPlays)
{
    test::CFakePlatform platform;
    struct Case {
        int kind;
        int iteration;
        const char* caption;
    };
    const Case cases[] = {
        {CPatternItem::KindCounter, 1, "P (Counter, x1)"},
        {CPatternItem::KindSine, 3, "P (Sine wave, x3)"},
        {CPatternItem::KindEmpty, 0, "P (Empty, x0)"},
        {CPatternItem::KindFile, 2, "P (File, x2)"},
    };
    for (const Case& c : cases) {
        // Each pattern is made as a Counter and its kind is then overwritten, so the caption
        // follows m_nKind, not the kind the pattern was created with.
        auto item = CPatternList::CreatePattern(CPatternItem::KindCounter, 16, 8);
        item->m_nKind = c.kind;
        item->m_szTitle = "P";
        item->m_nIteration = c.iteration;
        EXPECT_EQ(CPatternRowModel(*item).Caption(), c.caption) << c.kind;
    }
}

} // namespace
} // namespace varnel
