#include "views/gui/CListWnd.h"

#include "support/CFakePlatform.h"
#include "support/CRecordingViewFrame.h"
#include "support/CVectorPods.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"
#include "views/CClipboardBlock.h"
#include "support/ViewTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace varnel {
namespace {

using test::CRecordingViewFrame;
using test::CVectorPods;

enum { DWORD, WORD, BYTE, BINARY, DECIMAL };

const QColor kWhite(255, 255, 255);
const QColor kSelBack(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);

// Records the rectangles the viewport is asked to repaint.
struct PaintSpy : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// One list view over a pod source with a client area of 600 x 300 pixels,
// focused, in a chosen format.
struct ListFixture : ::testing::Test {
    test::CFakePlatform platform;
    CVectorPods pods;
    CRecordingViewFrame frame;
    std::unique_ptr<CListWnd> view;

    void Open(int format, int w = 600, int h = 300)
    {
        frame.SetPods(&pods);
        view = std::make_unique<CListWnd>(&frame);
        test::ShowWithClient(*view, w, h);
        view->SetListFormat(format);
        view->activateWindow();
        view->setFocus();
        QApplication::processEvents();
    }

    // The pixel centre of a cell (row text column, sample row) on screen.
    QPoint CellPoint(int col, int row) const
    {
        return QPoint(5 + (col - view->m_nPosH) * view->m_cxChar + 1,
                      (row - view->m_nPosV) * view->m_cyChar + view->m_cyChar / 2);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view.get(), key, modifiers);
    }

    QImage Render()
    {
        QImage image(view->m_rcClient.size(), QImage::Format_RGB32);
        view->RenderTo(image);
        return image;
    }
    QRect RowRect(int row) const
    {
        return QRect(0, (row - view->m_nPosV) * view->m_cyChar, view->m_rcClient.width(), view->m_cyChar);
    }
};

TEST_F(ListFixture, RecalcSetsRangesAndScrollBars)
{
    pods.AddPod(16, 100, -10);
    pods.AddPod(8, 50);
    Open(WORD);
    EXPECT_EQ(view->m_nMinV, -10);
    EXPECT_EQ(view->m_nMaxV, 90);
    EXPECT_EQ(view->m_nMaxH, 2 * 9 + 2);
    EXPECT_EQ(view->m_nPageV, 300 / view->m_cyChar);
    EXPECT_EQ(view->m_nPageH, std::min(20, (600 - 10) / view->m_cxChar));
    EXPECT_EQ(frame.m_nTriggerOffset, 10);
    EXPECT_EQ(view->verticalScrollBar()->minimum(), -10);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 90 - view->m_nPageV);
    EXPECT_EQ(frame.m_listLayout, std::make_pair(9, 0));
}

