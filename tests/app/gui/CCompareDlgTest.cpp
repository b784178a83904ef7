/*
 * These tests check CCompareDlg, which is built from a CCompareSettings and three numbers. The
 * first two numbers appear in the output and input width labels, and the third is the highest
 * length. Helpers look up controls by id, type text into a spin box's line edit and press OK or
 * Cancel. The tests cover the opening state, the limits of the arrows, and which typed values OK
 * writes back into the settings.
 */
#include "app/gui/CCompareDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/CCompareSettings.h"

namespace varnel {
namespace {

QSpinBox* Spin(const CCompareDlg& dlg, int id)
{
    // qobject_cast yields null if the control with that id is not a spin box.
    return qobject_cast<QSpinBox*>(dlg.Control(id));
}

void Type(QSpinBox* spin, const QString& text)
{
    // Typing goes through the spin box's own line edit. selectAll makes the keys replace the value
    // rather than add to it, and each key is checked as it is typed.
    auto* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// OK (1) or Cancel (2).
void Click(const CCompareDlg& dlg, int id)
{
    qobject_cast<QAbstractButton*>(dlg.Control(id))->click();
}

TEST(CCompareDlg, OpensWithTheSettingsAndTheArrowsKeepTheirLimits)
{
    CCompareSettings s;
    s.m_nMode = 2;
    s.m_nWidth = 8;
    s.m_nLength = 2048;
    // With widths 16 and 8 the width spin tops out at 8, the narrower one, and the length spin is
    // limited to 0 through 2560.
    CCompareDlg dlg(s, 16, 8, 2560);
    EXPECT_EQ(dlg.windowTitle(), "Compare setting");
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(dlg.Control(CCompareDlg::IDC_FROM_PRESENT))->isChecked());
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(CCompareDlg::IDC_OUT_WIDTH))->text(), "16");
    EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(CCompareDlg::IDC_IN_WIDTH))->text(), "8");
    // The arrows and the edit are one control, known under both ids.
    EXPECT_EQ(dlg.Control(CCompareDlg::IDC_WIDTH), dlg.Control(CCompareDlg::IDC_WIDTH_SPIN));
    QSpinBox* width = Spin(dlg, CCompareDlg::IDC_WIDTH);
    EXPECT_EQ(width->value(), 8);
    width->stepUp();
    EXPECT_EQ(width->value(), 8); // the narrower pane has 8 bits
    width->setValue(0);
    width->stepDown();
    EXPECT_EQ(width->value(), 0);
    QSpinBox* length = Spin(dlg, CCompareDlg::IDC_LENGTH);
    EXPECT_EQ(length->value(), 2048);
    length->setValue(0);
    length->stepDown();
    EXPECT_EQ(length->value(), 0);
    length->setValue(2560);
    length->stepUp();
    EXPECT_EQ(length->value(), 2560);
    for (int id : {CCompareDlg::IDC_OUT_START_BIT, CCompareDlg::IDC_IN_START_BIT})
        EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
    // Each start-bit maximum is its width minus one: 16 gives 15 and 8 gives 7.
    EXPECT_EQ(Spin(dlg, CCompareDlg::IDC_OUT_START_BIT)->maximum(), 15);
    EXPECT_EQ(Spin(dlg, CCompareDlg::IDC_IN_START_BIT)->maximum(), 7);
}

TEST(CCompareDlg, OkStoresTheChoicesAndKeepsALengthOrWidthOfZeroOut)
{
    CCompareSettings s;
    s.m_nLength = 500;
    s.m_nWidth = 32;
    {
        CCompareDlg dlg(s, 32, 32, 2048);
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(dlg.Control(CCompareDlg::IDC_FROM_ZERO))->isChecked());
        qobject_cast<QAbstractButton*>(dlg.Control(CCompareDlg::IDC_FROM_PRESENT))->click();
        Type(Spin(dlg, CCompareDlg::IDC_WIDTH), "12");
        Type(Spin(dlg, CCompareDlg::IDC_LENGTH), "0");
        Click(dlg, 1);
    }
    // Clicking the FROM_PRESENT radio stores mode 2, the same mode that checked this radio in the
    // first test.
    EXPECT_EQ(s.m_nMode, 2);
    EXPECT_EQ(s.m_nWidth, 12);
    // A length of 0 is not stored, so the earlier 500 stays.
    EXPECT_EQ(s.m_nLength, 500);
    {
        CCompareDlg dlg(s, 32, 32, 2048);
        Type(Spin(dlg, CCompareDlg::IDC_LENGTH), "1000");
        Type(Spin(dlg, CCompareDlg::IDC_WIDTH), "40"); // the 0 would pass 32: refused
        Click(dlg, 1);
    }
    EXPECT_EQ(s.m_nLength, 1000);
    // Typing "40" keeps only the "4", because the "0" was refused.
    EXPECT_EQ(s.m_nWidth, 4);
    {
        CCompareDlg dlg(s, 32, 32, 2048);
        Type(Spin(dlg, CCompareDlg::IDC_WIDTH), "0");
        Click(dlg, 1);
    }
    EXPECT_EQ(s.m_nWidth, 4);
    // Cancel stores nothing; a mode only a setup file sets selects no radio.
    s.m_nMode = 3;
    {
        CCompareDlg dlg(s, 32, 32, 2048);
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(dlg.Control(CCompareDlg::IDC_FROM_ZERO))->isChecked());
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(dlg.Control(CCompareDlg::IDC_FROM_PRESENT))->isChecked());
        Type(Spin(dlg, CCompareDlg::IDC_LENGTH), "7");
        Click(dlg, 1);
        // With no radio checked, OK leaves the unusual mode as it was but still stores the length.
        EXPECT_EQ(s.m_nMode, 3);
        EXPECT_EQ(s.m_nLength, 7);
    }
    {
        CCompareDlg dlg(s, 32, 32, 2048);
        Type(Spin(dlg, CCompareDlg::IDC_LENGTH), "9");
        Click(dlg, 2);
    }
    EXPECT_EQ(s.m_nLength, 7);
}

TEST(CCompareDlg, RendersForALook)
{
    // The picture is written only when this environment variable names a folder; otherwise the
    // test is skipped.
    const char* dir = std::getenv("VARNEL_SHOT_DIR");
    if (dir == nullptr)
        GTEST_SKIP() << "set VARNEL_SHOT_DIR to keep a picture";
    CCompareSettings s;
    s.m_nLength = 2560;
    CCompareDlg dlg(s, 16, 8, 2560);
    dlg.show();
    dlg.grab().save(QString::fromUtf8(dir) + "/compare-dlg.png");
}

} // namespace
} // namespace varnel
