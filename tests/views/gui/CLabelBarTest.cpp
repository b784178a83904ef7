#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "support/ViewTestHelpers.h"
#include "views/CBusCommands.h"
#include "views/CChannelTable.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CGroupDlg.h"
#include "views/gui/CTimingWnd.h"
#include "views/gui/CLabelBar.h"
#include "views/gui/CLabelEdit.h"
#include "views/gui/CSizeBar.h"

using namespace varnel;
using test::HasColour;

namespace {

// A shown frame with one 8-bit pod: eight label rows of 20 pixels.
struct Labels : testing::Test {
    test::CFakePlatform platform;
    test::CVectorPods pods;
    CDrawFrame frame;
    CLabelBar* bar = nullptr;

    void SetUp() override
    {
        pods.AddPod(8, 1000);
        frame.SetPods(&pods);
        frame.resize(600, 400);
        frame.RebuildChannels();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        bar = frame.GetLabelBar();
        ASSERT_EQ(bar->m_nRows, 8);
        ASSERT_EQ(bar->m_nRowHeight, 20);
    }

    static QPoint Row(int row) { return QPoint(30, row * 20 + 10); }
    // The labels of the visible rows, top to bottom.
    std::string Shown()
    {
        std::string s;
        for (int i = 0; i < frame.GetVisibleChannelCount(); ++i)
            s += std::string(frame.GetChannelTable().GetChannel(frame.GetVisibleChannel(i))->szLabel) + " ";
        return s;
    }
    std::string Table()
    {
        std::string s;
        for (int i = 0; i < frame.GetChannelCount(); ++i)
            s += std::string(frame.GetChannelTable().GetChannel(i)->szLabel) + " ";
        return s;
    }
    void Drag(int row, int rows)
    {
        const QPoint from = Row(row);
        const QPoint to = from + QPoint(0, rows * 20);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, (from + to) / 2);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    }
    CLabelEdit* Editor() const { return bar->GetEditor(); }
};

} // namespace

// B1 hidden: dragging B0 two rows down passes B1, B2 and B3.
TEST_F(Labels, DragPassesOverHiddenChannels)
{
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Row(1));
    EXPECT_EQ(Shown(), "B0: B2: B3: B4: B5: B6: B7: ");
    EXPECT_TRUE(bar->m_bSomeHidden);

    Drag(0, 2);
    EXPECT_EQ(Table(), "B1: B2: B3: B0: B4: B5: B6: B7: ");
    EXPECT_EQ(Shown(), "B2: B3: B0: B4: B5: B6: B7: ");
    EXPECT_EQ(bar->m_nSelected, 3);
    EXPECT_EQ(bar->m_rcLabel.center().y() / 20, 2); // the selection sits on row 2
    EXPECT_TRUE(bar->m_bReordered);

    // The last label dragged further down stays last.
    Drag(6, 3);
    EXPECT_EQ(Shown(), "B2: B3: B0: B4: B5: B6: B7: ");
    // Less than one row is no move.
    Drag(1, 0);
    EXPECT_EQ(Shown(), "B2: B3: B0: B4: B5: B6: B7: ");
    Drag(2, -2);
    EXPECT_EQ(Shown(), "B0: B2: B3: B4: B5: B6: B7: ");
}

TEST_F(Labels, RenameKeepsThePrefixAndNineCharacters)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, Row(3));
    ASSERT_TRUE(bar->OnCommand(CLabelBar::ID_RENAME));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "B3:");
    EXPECT_EQ(Editor()->m_nProtect, 3);
    QTest::keyClicks(Editor(), "CLOCK_IN");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_STREQ(frame.GetChannelTable().GetChannel(3)->szLabel, "B3:CLOCK_");

    // The fixed part resists Delete, Backspace and typing over it.
    bar->OnCommand(CLabelBar::ID_RENAME);
    CLabelEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "B3:CLOCK_");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(platform.m_nBeeps, 1);
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "B3:");
    EXPECT_EQ(platform.m_nBeeps, 2);
    edit->selectAll();
    QTest::keyClick(edit, 'X');
    EXPECT_EQ(edit->text(), "B3:");
    EXPECT_EQ(platform.m_nBeeps, 3);
    QTest::keyClick(edit, 'Y');
    EXPECT_EQ(edit->text(), "B3:Y");
    // Escape closes without committing.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_STREQ(frame.GetChannelTable().GetChannel(3)->szLabel, "B3:CLOCK_");

    // A click in the bar commits an open editor.
    bar->OnCommand(CLabelBar::ID_RENAME);
    QTest::keyClicks(Editor(), "D");
    QTest::mouseClick(bar, Qt::LeftButton, {}, Row(6));
    EXPECT_STREQ(frame.GetChannelTable().GetChannel(3)->szLabel, "B3:D");
}

