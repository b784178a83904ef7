// Every list edit on every kind of selection, format, width and pod count:
// nothing may crash, read or write outside a pod, or set a bit above a pod's
// width.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/SampleFormat.h"
#include "support/CVectorPods.h"
#include "views/CClipboardBlock.h"
#include "views/CEditOperations.h"
#include "views/CHexEditModel.h"
#include "views/CListText.h"

using namespace varnel;
using test::CVectorPods;

namespace {

// Pods of assorted widths (including ones no signal file has), lengths,
// pretriggers, holes and a read-only one.
CVectorPods MakePods(int count, int widthSet)
{
    // One row of eight widths per widthSet, indexed by pod number, so count must stay between 1
    // and 8 and widthSet must be 0 or 1.
    static const int kWidths[][8] = {
        {8, 12, 16, 24, 32, 8, 16, 32},
        {14, 1, 32, 9, 17, 31, 2, 20},
    };
    CVectorPods pods;
    for (int p = 0; p < count; ++p) {
        const int bits = kWidths[widthSet][p];
        // Lengths cycle 3, 4, 5 and odd pods start at row -2; for example pod 1 holds rows -2 ..
        // 1.
        const int length = 3 + p % 3;
        const int first = p % 2 ? -2 : 0;
        std::vector<uint32_t> values;
        for (int i = 0; i < length; ++i)
            values.push_back((0x9E3779B9u * uint32_t(p * 7 + i + 1)) & SampleFormat::Mask(bits));
        // The last argument is false only for pod 5, so pod counts of 6 and more include it.
        pods.AddPod(bits, values, first, p != 5);
        // Pod 3 is odd, so its first index is -2 and the hole starts at row -1.
        if (p == 3)
            pods.AddHole(p, first + 1, 1);
    }
    return pods;
}

// The stored words of every pod hold no bit above the pod's width.
void ExpectWithinWidths(const CVectorPods& pods)
{
    for (int p = 0; p < pods.GetPodCount(); ++p) {
        const int bytes = SampleFormat::BytesForBits(pods.GetBits(p));
        for (int i = pods.GetFirstIndex(p); i < pods.GetFirstIndex(p) + pods.GetLength(p); ++i) {
            const auto run = pods.GetRun(p, i, 1);
            // A run shorter than one sample, such as over the hole, is skipped rather than
            // failing.
            if (run.size() == size_t(bytes)) {
                ASSERT_EQ(SampleFormat::Load(run.data(), bytes) & ~SampleFormat::Mask(pods.GetBits(p)), 0u)
                    << "pod " << p << " row " << i;
            }
        }
    }
}

std::vector<int> Columns(const CListText& text, int pods)
{
    const int w = text.GetFieldWidth();
    const int end = text.RowWidth(pods);
    // The set sorts the columns and drops duplicates (with w of 3, the 3 and w entries merge); -1
    // and end + 4 lie outside the row on purpose.
    std::set<int> cols = {-1, 0, 3, w - 1, w, w + 2, end / 2, end - 1, end + 4};
    return {cols.begin(), cols.end()};
}

std::vector<CListSelection> Selections(const CListText& text, int pods)
{
    // An empty selection, one row, reversed rows and rows past both ends of every pod.
    std::vector<CListSelection> sels = {CListSelection{}, CListSelection::Rows(0, 0), CListSelection::Rows(4, -2),
                                        CListSelection::Rows(-5, 20)};
    // Every ordered pair of columns, reversed ones included, is tried on a one-row block and a
    // reversed multi-row block.
    for (int c0 : Columns(text, pods))
        for (int c1 : Columns(text, pods))
            for (auto rows : {std::pair{0, 0}, std::pair{3, -2}})
                sels.push_back(CListSelection::Block(rows.first, rows.second, c0, c1));
    return sels;
}

void EveryEdit(int format, int count, int widthSet, const CListSelection& sel)
{
    const CListText text(format);
    const uint32_t operands[8] = {0xFFFF0000u, 0x0F0F0F0Fu, 3, 0x12345678u, 1, 33, 0xFFFFFFFFu, 0};
    const int end = text.RowWidth(count);
    // op starts at -1, one below the operations, and each op gets fresh pods so no edit builds on
    // an earlier one.
    for (int op = -1; op < CHexEditModel::OP_COUNT; ++op) {
        CVectorPods pods = MakePods(count, widthSet);
        CEditOperations::ApplyOperation(pods, text, sel, op, -3, -1, operands);
        ExpectWithinWidths(pods);
    }
    // Only a block that covers part of its pods' bits asks for a choice.
    const int lastChoice = sel.IsBlock() ? CListText::CELLS_COUNT : -1;
    // The loop includes -1 and lastChoice itself, so a non-block selection is tried only with -1.
    for (int choice = -1; choice <= lastChoice; ++choice) {
        CVectorPods pods = MakePods(count, widthSet);
        CEditOperations::DeleteSelection(pods, text, sel, [choice](const CEditOperations::CDeleteCells& c) {
            // Pods in the callback are numbered from 1.
            EXPECT_GE(c.nStartPod, 1);
            // The start lies no later than the end once 32 bits per pod apart are counted; for
            // example, pod 1 bit 20 to pod 2 bit 3 gives 20 <= 3 + 32.
            EXPECT_LE(c.nStartBit, c.nEndBit + 32 * (c.nEndPod - c.nStartPod));
            return choice;
        });
        ExpectWithinWidths(pods);
    }
    {
        CVectorPods pods = MakePods(count, widthSet);
        for (char ch : {'1', 'f', '9', 'x'})
            text.TypeChar(pods, sel, ch);
        text.Clear(pods, sel);
        ExpectWithinWidths(pods);
    }
    {
        CVectorPods pods = MakePods(count, widthSet);
        if (const auto block = CClipboardBlock::Copy(pods, text, sel)) {
            // The block is pasted only after a round trip through Encode and Decode.
            const auto decoded = CClipboardBlock::Decode(block->Encode());
            ASSERT_TRUE(decoded);
            for (int caret : {-3, 0, end / 2, end})
                decoded->Paste(pods, text, sel, caret % 7, caret);
            ExpectWithinWidths(pods);
        }
    }
}

} // namespace

