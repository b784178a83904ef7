/*
 * Checks CPatternList on its own. It covers making default patterns, the index rules of Insert,
 * InsertAt, Replace, Delete and the moves, the clamping of the current index, and how
 * ForEachLoadRun turns the enabled patterns into runs for a card of a given byte capacity.
 * MakeList titles the patterns by letter, so Titles shows the order as a string. Length rounding
 * and stepping are checked through the static functions.
 */
#include <gtest/gtest.h>

#include "support/CFakePlatform.h"
#include "patterns/CPatternList.h"

using namespace varnel;

namespace {

// A list of count Counter patterns, each titled by a letter.
CPatternList MakeList(int count, int length = 16, int bits = 32)
{
    CPatternList list;
    for (int i = 0; i < count; ++i) {
        auto item = CPatternList::CreatePattern(CPatternItem::KindCounter, length, bits);
        item->m_szTitle = std::string(1, char('A' + i));
        list.Append(std::move(item));
    }
    return list;
}

std::string Titles(const CPatternList& list)
{
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i)
        s += list.GetAt(i)->m_szTitle;
    return s;
}

std::unique_ptr<CPatternItem> Titled(const char* title)
{
    auto item = CPatternList::CreatePattern(CPatternItem::KindEmpty, 8, 32);
    item->m_szTitle = title;
    return item;
}

} // namespace

TEST(CPatternList, NewPatternIsEnabledCounterOf2048Samples)
{
    // The number is read before CreatePattern so the title can be checked against the number that
    // pattern takes.
    const int number = CPatternItem::NextNumber();
    auto item = CPatternList::CreatePattern(CPatternItem::KindCounter, CPatternList::DefaultLength, 12);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_szTitle, "Pattern" + std::to_string(number));
    EXPECT_EQ(item->m_nLength, 2048);
    EXPECT_EQ(item->m_bEnabled, 1);
    // A negative length makes no pattern at all.
    EXPECT_EQ(CPatternList::CreatePattern(CPatternItem::KindCounter, -1, 32), nullptr);
}

TEST(CPatternList, InsertReplaceDeleteAndMove)
{
    CPatternList list = MakeList(3);
    // Insert(i, ...) puts the item after index i and returns the index it landed at. An index of
    // -1 appends, a null item is refused with -1, and InsertAt(0) puts the item first.
    EXPECT_EQ(list.Insert(1, Titled("n")), 2);
    EXPECT_EQ(Titles(list), "ABnC");
    EXPECT_EQ(list.Insert(-1, Titled("e")), 4);
    EXPECT_EQ(Titles(list), "ABnCe");
    EXPECT_EQ(list.Insert(0, nullptr), -1);
    EXPECT_EQ(list.InsertAt(0, Titled("f")), 0);
    EXPECT_EQ(Titles(list), "fABnCe");

    EXPECT_TRUE(list.Replace(3, Titled("r")));
    EXPECT_EQ(Titles(list), "fABrCe");
    // Index 6 is one past the end of the six items, so nothing is replaced.
    EXPECT_FALSE(list.Replace(6, Titled("x")));

    int selected = 0;
    // The moves take the selection by pointer and move it along with the pattern; at either end
    // they return false.
    EXPECT_FALSE(list.MoveUp(&selected));
    EXPECT_TRUE(list.MoveDown(&selected));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(Titles(list), "AfBrCe");
    selected = 5;
    EXPECT_FALSE(list.MoveDown(&selected));
    EXPECT_TRUE(list.MoveUp(&selected));
    EXPECT_EQ(Titles(list), "AfBreC");
    EXPECT_EQ(selected, 4);
}

TEST(CPatternList, DeleteNeverEmptiesTheListAndClampsCurrent)
{
    CPatternList list = MakeList(2);
    list.SetCurrent(1);
    // Deleting the current last item pulls current back to the last remaining index.
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(Titles(list), "A");
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_FALSE(list.Delete(0));
    EXPECT_EQ(list.GetCount(), 1);

    // ClampCurrent brings an out-of-range current back into range. On an empty list it gives 0,
    // and there is no current item.
    list.SetCurrent(7);
    EXPECT_EQ(list.ClampCurrent(), 0);
    CPatternList empty;
    empty.SetCurrent(3);
    EXPECT_EQ(empty.ClampCurrent(), 0);
    EXPECT_EQ(empty.Current(), nullptr);
}

