/*
 * Builds, serialises and applies the list view's clipboard block. Encode and Decode turn records
 * into and out of 32-bit integers through SampleFormat's Load32 and Store32; Copy runs a CListCopy
 * to completion and takes its block. Paste first works out the destination rows and bit range with
 * Destination, then plans, with PlanMoves, which record bits go to which pod bits. It then writes
 * each pod with PastePod and calls MarkModified only if some pod was written.
 */
#include "views/CClipboardBlock.h"

#include <algorithm>
#include <climits>
#include <new>

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "views/CBitRange.h"
#include "views/CListCopy.h"
#include "views/CListText.h"

namespace varnel {

namespace {

constexpr size_t kHeaderInts = 2;
constexpr size_t kRecordHeaderInts = 2;

uint32_t BitMask(int low, int high)
{
    // With Mask(n) as the n lowest bits, low 4 and high 7 give 0xF0.
    return SampleFormat::Mask(high + 1) & ~SampleFormat::Mask(low);
}

int32_t ReadInt(std::span<const uint8_t> bytes, size_t index)
{
    // index counts 4-byte integers, not bytes, and is not checked; Decode checks the total size
    // first.
    return static_cast<int32_t>(SampleFormat::Load32(bytes.data() + index * 4));
}

void WriteInt(std::vector<uint8_t>& out, size_t index, int32_t v)
{
    // out must already be sized to hold integer index.
    SampleFormat::Store32(out.data() + index * 4, static_cast<uint32_t>(v));
}

// One stretch of bits moved by Paste: count bits of a record starting at
// srcLow go to a pod's bits starting at dstLow.
struct CBitMove {
    // Index into the records vector.
    int nRecord = 0;
    // Absolute bit position inside the record's value: the values are stored unshifted.
    int nSrcLow = 0;
    // Bit position inside the destination pod's sample.
    int nDstLow = 0;
    int nCount = 0;
};

// The moves of the MSB-aligned bit string: the records' bits from record
// 0's high bit down fill the destination pods' bits from the leftmost pod's
// high bit down, until the shorter of the two ends.
std::vector<std::vector<CBitMove>> PlanMoves(const std::vector<CClipboardBlock::CRecord>& records,
                                             const IPodSource& pods, const CBitRange& range)
{
    // One move list per pod number, so Paste can read moves[p] for every pod, including pods
    // outside the range, which stay empty.
    std::vector<std::vector<CBitMove>> moves(size_t(std::max(pods.GetPodCount(), 0)));
    size_t r = 0;
    // sb is the next source bit to place, walking down from record 0's high bit; with no records
    // the loops never run.
    int sb = records.empty() ? -1 : records[0].nHighBit;
    // Pods go from the left pod (higher number) down to the right one; pods with no bits in the
    // range are skipped.
    for (int p = range.nLeftPod; p >= range.nRightPod && r < records.size(); --p) {
        const int bits = pods.GetBits(p);
        if (!range.HasBits(p, bits))
            continue;
        for (int db = range.High(p, bits); db >= range.Low(p) && r < records.size();) {
            // The shorter of what is left in the record and in the pod. Record bits 7..0 into a
            // pod range 3..0: n = 4 moves source 7..4 to 3..0, and the next pod starts at source
            // bit 3.
            const int n = std::min(sb - records[r].nLowBit + 1, db - range.Low(p) + 1);
            moves[size_t(p)].push_back({int(r), sb - n + 1, db - n + 1, n});
            db -= n;
            sb -= n;
            // When the records run out the loop ends and the remaining destination bits are left
            // unchanged.
            if (sb < records[r].nLowBit && ++r < records.size())
                sb = records[r].nHighBit;
        }
    }
    return moves;
}

// Writes the moved bits into rows first..last of one pod, in runs; row k of
// the block lands on row first + k.
bool PastePod(IPodSource& pods, int p, const std::vector<CClipboardBlock::CRecord>& records,
              const std::vector<CBitMove>& moves, int first, int last)
{
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(p));
    // Nothing is written for a pod with no moves, zero width or no write access.
    if (moves.empty() || bytes == 0 || !pods.IsWritable(p))
        return false;
    uint32_t clear = 0;
    // Only the destination bits of the moves are cleared; the sample's other bits are kept. Moves
    // into bits 0..3 give clear = 0x0F.
    for (const auto& m : moves)
        clear |= SampleFormat::Mask(m.nCount) << m.nDstLow;
    // Rows past the pod's data and rows before its first index are skipped; k below still counts
    // from first, so skipped block rows are simply not pasted.
    const int64_t end = std::min<int64_t>(last, int64_t(pods.GetFirstIndex(p)) + pods.GetLength(p) - 1);
    bool bWritten = false;
    for (int64_t i = std::max<int64_t>(first, pods.GetFirstIndex(p)); i <= end;) {
        const auto run = pods.GetRun(p, int(i), int(std::min<int64_t>(end - i + 1, INT_MAX)));
        // A run may hold fewer samples than asked for; the loop goes on from i + n, and an empty
        // run ends the pod.
        const size_t n = run.size() / size_t(bytes);
        if (n == 0)
            break;
        uint8_t* s = run.data();
        for (size_t j = 0; j < n; ++j, s += bytes) {
            // k stays below the block's rows because last comes from Destination with at most rows
            // rows, and AddRecord sized every aValues to the rows.
            const size_t k = size_t(i - first) + j;
            uint32_t x = SampleFormat::Load(s, bytes) & ~clear;
            for (const auto& m : moves)
                x |= ((records[size_t(m.nRecord)].aValues[k] >> m.nSrcLow) & SampleFormat::Mask(m.nCount)) << m.nDstLow;
            SampleFormat::Store(s, bytes, x);
        }
        // One written run is enough for Paste to mark the data modified.
        bWritten = true;
        i += int64_t(n);
    }
    return bWritten;
}

} // namespace

