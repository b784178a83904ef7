/*
 * Tests the signal file dialog, which answers QFileDialog's acceptMode and testOption and is built
 * from a CFileDialogRequest. SaveRequest makes a save request whose second filter carries the Time
 * Column box. SelectFilter changes the filter by keyboard in the dialog's own combo box. The tests
 * then check the box's visibility, its remembered state, the extension added to the saved name,
 * and how filter labels are formed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "platform/gui/CSignalFileDlg.h"

using namespace varnel;

namespace {

// The filters use the "label|pattern" form, and filter 1 (ASCII) is the one with the Time Column
// box. The initial name "run" has no extension, so the default or filter extension gets added.
CFileDialogRequest SaveRequest(const QString& folder, bool bTimeColumn)
{
    CFileDialogRequest r;
    r.bSave = true;
    r.strTitle = "Save Signal File";
    r.aFilters = {"Sorelscope (*.sig)|*.sig", "ASCII (*.asc)|*.asc"};
    r.nFilterIndex = 0;
    r.strDefaultExt = "sig";
    r.strInitialPath = (folder + QStringLiteral("/run")).toStdString();
    r.nTimeColumnFilter = 1;
    r.bTimeColumn = bTimeColumn;
    return r;
}

// Chooses a filter the way a user does: in the file type combo box, by keyboard.
void SelectFilter(CSignalFileDlg& dlg, int index)
{
    // An ASSERT inside this void helper only returns from the helper, and the test then goes on.
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    // Each Down or Up key moves the selection one item until the wanted index is reached.
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
    ASSERT_EQ(dlg.FilterIndex(), index);
}

} // namespace

// The box shows only with the text filter, keeps the user's choice while
// the filter changes and counts only when that filter is selected.
TEST(CSignalFileDlgTest, TimeColumnFollowsTheFilterAndKeepsTheChoice)
{
    QTemporaryDir dir;
    CSignalFileDlg dlg(SaveRequest(dir.path(), true));
    dlg.show();
    QCheckBox* box = dlg.TimeColumnBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Time Column"));
    EXPECT_FALSE(box->isVisible());
    // Filter 0 hides the box, and Result reports false even though the request asked for the time
    // column.
    EXPECT_FALSE(dlg.Result().bTimeColumn);

    SelectFilter(dlg, 1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(dlg.Result().bTimeColumn);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(dlg.Result().bTimeColumn);

    SelectFilter(dlg, 0);
    EXPECT_FALSE(box->isVisible());
    SelectFilter(dlg, 1);
    EXPECT_TRUE(box->isVisible());
    // The unchecked state survived the box being hidden and shown again.
    EXPECT_FALSE(box->isChecked());
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(dlg.Result().bTimeColumn);
    SelectFilter(dlg, 0);
    // The box is still checked, but with filter 0 selected it no longer counts.
    EXPECT_FALSE(dlg.Result().bTimeColumn);
    EXPECT_EQ(dlg.Result().nFilterIndex, 0);
}

// A name typed without extension gets the selected filter's extension.
TEST(CSignalFileDlgTest, SavedNameTakesTheSelectedFiltersExtension)
{
    QTemporaryDir dir;
    CSignalFileDlg dlg(SaveRequest(dir.path(), false));
    dlg.show();
    // The default extension "sig" is appended to "run"; after switching to filter 1, "asc"
    // replaces it.
    EXPECT_EQ(QString::fromStdString(dlg.Result().strPath), dir.path() + QStringLiteral("/run.sig"));
    SelectFilter(dlg, 1);
    EXPECT_EQ(QString::fromStdString(dlg.Result().strPath), dir.path() + QStringLiteral("/run.asc"));
    EXPECT_FALSE(dlg.Result().bTimeColumn);
    EXPECT_FALSE(dlg.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
}

TEST(CSignalFileDlgTest, OpenDialogHasNoTimeColumn)
{
    CFileDialogRequest r;
    r.strTitle = "Open Signal File";
    r.aFilters = {"Sorelscope (*.sig)|*.sig"};
    r.nTimeColumnFilter = 0;
    CSignalFileDlg dlg(r);
    // An open request gets no box at all, so TimeColumnBox gives nullptr.
    EXPECT_EQ(dlg.TimeColumnBox(), nullptr);
    EXPECT_EQ(dlg.acceptMode(), QFileDialog::AcceptOpen);
}

TEST(CSignalFileDlgTest, FilterLabelsNameTheirPatternsOnce)
{
    // A pattern already in the label is not added again; several patterns separated by ';' are
    // listed in parentheses, separated by spaces.
    EXPECT_EQ(CSignalFileDlg::NameFilters({"Sorelscope (*.sig)|*.sig", "Data|*.sig;*.glf"}),
              (QStringList{QStringLiteral("Sorelscope (*.sig)"), QStringLiteral("Data (*.sig *.glf)")}));
}