// Typing over '12 AB' in BYTE: the typed digit replaces the one at the
// caret, the caret steps over the separator; characters the format does not
// take, and typing past the end of the last row, beep; Shift ignores the key.
TEST_F(ListFixture, TypingStoresDigitsAndBeeps)
{
    pods.AddPod(16, {0x12AB, 0x0000});
    Open(BYTE);
    view->SetCaret(7, 0); // the '2' of '      12 AB'
    Key(Qt::Key_F);
    EXPECT_EQ(pods.GetSample(0, 0), 0x1FABu);
    EXPECT_EQ(view->GetCaretCol(), 9); // over the separator
    EXPECT_EQ(frame.m_nModified, 1);
    Key(Qt::Key_X);
    EXPECT_EQ(platform.m_nBeeps, 1);
    Key(Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(pods.GetSample(0, 0), 0x1FABu);
    EXPECT_EQ(platform.m_nBeeps, 1);

    view->SetCaret(11, 1); // the row end of the last row
    Key(Qt::Key_1);
    EXPECT_EQ(platform.m_nBeeps, 2);
    EXPECT_EQ(pods.GetSample(0, 1), 0u);
}

// DECIMAL: "7" over a block of three digits in three rows of an 8-bit pod
// stores 700 cut to a byte in the first row and 0 in the others.
TEST_F(ListFixture, TypingOverABlockFillsItWithZeros)
{
    pods.AddPod(8, {1, 2, 3, 4});
    Open(DECIMAL);
    view->SetCaret(7, 0);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(view->GetSelection().IsBlock());
    Key(Qt::Key_7);
    EXPECT_EQ(pods.GetSample(0, 0), 188u);
    EXPECT_EQ(pods.GetSample(0, 1), 0u);
    EXPECT_EQ(pods.GetSample(0, 2), 0u);
    EXPECT_EQ(pods.GetSample(0, 3), 4u);
    EXPECT_FALSE(view->HasSelection());
}

// Shift with Up/Down starts a row selection at the caret, with Left/Right a
// block; an upward selection reads like the same one made downward; a key
// without Shift clears it.
TEST_F(ListFixture, ShiftArrowsSelectAndPlainKeysClear)
{
    pods.AddPod(16, 40);
    Open(WORD);
    view->SetCaret(5, 6);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    const CListSelection& sel = view->GetSelection();
    EXPECT_TRUE(sel.IsRows());
    EXPECT_EQ(sel.FirstRow(), 3);
    EXPECT_EQ(sel.LastRow(), 6);
    EXPECT_EQ(view->GetCaretRow(), 3);
    Key(Qt::Key_Down);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->GetCaretRow(), 4);

    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(sel.IsBlock());
    EXPECT_EQ(sel.FirstCol(), 5);
    EXPECT_EQ(sel.LastCol(), 7);
    // A digit key keeps the selection (it types over it); Home does not.
    Key(Qt::Key_Home);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->GetCaretCol(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(view->GetCaretCol(), 9);
}

TEST_F(ListFixture, PageKeysMoveByAPageAndStopAtTheEnds)
{
    pods.AddPod(8, 1000);
    Open(DWORD);
    const int page = view->m_nPageV;
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view->GetCaretRow(), page);
    EXPECT_EQ(view->m_nPosV, page);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(view->GetCaretRow(), 0);
    EXPECT_EQ(view->m_nPosV, 0);
    for (int i = 0; i < 1000 / page + 2; ++i)
        Key(Qt::Key_PageDown);
    EXPECT_EQ(view->GetCaretRow(), 999);
    EXPECT_EQ(view->m_nPosV, 1000 - page);
}

// A press and a drag along the row make a block, a drag to another row a
// row selection; with Alt the press alone makes a block. The pane's fields
// follow; a click without a move selects nothing.
TEST_F(ListFixture, MouseDragSelectsBlocksAndRows)
{
    pods.AddPod(16, 40);
    pods.AddPod(16, 40);
    Open(DWORD);
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::AltModifier, CellPoint(14, 5));
    EXPECT_TRUE(view->GetSelection().IsBlock());
    QTest::mouseMove(vp, CellPoint(16, 2));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::AltModifier, CellPoint(16, 2));
    CListSelection sel = view->GetSelection();
    EXPECT_TRUE(sel.IsBlock());
    EXPECT_EQ(std::make_pair(sel.nRow0, sel.nRow1), std::make_pair(2, 5)); // ascending after release
    EXPECT_EQ(std::make_pair(sel.nCol0, sel.nCol1), std::make_pair(14, 16));
    EXPECT_EQ(frame.m_aSelections.back(), std::make_pair(3, 5));

    QTest::mousePress(vp, Qt::LeftButton, {}, CellPoint(3, 8));
    QTest::mouseMove(vp, CellPoint(3, 11));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, CellPoint(3, 11));
    sel = view->GetSelection();
    EXPECT_TRUE(sel.IsRows());
    EXPECT_EQ(std::make_pair(sel.FirstRow(), sel.LastRow()), std::make_pair(8, 11));
    EXPECT_EQ(view->GetCaretCol(), 18); // the row end

    QTest::mouseClick(vp, Qt::LeftButton, {}, CellPoint(4, 1));
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(frame.m_aSelections.back(), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(view->GetCaretCol(), view->GetCaretRow()), std::make_pair(4, 1));
}