TEST_F(Labels, HideShowAllAndReorderAll)
{
    EXPECT_FALSE(bar->IsCommandEnabled(CLabelBar::ID_SHOWALL));
    EXPECT_FALSE(bar->IsCommandEnabled(CLabelBar::ID_REORDERALL));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Row(2));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Row(2));
    EXPECT_EQ(Shown(), "B0: B1: B4: B5: B6: B7: ");
    EXPECT_EQ(bar->m_nSelected, -1);
    EXPECT_EQ(frame.GetTimingView()->m_nMaxV, 6); // the view redrew with fewer rows

    Drag(0, 3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, Row(0));
    bar->OnCommand(CLabelBar::ID_RENAME);
    QTest::keyClicks(Editor(), "A");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), "B1:A B4: B5: B0: B6: B7: ");

    ASSERT_TRUE(bar->IsCommandEnabled(CLabelBar::ID_SHOWALL));
    bar->OnCommand(CLabelBar::ID_SHOWALL);
    EXPECT_EQ(Shown(), "B1:A B2: B3: B4: B5: B0: B6: B7: ");
    EXPECT_FALSE(bar->IsCommandEnabled(CLabelBar::ID_SHOWALL));

    ASSERT_TRUE(bar->IsCommandEnabled(CLabelBar::ID_REORDERALL));
    bar->OnCommand(CLabelBar::ID_REORDERALL);
    EXPECT_EQ(Shown(), "B0: B1:A B2: B3: B4: B5: B6: B7: ");
    EXPECT_FALSE(bar->IsCommandEnabled(CLabelBar::ID_REORDERALL));

    // A rebuild gives every entry its default label again.
    frame.RebuildChannels();
    EXPECT_EQ(Shown(), "B0: B1: B2: B3: B4: B5: B6: B7: ");
}

TEST_F(Labels, ContextMenuGreysWhatCannotBeDone)
{
    QStringList items;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                items << a->text() + (a->isEnabled() ? "" : "-");
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, Row(4), bar->mapToGlobal(Row(4)));
    QApplication::sendEvent(bar, &event);
    EXPECT_EQ(items.join(','), "&Rename,&Color...,&Hide,&Show All-,Re&order All-,,Pod as Bi&ts,Pod as B&us,"
                               "Pod as Bus a&nd Bits,Bus in He&x,Bus in &Decimal,Bus from &Channels...");
    EXPECT_EQ(bar->m_nSelected, 4);
}

// A label's menu shows its pod as a bus: the bus row takes the pod's first
// row, named for its pod and radix; its own menu has the bus items only.
TEST_F(Labels, BusRowFromTheLabelMenu)
{
    const auto menuItems = [this](int row) {
        QStringList items;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    items << a->text() + (a->isChecked() ? "*" : "");
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, Row(row), bar->mapToGlobal(Row(row)));
        QApplication::sendEvent(bar, &event);
        return items.join(',');
    };
    menuItems(3);
    ASSERT_TRUE(bar->OnCommand(CBusCommands::ID_BOTH));
    EXPECT_EQ(frame.GetChannelTable().GetPodDisplay(0).eMode, BusMode::Both);
    EXPECT_EQ(frame.GetTimingView()->Geometry().m_nMaxV, 9); // the bus row and eight bits
    EXPECT_EQ(bar->HitTest(Row(0)), -1);                     // the bus row is no label
    EXPECT_EQ(bar->HitTest(Row(1)), 0);
    const QImage image = bar->grab().toImage();
    EXPECT_TRUE(HasColour(image, QRect(0, 0, 73, 20), QColor::fromRgb(PodDisplay{}.crColor)));
    EXPECT_EQ(menuItems(0), "Pod as Bi&ts,Pod as B&us,Pod as Bus a&nd Bits*,Bus in He&x*,Bus in &Decimal,"
                            "Bus from &Channels...");
    ASSERT_TRUE(bar->OnCommand(CBusCommands::ID_BITS));
    EXPECT_EQ(frame.GetTimingView()->Geometry().m_nMaxV, 8);
    EXPECT_EQ(bar->HitTest(Row(0)), 0);

    // A group's row is named after the group; its menu has the group's
    // items, and Remove Group gives the channels their rows back.
    ASSERT_EQ(CBusCommands::NewGroup(frame.GetChannelTable(), "ADDR", {5, 2}, false, false, true), 0);
    frame.GetTimingView()->Redraw(true);
    EXPECT_EQ(frame.GetTimingView()->Geometry().m_nMaxV, 7); // g0 takes B2's row, B5 has none
    EXPECT_EQ(bar->HitTest(Row(2)), -1);
    EXPECT_EQ(menuItems(2), "Group as B&us*,Group as Bus a&nd Bits,Bus in He&x*,Bus in &Decimal,&Remove Group,"
                            "Bus from &Channels...");
    ASSERT_TRUE(bar->OnCommand(CBusCommands::ID_DEC));
    EXPECT_EQ(frame.GetChannelTable().GetBusDisplay(BusRef::Group(0)).bHex, false);
    EXPECT_EQ(frame.GetTimingView()->m_szStatus, "Bus ADDR shown as a bus in decimal");
    ASSERT_TRUE(bar->OnCommand(CBusCommands::ID_BITS));
    EXPECT_EQ(frame.GetChannelTable().GetGroupCount(), 0);
    EXPECT_EQ(frame.GetTimingView()->m_szStatus, "Bus ADDR removed");
    EXPECT_EQ(frame.GetTimingView()->Geometry().m_nMaxV, 8);
}

