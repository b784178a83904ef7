#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "views/CBitRange.h"
#include "views/CListSelection.h"

namespace varnel {

class CListText;
class IPodSource;

// The list view's clipboard data, the "CF_VARNEL" block: copied bits of
// consecutive rows of some pods, exchanged between panes and between
// running instances. The block is 32-bit signed little-endian integers:
//
//   nPods, nRecordLen (= rows + 2), then nPods records of nRecordLen:
//   nLowBit, nHighBit, value[0 .. rows - 1]
//
// Records follow the on-screen order (the leftmost copied pod first); values
// are masked to nLowBit..nHighBit and not shifted, 0 where the pod had no
// sample. Its size is nPods x nRecordLen x 4 + 8 bytes.
//
// A list window's Copy is Copy(...) then Encode() onto the clipboard under
// kFormatName; its Paste is Decode() of the clipboard's bytes (no value: the
// block is refused and nothing is pasted) then Paste(...).
class CClipboardBlock {
public:
    // The registered name of the format and the MIME type that carries it.
    static constexpr const char* kFormatName = "CF_VARNEL";
    static constexpr const char* kMimeType = "application/x-varnel-cf";
    // More records than any pane has pods is taken for a damaged block.
    static constexpr int kMaxRecords = 64;

    struct CRecord {
        int nLowBit = 0;
        int nHighBit = 31;
        std::vector<uint32_t> aValues; // one per row
    };

    CClipboardBlock() = default;
    // An empty block of rows rows (no records yet).
    explicit CClipboardBlock(int rows) : m_nRows(rows < 0 ? 0 : rows) {}

    int GetRowCount() const { return m_nRows; }
    int GetRecordCount() const { return static_cast<int>(m_aRecords.size()); }
    const std::vector<CRecord>& GetRecords() const { return m_aRecords; }
    // Appends a record (to the right of the others): the bits are limited to
    // 0..31, the values masked to them and cut or zero-filled to the rows.
    void AddRecord(int lowBit, int highBit, std::vector<uint32_t> values);
    // Bits per row: the sum of the records' bit counts.
    int GetSourceBits() const;

    std::vector<uint8_t> Encode() const;
    // Reads a block from untrusted bytes: no value when the size disagrees
    // with the header, a count is negative or beyond reason (more than
    // kMaxRecords records, no row), or a record's bits lie outside 0..31 or
    // have high below low. Values are masked to their record's bits.
    static std::optional<CClipboardBlock> Decode(std::span<const uint8_t> bytes);

    // Copy: the selected rows (ascending) of the selected pods and bits, a
    // row selection with every bit. No value without a selection, for a
    // block without bits, or when the block cannot be allocated. A pod's
    // values stop at its last row or its first run without data.
    static std::optional<CClipboardBlock> Copy(const IPodSource& pods, const CListText& text,
                                               const CListSelection& sel);

    enum : int {
        PASTE_NOTHING,      // an empty block, no pods or no rows
        PASTE_NO_BIT_RANGE, // the destination has no bits: clear the selection
        PASTE_DONE,         // rows nFirstRow..nLastRow were written
    };
    struct CPasteResult {
        int nOutcome = PASTE_NOTHING;
        int nFirstRow = 0;
        int nLastRow = -1;
    };
    // Where Paste of rows rows goes: the selection's rows (at most rows of
    // them) and bits, or without a selection rows from the caret row and
    // the bits from the caret column to the row end; a row selection takes
    // every bit. No value when the columns hold no bit.
    struct CDestination {
        int nFirstRow = 0;
        int nLastRow = -1;
        CBitRange range;
    };
    static std::optional<CDestination> Destination(const IPodSource& pods, const CListText& text,
                                                   const CListSelection& sel, int caretRow, int caretCol, int rows);

    // Paste into the selection, or without one at the caret (caretRow,
    // caretCol to the row end). Per row the source bits, taken as one string
    // from record 0's high bit down, fill the destination bits from the
    // leftmost pod's high bit down (MSB-aligned); min(source bits,
    // destination bits) are placed and only those change. A row selection
    // takes every bit of every pod. Read-only pods are left alone.
    CPasteResult Paste(IPodSource& pods, const CListText& text, const CListSelection& sel, int caretRow,
                       int caretCol) const;

private:
    int m_nRows = 0;
    std::vector<CRecord> m_aRecords;
};

} // namespace varnel