// Holding the button below the view scrolls it every 100 ms and the
// selection follows.
TEST_F(ListFixture, DragBelowTheViewScrollsOnTheTimer)
{
    pods.AddPod(8, 500);
    Open(DWORD);
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, CellPoint(3, 2));
    QTest::mouseMove(vp, QPoint(20, vp->height() + 20));
    QTest::qWait(5 * CListWnd::kAutoScrollMs);
    EXPECT_GT(view->m_nPosV, 0);
    EXPECT_EQ(view->GetSelection().nRow1, view->GetCaretRow());
    EXPECT_GT(view->GetCaretRow(), view->m_nPageV - 1);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(20, vp->height() + 20));
    const int pos = view->m_nPosV;
    QTest::qWait(3 * CListWnd::kAutoScrollMs);
    EXPECT_EQ(view->m_nPosV, pos);
}

TEST_F(ListFixture, DoubleClickSelectsTheWord)
{
    pods.AddPod(32, {0x12345678, 0});
    Open(WORD); // '1234 5678'
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellPoint(6, 0));
    const CListSelection& sel = view->GetSelection();
    EXPECT_TRUE(sel.IsBlock());
    EXPECT_EQ(sel.FirstCol(), 5);
    EXPECT_EQ(sel.LastCol(), 9);
}

// Menu 139: the edit commands with the desktop's keys, Cut, Copy, Delete
// and Clear only with a selection, Paste only with something on the
// clipboard, Save Pod only over a pod field, and the pod under the mouse is
// the one saved.
TEST_F(ListFixture, ContextMenuEnablesByPlace)
{
    pods.AddPod(8, 10);
    pods.AddPod(8, 10);
    Open(DWORD); // two fields of 8 characters and a gap: 18 columns
    const auto states = [&](int x) {
        std::unique_ptr<QMenu> menu(view->CreateContextMenuAt(x));
        std::map<int, bool> enabled;
        QStringList texts;
        for (QAction* a : menu->actions()) {
            enabled[a->data().toInt()] = a->isEnabled();
            texts << a->text();
        }
        EXPECT_EQ(texts, (QStringList{"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel", "",
                                      "Clea&r\tCtrl+R", "Select &All\tCtrl+A", "", "&Save Pod"}));
        return enabled;
    };
    auto on = states(CellPoint(2, 0).x());
    for (int id : {CListWnd::ID_CUT, CListWnd::ID_COPY, CListWnd::ID_PASTE, CListWnd::ID_DELETE, CListWnd::ID_CLEAR})
        EXPECT_FALSE(on[id]) << id;
    EXPECT_TRUE(on[CListWnd::ID_SAVE_POD]);
    EXPECT_TRUE(on[CListWnd::ID_SELECT_ALL]);
    platform.SetClipboardText("1\n");
    EXPECT_TRUE(states(CellPoint(2, 0).x())[CListWnd::ID_PASTE]);
    EXPECT_EQ(view->m_nMenuPod, 1); // the left field is the higher pod
    view->OnCommand(CListWnd::ID_SAVE_POD);
    EXPECT_EQ(frame.m_aSavedPods, std::vector<int>{1});

    view->OnCommand(CListWnd::ID_SELECT_ALL);
    on = states(CellPoint(25, 0).x());
    for (int id : {CListWnd::ID_CUT, CListWnd::ID_COPY, CListWnd::ID_DELETE, CListWnd::ID_CLEAR})
        EXPECT_TRUE(on[id]) << id;
    EXPECT_FALSE(on[CListWnd::ID_SAVE_POD]);
    EXPECT_LT(view->m_nMenuPod, 0);
}