void CClipboardBlock::AddRecord(int lowBit, int highBit, std::vector<uint32_t> values)
{
    CRecord r;
    r.nLowBit = std::clamp(lowBit, 0, 31);
    // high is raised to at least low, so (5, 2) becomes bits 5..5.
    r.nHighBit = std::clamp(highBit, r.nLowBit, 31);
    r.aValues = std::move(values);
    // Values past the rows are dropped and missing ones are filled with 0 before masking.
    r.aValues.resize(size_t(m_nRows), 0);
    const uint32_t mask = BitMask(r.nLowBit, r.nHighBit);
    for (auto& v : r.aValues)
        v &= mask;
    m_aRecords.push_back(std::move(r));
}

int CClipboardBlock::GetSourceBits() const
{
    int bits = 0;
    for (const auto& r : m_aRecords)
        bits += r.nHighBit - r.nLowBit + 1;
    return bits;
}

std::vector<uint8_t> CClipboardBlock::Encode() const
{
    // Two records of 3 rows: recordLen 5, 2 + 2 × 5 = 12 integers, 48 bytes.
    const size_t recordLen = size_t(m_nRows) + kRecordHeaderInts;
    std::vector<uint8_t> out((kHeaderInts + m_aRecords.size() * recordLen) * 4, 0);
    WriteInt(out, 0, static_cast<int32_t>(m_aRecords.size()));
    WriteInt(out, 1, static_cast<int32_t>(recordLen));
    for (size_t k = 0; k < m_aRecords.size(); ++k) {
        const size_t at = kHeaderInts + k * recordLen;
        WriteInt(out, at, m_aRecords[k].nLowBit);
        WriteInt(out, at + 1, m_aRecords[k].nHighBit);
        for (size_t j = 0; j < m_aRecords[k].aValues.size(); ++j)
            WriteInt(out, at + kRecordHeaderInts + j, static_cast<int32_t>(m_aRecords[k].aValues[j]));
    }
    return out;
}

