/*
 * Turns pod samples into fixed-width text rows and back, and carries out the list view's text
 * edits on them. Each edit builds a row with BuildRow, changes the text in place (zeroed, shifted
 * or overwritten from another row), and has StoreRow parse the affected pod fields back into the
 * samples, with EditRows or MoveRows looping over the rows. SetFormat fixes the field width and
 * caret map read by Snap, the caret moves and ColumnsToBits, so the constructor calls it first.
 */
#include "views/CListText.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "platform/IPlatform.h"
#include "platform/IProgress.h"
#include "platform/TextCase.h"

namespace varnel {

namespace {

// The progress window of a long move of cells, from
// CListText::kMoveProgressRows rows on. It offers no Cancel: the cells move
// in place row by row, so stopping halfway would leave some rows moved and
// the others not.
class CMoveProgress {
public:
    explicit CMoveProgress(long long total) : m_nTotal(total)
    {
        // Below the threshold no window exists, so Step and the destructor do nothing.
        if (total < CListText::kMoveProgressRows)
            return;
        m_pProgress = Platform().CreateProgress(false);
        m_pProgress->SetTitle("Moving cells.  Please wait...");
        m_pProgress->SetRange(0, 100);
    }
    ~CMoveProgress()
    {
        if (m_pProgress)
            m_pProgress->Close(-1);
    }
    CMoveProgress(const CMoveProgress&) = delete;
    CMoveProgress& operator=(const CMoveProgress&) = delete;