TEST_F(ListFixture, SelectAllAndSelectRowsMakeRowSelections)
{
    pods.AddPod(8, 30, -5);
    Open(DWORD);
    view->SelectAll();
    EXPECT_TRUE(view->GetSelection().IsRows());
    EXPECT_EQ(view->GetSelection().FirstRow(), 0); // pre-trigger rows are not included
    EXPECT_EQ(view->GetSelection().LastRow(), 24);
    EXPECT_EQ(view->SelectRows(10, -50), std::make_pair(10, -5));
    EXPECT_EQ(view->GetSelection().FirstRow(), -5);
    EXPECT_EQ(view->GetSelection().LastRow(), 10);

    CRecordingViewFrame empty(nullptr);
    CListWnd none(&empty);
    EXPECT_FALSE(none.SelectRows(1, 2).has_value());
}

// White background, selected rows on dark blue, red rows where a compare
// finds differences, grey rows where a pod has no data.
TEST_F(ListFixture, PaintsSelectionCompareAndInvalidRows)
{
    pods.AddPod(16, 20);
    pods.AddHole(0, 6, 1);
    Open(DWORD);
    frame.m_aDifferent = {{3, 4}};
    view->SetCompare(true, 0);
    view->SelectRows(1, 1);
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(image.width() - 3, RowRect(0).center().y()), kWhite);
    EXPECT_EQ(image.pixelColor(image.width() - 3, RowRect(1).center().y()), kSelBack);
    EXPECT_FALSE(test::HasColour(image, RowRect(0), kSelBack));
    EXPECT_TRUE(test::HasColour(image, RowRect(3), kRed));
    EXPECT_FALSE(test::HasColour(image, RowRect(2), kRed));
    EXPECT_TRUE(test::HasColour(image, RowRect(6), kGrey));
}