std::optional<CClipboardBlock> CClipboardBlock::Decode(std::span<const uint8_t> bytes)
{
    // The header must be whole and every field a full 4-byte integer.
    if (bytes.size() < kHeaderInts * 4 || bytes.size() % 4 != 0)
        return std::nullopt;
    const int32_t nPods = ReadInt(bytes, 0);
    const int32_t nRecordLen = ReadInt(bytes, 1);
    // nRecordLen must exceed the record header so a block has at least one row; nPods counts
    // records.
    if (nPods < 1 || nPods > kMaxRecords || nRecordLen <= int32_t(kRecordHeaderInts))
        return std::nullopt;
    // Compared in 64 bits: the header's product cannot wrap.
    const uint64_t ints = kHeaderInts + uint64_t(nPods) * uint64_t(nRecordLen);
    if (ints * 4 != bytes.size())
        return std::nullopt;
    // rows = nRecordLen - 2, which is at least 1 after the check above.
    CClipboardBlock block(nRecordLen - int32_t(kRecordHeaderInts));
    for (size_t k = 0; k < size_t(nPods); ++k) {
        const size_t at = kHeaderInts + k * size_t(nRecordLen);
        const int32_t low = ReadInt(bytes, at);
        const int32_t high = ReadInt(bytes, at + 1);
        if (low < 0 || high > 31 || high < low)
            return std::nullopt;
        std::vector<uint32_t> values(size_t(block.m_nRows));
        for (size_t j = 0; j < values.size(); ++j)
            values[j] = static_cast<uint32_t>(ReadInt(bytes, at + kRecordHeaderInts + j));
        // AddRecord masks the read values to low..high, dropping any stray bits.
        block.AddRecord(low, high, std::move(values));
    }
    return block;
}

std::optional<CClipboardBlock> CClipboardBlock::Copy(const IPodSource& pods, const CListText& text,
                                                     const CListSelection& sel)
{
    CListCopy copy(pods, text, sel);
    if (copy.IsEmpty())
        return std::nullopt;
    try {
        // One step with an unlimited budget runs the copy to its end.
        while (copy.Step(INT64_MAX)) {
        }
        return copy.TakeBlock();
    } catch (const std::bad_alloc&) {
        // Too large to hold: Copy does nothing, as when the clipboard's
        // memory block cannot be allocated.
        return std::nullopt;
    }
}

std::optional<CClipboardBlock::CDestination> CClipboardBlock::Destination(const IPodSource& pods, const CListText& text,
                                                                          const CListSelection& sel, int caretRow,
                                                                          int caretCol, int rows)
{
    const int count = pods.GetPodCount();
    int first = caretRow;
    // 64-bit arithmetic, so a caret row near INT_MAX plus rows cannot overflow; the result is cut
    // to INT_MAX at the end.
    int64_t last = int64_t(caretRow) + rows - 1;
    int c0 = caretCol;
    int c1 = text.RowWidth(count);
    if (sel.IsActive()) {
        first = sel.FirstRow();
        // With a selection the rows stop at the selection's last row even when the block has more.
        last = std::min<int64_t>(int64_t(first) + rows - 1, sel.LastRow());
        c0 = sel.FirstCol();
        c1 = sel.LastCol();
    }
    CBitRange range = CBitRange::AllPods(count);
    // A row selection keeps every bit of every pod and ignores the columns.
    if (!sel.IsRows()) {
        const auto bits = text.ColumnsToBits(c0, c1, pods);
        if (!bits)
            return std::nullopt;
        range = *bits;
    }
    return CDestination{first, static_cast<int>(std::min<int64_t>(last, INT_MAX)), range};
}

CClipboardBlock::CPasteResult CClipboardBlock::Paste(IPodSource& pods, const CListText& text, const CListSelection& sel,
                                                     int caretRow, int caretCol) const
{
    const int count = pods.GetPodCount();
    // Returns PASTE_NOTHING.
    if (m_nRows < 1 || m_aRecords.empty() || count < 1)
        return {};
    const auto dest = Destination(pods, text, sel, caretRow, caretCol, m_nRows);
    if (!dest)
        return {PASTE_NO_BIT_RANGE};
    const auto moves = PlanMoves(m_aRecords, pods, dest->range);
    bool bWritten = false;
    // PastePod comes before ||, so it runs for every pod even after an earlier pod was written.
    for (int p = 0; p < count; ++p)
        bWritten = PastePod(pods, p, m_aRecords, moves[size_t(p)], dest->nFirstRow, dest->nLastRow) || bWritten;
    if (bWritten)
        pods.MarkModified();
    // PASTE_DONE is reported whenever a destination exists, even if no pod accepted writes.
    return {PASTE_DONE, dest->nFirstRow, dest->nLastRow};
}

} // namespace varnel
