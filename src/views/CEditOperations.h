#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "views/CBitRange.h"
#include "views/CListSelection.h"

namespace varnel {

class CListText;
class IPodSource;

// The pane's edit operations over a range of rows and bits of its pods
// (AND, OR, NOT, XOR, FILL, SHL, SHR, Counter; the codes are
// CHexEditModel::OP_*) and the data side of the list view's Delete. The
// window calls ApplyOperation and DeleteSelection and then repaints,
// clears its selection and records the change as their results say.
class CEditOperations {
public:
    // Rows first..last (sample indices) and the pods and bits they cover.
    struct CRange {
        int nFirstRow = 0;
        int nLastRow = -1;
        CBitRange bits;
    };

    enum : int {
        APPLY_NOTHING,      // nothing to do (from..to empty, no pods)
        APPLY_NO_BIT_RANGE, // a block without bits (DECIMAL, a gap): clear the selection
        APPLY_DONE,         // rows nFirstRow..nLastRow were worked on
    };
    struct CApplyResult {
        int nOutcome = APPLY_NOTHING;
        int nFirstRow = 0;
        int nLastRow = -1;
    };

    // The new value of sample x for an operation with mask M (the range's
    // bits in the pod), operand V and sample number k (0 on the first row);
    // low is the range's lowest bit, the unit of Counter. Bits outside M
    // never change. An unknown operation leaves x.
    static uint32_t Apply(int op, uint32_t x, uint32_t mask, uint32_t operand, uint32_t k, int low);
    // The operand of a pod: operand i belongs to the pod shown i-th from the
    // left, pod (pods - 1 - i). SHL and SHR shift every pod by the one count
    // entered (operand 0). A missing operand is the operation's default.
    static uint32_t OperandOf(int op, int pod, int pods, std::span<const uint32_t> operands);

    // The range of Apply: a block selection's rows and bits, a row
    // selection's rows with every bit, or without a selection rows from..to
    // of the pane's fields (to = -1: the last row; nothing when to <= from).
    static CApplyResult RangeOf(const IPodSource& pods, const CListText& text, const CListSelection& sel, int from,
                                int to, CRange& range);
    // Runs op over the range: for each pod with bits in the range, the
    // samples of the rows it has are visited in runs; a run without data
    // ends the work on that pod, and every run marks the pods modified.
    // Read-only pods are left alone. False when nothing was visited.
    static bool Run(IPodSource& pods, int op, const CRange& range, std::span<const uint32_t> operands);
    // RangeOf, then Run: what the pane's Apply button does.
    static CApplyResult ApplyOperation(IPodSource& pods, const CListText& text, const CListSelection& sel, int op,
                                       int from, int to, std::span<const uint32_t> operands);

    // What the "Delete selection" dialog shows (pods counted from 1).
    struct CDeleteCells {
        int nStartPod = 0;
        int nStartBit = 0;
        int nEndPod = 0;
        int nEndBit = 0;
    };
    // Asks for the dialog's choice (CListText::CELLS_*), or a negative value
    // for Cancel.
    using ChooseCells = std::function<int(const CDeleteCells&)>;
    enum : int {
        DELETE_NOTHING,      // no selection
        DELETE_NO_BIT_RANGE, // a block without bits: clear the selection
        DELETE_CANCELLED,    // the dialog was cancelled: nothing changed
        DELETE_SAMPLES,      // whole samples were removed (the pods got shorter)
        DELETE_REFUSED,      // a pod refused and told the user; no pod after it was asked
        DELETE_CELLS,        // the chosen cell operation was done
        DELETE_PARTLY,       // pods lost the rows, then a pod refused: it and those after it kept them
    };
    // Delete of the list view: a row selection, or a block covering whole
    // pods, removes the rows from every pod concerned (rightmost first); any
    // other block asks choose which cell operation to do. A pod that cannot
    // delete (an input board, a mapped pattern) shows its own message; the
    // pods after it are not asked, so the message appears once.
    // refused: set to the pod that refused after DELETE_REFUSED and
    // DELETE_PARTLY.
    static int DeleteSelection(IPodSource& pods, const CListText& text, const CListSelection& sel,
                               const ChooseCells& choose, int* refused = nullptr);
    // The status line after DELETE_REFUSED: the pod that refused (or whose
    // long delete was cancelled) keeps its rows.
    static const char* NotDeletedText() { return "Rows not deleted; the data is as it was."; }
    // The status line after DELETE_PARTLY (pods counted from 1, as the
    // Delete dialog counts them).
    static std::string PartlyDeletedText(int refused);
};

} // namespace varnel