TEST(ListEditSweepTest, NoSelectionFormatWidthOrPodCountBreaksAnEdit)
{
    for (int format = 0; format < CListText::FORMAT_COUNT; ++format) {
        for (int count = 1; count <= 8; ++count) {
            for (int widthSet = 0; widthSet < 2; ++widthSet) {
                SCOPED_TRACE(testing::Message() << "format " << format << ", " << count << " pods, set " << widthSet);
                const CListText text(format);
                CVectorPods pods = MakePods(count, widthSet);
                const int end = text.RowWidth(count);
                for (int row = -4; row < 8; ++row) {
                    // Rows outside every pod, from -4 up, must still be rendered at the full row
                    // width.
                    ASSERT_EQ(int(text.RowText(pods, row).size()), end);
                    for (int col = -1; col <= end + 1; ++col) {
                        // Columns from -1 to end + 1 must come back clamped to 0 .. end.
                        const auto r = text.CaretRight(col, row, count, 5);
                        const auto l = text.CaretLeft(col, row, count, -2);
                        ASSERT_TRUE(r.nCol >= 0 && r.nCol <= end) << col;
                        ASSERT_TRUE(l.nCol >= 0 && l.nCol <= end) << col;
                    }
                }
                for (const auto& sel : Selections(text, count)) {
                    EveryEdit(format, count, widthSet, sel);
                    // A fatal ASSERT inside a helper returns only from that helper, so this check
                    // stops the sweep at the first one.
                    if (testing::Test::HasFatalFailure())
                        return;
                }
            }
        }
    }
}
