#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "views/CBitRange.h"
#include "views/CListSelection.h"

namespace varnel {

class IPodSource;

// The text rules of the list view, without a window: one text row per sample
// holding every pod's value in one of five formats, the caret map over the
// format's separators, the mapping of a column range to pods and bits, and
// the edits that work on row texts (typing, Clear, the cells of the "Delete
// selection" dialog), each of which parses the changed pod fields back into
// the samples.
//
// Row layout: the field of pod (pods - 1) first, then two blanks, then the
// next lower pod, down to pod 0. Every field is GetFieldWidth() characters
// (8, 9, 11, 39, 10 for DWORD, WORD, BYTE, BINARY, DECIMAL), right-aligned.
// Columns are character positions across the whole row, 0-based; a column
// range [c0, c1) excludes c1.
//
// What a list window calls:
// - format change: SetFormat; the row width (m_nMaxH) is RowWidth(pods);
//   the rows run from BeginRow(pods) (m_nMinV) to EndRow(pods) - 1 (m_nMaxV
//   is EndRow).
// - painting: BuildRow(pods, row, text) per visible row; its result false
//   means the row is invalid (grey).
// - caret: Snap(col) to put the caret on a digit position, CaretRight and
//   CaretLeft for Right and Left/Backspace (they answer the new column and
//   row and whether the caret moved); Home is column 0, End is RowWidth.
// - mouse: PodAt(col, pods) for the context menu's pod (negative right of
//   the last field).
// - typing: AcceptsChar(ch), else beep; IsInvalidRow for the caret row;
//   TypeChar(pods, target, ch) with the selection, or with
//   CListSelection::Block(row, row, col, col + 1) at the snapped caret;
//   afterwards the caret goes to Snap(first target column + 1) on the first
//   target row (also when bStoppedAtInvalid says typing stopped).
// - Clear: Clear(pods, selection).
// - selection to bits (Copy, Paste, Delete, Apply): ColumnsToBits(c0, c1,
//   pods); no value means no bit range (DECIMAL, or a block in a gap).
// - Delete selection dialog: ApplyCellOperation (CEditOperations calls it).
class CListText {
public:
    enum : int { FORMAT_DWORD, FORMAT_WORD, FORMAT_BYTE, FORMAT_BINARY, FORMAT_DECIMAL, FORMAT_COUNT };
    // The choices of the "Delete selection" dialog, in its button order.
    enum : int { CELLS_CLEAR, CELLS_SHIFT_LEFT, CELLS_SHIFT_RIGHT, CELLS_MOVE_UP, CELLS_MOVE_DOWN, CELLS_COUNT };
    static constexpr int kMaxFieldWidth = 39;
    // Blanks between two pod fields.
    static constexpr int kGap = 2;
    // Moving cells up or down through this many rows or more shows a
    // progress window.
    static constexpr int kMoveProgressRows = 1 << 20;

    explicit CListText(int format = FORMAT_DWORD);

    // Takes a format (0..4; anything else is DWORD), its field width and
    // caret map.
    void SetFormat(int format);
    int GetFormat() const { return m_nFormat; }
    int GetFieldWidth() const { return m_nFieldWidth; }
    static int FieldWidth(int format);

    // --- rows and columns -------------------------------------------------
    // Characters in a row of pods fields: pods x (w + 2) - 2 (0 without pods).
    int RowWidth(int pods) const;
    // The first row any pod has (minus the largest pretrigger) and one past
    // the last (the largest end of a pod); both 0 without pods.
    static int BeginRow(const IPodSource& pods);
    static int EndRow(const IPodSource& pods);
    // The pod whose field or preceding gap holds column col: pods - (col +
    // 2) / (w + 2) - 1. Negative right of the last field.
    int PodAt(int col, int pods) const;
    // First column of the pod's field.
    int FieldStart(int pod, int pods) const;
    // A separator of the format inside a field (WORD 4; BYTE 2, 5, 8;
    // BINARY 4, 9, ..., 34), given as a column across the row.
    bool IsSeparator(int col) const;
    // A position inside a field that is not a separator: where a digit
    // stands or may be typed (the gaps between fields are not).
    bool IsDigitColumn(int col) const;

    // --- row text ---------------------------------------------------------
    // Writes the field of a pod of the given width holding value, exactly
    // FieldWidth(format) characters, at out. Widths other than 8, 12, 16, 24
    // and 32 take the layout of the next of those up; 12- and 24-bit values
    // are masked to their width. A width outside 1..32 gives blanks.
    static void FormatField(int format, int bits, uint32_t value, char* out);
    std::string FormatField(int bits, uint32_t value) const;
    // The text of one row (sample index row) into text; blanks for a pod
    // without a sample at row. False when the row is invalid: a pod that
    // has the row could not read its sample.
    bool BuildRow(const IPodSource& pods, int row, std::string& text) const;
    std::string RowText(const IPodSource& pods, int row, bool* pValid = nullptr) const;
    bool IsInvalidRow(const IPodSource& pods, int row) const;