// A Shift+Down repaints the rows that changed, not the whole view.
TEST_F(ListFixture, SelectionChangesRepaintOnlyTheirRows)
{
    pods.AddPod(16, 100);
    Open(DWORD);
    QApplication::processEvents();
    PaintSpy spy;
    view->viewport()->installEventFilter(&spy);
    view->SetCaret(0, 4);
    QApplication::processEvents();
    spy.rects.clear();
    Key(Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_FALSE(spy.rects.empty());
    for (const QRect& rc : spy.rects)
        EXPECT_LE(rc.height(), 2 * view->m_cyChar + 1);
}

// The list view moves its partner by rows while synchronised scrolling is
// on; a move that came from the partner is not passed back.
TEST_F(ListFixture, VerticalScrollMovesThePartner)
{
    pods.AddPod(8, 1000);
    Open(DWORD);
    view->SetSync(true, 0);
    view->verticalScrollBar()->setValue(40);
    ASSERT_FALSE(frame.m_aPartner.empty());
    EXPECT_EQ(frame.m_aPartner.back(), 40);
    EXPECT_EQ(frame.m_aScrolled.back().pos, 40);
    const size_t partnerSteps = frame.m_aPartner.size();
    view->ScrollFromPartner(70);
    EXPECT_EQ(view->m_nPosV, 70);
    EXPECT_EQ(frame.m_aPartner.size(), partnerSteps);
}

// Apply on a row selection: AND with 0xFFFFFFF0 on 0x1234 gives 0x1230;
// a DECIMAL block has no bits and only loses the selection.
TEST_F(ListFixture, ApplyWorksOnTheSelection)
{
    pods.AddPod(16, {0x1234, 0x1234, 0x1234});
    Open(WORD);
    view->SelectRows(0, 1);
    const uint32_t operands[] = {0xFFFFFFF0};
    view->ApplyOperation(0, 0, 0, operands);
    EXPECT_EQ(pods.GetSample(0, 0), 0x1230u);
    EXPECT_EQ(pods.GetSample(0, 1), 0x1230u);
    EXPECT_EQ(pods.GetSample(0, 2), 0x1234u);
    EXPECT_GE(frame.m_nModified, 1);

    view->SetListFormat(DECIMAL);
    view->SetCaret(6, 2);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(view->HasSelection());
    view->ApplyOperation(0, 0, 0, operands);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(pods.GetSample(0, 2), 0x1234u);
}

// Delete of a block covering part of a pod's bits asks the dialog; Cancel
// changes nothing, Shift cell left moves the cells.
TEST_F(ListFixture, DeleteAsksHowToRemoveCells)
{
    pods.AddPod(32, std::vector<uint32_t>{0x12AB34CD});
    Open(WORD); // '12AB 34CD'
    const auto selectFirstTwo = [&] {
        view->SetCaret(0, 0);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
    };
    // Clicks the radio button of the choice (none: Cancel), then OK.
    const auto answer = [](int radioId) {
        QTimer::singleShot(0, [radioId] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete selection"));
            if (auto* radio = dialog->findChild<QWidget*>(QStringLiteral("ctl%1").arg(radioId))) {
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
                QTest::keyClick(dialog, Qt::Key_Return);
            } else {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
    };
    selectFirstTwo();
    answer(0);
    view->DeleteSelection();
    EXPECT_EQ(pods.GetSample(0, 0), 0x12AB34CDu);
    EXPECT_TRUE(view->HasSelection());

    answer(1225); // Shift cell left
    view->DeleteSelection();
    EXPECT_EQ(pods.GetSample(0, 0), 0xAB34CD00u);
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(ListFixture, DeleteOfRowsShortensThePods)
{
    pods.AddPod(8, 10);
    Open(DWORD);
    view->SetCaret(0, 2);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(pods.GetLength(0), 7);
    EXPECT_EQ(view->m_nMaxV, 7);
    EXPECT_FALSE(view->HasSelection());
}

// Copy in one view and Paste in another (two panes): a row selection
// carries every bit of every pod; Paste without a selection starts at the
// caret. A block that does not decode is not pasted.
TEST_F(ListFixture, CopyAndPasteBetweenViews)
{
    pods.AddPod(16, {0x12AB, 0x3456, 0xBEEF, 0x0001});
    Open(WORD);
    view->SelectRows(1, 2);
    Key(Qt::Key_C, Qt::ControlModifier); // the desktop's Copy key
    const auto bytes = platform.GetClipboardBlock(CClipboardBlock::kFormatName);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), size_t(1 * 4 * 4 + 8));

    CVectorPods other;
    other.AddPod(16, 5);
    CRecordingViewFrame otherFrame(&other);
    CListWnd target(&otherFrame);
    test::ShowWithClient(target, 300, 200);
    target.SetListFormat(DWORD);
    target.activateWindow();
    target.setFocus(); // the keys act in the list view that has the focus
    target.SetCaret(0, 2);
    QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier); // the desktop's Paste key
    EXPECT_EQ(other.GetSample(0, 2), 0x3456u);
    EXPECT_EQ(other.GetSample(0, 3), 0xBEEFu);
    EXPECT_EQ(other.GetSample(0, 4), 0u);
    EXPECT_EQ(otherFrame.m_nModified, 1);

    platform.SetClipboardBlock(CClipboardBlock::kFormatName, {1, 0, 0, 0, 200, 0, 0, 0}, "");
    target.SetCaret(0, 0);
    target.Paste();
    EXPECT_EQ(other.GetSample(0, 0), 0u);
    EXPECT_EQ(otherFrame.m_nModified, 1);
}

// Copy puts the rows as shown beside the block; text from another program
// pastes at the caret exactly, and a line that cannot be read is named and
// changes nothing.
TEST_F(ListFixture, TextOnTheClipboardBothWays)
{
    pods.AddPod(8, {0x55, 0x66, 0x77});
    pods.AddPod(16, {0x12AB, 0x3456, 0xBEEF});
    Open(WORD);
    view->SelectRows(0, 1);
    Key(Qt::Key_C, Qt::ControlModifier); // the desktop's Copy key
    EXPECT_EQ(platform.GetClipboardText(), "12AB         55\n3456         66\n");

    // Alt on its way to the Edit menu keeps the selection.
    Key(Qt::Key_Alt);
    EXPECT_TRUE(view->HasSelection());

    platform.SetClipboardText("0x1, 2\r\n0x3, 4\r\n");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellPoint(0, 1));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pods.Samples(1), (std::vector<uint32_t>{0x12AB, 1, 3}));
    EXPECT_EQ(pods.Samples(0), (std::vector<uint32_t>{0x55, 2, 4}));
    EXPECT_TRUE(platform.m_aMessages.empty());

    platform.SetClipboardText("9\nnine\n");
    view->SetCaret(0, 0);
    view->Paste();
    EXPECT_EQ(pods.Samples(1)[0], 0x12ABu);
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_EQ(platform.m_aMessages[0].strText,
              "The text on the clipboard cannot be pasted: line 2 has \"nine\", which is not a hexadecimal number.");
}

