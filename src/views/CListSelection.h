#pragma once
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace varnel {

// The list view's selection as the window keeps it: an anchor row and column
// where it started and a moving row and column that follow the caret, in any
// order. Columns are character positions across the whole row text, the end
// column exclusive. Every operation on a selection reads it through First*
// and Last*, so a selection made upward acts exactly like the same one made
// downward.
struct CListSelection {
    enum : int { MODE_NONE = 0, MODE_BLOCK = 1, MODE_ROWS = 2, MODE_PENDING = 3 };

    int nMode = MODE_NONE;
    int nRow0 = 0; // anchor row
    int nRow1 = 0; // moving row
    int nCol0 = 0; // anchor column
    int nCol1 = 0; // moving column

    // A block or row selection (a pending one is none yet).
    bool IsActive() const { return nMode == MODE_BLOCK || nMode == MODE_ROWS; }
    bool IsBlock() const { return nMode == MODE_BLOCK; }
    bool IsRows() const { return nMode == MODE_ROWS; }

    int FirstRow() const { return std::min(nRow0, nRow1); }
    int LastRow() const { return std::max(nRow0, nRow1); }
    int FirstCol() const { return std::min(nCol0, nCol1); }
    int LastCol() const { return std::max(nCol0, nCol1); }
    // Rows of the selection (at most INT_MAX).
    int RowCount() const
    {
        return static_cast<int>(std::min<long long>((long long)LastRow() - FirstRow() + 1, INT_MAX));
    }

    static CListSelection Block(int row0, int row1, int col0, int col1) { return {MODE_BLOCK, row0, row1, col0, col1}; }
    static CListSelection Rows(int row0, int row1) { return {MODE_ROWS, row0, row1, 0, 0}; }

    // The "To" field's value for the last row (also what an empty To means).
    static constexpr int kLastRow = -1;
    // The rows the pane's "Selection from" and "To" fields name, among rows
    // beginRow..endRow-1: to = kLastRow is the last row, then both are
    // clamped into the rows. No value when there are no rows.
    static std::optional<std::pair<int, int>> FieldRows(int from, int to, int beginRow, int endRow)
    {
        if (endRow <= beginRow)
            return std::nullopt;
        const int last = endRow - 1;
        if (to == kLastRow)
            to = last;
        return std::make_pair(std::clamp(from, beginRow, last), std::clamp(to, beginRow, last));
    }
};

} // namespace varnel
