/*
 * Drives CPatternListEditor over a CPatternList that it edits directly, and checks that the
 * editor's rows, its selection and the list stay in step through Insert, Replace, Delete and the
 * moves. Row edits such as LeaveLength or StepIteration stay in the row until ApplyRows runs, and
 * Show drops them. The EReplace mode decides whether Replace swaps the selected pattern or inserts
 * a new one after it. The helpers title the filled patterns A, B, C, so Order spells out the
 * list's order and marks with '*' any pattern the editor made.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "patterns/CPatternList.h"
#include "patterns/CPatternListEditor.h"
#include "support/CFakePlatform.h"

using namespace varnel;
using namespace varnel::test;

namespace {

using E = CPatternListEditor;

// A list of n Counter patterns named A, B, C ... of the given lengths.
void Fill(CPatternList& list, std::vector<int> lengths, int bits = 32)
{
    // Titles are single letters so that Order can tell them apart from the longer "PatternN"
    // titles that new patterns get.
    char name = 'A';
    for (int length : lengths) {
        auto item = CPatternList::CreatePattern(CPatternItem::KindCounter, length, bits);
        item->m_szTitle = std::string(1, name++);
        list.Append(std::move(item));
    }
}

std::string Order(const CPatternList& list)
{
    std::string order;
    for (int i = 0; i < list.GetCount(); ++i)
        order += list.GetAt(i)->m_szTitle.size() == 1 ? list.GetAt(i)->m_szTitle : std::string("*");
    return order;
}

// The rows show the list in its order.
void ExpectRowsFollowList(E& editor, const CPatternList& list)
{
    // ASSERT stops the helper on a count mismatch, so neither side is indexed past its end. The
    // loop compares addresses, so each row must hold the very item that is in the list.
    ASSERT_EQ(editor.GetCount(), list.GetCount());
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(&editor.Row(i).Item(), list.GetAt(i)) << i;
}

std::string Buttons(const E& editor)
{
    // The letters stand for Replace, Delete, MoveUp and MoveDown in that order, and '-' marks a
    // disabled button; "RD-N", for example, is the first of several rows selected.
    E::CButtons b = editor.Buttons();
    return std::string(b.bReplace ? "R" : "-") + (b.bDelete ? "D" : "-") + (b.bMoveUp ? "U" : "-") +
           (b.bMoveDown ? "N" : "-");
}

} // namespace

TEST(CPatternListEditorTest, InsertGoesAfterTheSelectionOrAtTheEnd)
{
    CPatternList list;
    Fill(list, {100, 200, 300}, 12);
    E editor(list, 12, E::EReplace::InPlace);
    // With no selection the new pattern is appended. It takes the editor's width of 12 bits and
    // becomes the selected row.
    ASSERT_TRUE(editor.Insert(CPatternItem::KindEmpty));
    EXPECT_EQ(list.GetAt(3)->m_nLength, 2048) << "nothing selected: 2048 samples at the end";
    EXPECT_EQ(list.GetAt(3)->m_nBits, 12);
    EXPECT_EQ(editor.GetSelected(), 3);

    editor.Select(1);
    // At 12 bits (2 bytes a sample) 1001 is shown as 1004. Insert uses this shown length even
    // though the row was never applied.
    editor.Row(1).LeaveLength(1001);
    ASSERT_TRUE(editor.Insert(CPatternItem::KindSquare));
    // The new pattern goes in right after the selection at index 2, which pushes C to index 3.
    EXPECT_EQ(Order(list), "AB*C*");
    EXPECT_EQ(list.GetAt(2)->m_nKind, CPatternItem::KindSquare);
    EXPECT_EQ(list.GetAt(2)->m_nLength, 1004) << "the length shown in the selected row";
    EXPECT_EQ(list.GetAt(3)->m_szTitle, "C");
    EXPECT_EQ(editor.GetSelected(), 2);
    ExpectRowsFollowList(editor, list);
    EXPECT_TRUE(editor.IsChanged());
}

TEST(CPatternListEditorTest, ReplaceInPlaceOrAfterTheSelection)
{
    CPatternList list;
    Fill(list, {100, 200});
    E output(list, 32, E::EReplace::InPlace);
    // In InPlace mode Replace needs a selection; without one it returns false and leaves the list
    // untouched.
    EXPECT_FALSE(output.Replace(CPatternItem::KindSine)) << "nothing selected";
    EXPECT_EQ(Order(list), "AB");
    output.Select(0);
    // Only the kind changes: the count stays at 2, and the replacement keeps the 100-sample length
    // shown in row 0.
    ASSERT_TRUE(output.Replace(CPatternItem::KindSine));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->m_nKind, CPatternItem::KindSine);
    EXPECT_EQ(list.GetAt(0)->m_nLength, 100);
    ExpectRowsFollowList(output, list);

    CPatternList pane;
    Fill(pane, {100, 200});
    E edit(pane, 32, E::EReplace::InsertAfter);
    // In InsertAfter mode Replace is enabled even with no selection, and then it appends, as the
    // next check shows.
    EXPECT_EQ(Buttons(edit), "R---") << "Replace is always enabled in Pattern edit";
    ASSERT_TRUE(edit.Replace(CPatternItem::KindTtl));
    EXPECT_EQ(Order(pane), "AB*");
    edit.Select(0);
    // With row 0 selected, the new pattern goes in after A instead of replacing it, which gives
    // "A*B*".
    ASSERT_TRUE(edit.Replace(CPatternItem::KindTtl));
    EXPECT_EQ(Order(pane), "A*B*");
    ExpectRowsFollowList(edit, pane);
}

// A pattern that cannot be made leaves the list and the rows as they were.
TEST(CPatternListEditorTest, APatternThatCannotBeMadeChangesNothing)
{
    CPatternList list;
    Fill(list, {100, 200});
    E editor(list, 32, E::EReplace::InPlace);
    editor.Select(0);
    // No pattern can be made with a length this close to INT_MAX, so both Insert and Replace
    // return false.
    editor.Row(0).LeaveLength(INT_MAX - 8);
    EXPECT_FALSE(editor.Insert(CPatternItem::KindCounter));
    EXPECT_FALSE(editor.Replace(CPatternItem::KindCounter));
    // The fake platform is put in scope so the file dialog that KindFile opens goes to it. Setting
    // the length back to a makeable 16 leaves the dialog as the only thing that can fail.
    CFakePlatform platform;
    CPlatformScope scope(platform);
    editor.Row(0).LeaveLength(16); // the file dialog is cancelled
    EXPECT_FALSE(editor.Insert(CPatternItem::KindFile));
    EXPECT_EQ(Order(list), "AB");
    ExpectRowsFollowList(editor, list);
    // None of the failed attempts counts as a change.
    EXPECT_FALSE(editor.IsChanged());
}

TEST(CPatternListEditorTest, ButtonsFollowSelectionAndCount)
{
    CPatternList one;
    Fill(one, {100});
    E single(one, 32, E::EReplace::InPlace);
    // Without a selection every button is off. Selecting the only row enables just Replace,
    // because deleting it would empty the list and there is nowhere to move it.
    EXPECT_EQ(Buttons(single), "----");
    single.Select(0);
    EXPECT_EQ(Buttons(single), "R---");
    EXPECT_FALSE(single.Delete());

    CPatternList list;
    Fill(list, {100, 200, 300});
    E editor(list, 32, E::EReplace::InPlace);
    // Selecting -1 clears the selection. The first row cannot move up, and the last row cannot
    // move down.
    const std::vector<std::pair<int, std::string>> cases{{-1, "----"}, {0, "RD-N"}, {1, "RDUN"}, {2, "RDU-"}};
    for (const auto& [selected, buttons] : cases) {
        editor.Select(selected);
        EXPECT_EQ(Buttons(editor), buttons) << selected;
    }
}

TEST(CPatternListEditorTest, MovesAndDeleteKeepListRowsAndSelectionTogether)
{
    CPatternList list;
    Fill(list, {100, 200, 300});
    E editor(list, 32, E::EReplace::InPlace);
    editor.Select(0);
    // Row 0 is disabled only in the row, not in its pattern. MoveDown must carry that row state
    // along with the pattern to index 1.
    editor.Row(0).SetEnabled(false); // an unapplied edit travels with its row
    ASSERT_TRUE(editor.MoveDown());
    EXPECT_EQ(Order(list), "BAC");
    EXPECT_EQ(editor.GetSelected(), 1);
    EXPECT_FALSE(editor.Row(1).IsEnabled());
    ASSERT_TRUE(editor.MoveDown());
    // A at the end cannot move further down; the call returns false and the order stays "BCA".
    EXPECT_FALSE(editor.MoveDown());
    EXPECT_EQ(Order(list), "BCA");
    ASSERT_TRUE(editor.MoveUp());
    EXPECT_EQ(Order(list), "BAC");
    ExpectRowsFollowList(editor, list);

    // Deleting the selected last row moves the selection to the new last row instead of past the
    // end.
    editor.Select(2);
    ASSERT_TRUE(editor.Delete());
    EXPECT_EQ(Order(list), "BA");
    EXPECT_EQ(editor.GetSelected(), 1) << "the last row stays selected";
    ASSERT_TRUE(editor.Delete());
    EXPECT_EQ(Order(list), "B");
    EXPECT_FALSE(editor.Delete()) << "a list never becomes empty";
    ExpectRowsFollowList(editor, list);
}

TEST(CPatternListEditorTest, RowsApplyOnlyWhatChanged)
{
    CPatternList list;
    Fill(list, {100, 200}, 8);
    // Item 1 starts at iteration 3, so a step that would go below zero can be seen.
    list.GetAt(1)->m_nIteration = 3;
    E editor(list, 8, E::EReplace::InPlace);
    // With no row edits, ApplyRows reports that nothing was applied and the editor stays
    // unchanged.
    EXPECT_FALSE(editor.ApplyRows());
    EXPECT_FALSE(editor.IsChanged());

    editor.Row(0).LeaveLength(1001);
    // Stepping 3 by -5 would give -2, but the applied iteration below ends at 0.
    editor.Row(1).StepIteration(3, -5);
    EXPECT_EQ(list.GetAt(0)->m_nLength, 100) << "rows reach the patterns only when applied";
    EXPECT_TRUE(editor.ApplyRows());
    // Applied at 8 bits, where a sample is one byte, 1001 becomes 1008.
    EXPECT_EQ(list.GetAt(0)->m_nLength, 1008);
    EXPECT_EQ(list.GetAt(1)->m_nIteration, 0);
    EXPECT_TRUE(editor.IsChanged());

    // Showing the list again drops unapplied values.
    editor.Row(0).SetEnabled(false);
    // Show rebuilds the rows from the list, which drops the disabled state and clears the
    // selection.
    editor.Show(list);
    EXPECT_TRUE(editor.Row(0).IsEnabled());
    EXPECT_EQ(editor.GetSelected(), -1);
}

TEST(CPatternListEditorTest, LengthFieldRoundsAndSteps)
{
    struct C {
        int bits;
        int typed;
        int steps;
        int shown;
    };
    // Worked cases: 1001 becomes 1004 at 12 bits, 1008 at 8 bits and 1002 at 32 bits, so that
    // samples times bytes is a multiple of 8. Stepping down from 2 or from 6 gives the floor of 4,
    // stepping up from 10 gives 12, and 0 stays 0.
    for (const C& c : {C{12, 1001, 0, 1004}, C{8, 1001, 0, 1008}, C{32, 1001, 0, 1002}, C{32, 2, -1, 4},
                       C{32, 6, -1, 4}, C{32, 10, 1, 12}, C{8, 0, 0, 0}}) {
        CPatternList list;
        Fill(list, {100}, c.bits);
        E editor(list, c.bits, E::EReplace::InPlace);
        if (c.steps != 0)
            editor.Row(0).StepLength(c.typed, c.steps);
        else
            editor.Row(0).LeaveLength(c.typed);
        EXPECT_EQ(editor.Row(0).GetLength(), c.shown) << c.bits << " " << c.typed << " " << c.steps;
    }
}

TEST(CPatternListEditorTest, KindMenuHoldsTheSevenKinds)
{
    const auto& menu = E::KindMenu();
    // The menu has eight entries: the seven kinds plus one entry at index 6 whose command is 0.
    // The file entry at index 7 has its own command id.
    ASSERT_EQ(menu.size(), 8u);
    EXPECT_EQ(menu[1].strText, "Sine wave");
    EXPECT_EQ(menu[1].nCommand, 40121);
    EXPECT_EQ(menu[6].nCommand, 0);
    EXPECT_EQ(menu[7].strText, "Open *.sig File");
    EXPECT_EQ(menu[7].nCommand, 40126);
}

// New patterns are numbered on from the list's own highest "PatternN",
// whatever patterns other lists (or discarded items) made meanwhile.
TEST(CPatternListEditorTest, NewPatternsAreNumberedWithoutGaps)
{
    CPatternList list;
    CPatternList other;
    // CreateNamedPattern numbers from the list it is called on, so list and other each get
    // Pattern1. The pattern made and dropped below does not use up a number for list.
    list.Append(list.CreateNamedPattern(CPatternItem::KindCounter, 16, 8));
    other.Append(other.CreateNamedPattern(CPatternItem::KindCounter, 16, 8));
    CPatternList::CreatePattern(CPatternItem::KindCounter, 16, 8); // made and dropped
    E editor(list, 8, E::EReplace::InPlace);
    // Inserts through the editor also number on from the list's highest, which gives Pattern2 and
    // then Pattern3.
    ASSERT_TRUE(editor.Insert(CPatternItem::KindSquare));
    ASSERT_TRUE(editor.Insert(CPatternItem::KindEmpty));
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->m_szTitle);
    EXPECT_EQ(names, (std::vector<std::string>{"Pattern1", "Pattern2", "Pattern3"}));
    EXPECT_EQ(other.GetAt(0)->m_szName, "Pattern1");
    // A loaded file keeps its own name and takes no number.
    list.GetAt(1)->m_szName = "capture.sig";
    // Renaming Pattern2 leaves Pattern3 as the highest number, so the next insert is named
    // Pattern4.
    ASSERT_TRUE(editor.Insert(CPatternItem::KindEmpty));
    EXPECT_EQ(list.GetAt(editor.GetSelected())->m_szName, "Pattern4");
}