// Cut is Copy then Delete: the rows leave the pod and wait on the clipboard.
TEST_F(ListFixture, CutMovesRowsToTheClipboard)
{
    pods.AddPod(8, {1, 2, 3, 4});
    Open(DWORD);
    view->SelectRows(1, 2);
    view->Cut();
    EXPECT_EQ(pods.GetLength(0), 2);
    EXPECT_EQ(pods.GetSample(0, 1), 4u);
    view->SetCaret(0, 0);
    view->Paste();
    EXPECT_EQ(pods.GetSample(0, 0), 2u);
    EXPECT_EQ(pods.GetSample(0, 1), 3u);
}

// Runs the clipboard peer: "$1 copy" serves a copied block (and its text)
// while steps run; $1 is the peer, $2 the mark the copying one leaves. The
// offscreen platform keeps its clipboard inside the process, so everything
// runs on one virtual X display.
test::CProgramRun RunWithCopyingPeer(const std::string& steps)
{
    test::CTempDir dir;
    const std::string script = "\"$1\" copy \"$2\" & peer=$!\n"
                               "for i in $(seq 200); do [ -e \"$2\" ] && break; sleep 0.1; done\n" +
                               steps + "exit $status\n";
    return test::RunProgram("/usr/bin/xvfb-run",
                            {"-a", "/bin/sh", "-c", script, "sh", VARNEL_LIST_CLIPBOARD_PEER, dir.File("copied")}, dir,
                            {{"QT_QPA_PLATFORM=xcb"}, ""});
}

// Two running instances exchange a block through the desktop clipboard.
TEST(CListWndClipboardTest, CopyInOneProcessPasteInAnother)
{
    if (access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed: the offscreen platform has no clipboard shared between processes";
    const auto run = RunWithCopyingPeer("\"$1\" paste; status=$?\n"
                                        "kill $peer; wait $peer\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "12AB\n3456\nBEEF\n") << run.err;
}

// Other programs on the desktop read the copied rows as text and give
// text back: xclip reads what one instance copied, then puts text that
// another instance pastes.
TEST(CListWndClipboardTest, TextTravelsToAndFromOtherPrograms)
{
    if (access("/usr/bin/xvfb-run", X_OK) != 0 || access("/usr/bin/xclip", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run or xclip is not installed";
    const auto run = RunWithCopyingPeer("xclip -o -selection clipboard; status=$?\n"
                                        "kill $peer; wait $peer\n"
                                        "printf '0x1234\\n5678\\n' | xclip -selection clipboard\n"
                                        "\"$1\" paste || status=1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "12AB\n3456\nBEEF\n1234\n5678\n0000\n") << run.err;
}

} // namespace
} // namespace varnel
