#include <gtest/gtest.h>

#include <vector>

#include "boards/CInputBoard.h"
#include "boards/CBoardPods.h"
#include "resources/CStringTable.h"
#include "support/CSimRig.h"
#include "support/CVectorPods.h"
#include "views/CEditOperations.h"
#include "views/CHexEditModel.h"
#include "views/CListText.h"

using namespace varnel;
using test::CVectorPods;
using M = CHexEditModel;
using S = CListSelection;
using E = CEditOperations;

namespace {

struct ApplyCase {
    const char* name;
    int bits;
    std::vector<uint32_t> before;
    int format;
    CListSelection sel;
    int from, to;
    int op;
    std::vector<uint32_t> operands;
    std::vector<uint32_t> after;
};

} // namespace

TEST(CEditOperationsTest, OperationsOnOnePod)
{
    const ApplyCase cases[] = {
        {"AND on a row selection", 16, {0x1234}, 0, S::Rows(0, 0), 0, 0, M::OP_AND, {0xFFFFFFF0}, {0x1230}},
        {"FILL bits 4..11", 16, {0x1234}, 0, S::Block(0, 0, 5, 7), 0, 0, M::OP_FILL, {0x0AB0}, {0x1AB4}},
        {"SHL drops the bit at the top", 12, {0x800, 0x401}, 0, S::Rows(0, 1), 0, 0, M::OP_SHL, {1}, {0x000, 0x802}},
        {"SHR by 4", 16, {0x1234}, 0, S::Rows(0, 0), 0, 0, M::OP_SHR, {4}, {0x0123}},
        {"SHL by 32 is by 0", 16, {0x1234}, 0, S::Rows(0, 0), 0, 0, M::OP_SHL, {32}, {0x1234}},
        {"Counter in bits 4..7",
         8,
         {0x05, 0xF6, 0x07, 0x08},
         0,
         S::Block(0, 3, 6, 7),
         0,
         0,
         M::OP_COUNTER,
         {0x10},
         {0x15, 0x26, 0x37, 0x48}},
        {"Counter from 0x30 over rows 1..2",
         8,
         {0, 0, 0, 0},
         0,
         S::Rows(1, 2),
         0,
         0,
         M::OP_COUNTER,
         {0x30},
         {0, 0x30, 0x31, 0}},
        {"NOT ignores the operands", 16, {0x1234}, 0, S::Block(0, 0, 5, 7), 0, 0, M::OP_NOT, {0x5555}, {0x1DC4}},
        {"OR and XOR in the range only", 16, {0x0F0F}, 0, S::Block(0, 0, 6, 8), 0, 0, M::OP_XOR, {0xFFFF}, {0x0FF0}},
        {"fields: from equal to To does nothing", 8, {1, 2, 3}, 0, S{}, 1, 1, M::OP_FILL, {0xFF}, {1, 2, 3}},
        {"fields: To below from does nothing", 8, {1, 2, 3}, 0, S{}, 2, 1, M::OP_FILL, {0xFF}, {1, 2, 3}},
        {"fields: from..To", 8, {1, 2, 3}, 0, S{}, 0, 1, M::OP_FILL, {0xFF}, {0xFF, 0xFF, 3}},
        {"fields: To -1 is the last row", 8, {1, 2, 3}, 0, S{}, 1, -1, M::OP_FILL, {0xFF}, {1, 0xFF, 0xFF}},
        {"a DECIMAL block has no bits",
         8,
         {1},
         CListText::FORMAT_DECIMAL,
         S::Block(0, 0, 7, 10),
         0,
         0,
         M::OP_FILL,
         {0xFF},
         {1}},
        {"a block selected upward",
         8,
         {0x05, 0xF6},
         0,
         S::Block(1, 0, 7, 6),
         0,
         0,
         M::OP_COUNTER,
         {0x10},
         {0x15, 0x26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorPods pods;
        pods.AddPod(c.bits, c.before);
        const CListText text(c.format);
        E::ApplyOperation(pods, text, c.sel, c.op, c.from, c.to, c.operands);
        EXPECT_EQ(pods.Samples(0), c.after);
    }
}

TEST(CEditOperationsTest, OutcomeTellsTheWindowWhatToRepaint)
{
    CVectorPods pods;
    pods.AddPod(8, 10);
    const uint32_t ops[] = {1};
    const CListText dword(CListText::FORMAT_DWORD);
    const CListText decimal(CListText::FORMAT_DECIMAL);
    auto r = E::ApplyOperation(pods, dword, S::Rows(7, 3), M::OP_OR, 0, 0, ops);
    EXPECT_EQ(r.nOutcome, E::APPLY_DONE);
    EXPECT_EQ(r.nFirstRow, 3);
    EXPECT_EQ(r.nLastRow, 7);
    EXPECT_EQ(E::ApplyOperation(pods, decimal, S::Block(0, 0, 7, 10), M::OP_OR, 0, 0, ops).nOutcome,
              E::APPLY_NO_BIT_RANGE);
    EXPECT_EQ(E::ApplyOperation(pods, dword, S{}, M::OP_OR, 4, 4, ops).nOutcome, E::APPLY_NOTHING);
}

// Operand i belongs to the pod shown i-th from the left; the shift count
// entered (operand 0) shifts every pod.
TEST(CEditOperationsTest, OperandsPerPod)
{
    CVectorPods pods;
    pods.AddPod(16, std::vector<uint32_t>{0x0001}); // pod 0, shown right
    pods.AddPod(16, std::vector<uint32_t>{0x0001}); // pod 1, shown left
    const CListText text;
    const uint32_t xorOps[] = {0x00F0, 0x0F00};
    E::ApplyOperation(pods, text, S::Rows(0, 0), M::OP_XOR, 0, 0, xorOps);
    EXPECT_EQ(pods.GetSample(1, 0), 0x00F1u);
    EXPECT_EQ(pods.GetSample(0, 0), 0x0F01u);

    const uint32_t shlOps[] = {4, 1};
    E::ApplyOperation(pods, text, S::Rows(0, 0), M::OP_SHL, 0, 0, shlOps);
    EXPECT_EQ(pods.GetSample(1, 0), 0x0F10u);
    EXPECT_EQ(pods.GetSample(0, 0), 0xF010u);

    // A pane with more pods than operands given: the operation's default.
    const uint32_t andOps[] = {0x0};
    E::ApplyOperation(pods, text, S::Rows(0, 0), M::OP_AND, 0, 0, andOps);
    EXPECT_EQ(pods.GetSample(1, 0), 0x0u);
    EXPECT_EQ(pods.GetSample(0, 0), 0xF010u);
}

// A block across two pods: the left pod from bit 0 up to the high bit, the
// right pod from the low bit up; a pod narrower than the low bit is left out.
TEST(CEditOperationsTest, BlockAcrossPods)
{
    CVectorPods pods;
    pods.AddPod(16, std::vector<uint32_t>{0x0000}); // right
    pods.AddPod(16, std::vector<uint32_t>{0x0000}); // left
    const CListText text;                           // '    0000      0000'
    const uint32_t ops[] = {0xFFFF, 0xFFFF};
    E::ApplyOperation(pods, text, S::Block(0, 0, 6, 16), M::OP_FILL, 0, 0, ops);
    EXPECT_EQ(pods.GetSample(1, 0), 0x00FFu);
    EXPECT_EQ(pods.GetSample(0, 0), 0xFF00u);

    CVectorPods narrow;
    narrow.AddPod(8, std::vector<uint32_t>{0x00});
    narrow.AddPod(16, std::vector<uint32_t>{0x00});
    E::CRange range;
    range.nFirstRow = 0;
    range.nLastRow = 0;
    range.bits = {1, 0, 15, 12};
    EXPECT_TRUE(E::Run(narrow, M::OP_NOT, range, {}));
    EXPECT_EQ(narrow.GetSample(1, 0), 0xFFFFu);
    EXPECT_EQ(narrow.GetSample(0, 0), 0x00u);
}

// Work on a pod stops at its first run without data; each run marks the
// pods modified, and the operation once more at its end.
TEST(CEditOperationsTest, RunsStopAtTheFirstRunWithoutData)
{
    CVectorPods pods;
    pods.AddPod(8, 8);
    pods.AddPod(8, 8);
    pods.AddHole(0, 5, 1);
    const uint32_t ops[] = {0x11, 0x22};
    E::ApplyOperation(pods, CListText(), S::Rows(0, 7), M::OP_FILL, 0, 0, ops);
    EXPECT_EQ(pods.Samples(0), (std::vector<uint32_t>{0x22, 0x22, 0x22, 0x22, 0x22, 0, 0, 0}));
    EXPECT_EQ(pods.Samples(1), std::vector<uint32_t>(8, 0x11));
    EXPECT_EQ(pods.m_nModified, 3);
}

// Rows a pod does not have are passed over, not taken for missing data: a
// pod that starts at the trigger is still worked on from row 0 when the
// range starts in another pod's pretrigger. Read-only pods stay as they are.
TEST(CEditOperationsTest, RowsOutsideAPodAndReadOnlyPods)
{
    CVectorPods pods;
    pods.AddPod(8, 4, 0);
    pods.AddPod(8, 6, -2);
    pods.AddPod(8, 6, -2, false);
    const uint32_t ops[] = {0xFF, 0xFF, 0xFF};
    E::ApplyOperation(pods, CListText(), S{}, M::OP_FILL, -2, -1, ops);
    EXPECT_EQ(pods.Samples(0), std::vector<uint32_t>(4, 0xFF));
    EXPECT_EQ(pods.Samples(1), std::vector<uint32_t>(6, 0xFF));
    EXPECT_EQ(pods.Samples(2), std::vector<uint32_t>(6, 0));
}

TEST(CEditOperationsTest, DeleteRowsAndWholePods)
{
    const CListText text; // two 32-bit pods: '00000000  00000000'
    const struct {
        const char* name;
        CListSelection sel;
        int outcome;
        int lengthLeft, lengthRight;
    } cases[] = {
        {"three rows", S::Rows(4, 2), E::DELETE_SAMPLES, 7, 7},
        {"a block over the whole right pod", S::Block(2, 4, 10, 18), E::DELETE_SAMPLES, 10, 7},
        {"a block over both pods", S::Block(2, 2, 0, 18), E::DELETE_SAMPLES, 9, 9},
        {"a DECIMAL-free gap block", S::Block(2, 2, 8, 10), E::DELETE_NO_BIT_RANGE, 10, 10},
        {"no selection", S{}, E::DELETE_NOTHING, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorPods pods;
        pods.AddPod(32, 10);
        pods.AddPod(32, 10);
        bool bAsked = false;
        const int outcome = E::DeleteSelection(pods, text, c.sel, [&](const E::CDeleteCells&) {
            bAsked = true;
            return -1;
        });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_FALSE(bAsked);
        EXPECT_EQ(pods.GetLength(1), c.lengthLeft);
        EXPECT_EQ(pods.GetLength(0), c.lengthRight);
    }
}

// A pod that refuses after others lost the rows: the outcome says so and
// names it, and the pods after it are not asked.
TEST(CEditOperationsTest, ARefusalAfterSomePodsLostTheRowsIsReportedAsAPartDelete)
{
    for (const bool firstRefuses : {false, true}) {
        SCOPED_TRACE(firstRefuses);
        CVectorPods pods;
        pods.AddPod(32, 10, 0, !firstRefuses);
        pods.AddPod(32, 10, 0, false); // read-only: refuses
        pods.AddPod(32, 10);
        int refused = -1;
        const int outcome = E::DeleteSelection(pods, CListText(), S::Rows(4, 2), {}, &refused);
        EXPECT_EQ(outcome, firstRefuses ? E::DELETE_REFUSED : E::DELETE_PARTLY);
        EXPECT_EQ(refused, firstRefuses ? 0 : 1);
        EXPECT_EQ(pods.GetLength(0), firstRefuses ? 10 : 7);
        EXPECT_EQ(pods.GetLength(1), 10);
        EXPECT_EQ(pods.GetLength(2), 10);
    }
    EXPECT_EQ(E::PartlyDeletedText(1),
              "Rows deleted only from the pods before pod 2; pod 2 and the pods after it kept them.");
}

// A block over part of the bits asks which cell operation to do, showing
// pods from 1; Cancel changes nothing.
TEST(CEditOperationsTest, DeleteCellsAsksForTheChoice)
{
    CVectorPods pods;
    pods.AddPod(16, {0x12AB, 0x34CD});
    pods.AddPod(16, {0x5678, 0x9ABC});
    const CListText text(CListText::FORMAT_WORD); // '     5678       12AB'
    const auto block = S::Block(0, 0, 7, 18);     // '78' and '12'
    E::CDeleteCells asked;
    EXPECT_EQ(E::DeleteSelection(pods, text, block,
                                 [&](const E::CDeleteCells& cells) {
                                     asked = cells;
                                     return -1;
                                 }),
              E::DELETE_CANCELLED);
    EXPECT_EQ(asked.nStartPod, 1);
    EXPECT_EQ(asked.nStartBit, 8);
    EXPECT_EQ(asked.nEndPod, 2);
    EXPECT_EQ(asked.nEndBit, 7);
    EXPECT_EQ(pods.Samples(0), (std::vector<uint32_t>{0x12AB, 0x34CD}));
    EXPECT_EQ(pods.Samples(1), (std::vector<uint32_t>{0x5678, 0x9ABC}));

    EXPECT_EQ(E::DeleteSelection(pods, text, block, [](const E::CDeleteCells&) { return CListText::CELLS_SHIFT_LEFT; }),
              E::DELETE_CELLS);
    EXPECT_EQ(pods.Samples(1), (std::vector<uint32_t>{0x56AB, 0x9ABC}));
    EXPECT_EQ(pods.Samples(0), (std::vector<uint32_t>{0x0000, 0x34CD}));
    EXPECT_EQ(E::DeleteSelection(pods, CListText(CListText::FORMAT_DECIMAL), block, {}), E::DELETE_NO_BIT_RANGE);
}

// Deleting rows of a capture: the input board refuses with its own message,
// shown once, and the capture keeps its length.
TEST(CEditOperationsTest, DeleteOnAnInputBoardShowsItsMessageOnce)
{
    test::CSimRig rig;
    rig.Discover();
    ASSERT_NE(rig.In(), nullptr);
    test::Capture(rig, 1, 512, 1024);
    CBoardPods pods(rig.In());
    EXPECT_EQ(E::DeleteSelection(pods, CListText(), S::Rows(0, 2), {}), E::DELETE_REFUSED);
    EXPECT_EQ(pods.GetLength(0), 1536);
    EXPECT_EQ(rig.m_platform.Texts(), std::vector<std::string>{CStringTable::Load(61277)});
}