// Ctrl+click marks one label, Shift+click the labels from the last Ctrl+click
// on; Bus from Channels starts with the marked channels checked, and a
// plain click clears the marks.
TEST_F(Labels, MarkedLabelsMakeANewBusRow)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, Row(1));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, Row(6));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, Row(3));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ShiftModifier, Row(5));
    EXPECT_EQ(bar->m_aMarked, (std::vector<int>{1, 6, 3, 4, 5}));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, Row(6)); // unmarked again
    EXPECT_EQ(bar->m_aMarked, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(frame.GetTimingView()->m_szStatus, "4 channels marked for Bus from Channels...");
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(image.pixelColor(70, 30), QColor(64, 64, 64));    // B1 marked
    EXPECT_EQ(image.pixelColor(70, 50), QColor(128, 128, 128)); // B2 not

    // the dialog opens with them checked; OK makes the group
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<CGroupDlg*>(QApplication::activeModalWidget()))
            dlg->accept();
    });
    ASSERT_TRUE(bar->OnCommand(CBusCommands::ID_GROUP));
    ASSERT_EQ(frame.GetChannelTable().GetGroupCount(), 1);
    EXPECT_EQ(frame.GetChannelTable().GetGroup(0)->aChannels, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_TRUE(bar->m_aMarked.empty());
    EXPECT_EQ(frame.GetTimingView()->m_szStatus, "Bus G1 shown as a bus in hexadecimal");

    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, Row(0));
    QTest::mouseClick(bar, Qt::LeftButton, {}, Row(0));
    EXPECT_TRUE(bar->m_aMarked.empty());
}

TEST_F(Labels, LabelsPaintInTheirColoursAndTheSelection)
{
    QImage image = bar->grab().toImage();
    // B1 is red, B2 blue, B3 green; the rows' text lies in their 20 pixels.
    EXPECT_TRUE(HasColour(image, QRect(0, 20, 73, 20), QColor(255, 0, 0)));
    EXPECT_TRUE(HasColour(image, QRect(0, 40, 73, 20), QColor(0, 0, 255)));
    EXPECT_FALSE(HasColour(image, QRect(0, 40, 73, 20), QColor(255, 0, 0)));
    EXPECT_EQ(image.pixelColor(70, 300), QColor(128, 128, 128)); // below the rows: the bar

    QTest::mouseClick(bar, Qt::LeftButton, {}, Row(1));
    image = bar->grab().toImage();
    EXPECT_EQ(image.pixelColor(70, 30), QColor(0, 0, 128));
    EXPECT_TRUE(HasColour(image, QRect(0, 20, 73, 20), Qt::white));
    EXPECT_FALSE(HasColour(image, QRect(0, 20, 73, 20), QColor(255, 0, 0)));
}