    // One more row is done.
    void Step()
    {
        // The window updates once per 65536 rows: with 1048576 rows the first update shows 6
        // percent (6553600 / 1048576, rounded down).
        if (!m_pProgress || ++m_nDone % kStepRows != 0)
            return;
        m_pProgress->SetPos(static_cast<int>(std::min(100LL, m_nDone * 100 / m_nTotal)));
        m_pProgress->SetMessage(Format("%lld of %lld rows moved", m_nDone, m_nTotal), false);
    }

private:
    static constexpr long long kStepRows = 1 << 16;
    std::unique_ptr<IProgress> m_pProgress;
    long long m_nTotal;
    long long m_nDone = 0;
};

constexpr int kFieldWidths[CListText::FORMAT_COUNT] = {8, 9, 11, 39, 10};
constexpr char kHex[] = "0123456789ABCDEF";

// The layout column of a pod width: the next of 8, 12, 16, 24, 32 up.
int LayoutBits(int bits)
{
    return bits <= 8 ? 8 : bits <= 12 ? 12 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32;
}

// Position of nibble n (0 = lowest) in a field laid out for 32 bits.
int NibblePos(int format, int n)
{
    // Narrow values fill only the low nibbles, so they stay right-aligned. WORD skips its
    // separator at 4 (nibbles 0..3 at 8..5, 4..7 at 3..0); BINARY writes four characters per
    // nibble from (7 - n) * 5.
    switch (format) {
    case CListText::FORMAT_WORD:
        return n < 4 ? 8 - n : 7 - n;
    case CListText::FORMAT_BYTE:
        return (3 - n / 2) * 3 + (1 - n % 2);
    case CListText::FORMAT_BINARY:
        return (7 - n) * 5;
    default:
        return 7 - n;
    }
}

void FormatDecimal(int bits, uint32_t v, char* out)
{
    const int layout = LayoutBits(bits);
    // Enough digits for the layout's largest value, written right to left from position 9 with
    // leading zeros: an 8-bit value 5 becomes "005" at positions 7..9.
    const int digits = layout == 8 ? 3 : layout == 12 ? 4 : layout == 16 ? 5 : layout == 24 ? 8 : 10;
    for (int i = 9; i >= 10 - digits; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// The value of a digit in base, or -1.
int DigitValue(char ch, int base)
{
    const int d = HexDigitValue(ch);
    // A hex digit at or above the base, such as 'A' in DECIMAL or '2' in BINARY, is refused.
    return d < base ? d : -1;
}

int BaseOf(int format)
{
    return format == CListText::FORMAT_BINARY ? 2 : format == CListText::FORMAT_DECIMAL ? 10 : 16;
}

// The next (step +1) or previous (step -1) non-blank position from pos, or
// -1 / size when there is none.
int NextDigit(const std::string& text, int pos, int step)
{
    const int n = static_cast<int>(text.size());
    while (pos >= 0 && pos < n && text[size_t(pos)] == ' ')
        pos += step;
    return pos;
}

} // namespace

CListText::CListText(int format)
{
    SetFormat(format);
}

int CListText::FieldWidth(int format)
{
    return format >= 0 && format < FORMAT_COUNT ? kFieldWidths[format] : kFieldWidths[FORMAT_DWORD];
}

void CListText::SetFormat(int format)
{
    m_nFormat = format >= 0 && format < FORMAT_COUNT ? format : FORMAT_DWORD;
    m_nFieldWidth = kFieldWidths[m_nFormat];
    // Every entry is reset to identity first, so no separator mapping of the previous format
    // survives.
    for (int i = 0; i <= kMaxFieldWidth; ++i)
        m_anSkip[size_t(i)] = i;
    // A separator maps to the position after it.
    for (int i = 0; i < m_nFieldWidth; ++i)
        if (IsSeparator(i))
            m_anSkip[size_t(i)] = i + 1;
}

int CListText::RowWidth(int pods) const
{
    return pods > 0 ? pods * (m_nFieldWidth + kGap) - kGap : 0;
}

int CListText::BeginRow(const IPodSource& pods)
{
    // Starts at 0, so only a negative first index (a pretrigger) moves the first row; rows never
    // begin above 0.
    int begin = 0;
    for (int p = 0; p < pods.GetPodCount(); ++p)
        begin = std::min(begin, pods.GetFirstIndex(p));
    return begin;
}

int CListText::EndRow(const IPodSource& pods)
{
    // 64-bit sums keep first index plus length from overflowing; negative lengths count as 0.
    int64_t end = 0;
    for (int p = 0; p < pods.GetPodCount(); ++p)
        end = std::max(end, int64_t(pods.GetFirstIndex(p)) + std::max(pods.GetLength(p), 0));
    return static_cast<int>(std::min<int64_t>(end, INT_MAX));
}

int CListText::PodAt(int col, int pods) const
{
    // With DWORD (w 8) and 3 pods, columns 0..7 give pod 2, the gap columns 8 and 9 and the field
    // from 10 give pod 1, and column 28 gives -1.
    return pods - (std::max(col, 0) + kGap) / (m_nFieldWidth + kGap) - 1;
}

int CListText::FieldStart(int pod, int pods) const
{
    return (pods - 1 - pod) * (m_nFieldWidth + kGap);
}

int CListText::PosInField(int col) const
{
    // Adding kGap first puts the gap at the start of each w + 2 cycle: with DWORD, column 8 gives
    // -2, 9 gives -1 and 10 gives 0.
    return (std::max(col, 0) + kGap) % (m_nFieldWidth + kGap) - kGap;
}

bool CListText::IsSeparator(int col) const
{
    const int p = PosInField(col);
    switch (m_nFormat) {
    case FORMAT_WORD:
        return p == 4;
    case FORMAT_BYTE:
        return p >= 0 && p % 3 == 2;
    case FORMAT_BINARY:
        return p >= 0 && p % 5 == 4;
    default:
        return false;
    }
}

bool CListText::IsDigitColumn(int col) const
{
    return col >= 0 && PosInField(col) >= 0 && !IsSeparator(col);
}

void CListText::FormatField(int format, int bits, uint32_t value, char* out)
{
    const int w = FieldWidth(format);
    // Blank-filled first, so an invalid width gives blanks and a narrow value leaves the upper
    // positions blank (an 8-bit DWORD field fills only positions 6 and 7).
    std::fill(out, out + w, ' ');
    if (!SampleFormat::IsValidWidth(bits))
        return;
    const uint32_t v = value & SampleFormat::Mask(bits);
    if (format == FORMAT_DECIMAL) {
        FormatDecimal(bits, v, out);
        return;
    }
    const int nibbles = LayoutBits(bits) / 4;
    for (int n = 0; n < nibbles; ++n) {
        const uint32_t nibble = (v >> (4 * n)) & 0xF;
        char* p = out + NibblePos(format, n);
        if (format == FORMAT_BINARY) {
            for (int b = 0; b < 4; ++b)
                p[b] = (nibble >> (3 - b)) & 1 ? '1' : '0';
        } else {
            *p = kHex[nibble];
        }
    }
}

std::string CListText::FormatField(int bits, uint32_t value) const
{
    std::string s(size_t(m_nFieldWidth), ' ');
    FormatField(m_nFormat, bits, value, s.data());
    return s;
}

bool CListText::BuildRow(const IPodSource& pods, int row, std::string& text) const
{
    const int count = pods.GetPodCount();
    text.assign(size_t(RowWidth(count)), ' ');
    bool bValid = true;
    for (int p = 0; p < count; ++p) {
        const int64_t k = int64_t(row) - pods.GetFirstIndex(p);
        if (k < 0 || k >= pods.GetLength(p))
            continue;
        bool ok = false;
        const uint32_t v = pods.GetSample(p, row, &ok);
        bValid = bValid && ok;
        FormatField(m_nFormat, pods.GetBits(p), v, text.data() + FieldStart(p, count));
    }
    return bValid;
}

std::string CListText::RowText(const IPodSource& pods, int row, bool* pValid) const
{
    std::string text;
    const bool bValid = BuildRow(pods, row, text);
    if (pValid)
        *pValid = bValid;
    return text;
}

bool CListText::IsInvalidRow(const IPodSource& pods, int row) const
{
    std::string text;
    return !BuildRow(pods, row, text);
}

int CListText::Skip(int pos) const
{
    return pos >= 0 && pos < m_nFieldWidth ? m_anSkip[size_t(pos)] : pos;
}

int CListText::Snap(int col) const
{
    col = std::max(col, 0);
    // k is the field and i the position in it; gap positions go to the field start through max(i,
    // 0). With WORD, column 4 snaps to 5 and the gap columns 9 and 10 to 11.
    const int k = (col + kGap) / (m_nFieldWidth + kGap);
    const int i = (col + kGap) % (m_nFieldWidth + kGap) - kGap;
    return k * (m_nFieldWidth + kGap) + Skip(std::max(i, 0));
}

CListText::CCaretMove CListText::CaretRight(int col, int row, int pods, int lastRow) const
{
    const int end = RowWidth(pods);
    // Negative columns count as -1, so the first step lands on column 0. With DWORD and two pods
    // (end 18), column 7 goes to 10, 17 to 18, and 18 to column 0 of the next row.
    const int c = std::max(col, -1) + 1;
    if (c >= end && row >= lastRow)
        return {end, row, false};
    if (c == end)
        return {end, row, true};
    if (c > end)
        return {0, row + 1, true};
    return {std::min(Snap(c), end), row, true};
}

CListText::CCaretMove CListText::CaretLeft(int col, int row, int pods, int firstRow) const
{
    const int end = RowWidth(pods);
    if (col <= 0) {
        if (row <= firstRow)
            return {0, row, false};
        return {end, row - 1, true};
    }
    int c = std::min(col, end) - 1;
    const int p = PosInField(c);
    // From DWORD column 10, c is 9 (p -1) and becomes 7; from WORD column 5, c is the separator 4
    // and becomes 3.
    if (p < 0)
        c -= p + kGap + 1; // over the gap to the previous field's last character
    else if (IsSeparator(c))
        --c;
    return {std::max(c, 0), row, true};
}

std::optional<CBitRange> CListText::ColumnsToBits(int c0, int c1, std::span<const int> bits) const
{
    const int pods = static_cast<int>(bits.size());
    const int end = RowWidth(pods);
    c0 = std::max(c0, 0);
    c1 = std::min(c1, end);
    if (m_nFormat == FORMAT_DECIMAL || pods < 1 || c1 <= c0)
        return std::nullopt;
    const int w = m_nFieldWidth;
    const int W = w + kGap;
    CBitRange r;
    // The gap before a field counts as the start of the left pod's field, the gap after one as the
    // end of the right pod's field: s is the first position used in the left field, e one past the
    // last in the right field.
    r.nLeftPod = pods - (c0 + kGap) / W - 1;
    const int s = std::max((c0 + kGap) % W - kGap, 0);
    r.nRightPod = pods - (c1 - 1) / W - 1;
    const int e = std::min((c1 - 1) % W + 1, w);
    if (s == w || e == 0 || r.nLeftPod < r.nRightPod || r.nRightPod < 0 || r.nLeftPod >= pods)
        return std::nullopt;
    // Each case counts digit characters, leaving out separators (e / 5, e / 3): the high bit is 31
    // less the bits of the digits before s, the low bit the bits of the digits from e on. DWORD s
    // 2, e 5 give bits 12..23; WORD s 5, e 9 give bits 0..15.
    switch (m_nFormat) {
    case FORMAT_DWORD:
        r.nLowBit = (8 - e) * 4;
        r.nHighBit = 31 - 4 * s;
        break;
    case FORMAT_WORD:
        r.nLowBit = (e / 5 - e) * 4 + 32;
        r.nHighBit = (s / 5 - s) * 4 + 31;
        break;
    case FORMAT_BYTE:
        r.nLowBit = (e / 3 - e) * 4 + 32;
        r.nHighBit = (s / 3 - s) * 4 + 31;
        break;
    default: // BINARY
        r.nLowBit = e / 5 - e + 32;
        r.nHighBit = s / 5 - s + 31;
        break;
    }
    // An 8-bit pod selected across its whole DWORD field gives 31 here, cut to 7.
    r.nHighBit = std::min(r.nHighBit, bits[size_t(r.nLeftPod)] - 1);
    // A rightmost pod narrower than the low bit contributes nothing.
    if (r.nLowBit >= bits[size_t(r.nRightPod)]) {
        r.nLowBit = 0;
        ++r.nRightPod;
    }
    int total = 0;
    // A total of 0 bits, or no pod left after the step above, means no bit range.
    for (int p = r.nRightPod; p <= r.nLeftPod; ++p)
        total += r.BitCount(p, bits[size_t(p)]);
    if (r.nRightPod > r.nLeftPod || total == 0)
        return std::nullopt;
    return r;
}

std::optional<CBitRange> CListText::ColumnsToBits(int c0, int c1, const IPodSource& pods) const
{
    // Only the first 64 pods are passed on; further pods are left out of the mapping.
    std::array<int, 64> bits{};
    const int count = std::clamp(pods.GetPodCount(), 0, int(bits.size()));
    for (int p = 0; p < count; ++p)
        bits[size_t(p)] = pods.GetBits(p);
    return ColumnsToBits(c0, c1, std::span<const int>(bits.data(), size_t(count)));
}

std::pair<int, int> CListText::SelectedColumns(const CListSelection& sel, int pods) const
{
    const int end = RowWidth(pods);
    if (sel.IsRows())
        return {0, end};
    return {std::clamp(sel.FirstCol(), 0, end), std::clamp(sel.LastCol(), 0, end)};
}

bool CListText::AcceptsChar(char ch) const
{
    return DigitValue(ch, BaseOf(m_nFormat)) >= 0;
}

bool CListText::ParseField(int format, std::string_view field, uint32_t& value)
{
    const int base = BaseOf(format);
    uint64_t v = 0;
    // Blanks are skipped, so separators and a narrow pod's blank upper positions do not count, and
    // an all-blank field parses as 0.
    for (char ch : field) {
        if (ch == ' ')
            continue;
        const int d = DigitValue(ch, base);
        if (d < 0)
            return false;
        v = v * uint64_t(base) + uint64_t(d);
    }
    value = static_cast<uint32_t>(v);
    return true;
}

bool CListText::StoreRow(IPodSource& pods, int row, std::string_view text, int lowPod, int highPod) const
{
    const int count = pods.GetPodCount();
    bool bStored = false;
    for (int p = std::max(lowPod, 0); p <= std::min(highPod, count - 1); ++p) {
        const size_t start = size_t(FieldStart(p, count));
        const int bits = pods.GetBits(p);
        const int bytes = SampleFormat::BytesForBits(bits);
        uint32_t v = 0;
        // A read-only pod, a width without bytes, a row text too short for the field or a field
        // that does not parse skips only that pod.
        if (!pods.IsWritable(p) || bytes == 0 || start + size_t(m_nFieldWidth) > text.size() ||
            !ParseField(m_nFormat, text.substr(start, size_t(m_nFieldWidth)), v))
            continue;
        const auto run = pods.GetRun(p, row, 1);
        if (run.size() < size_t(bytes))
            continue;
        // The value is masked again to the pod's width, so digits put into a narrow pod's blank
        // upper positions are dropped.
        SampleFormat::Store(run.data(), bytes, v & SampleFormat::Mask(bits));
        // Marked at once: the next row may be read from elsewhere in the
        // data, and a source that holds a window of it (a large file) keeps
        // only a window marked changed.
        pods.MarkModified();
        bStored = true;
    }
    return bStored;
}

void CListText::ZeroColumns(std::string& text, int c0, int c1) const
{
    const int end = std::min(c1, static_cast<int>(text.size()));
    // Every field position but a separator counts, including a narrow pod's blank upper positions;
    // the gaps stay blank.
    for (int c = std::max(c0, 0); c < end; ++c)
        if (IsDigitColumn(c))
            text[size_t(c)] = '0';
}

CListText::CEditResult CListText::EditRows(IPodSource& pods, const CListSelection& sel, int lowPod, int highPod,
                                           const RowEdit& edit) const
{
    CEditResult result;
    // The selected rows are clamped to the pods' rows; a selection wholly outside them edits
    // nothing.
    const int first = std::max(sel.FirstRow(), BeginRow(pods));
    const int last = std::min(sel.LastRow(), EndRow(pods) - 1);
    std::string text;
    for (int r = first; r <= last; ++r) {
        const bool bValid = BuildRow(pods, r, text);
        // Rows before the refused one stay stored; the refused row and those after it are left
        // untouched.
        if (!edit(text, r, bValid)) {
            result.bStoppedAtInvalid = true;
            break;
        }
        // StoreRow comes first in the ||, so it runs for every row even after an earlier row
        // stored something.
        result.bStored = StoreRow(pods, r, text, lowPod, highPod) || result.bStored;
        ++result.nRowsDone;
    }
    if (result.bStored)
        pods.MarkModified();
    return result;
}

CListText::CEditResult CListText::TypeChar(IPodSource& pods, const CListSelection& target, char ch) const
{
    if (!AcceptsChar(ch) || !target.IsActive())
        return {};
    const int count = pods.GetPodCount();
    const auto cols = SelectedColumns(target, count);
    const int c0 = cols.first;
    const int c1 = cols.second;
    // The typed character lands on the first digit position of the block,
    // never on a separator or in a gap, where it would be lost or shift the
    // field's digits.
    int typeCol = c0;
    while (typeCol < c1 && !IsDigitColumn(typeCol))
        ++typeCol;
    const char typed = ch >= 'a' && ch <= 'f' ? static_cast<char>(ch - 'a' + 'A') : ch;
    bool bFirst = true;
    // bFirst is shared by reference, so only the first row gets the typed character: 'a' over
    // columns 2..5 of rows 3 and 4 in DWORD gives "A00" on row 3 and "000" on row 4.
    return EditRows(pods, target, 0, count - 1, [&](std::string& text, int, bool bValid) {
        if (!bValid)
            return false; // typing stops at an invalid row
        ZeroColumns(text, c0, c1);
        // When no column of the block is a digit column, nothing is typed.
        if (bFirst && typeCol < c1)
            text[size_t(typeCol)] = typed;
        bFirst = false;
        return true;
    });
}

CListText::CEditResult CListText::Clear(IPodSource& pods, const CListSelection& sel) const
{
    if (!sel.IsActive())
        return {};
    const int count = pods.GetPodCount();
    const auto cols = SelectedColumns(sel, count);
    const int c0 = cols.first;
    const int c1 = cols.second;
    return EditRows(pods, sel, 0, count - 1, [&](std::string& text, int, bool) {
        ZeroColumns(text, c0, c1);
        return true;
    });
}

void CListText::ShiftCellsLeft(std::string& text, int c0, int c1)
{
    const int n = static_cast<int>(text.size());
    int dst = std::max(c0, 0);
    int src = std::max(c1, dst);
    // src never falls behind dst, so each digit is read before the shift overwrites it: DWORD
    // "12345678  ABCDEF01" with c0 2, c1 4 becomes "125678AB  CDEF0100", the gap skipped and the
    // last two digits 0.
    for (;;) {
        dst = NextDigit(text, dst, +1);
        if (dst >= n)
            break;
        src = NextDigit(text, src, +1);
        text[size_t(dst)] = src < n ? text[size_t(src++)] : '0';
        ++dst;
    }
}

void CListText::ShiftCellsRight(std::string& text, int c0, int c1)
{
    const int n = static_cast<int>(text.size());
    int dst = std::min(c1, n) - 1;
    int src = std::min(c0, dst + 1) - 1;
    // The mirror of ShiftCellsLeft, reading at or before dst: the same text with c0 2, c1 4
    // becomes "00125678  ABCDEF01".
    for (;;) {
        dst = NextDigit(text, dst, -1);
        if (dst < 0)
            break;
        src = NextDigit(text, src, -1);
        text[size_t(dst)] = src >= 0 ? text[size_t(src--)] : '0';
        --dst;
    }
}

void CListText::MoveCells(std::string& text, const std::string& from, int c0, int c1)
{
    const int end = std::min({c1, static_cast<int>(text.size()), static_cast<int>(from.size())});
    for (int c = std::max(c0, 0); c < end; ++c) {
        const char f = from[size_t(c)];
        char& t = text[size_t(c)];
        t = t == ' ' ? f : f == ' ' ? '0' : f;
    }
}

void CListText::MoveRows(IPodSource& pods, const CListSelection& block, const CBitRange& range, bool bUp) const
{
    const auto cols = SelectedColumns(block, pods.GetPodCount());
    const int c0 = cols.first;
    const int c1 = cols.second;
    const int n = block.RowCount();
    const int rows = EndRow(pods);
    std::string text;
    std::string from;
    bool bStored = false;
    const int first = std::max(block.FirstRow(), BeginRow(pods));
    const int last = std::min(block.LastRow(), rows - 1);
    // The count matches the rows the loops below visit: first to the end upward, row 0 to last
    // downward.
    CMoveProgress progress(bUp ? static_cast<long long>(rows) - first : static_cast<long long>(last) + 1);
    const auto store = [&](int r) {
        bStored = StoreRow(pods, r, text, range.nRightPod, range.nLeftPod) || bStored;
        progress.Step();
    };
    if (bUp) {
        // The cells of rows r0 + n onward move up by n rows; the last n rows
        // get zeros.
        for (int r = first; int64_t(r) + n <= rows; ++r) {
            // Ascending order reads each source row r + n before its own turn overwrites it. With
            // rows 10..12 of 100 (n 3), rows 10..97 take rows 13..100; row 100 is past the end and
            // blank, so row 97 gets zeros, and rows 98 and 99 are zeroed after.
            BuildRow(pods, r, text);
            BuildRow(pods, r + n, from);
            MoveCells(text, from, c0, c1);
            store(r);
        }
        for (int r = std::max(rows - n + 1, first); r < rows; ++r) {
            BuildRow(pods, r, text);
            ZeroColumns(text, c0, c1);
            store(r);
        }
    } else {
        // The cells of rows 0 .. r1 - n move down by n rows; rows 0 .. n - 1
        // get zeros. Rows before the trigger are never touched.
        for (int r = last; r >= n; --r) {
            // Descending order reads each source row r - n before it is overwritten.
            BuildRow(pods, r, text);
            BuildRow(pods, r - n, from);
            MoveCells(text, from, c0, c1);
            store(r);
        }
        for (int r = std::min(n - 1, last); r >= 0; --r) {
            BuildRow(pods, r, text);
            ZeroColumns(text, c0, c1);
            store(r);
        }
    }
    if (bStored)
        pods.MarkModified();
}

bool CListText::ApplyCellOperation(IPodSource& pods, int choice, const CListSelection& block,
                                   const CBitRange& range) const
{
    if (choice < 0 || choice >= CELLS_COUNT || !block.IsActive())
        return false;
    if (choice == CELLS_CLEAR) {
        Clear(pods, block);
        return true;
    }
    if (choice == CELLS_MOVE_UP || choice == CELLS_MOVE_DOWN) {
        MoveRows(pods, block, range, choice == CELLS_MOVE_UP);
        return true;
    }
    const int count = pods.GetPodCount();
    const auto cols = SelectedColumns(block, count);
    const int c0 = cols.first;
    const int c1 = cols.second;
    if (choice == CELLS_SHIFT_LEFT) {
        // Shifting left rewrites only the text from c0 to the row end, so pods 0..nLeftPod are
        // stored; shifting right rewrites the text before c1, so pods from nRightPod upward.
        EditRows(pods, block, 0, range.nLeftPod, [&](std::string& text, int, bool) {
            ShiftCellsLeft(text, c0, c1);
            return true;
        });
    } else {
        EditRows(pods, block, range.nRightPod, count - 1, [&](std::string& text, int, bool) {
            ShiftCellsRight(text, c0, c1);
            return true;
        });
    }
    return true;
}

} // namespace varnel
