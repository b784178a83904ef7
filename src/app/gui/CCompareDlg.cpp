/*
 * Runs the Compare setting dialog over a CCompareSettings held by reference. The constructor
 * builds the controls from the compare template and shows both pane widths. It checks the mode
 * button and gives each spin box its range and starting value through InitNumber. accept first
 * commits any half-typed spin text, then copies the mode, length, width and start bits back into
 * the settings before closing.
 */
#include "app/gui/CCompareDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

#include "app/CCompareSettings.h"
#include "resources/CDialogTemplates.h"

namespace varnel {

namespace {

// Upper bound for the width spin box, applied after taking the narrower pane width; e.g. panes of
// 64 and 40 channels give min 40, clamped down to 32.
constexpr int kMaxWidth = 32;

} // namespace

CCompareDlg::CCompareDlg(CCompareSettings& settings, int outWidth, int inWidth, int dataLength, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_builder(*this)
{
    m_builder.Build(CDialogTemplates::IDD_COMPARE);
    m_builder.Get<QLabel>(IDC_OUT_WIDTH)->setText(QString::number(outWidth));
    m_builder.Get<QLabel>(IDC_IN_WIDTH)->setText(QString::number(inWidth));
    // Any other stored mode leaves both radio buttons unchecked.
    if (settings.m_nMode == 1 || settings.m_nMode == 2)
        m_builder.Get<QAbstractButton>(settings.m_nMode == 1 ? IDC_FROM_ZERO : IDC_FROM_PRESENT)->setChecked(true);
    // A width of 0 may be typed: OK then keeps the width in force.
    const int maxWidth = std::clamp(std::min(outWidth, inWidth), 1, kMaxWidth);
    // The range starts at 0, not 1, so 0 can be typed; e.g. widths 8 and 16 give 0..8, while two
    // widths of 0 still give 0..1 through the clamp.
    InitNumber(IDC_WIDTH, 0, maxWidth, settings.m_nWidth);
    // The arrows stop where the data ends; a longer length stays if it was set.
    InitNumber(IDC_LENGTH, 0, std::max({settings.m_nLength, dataLength, 0}), settings.m_nLength);
    // Start bits range over 0..width-1; a pane width of 0 gives 0..0 instead of a negative upper
    // bound.
    InitNumber(IDC_OUT_START_BIT, 0, std::max(outWidth - 1, 0), settings.m_nOutStartBit);
    InitNumber(IDC_IN_START_BIT, 0, std::max(inWidth - 1, 0), settings.m_nInStartBit);
}

QSpinBox* CCompareDlg::Spin(int id) const
{
    return m_builder.Get<QSpinBox>(id);
}

void CCompareDlg::InitNumber(int id, int lo, int hi, int value)
{
    QSpinBox* spin = Spin(id);
    spin->setRange(lo, hi);
    spin->setValue(value);
}

void CCompareDlg::accept()
{
    // interpretText commits text still being edited, so the value() reads below see what was typed
    // and not the last committed number.
    for (int id : {IDC_LENGTH, IDC_WIDTH, IDC_OUT_START_BIT, IDC_IN_START_BIT})
        Spin(id)->interpretText();
    // With neither button checked, the stored mode is left as it was.
    if (m_builder.Get<QAbstractButton>(IDC_FROM_ZERO)->isChecked())
        m_settings.m_nMode = 1;
    else if (m_builder.Get<QAbstractButton>(IDC_FROM_PRESENT)->isChecked())
        m_settings.m_nMode = 2;
    // A length or width of 0 keeps the one in force.
    if (const int length = Spin(IDC_LENGTH)->value(); length != 0)
        m_settings.m_nLength = length;
    if (const int width = Spin(IDC_WIDTH)->value(); width != 0)
        m_settings.m_nWidth = width;
    m_settings.m_nOutStartBit = Spin(IDC_OUT_START_BIT)->value();
    m_settings.m_nInStartBit = Spin(IDC_IN_START_BIT)->value();
    QDialog::accept();
}

} // namespace varnel