// At the smallest zoom (rows of 12 pixels, lower than the font) every
// label, descenders and all, stays inside its own row, and the selection
// covers only its row.
TEST_F(Labels, LabelsStayInTheirRowsAtTheSmallestZoom)
{
    for (int i = 0; i < 8; ++i)
        std::snprintf(frame.GetChannelTable().GetChannel(i)->szLabel, 12, "Bgjy%d:", i);
    CTimingWnd* view = frame.GetTimingView();
    view->ZoomOut();
    view->ZoomOut();
    ASSERT_EQ(bar->m_nRowHeight, 12);
    const int h = bar->m_nRowHeight;
    QImage image = bar->grab().toImage();
    const QImage blank = [&] {
        QImage b(image.size(), image.format());
        b.fill(QColor(128, 128, 128));
        return b;
    }();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QColor colour = QColor::fromRgb(CChannelTable::CycleColor(i));
        // The small font's strokes blend with the bar: the row shows text.
        EXPECT_NE(image.copy(1, i * h, 70, h), blank.copy(1, i * h, 70, h));
        EXPECT_FALSE(HasColour(image, QRect(0, 0, 73, i * h), colour));
        EXPECT_FALSE(HasColour(image, QRect(0, (i + 1) * h, 73, 8 * h), colour));
    }

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 2 * h + h / 2));
    image = bar->grab().toImage();
    EXPECT_EQ(image.pixelColor(70, 2 * h + h / 2), QColor(0, 0, 128));
    EXPECT_FALSE(HasColour(image, QRect(0, h, 73, h), QColor(0, 0, 128)));
    EXPECT_FALSE(HasColour(image, QRect(0, 3 * h, 73, h), QColor(0, 0, 128)));
}

// The list view reports rows of one character height; with 5 pre-trigger
// samples at the top the column runs from -5 and the trigger picture sits on
// the sixth line.
TEST(CLabelBarList, LocationsAndTheTriggerRow)
{
    test::CVectorPods pods;
    pods.AddPod(8, 100, -5);
    CDrawFrame frame;
    frame.SetPods(&pods);
    frame.resize(400, 300);
    frame.RebuildChannels();
    frame.SetViewType(1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CLabelBar* bar = frame.GetLabelBar();
    const int cy = bar->m_cyChar;
    frame.SetBarUnits(ViewBar::Left, cy, 12, 1);
    frame.SetBarValue(ViewBar::Left, 1, -5, true);
    const QImage image = bar->grab().toImage();
    const QColor yellow(255, 255, 0);
    // Rows 0..4 show locations (yellow digits at the right of the column).
    EXPECT_TRUE(HasColour(image, QRect(40, 0, 30, 5 * cy), yellow));
    // The sixth row carries the trigger picture, not yellow digits where it covers.
    const QImage blank = [&] {
        frame.SetBarValue(ViewBar::Left, 1, 1, true);
        return bar->grab().toImage();
    }();
    EXPECT_NE(image.copy(0, 5 * cy, 65, cy), blank.copy(0, 5 * cy, 65, cy));

    EXPECT_TRUE(bar->IsCommandEnabled(CLabelBar::ID_GOTO));
    EXPECT_FALSE(bar->IsCommandEnabled(CLabelBar::ID_RENAME));
    bar->OnCommand(CLabelBar::ID_HEXADECIMAL);
    EXPECT_TRUE(bar->m_bHex);
    EXPECT_TRUE(frame.GetSizeBar()->IsHex());
    frame.SetBarValue(ViewBar::Left, 1, 31, true);
    bar->OnCommand(CLabelBar::ID_GOTO);
    ASSERT_NE(bar->GetEditor(), nullptr);
    EXPECT_EQ(bar->GetEditor()->text(), "1F");
    EXPECT_EQ(bar->GetEditor()->selectedText(), "1F");
    // Switching the view type closes the editor without committing it.
    frame.SetViewType(0);
    EXPECT_EQ(bar->GetEditor(), nullptr);
}

// Scrolling the timing view down one row moves the labels and the selection
// with the rows.
TEST(CLabelBarScroll, SelectionFollowsTheRows)
{
    test::CVectorPods pods;
    pods.AddPod(32, 100);
    CDrawFrame frame;
    frame.SetPods(&pods);
    frame.resize(400, 200);
    frame.RebuildChannels();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CLabelBar* bar = frame.GetLabelBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 2 * 20 + 10));
    ASSERT_EQ(bar->m_nSelected, 2);
    frame.GetTimingView()->verticalScrollBar()->setValue(1);
    EXPECT_EQ(bar->m_nFirstRow, 1);
    EXPECT_EQ(bar->m_nSelected, 2);
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(image.pixelColor(70, 30), QColor(0, 0, 128)); // row 1 now holds B2
    EXPECT_NE(image.pixelColor(70, 50), QColor(0, 0, 128));
    EXPECT_TRUE(HasColour(image, QRect(0, 0, 73, 20), QColor(255, 0, 0))); // B1 on top
}