    // --- caret --------------------------------------------------------------
    // The caret map within a field: identity except that a separator maps
    // to the position after it. pos outside 0..w-1 is returned unchanged.
    int Skip(int pos) const;
    // Snaps a column to a digit position: separators to the position after
    // them, the gap after a field to the start of the next field.
    int Snap(int col) const;
    struct CCaretMove {
        int nCol = 0;
        int nRow = 0;
        bool bMoved = false;
    };
    // Right: at the row end of lastRow the caret stays and the move fails;
    // from the last digit it goes to the row end; from the row end to column
    // 0 of the next row; otherwise one position right, snapped.
    CCaretMove CaretRight(int col, int row, int pods, int lastRow) const;
    // Left: nothing at column 0 of firstRow; from column 0 to the row end of
    // the previous row; otherwise one position left, over a whole gap to the
    // last character of the previous field and over a separator.
    CCaretMove CaretLeft(int col, int row, int pods, int firstRow) const;

    // --- columns to bits ----------------------------------------------------
    // The pods and bits of columns [c0, c1) of a row of bits.size() pods
    // (bits[p] = width of pod p). No value when the range has none: DECIMAL,
    // an empty range, a range inside a gap or outside the row, or a range
    // covering no bit of any pod.
    std::optional<CBitRange> ColumnsToBits(int c0, int c1, std::span<const int> bits) const;
    std::optional<CBitRange> ColumnsToBits(int c0, int c1, const IPodSource& pods) const;
    // The columns of a selection: a block's, or 0..RowWidth for rows.
    std::pair<int, int> SelectedColumns(const CListSelection& sel, int pods) const;

    // --- typing and parsing -------------------------------------------------
    // Characters the format takes: BINARY 0 1, DECIMAL 0-9, the others 0-9
    // a-f A-F.
    bool AcceptsChar(char ch) const;
    // The value of a field's text: blanks dropped, read in base 2, 10 or 16,
    // cut to 32 bits. False when a character is not a digit of the base.
    static bool ParseField(int format, std::string_view field, uint32_t& value);
    // Parses the fields of pods lowPod..highPod of a row's text back into
    // the samples at row, where the pod is writable and has data there; the
    // value is masked to the pod's width. True when a sample was stored.
    bool StoreRow(IPodSource& pods, int row, std::string_view text, int lowPod, int highPod) const;

    struct CEditResult {
        int nRowsDone = 0;              // rows whose text was changed and parsed back
        bool bStoppedAtInvalid = false; // typing met an invalid row and stopped there
        bool bStored = false;           // a sample was written (MarkModified was called)
    };
    // Types ch over the target (rows and columns in ascending order; a row
    // selection covers whole rows): row by row, stopping at an invalid row,
    // every target position except the separators becomes "0", the typed
    // character goes to the first digit column of the first row, and every
    // pod field is parsed back. A character the format does not take
    // changes nothing.
    CEditResult TypeChar(IPodSource& pods, const CListSelection& target, char ch) const;
    // Clear: every selected position except the separators becomes "0" and
    // every pod field is parsed back; invalid rows are not skipped.
    CEditResult Clear(IPodSource& pods, const CListSelection& sel) const;

    // --- cells of the Delete selection dialog -------------------------------
    // Sets positions [c0, c1) of a row text to "0", keeping the separators
    // and the positions beyond the text.
    void ZeroColumns(std::string& text, int c0, int c1) const;
    // The digits (non-blank characters) from c1 to the row end move into
    // the digit positions from c0 on; the digit positions left over at the
    // end become "0".
    static void ShiftCellsLeft(std::string& text, int c0, int c1);
    // The digits from c0 - 1 back to the row start move, right to left,
    // into the digit positions ending at c1 - 1; those left over at the
    // start become "0".
    static void ShiftCellsRight(std::string& text, int c0, int c1);
    // Columns [c0, c1) of text take the characters of from: a blank keeps
    // from's character, a digit takes from's character or "0" where from
    // has a blank.
    static void MoveCells(std::string& text, const std::string& from, int c0, int c1);
    // Performs a choice of the dialog (CELLS_*) on a block whose pods are
    // those of range and parses the affected pods back. False for a choice
    // outside 0..4 or a selection that is not a block or rows.
    bool ApplyCellOperation(IPodSource& pods, int choice, const CListSelection& block, const CBitRange& range) const;

private:
    // The position of a column inside its field (w + 2 characters with the
    // gap before it): -2 and -1 in the gap, else 0..w-1.
    int PosInField(int col) const;
    // Changes a row's text (row, whether it is valid); false stops before
    // the row is stored.
    using RowEdit = std::function<bool(std::string& text, int row, bool bValid)>;
    // Builds the selected rows' texts (rows clamped to the pods' rows) one
    // after the other, lets edit change each, parses pods lowPod..highPod
    // back and marks the pods modified once when a sample was stored.
    CEditResult EditRows(IPodSource& pods, const CListSelection& sel, int lowPod, int highPod,
                         const RowEdit& edit) const;
    void MoveRows(IPodSource& pods, const CListSelection& block, const CBitRange& range, bool bUp) const;

    int m_nFormat = FORMAT_DWORD;
    int m_nFieldWidth = 8;
    std::array<int, kMaxFieldWidth + 1> m_anSkip{};
};

} // namespace varnel
