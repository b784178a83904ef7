/*
 * Builds a Copy of the list view's selection in steps. The constructor fixes the rows, the bit
 * range and the pods to copy. Each Step fills the next rows of every pod's value vector and
 * appends the same rows as text. TakeBlock and TakeText then move the results out. Run drives the
 * steps behind an optional progress window, asks first for large copies, and reports memory
 * failure.
 */
#include "views/CListCopy.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "platform/IPlatform.h"
#include "platform/IProgress.h"
#include "views/CClipboardText.h"
#include "views/CListText.h"

namespace varnel {

namespace {

// The block's header and each record's: two 32-bit integers.
constexpr uint64_t kHeaderBytes = 8;
constexpr uint64_t kRecordHeaderBytes = 8;

// With no rows to count, progress shows as complete.
int Percent(int64_t done, int64_t total)
{
    return total > 0 ? static_cast<int>(done * 100 / total) : 100;
}

} // namespace

CListCopy::CListCopy(const IPodSource& pods, const CListText& text, const CListSelection& sel)
    : m_pods(pods), m_text(text)
{
    const int count = pods.GetPodCount();
    if (!sel.IsActive() || count < 1)
        return;
    m_range = CBitRange::AllPods(count);
    // A row selection keeps every bit of every pod. A block selection narrows m_range to the bits
    // under its columns.
    std::tie(m_nCol0, m_nCol1) = text.SelectedColumns(sel, count);
    if (sel.IsBlock()) {
        const auto bits = text.ColumnsToBits(m_nCol0, m_nCol1, pods);
        if (!bits)
            return;
        m_range = *bits;
    }
    m_nFirstRow = sel.FirstRow();
    m_nRows = int64_t(sel.LastRow()) - m_nFirstRow + 1;
    // The record length (rows + 2) is a 32-bit field.
    if (m_nRows > INT32_MAX - 2)
        return;
    // Walks from the highest pod index down to the lowest. Pods with no bits in the range, or with
    // no bytes per sample, are skipped.
    for (int p = m_range.nLeftPod; p >= m_range.nRightPod; --p)
        if (m_range.HasBits(p, pods.GetBits(p)) && SampleFormat::BytesForBits(pods.GetBits(p)) != 0)
            m_aPods.push_back(p);
    m_aValues.resize(m_aPods.size());
    m_aStopped.assign(m_aPods.size(), false);
}

uint64_t CListCopy::GetBytes() const
{
    const uint64_t rows = uint64_t(m_nRows);
    // Example: 2 pods and 1000 rows give a block of 8 + 2 x (8 + 4000) = 8024 bytes. Text columns
    // 0..9 add 1000 x 10 bytes.
    const uint64_t block = kHeaderBytes + m_aPods.size() * (kRecordHeaderBytes + rows * 4);
    const uint64_t text = rows * (uint64_t(std::max(m_nCol1 - m_nCol0, 0)) + 1);
    return block + text;
}

bool CListCopy::Step(int64_t n)
{
    // Values are allocated zeroed on the first step, so rows a pod does not have stay 0. The text
    // reserve is capped at 1 GiB.
    if (m_nDone == 0) {
        for (auto& values : m_aValues)
            values.assign(size_t(m_nRows), 0);
        m_strText.reserve(size_t(std::min<uint64_t>(GetBytes(), uint64_t(1) << 30)));
    }
    // Never runs past m_nRows, so a step with a large n just finishes the copy.
    const int64_t end = m_nDone + std::min(n, m_nRows - m_nDone);
    for (size_t k = 0; k < m_aPods.size(); ++k)
        StepPod(k, end);
    StepText(end);
    m_nDone = end;
    return m_nDone < m_nRows;
}

void CListCopy::StepPod(size_t k, int64_t end)
{
    if (m_aStopped[k])
        return;
    const int p = m_aPods[k];
    const int bytes = SampleFormat::BytesForBits(m_pods.GetBits(p));
    const uint32_t mask = m_range.Mask(p, m_pods.GetBits(p));
    // Rows the pod has, as offsets from the first copied row.
    const int64_t podFirst = int64_t(m_pods.GetFirstIndex(p)) - m_nFirstRow;
    const int64_t podEnd = podFirst + m_pods.GetLength(p);
    const int64_t stop = std::min(end, podEnd);
    std::vector<uint32_t>& values = m_aValues[k];
    // Starting at podFirst leaves the rows before the pod's data at 0. Stopping at podEnd leaves
    // the rows after it at 0.
    for (int64_t i = std::max(m_nDone, podFirst); i < stop;) {
        // The count is capped at INT_MAX because GetRun takes an int.
        const auto run = m_pods.GetRun(p, int(m_nFirstRow + i), int(std::min<int64_t>(stop - i, INT_MAX)));
        const size_t got = run.size() / size_t(bytes);
        if (got == 0) {
            // A run without data ends the pod's values.
            m_aStopped[k] = true;
            return;
        }
        for (size_t j = 0; j < got; ++j)
            values[size_t(i) + j] = SampleFormat::Load(run.data() + j * size_t(bytes), bytes) & mask;
        i += int64_t(got);
    }
}

void CListCopy::StepText(int64_t end)
{
    std::string row;
    for (int64_t i = m_nDone; i < end; ++i) {
        m_text.BuildRow(m_pods, int(m_nFirstRow + i), row);
        m_strText += CClipboardText::Line(row, m_nCol0, m_nCol1);
        m_strText += '\n';
    }
}

CClipboardBlock CListCopy::TakeBlock()
{
    // Moves each pod's values out, so it is called once, after the last Step.
    CClipboardBlock block(static_cast<int>(m_nRows));
    for (size_t k = 0; k < m_aPods.size(); ++k) {
        const int p = m_aPods[k];
        block.AddRecord(m_range.Low(p), m_range.High(p, m_pods.GetBits(p)), std::move(m_aValues[k]));
    }
    return block;
}

std::optional<CListCopy::CResult> CListCopy::Run(const IPodSource& pods, const CListText& text,
                                                 const CListSelection& sel)
{
    CListCopy copy(pods, text, sel);
    if (copy.IsEmpty())
        return std::nullopt;
    // Adding half a megabyte before shifting rounds to the nearest MB.
    const uint64_t megabytes = (copy.GetBytes() + (uint64_t(1) << 19)) >> 20;
    if (copy.GetBytes() > kAskAboveBytes &&
        Platform().MessageBox(Format("Copying %lld rows puts about %llu MB on the clipboard.\n\nCopy them?",
                                     static_cast<long long>(copy.GetRowCount()),
                                     static_cast<unsigned long long>(megabytes)),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
        return std::nullopt;
    std::unique_ptr<IProgress> progress;
    // Below kProgressRows no progress window is made, and the loop just runs the steps.
    if (copy.GetRowCount() >= kProgressRows) {
        progress = Platform().CreateProgress(false);
        progress->SetTitle("Copying to the clipboard.  Please wait...");
        progress->AllowCancel();
        progress->SetRange(0, 100);
    }
    try {
        while (copy.Step(kStepRows)) {
            if (!progress)
                continue;
            progress->SetPos(Percent(copy.GetRowsDone(), copy.GetRowCount()));
            progress->SetMessage(Format("%lld of %lld rows copied", static_cast<long long>(copy.GetRowsDone()),
                                        static_cast<long long>(copy.GetRowCount())),
                                 false);
            // Cancel is checked only between steps, so up to kStepRows more rows are copied after
            // the click.
            if (progress->IsCancelled()) {
                progress->Close(-1);
                return std::nullopt;
            }
        }
        if (progress)
            progress->Close(-1);
        return CResult{copy.TakeBlock(), copy.TakeText()};
    } catch (const std::bad_alloc&) {
        if (progress)
            progress->Close(-1);
        Platform().MessageBox(
            Format("There is not enough memory to copy %lld rows.", static_cast<long long>(copy.GetRowCount())),
            MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
}

} // namespace varnel
