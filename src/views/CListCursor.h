#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "views/CListSelection.h"

namespace varnel {

// The list view's caret and selection as the mouse and the keys move them,
// without a window: the view turns its events into cells (column, row) and
// calls these, then repaints what changed and scrolls where asked. The
// caret stands between characters: column 0 .. nRowEnd of rows nFirstRow ..
// nLastRow.
//
// A press starts a pending selection (a block at once with Alt; rows from
// the caret's row with Shift); moving along the row makes it a block,
// moving to another row makes it rows. The release puts it in ascending
// order, or drops a pending selection and a block without columns.
struct CListCursor {
    int nCol = 5;
    int nRow = 0;
    CListSelection sel;
    int nFirstRow = 0;
    int nLastRow = 0;
    int nRowEnd = 0;

    // What the pane's From and To fields are told: kind 0 no selection, 1
    // From and To are the row, 2 To is the row, 3 To is the row and the
    // fields are read-only.
    struct CReport {
        int nKind = 0;
        int nRow = 0;
        bool operator==(const CReport&) const = default;
    };

    // Takes the limits (after the rows or the format changed); the caret
    // row stays among the rows.
    void SetLimits(int firstRow, int lastRow, int rowEnd);

    // --- mouse -----------------------------------------------------------
    CReport Press(int col, int row, bool bShift, bool bAlt);
    CReport Track(int col, int row);
    // The view scrolled by dRows rows while the button was held: the moving
    // row and the caret follow (a report then); likewise dCols columns.
    std::optional<CReport> Scroll(int dRows, int dCols);
    std::vector<CReport> Release();
    // Double-click: the characters around col in a row's text up to the
    // blanks on either side become a block; the caret goes to its end.
    void SelectWord(std::string_view rowText, int col, int row);

    // --- keys ------------------------------------------------------------
    // Shift with a movement key and no selection starts one at the caret:
    // rows for the vertical keys, a block for the others.
    void StartKeySelection(bool bRows);
    // After the caret moved: the moving corner of the selection follows it.
    void FollowCaret();
};

} // namespace varnel