TEST(CPatternList, LoadRunsSkipDisabledAndFlagOnlyTheLastEnabled)
{
    test::CFakePlatform platform;
    CPatternList list = MakeList(4);
    list.GetAt(1)->m_bEnabled = 0;
    list.GetAt(3)->m_bEnabled = 0;
    list.GetAt(2)->m_nIteration = 5;
    std::vector<CPatternRun> runs;
    list.ForEachLoadRun(1 << 20, [&](const CPatternRun& r) { runs.push_back(r); });
    // Each 16-sample, 32-bit Counter gives 64 bytes. Disabled items 1 and 3 produce no run, so
    // item 2 carries bLast even though item 3 follows it.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].pData, list.GetAt(0)->m_pData);
    EXPECT_EQ(runs[0].nBytes, 64);
    EXPECT_FALSE(runs[0].bLast);
    EXPECT_EQ(runs[1].pData, list.GetAt(2)->m_pData);
    EXPECT_EQ(runs[1].nIteration, 5);
    EXPECT_TRUE(runs[1].bLast);
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CPatternList, PatternLargerThanCapacityIsWarnedAndCut)
{
    test::CFakePlatform platform;
    CPatternList list = MakeList(2, 100, 32); // 400 bytes each
    std::vector<CPatternRun> runs;
    // A 256-byte capacity cuts each 400-byte pattern and warns once for each; the message names
    // both sizes.
    list.ForEachLoadRun(256, [&](const CPatternRun& r) { runs.push_back(r); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].nBytes, 256);
    EXPECT_EQ(runs[1].nBytes, 256);
    ASSERT_EQ(platform.m_aMessages.size(), 2u);
    EXPECT_EQ(platform.m_aMessages[0].strText,
              "This Pattrix card cannot hold 400 bytes of data.\nCard will only be loaded with 256 bytes of data.");
    // CheckFits passes when the capacity equals the pattern's 400 bytes.
    EXPECT_TRUE(CPatternList::CheckFits(*list.GetAt(0), 400));
}

TEST(CPatternList, EmptyLastPatternStillEndsTheSequence)
{
    CPatternList list = MakeList(2);
    // A zero-length last pattern still yields a run of 0 bytes, so the end of the sequence is
    // still flagged.
    ASSERT_TRUE(list.GetAt(1)->SetLength(0));
    std::vector<CPatternRun> runs;
    list.ForEachLoadRun(1 << 20, [&](const CPatternRun& r) { runs.push_back(r); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].nBytes, 0);
    EXPECT_TRUE(runs[1].bLast);
}

TEST(CPatternList, LengthGranularity)
{
    // RoundLength(typed, bytes) keeps the byte count a multiple of 8. For example, 1001 becomes
    // 1004 at 2 bytes, 1008 at 1 byte and 1002 at 4 bytes, and 1 becomes 2 at 4 bytes. Near
    // INT_MAX it rounds down to 2147483640 instead of going past the int range.
    const struct {
        int typed, bytes, expected;
    } cases[] = {
        {1001, 2, 1004},
        {1001, 1, 1008},
        {1001, 4, 1002},
        {1008, 1, 1008},
        {1, 4, 2},
        {0, 1, 0},
        {2147483647, 1, 2147483640},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPatternList::RoundLength(c.typed, c.bytes), c.expected) << c.typed << "/" << c.bytes;
    // StepLength moves by 2 but never below 4, so stepping down from either 2 or 6 gives 4.
    EXPECT_EQ(CPatternList::StepLength(2, -1), 4);
    EXPECT_EQ(CPatternList::StepLength(6, -1), 4);
    EXPECT_EQ(CPatternList::StepLength(6, 1), 8);
}
