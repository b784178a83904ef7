#include <gtest/gtest.h>

#include <vector>

#include "views/CListCursor.h"

using namespace varnel;
using S = CListSelection;
using R = CListCursor::CReport;

namespace {

// Rows -5..99 of a row 18 characters wide; caret at column 3 of row 10.
CListCursor Cursor()
{
    CListCursor c;
    c.SetLimits(-5, 99, 18);
    c.nCol = 3;
    c.nRow = 10;
    return c;
}

bool Same(const S& a, const S& b)
{
    return a.nMode == b.nMode && a.nRow0 == b.nRow0 && a.nRow1 == b.nRow1 && a.nCol0 == b.nCol0 && a.nCol1 == b.nCol1;
}

} // namespace

// Press, moves and release, as the mouse drives them: what the selection
// becomes, where the caret goes and what the From/To fields are told.
TEST(CListCursorTest, MouseTracking)
{
    struct Step {
        char what; // p press, P shift-press, a alt-press, m move, r release
        int col, row;
    };
    const struct {
        const char* szName;
        std::vector<Step> steps;
        S sel;
        int caretCol, caretRow;
        std::vector<R> lastReports;
    } cases[] = {
        {"click", {{'p', 4, 2}, {'r', 0, 0}}, S{}, 4, 2, {{0, 0}}},
        {"along the row", {{'p', 4, 2}, {'m', 7, 2}, {'r', 0, 0}}, S::Block(2, 2, 4, 7), 7, 2, {{1, 2}, {3, 2}}},
        {"back along the row", {{'p', 7, 2}, {'m', 4, 2}, {'r', 0, 0}}, S::Block(2, 2, 4, 7), 4, 2, {{1, 2}, {3, 2}}},
        {"to another row", {{'p', 4, 5}, {'m', 9, 2}, {'r', 0, 0}}, S::Rows(2, 5), 18, 2, {{1, 2}, {3, 5}}},
        {"rows then back to the row", {{'p', 4, 5}, {'m', 4, 6}, {'m', 8, 5}}, S::Rows(5, 5), 18, 5, {{2, 5}}},
        {"block then down", {{'p', 4, 5}, {'m', 6, 5}, {'m', 6, 7}}, S::Block(5, 7, 4, 6), 6, 7, {{2, 7}}},
        {"shift-click", {{'P', 4, 20}}, S::Rows(10, 20), 18, 20, {{1, 10}}},
        {"alt-click without moving", {{'a', 4, 2}, {'r', 0, 0}}, S{}, 4, 2, {{0, 0}}},
        {"alt then down", {{'a', 4, 2}, {'m', 4, 4}, {'r', 0, 0}}, S{}, 4, 4, {{0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CListCursor cur = Cursor();
        std::vector<R> reports;
        for (const Step& s : c.steps) {
            if (s.what == 'r')
                reports = cur.Release();
            else if (s.what == 'm')
                reports = {cur.Track(s.col, s.row)};
            else
                reports = {cur.Press(s.col, s.row, s.what == 'P', s.what == 'a')};
        }
        EXPECT_TRUE(Same(cur.sel, c.sel)) << cur.sel.nMode << " " << cur.sel.nRow0 << ".." << cur.sel.nRow1 << " "
                                          << cur.sel.nCol0 << ".." << cur.sel.nCol1;
        EXPECT_EQ(cur.nCol, c.caretCol);
        EXPECT_EQ(cur.nRow, c.caretRow);
        EXPECT_EQ(reports, c.lastReports);
    }
}

// Auto-scroll moves the moving corner and the caret, never past the rows.
TEST(CListCursorTest, ScrollWhileHeldMovesTheMovingCorner)
{
    CListCursor cur = Cursor();
    cur.Press(4, 97, false, false);
    cur.Track(4, 98);
    EXPECT_EQ(cur.Scroll(1, 0), (R{2, 99}));
    EXPECT_EQ(cur.Scroll(1, 0), (R{2, 99}));
    EXPECT_EQ(cur.nRow, 99);
    cur = Cursor();
    cur.Press(4, 0, false, true);
    EXPECT_EQ(cur.Scroll(0, -9), std::nullopt);
    EXPECT_EQ(cur.sel.nCol1, 0);
    EXPECT_EQ(cur.nCol, 0);
}

// Double-click selects the characters between blanks; a field that starts
// the row is selected from its first character.
TEST(CListCursorTest, WordSelection)
{
    const struct {
        const char* szRow;
        int col;
        int c0, c1;
    } cases[] = {
        {"    12AB        55", 6, 4, 8},    {"    12AB        55", 4, 4, 8},
        {"    12AB        55", 8, 4, 8},    // just after the word
        {"    12AB        55", 12, 12, 12}, // inside the gap: nothing
        {"12345678  0000ABCD", 2, 0, 8},    {"12345678  0000ABCD", 17, 10, 18},
        {"12 34 56 78", 4, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szRow << " @" << c.col);
        CListCursor cur = Cursor();
        cur.SelectWord(c.szRow, c.col, 7);
        EXPECT_TRUE(Same(cur.sel, S::Block(7, 7, c.c0, c.c1)));
        EXPECT_EQ(cur.nCol, c.c1);
        EXPECT_EQ(cur.nRow, 7);
    }
}

// Shift with a movement key starts a selection at the caret that then
// follows it: a block for the horizontal keys, rows for the vertical ones.
TEST(CListCursorTest, KeySelectionFollowsTheCaret)
{
    CListCursor cur = Cursor();
    cur.StartKeySelection(false);
    cur.nCol = 6;
    cur.FollowCaret();
    EXPECT_TRUE(Same(cur.sel, S::Block(10, 10, 3, 6)));
    cur.StartKeySelection(true); // a selection is there: it stays a block
    cur.nRow = 8;
    cur.FollowCaret();
    EXPECT_TRUE(Same(cur.sel, S::Block(10, 8, 3, 6)));

    cur = Cursor();
    cur.StartKeySelection(true);
    cur.nRow = 12;
    cur.nCol = 9;
    cur.FollowCaret();
    EXPECT_TRUE(Same(cur.sel, S::Rows(10, 12)));
    cur.SetLimits(-5, 11, 18);
    EXPECT_EQ(cur.nRow, 11);
}
