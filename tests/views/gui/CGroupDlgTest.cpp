#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/CVectorPods.h"
#include "views/CChannelTable.h"
#include "views/gui/CGroupDlg.h"

using namespace varnel;

// The channels listed in the label bar's order with check boxes; OK only
// with 1 to 32 checked; the checked channels in list order make the group,
// lowest bit first unless "Highest bit first".
TEST(CGroupDlgTest, CheckedChannelsInListOrderMakeTheGroup)
{
    test::CVectorPods pods;
    pods.AddPod(4, 10);
    pods.AddPod(4, 10);
    CChannelTable table;
    table.Rebuild(&pods);
    table.MoveByVisible(6, -6); // B6 first in the list

    CGroupDlg dlg(table, {0}, nullptr);
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("channels"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("B6:  (pod 1 bit 2)"));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked); // the preselected entry, B0
    QPushButton* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(ok->isEnabled()); // nothing checked

    for (int i : {0, 2, 5})
        list->item(i)->setCheckState(Qt::Checked); // B6, B1, B4
    EXPECT_EQ(dlg.GetChosen(), (std::vector<int>{6, 1, 4}));
    auto* order = dlg.findChild<QLabel*>(QStringLiteral("order"));
    EXPECT_EQ(order->text(), QStringLiteral("3 bits: lowest B6, highest B4"));
    dlg.findChild<QCheckBox*>(QStringLiteral("highestFirst"))->setChecked(true);
    EXPECT_EQ(order->text(), QStringLiteral("3 bits: lowest B4, highest B6"));
    dlg.findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral(" CTRL "));
    QTimer::singleShot(0, &dlg, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    const int g = dlg.AddTo(table);
    ASSERT_EQ(g, 0);
    EXPECT_EQ(table.GetGroup(g)->szName, "CTRL");
    EXPECT_EQ(table.GetGroup(g)->aChannels, (std::vector<int>{4, 1, 6}));
    EXPECT_EQ(table.GetBusDisplay(BusRef::Group(g)), (PodDisplay{BusMode::Bus, true}));
}
