/*
 * Carries out the list view's edit operations on pod samples. RangeOf turns the selection, or the
 * from/to rows when nothing is selected, into rows and bits. Run walks the contiguous sample runs
 * of each writable pod in that range and rewrites every word through ApplyToRun, which chooses the
 * operation once per run. ApplyOperation chains RangeOf and Run. DeleteSelection removes rows when
 * the selection covers whole pods; otherwise it asks the caller which cell operation to run on a
 * partial bit range.
 */
#include "views/CEditOperations.h"

#include <algorithm>
#include <climits>

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "views/CHexEditModel.h"
#include "views/CListText.h"

namespace varnel {

namespace {

using M = CHexEditModel;

// Calls f(x, k) on every sample of a run of bytes-per-sample words and
// stores its result; k counts on from k0.
template <int Bytes, typename F> void ForEachWord(uint8_t* p, size_t n, uint32_t k0, F f)
{
    // Each word is loaded, transformed and stored back in place. The second argument, k0 + i, is
    // the sample's index from the range's first row.
    for (size_t i = 0; i < n; ++i, p += Bytes)
        SampleFormat::Store(p, Bytes, f(SampleFormat::Load(p, Bytes), k0 + uint32_t(i)));
}

template <typename F> void ForEachSample(std::span<uint8_t> run, int bytes, uint32_t k0, F f)
{
    // Trailing bytes that do not make a whole word are left alone. Any width other than 1 or 2
    // bytes is handled as 4.
    const size_t n = run.size() / size_t(bytes);
    if (bytes == 1)
        ForEachWord<1>(run.data(), n, k0, f);
    else if (bytes == 2)
        ForEachWord<2>(run.data(), n, k0, f);
    else
        ForEachWord<4>(run.data(), n, k0, f);
}

// Applies op over a run with the operation fixed outside the loop, so the
// compiler keeps each loop body small.
void ApplyToRun(int op, std::span<uint8_t> run, int bytes, uint32_t mask, uint32_t v, uint32_t k0, int low)
{
    switch (op) {
    case M::OP_AND:
        // Outside the mask ~mask is 1, so those bits stay as they were. For example, mask 0x0F, v
        // 0x05 and x 0xFF give 0xF5.
        return ForEachSample(run, bytes, k0, [=](uint32_t x, uint32_t) { return x & (~mask | v); });
    case M::OP_OR:
        return ForEachSample(run, bytes, k0, [=](uint32_t x, uint32_t) { return x | (mask & v); });
    case M::OP_NOT:
        return ForEachSample(run, bytes, k0, [=](uint32_t x, uint32_t) { return x ^ mask; });
    case M::OP_XOR:
        return ForEachSample(run, bytes, k0, [=](uint32_t x, uint32_t) { return x ^ (mask & v); });
    case M::OP_FILL:
        return ForEachSample(run, bytes, k0, [=](uint32_t x, uint32_t) { return (mask & v) | (~mask & x); });
    // Shifts and Counter need the shift amount or the row index, so they go through Apply one
    // sample at a time.
    default: // the shifts and Counter
        return ForEachSample(run, bytes, k0,
                             [=](uint32_t x, uint32_t k) { return CEditOperations::Apply(op, x, mask, v, k, low); });
    }
}

// The last row of the pod at or before last, and its first at or after first.
int64_t PodFirst(const IPodSource& pods, int pod, int first)
{
    return std::max<int64_t>(first, pods.GetFirstIndex(pod));
}
int64_t PodLast(const IPodSource& pods, int pod, int last)
{
    // Computed in 64 bits so that first + length - 1 cannot overflow. A pod of length 0 gives a
    // last row before its first, so no row is visited.
    return std::min<int64_t>(last, int64_t(pods.GetFirstIndex(pod)) + pods.GetLength(pod) - 1);
}

} // namespace

uint32_t CEditOperations::Apply(int op, uint32_t x, uint32_t mask, uint32_t v, uint32_t k, int low)
{
    // Taking v % 32 keeps the shift below 32 bits, where a shift is defined.
    const int shift = static_cast<int>(v % 32);
    const int unit = std::clamp(low, 0, 31);
    switch (op) {
    case M::OP_AND:
        return x & (~mask | v);
    case M::OP_OR:
        return x | (mask & v);
    case M::OP_NOT:
        return x ^ mask;
    case M::OP_XOR:
        return x ^ (mask & v);
    case M::OP_FILL:
        return (mask & v) | (~mask & x);
    case M::OP_SHL:
        // Only the masked bits move, and bits pushed out of the mask are dropped. For example,
        // mask 0xF0, x 0x3C and shift 1 give 0x0C | 0x60 = 0x6C.
        return (x & ~mask) | (((x & mask) << shift) & mask);
    case M::OP_SHR:
        return (x & ~mask) | (((x & mask) >> shift) & mask);
    case M::OP_COUNTER:
        // v >> unit is the start count in units of the range's low bit, and k is added per row.
        // For example, low 4, mask 0xF0, v 0x30 and k 2 give (3 + 2) << 4 = 0x50. A count past the
        // mask wraps within it.
        return (x & ~mask) | (mask & (((v >> unit) + k) << unit));
    default:
        return x;
    }
}

uint32_t CEditOperations::OperandOf(int op, int pod, int pods, std::span<const uint32_t> operands)
{
    // operands[0] goes to the last pod, operands[1] to the one before it, and so on. Shifts use
    // operands[0] for every pod. A pod without an operand gets the operation's default.
    const int64_t i = op == M::OP_SHL || op == M::OP_SHR ? 0 : int64_t(pods) - 1 - pod;
    return i >= 0 && i < int64_t(operands.size()) ? operands[size_t(i)] : M::DefaultOperand(op);
}

CEditOperations::CApplyResult CEditOperations::RangeOf(const IPodSource& pods, const CListText& text,
                                                       const CListSelection& sel, int from, int to, CRange& range)
{
    const int count = pods.GetPodCount();
    if (count < 1)
        return {};
    range.bits = CBitRange::AllPods(count);
    if (sel.IsBlock()) {
        const auto bits = text.ColumnsToBits(sel.FirstCol(), sel.LastCol(), pods);
        // A block whose columns map to no bits is reported, and range.bits keeps all pods.
        if (!bits)
            return {APPLY_NO_BIT_RANGE};
        range.bits = *bits;
    }
    if (sel.IsActive()) {
        range.nFirstRow = sel.FirstRow();
        range.nLastRow = sel.LastRow();
    } else {
        if (to == CListSelection::kLastRow)
            to = CListText::EndRow(pods) - 1;
        // With nothing selected, to must lie after from: from == to applies nothing and returns
        // the default result.
        if (to <= from)
            return {};
        range.nFirstRow = from;
        range.nLastRow = to;
    }
    return {APPLY_DONE, range.nFirstRow, range.nLastRow};
}

bool CEditOperations::Run(IPodSource& pods, int op, const CRange& range, std::span<const uint32_t> operands)
{
    if (op < 0 || op >= M::OP_COUNT)
        return false;
    const int count = pods.GetPodCount();
    bool bDone = false;
    for (int p = 0; p < count; ++p) {
        const int bits = pods.GetBits(p);
        const int bytes = SampleFormat::BytesForBits(bits);
        // Pods outside the bit range, pods with no sample bytes and read-only pods are skipped.
        if (!range.bits.HasBits(p, bits) || bytes == 0 || !pods.IsWritable(p))
            continue;
        const uint32_t mask = range.bits.Mask(p, bits);
        const uint32_t v = OperandOf(op, p, count, operands);
        const int low = range.bits.Low(p);
        const int64_t last = PodLast(pods, p, range.nLastRow);
        for (int64_t i = PodFirst(pods, p, range.nFirstRow); i <= last;) {
            // want is an int, so a longer span is asked for in pieces of at most INT_MAX rows.
            const int want = static_cast<int>(std::min<int64_t>(last - i + 1, INT_MAX));
            const auto run = pods.GetRun(p, static_cast<int>(i), want);
            const size_t n = run.size() / size_t(bytes);
            // A run that holds no whole sample ends this pod's walk, even when rows remain before
            // last.
            if (n == 0)
                break;
            // k0 counts from the range's first row, not the pod's. A pod that starts at row 12 in
            // a range from row 10 begins counting at 2.
            ApplyToRun(op, run.first(n * size_t(bytes)), bytes, mask, v, uint32_t(i - range.nFirstRow), low);
            pods.MarkModified();
            bDone = true;
            i += int64_t(n);
        }
    }
    return bDone;
}

CEditOperations::CApplyResult CEditOperations::ApplyOperation(IPodSource& pods, const CListText& text,
                                                              const CListSelection& sel, int op, int from, int to,
                                                              std::span<const uint32_t> operands)
{
    CRange range;
    const CApplyResult result = RangeOf(pods, text, sel, from, to, range);
    // Run reports whether any run was written, so the extra MarkModified only follows a real
    // change.
    if (result.nOutcome == APPLY_DONE && Run(pods, op, range, operands))
        pods.MarkModified();
    return result;
}

namespace {

// Removes n rows at r0 from pods right..left (rightmost first) until a pod
// that has some of those rows keeps them (it has told the user why); that
// pod goes to refused (-1 when none did). DELETE_SAMPLES, DELETE_PARTLY or
// DELETE_REFUSED.
int DeleteRows(IPodSource& pods, int right, int left, int r0, int n, int* refused)
{
    bool deleted = false;
    int pod = -1;
    // The loop stops after the first pod that refuses, so pods beyond it are not asked.
    for (int p = right; p <= left && pod < 0; ++p) {
        const int before = pods.GetLength(p);
        const bool bHasRows =
            PodFirst(pods, p, r0) <= PodLast(pods, p, int(std::min<int64_t>(int64_t(r0) + n - 1, INT_MAX)));
        const int after = pods.DeleteSamples(p, r0, n);
        // A pod is counted as refusing only when it had rows in the span and its length did not
        // change. A pod with no rows there is passed over.
        if (bHasRows && after == before)
            pod = p;
        deleted = deleted || after != before;
    }
    if (deleted)
        pods.MarkModified();
    if (refused)
        *refused = pod;
    if (pod < 0)
        return CEditOperations::DELETE_SAMPLES;
    // DELETE_PARTLY means an earlier pod lost rows before the refusal; DELETE_REFUSED means none
    // did.
    return deleted ? CEditOperations::DELETE_PARTLY : CEditOperations::DELETE_REFUSED;
}

} // namespace

std::string CEditOperations::PartlyDeletedText(int refused)
{
    // refused is a 0-based pod index, shown here 1-based.
    return Format("Rows deleted only from the pods before pod %d; pod %d and the pods after it kept them.", refused + 1,
                  refused + 1);
}

int CEditOperations::DeleteSelection(IPodSource& pods, const CListText& text, const CListSelection& sel,
                                     const ChooseCells& choose, int* refused)
{
    const int count = pods.GetPodCount();
    if (!sel.IsActive() || count < 1)
        return DELETE_NOTHING;
    const int r0 = sel.FirstRow();
    const int n = sel.RowCount();
    if (sel.IsRows())
        return DeleteRows(pods, 0, count - 1, r0, n, refused);
    const auto range = text.ColumnsToBits(sel.FirstCol(), sel.LastCol(), pods);
    if (!range)
        return DELETE_NO_BIT_RANGE;
    const int leftBits = pods.GetBits(range->nLeftPod);
    // A range from bit 0 up to the left pod's top bit covers whole pods, so it deletes rows. For
    // example, with 8-bit pods that is low 0 and high 7.
    if (range->nLowBit == 0 && range->High(range->nLeftPod, leftBits) == leftBits - 1)
        return DeleteRows(pods, range->nRightPod, range->nLeftPod, r0, n, refused);
    // Pod numbers are passed 1-based, as the user sees them.
    const CDeleteCells cells{range->nRightPod + 1, range->nLowBit, range->nLeftPod + 1,
                             range->High(range->nLeftPod, leftBits)};
    // Without a chooser, or with a choice outside the cell operations, the delete is cancelled.
    const int choice = choose ? choose(cells) : -1;
    if (choice < 0 || choice >= CListText::CELLS_COUNT)
        return DELETE_CANCELLED;
    text.ApplyCellOperation(pods, choice, sel, *range);
    return DELETE_CELLS;
}

} // namespace varnel
