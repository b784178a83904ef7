/*
 * Tracks the list view's caret and selection from events already turned into cells. Press opens a
 * selection, Track and Scroll move its moving corner while the button is held, and Release settles
 * it; each answers CReport values for the pane's From and To fields. The row range and row end
 * stored by SetLimits are what Scroll clamps to and where a rows selection puts the caret.
 */
#include "views/CListCursor.h"

#include <algorithm>

namespace varnel {

void CListCursor::SetLimits(int firstRow, int lastRow, int rowEnd)
{
    nFirstRow = firstRow;
    // A lastRow below firstRow is raised to it, so the clamps here and in Scroll always get a
    // valid range.
    nLastRow = std::max(firstRow, lastRow);
    nRowEnd = rowEnd;
    nRow = std::clamp(nRow, nFirstRow, nLastRow);
}

CListCursor::CReport CListCursor::Press(int col, int row, bool bShift, bool bAlt)
{
    // Every press starts as a pending selection of the clicked cell; Track later makes it a block
    // or rows.
    sel = {CListSelection::MODE_PENDING, row, row, col, col};
    if (bShift) {
        // Rows from the caret's row to the clicked one; the caret goes to
        // the clicked row's end.
        sel = CListSelection::Rows(nRow, row);
        nCol = nRowEnd;
    } else {
        nCol = col;
        if (bAlt)
            sel.nMode = CListSelection::MODE_BLOCK;
    }
    nRow = row;
    // With Shift the anchor is the old caret row: caret on row 4 and a Shift-click on row 9 report
    // {1, 4}.
    return {1, sel.nRow0};
}

CListCursor::CReport CListCursor::Track(int col, int row)
{
    if (sel.nMode == CListSelection::MODE_PENDING) {
        // Leaving the press row makes rows from the anchor; a new column on the same row makes a
        // block; the same cell stays pending.
        if (row != sel.nRow0)
            sel = CListSelection::Rows(sel.nRow0, row);
        else if (col != sel.nCol0)
            sel.nMode = CListSelection::MODE_BLOCK;
    }
    if (sel.IsBlock()) {
        sel.nRow1 = row;
        sel.nCol1 = col;
        nCol = col;
    } else if (sel.IsRows()) {
        sel.nRow1 = row;
        nCol = nRowEnd;
    }
    if (sel.nMode != CListSelection::MODE_PENDING)
        nRow = row;
    return {2, sel.nRow1};
}

std::optional<CListCursor::CReport> CListCursor::Scroll(int dRows, int dCols)
{
    if (dCols) {
        sel.nCol1 = std::clamp(sel.nCol1 + dCols, 0, nRowEnd);
        nCol = sel.nCol1;
    }
    if (!dRows)
        return std::nullopt;
    sel.nRow1 = std::clamp(sel.nRow1 + dRows, nFirstRow, nLastRow);
    nRow = sel.nRow1;
    return CReport{2, sel.nRow1};
}

std::vector<CListCursor::CReport> CListCursor::Release()
{
    // A click without a drag, or a block whose corners share a column, ends with no selection.
    if (sel.nMode == CListSelection::MODE_PENDING || (sel.IsBlock() && sel.nCol0 == sel.nCol1)) {
        sel = CListSelection{};
        return {{0, 0}};
    }
    // Ascending order from now on.
    sel = {sel.nMode, sel.FirstRow(), sel.LastRow(), sel.FirstCol(), sel.LastCol()};
    return {{1, sel.nRow0}, {3, sel.nRow1}};
}

void CListCursor::SelectWord(std::string_view rowText, int col, int row)
{
    const int end = static_cast<int>(rowText.size());
    const auto blank = [&](int c) { return c < 0 || c >= end || rowText[size_t(c)] == ' '; };
    int start = col > 0 && blank(col) ? col - 1 : col;
    while (start > 0 && !blank(start) && !blank(start - 1))
        --start;
    // A start on a blank moves forward again: text "ab  cd" with col 3 gives an empty block 3..3,
    // while "ab cd" with col 2 gives 0..2, the word before the blank.
    if (blank(start) && start < col)
        ++start;
    int stop = col;
    if (!blank(col))
        while (stop < end && !blank(stop))
            ++stop;
    sel = CListSelection::Block(row, row, std::min(start, stop), stop);
    nRow = row;
    nCol = stop;
}

void CListCursor::StartKeySelection(bool bRows)
{
    if (!sel.IsActive())
        sel = bRows ? CListSelection::Rows(nRow, nRow) : CListSelection::Block(nRow, nRow, nCol, nCol);
}

void CListCursor::FollowCaret()
{
    if (!sel.IsActive())
        return;
    sel.nRow1 = nRow;
    if (sel.IsBlock())
        sel.nCol1 = nCol;
}

} // namespace varnel
