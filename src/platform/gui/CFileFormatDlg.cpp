#include "platform/gui/CFileFormatDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

namespace varnel {

namespace {

// The widths of the items of the Width combo box, in their order.
constexpr int kWidths[] = {32, 16, 12, 8};

int WidthItem(int nSampleBits)
{
    switch (nSampleBits) {
    case 32:
        return 0;
    case 16:
        return 1;
    case 12:
        return 2;
    default:
        return 3;
    }
}

} // namespace

CFileFormatDlg::CFileFormatDlg(const CFileFormatRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request), m_builder(*this)
{
    m_builder.Build(CDialogTemplates::IDD_FILE_FORMAT);
    ShowFileFigures();
    InitLengthOption();
    InitReadOption();
    InitBitsOption();
}

void CFileFormatDlg::ShowFileFigures()
{
    // A name too long for its field can still be read in full in the tooltip.
    auto* name = m_builder.Get<QLabel>(IDC_FILE_NAME);
    name->setText(QString::fromStdString(m_request.strTitle));
    name->setToolTip(name->text());
    m_builder.Get<QLabel>(IDC_SAMPLE_BITS)->setText(QString::number(m_request.nSampleBits));
    m_builder.Get<QLabel>(IDC_POST_TRIGGER)->setText(QString::number(m_request.nPostTrigger));
    m_builder.Get<QLabel>(IDC_PRE_TRIGGER)->setText(QString::number(m_request.nTriggerAddress));
}

void CFileFormatDlg::InitLengthOption()
{
    // The end can be any sample of the file; it is never before the start,
    // so the field's lower limit follows the From choice.
    QSpinBox* end = Spin(IDC_END_EDIT);
    end->setRange(0, std::max(0, m_request.nSampleCount));
    end->setValue(m_request.nSampleCount);
    auto update = [this] { UpdateEndField(); };
    connect(m_builder.Get<QAbstractButton>(IDC_END), &QAbstractButton::toggled, this, update);
    connect(m_builder.Get<QAbstractButton>(IDC_BEGINNING), &QAbstractButton::toggled, this, update);
    UpdateEndField();
}

void CFileFormatDlg::InitReadOption()
{
    int id = m_request.nReadOption == 1   ? IDC_MULTIPLEXED
             : m_request.nReadOption == 2 ? IDC_SIGN_EXTENDED
                                          : IDC_ZERO_FILLED;
    m_builder.Get<QAbstractButton>(id)->setChecked(true);
}

void CFileFormatDlg::InitBitsOption()
{
    QSpinBox* startBit = Spin(IDC_START_BIT_EDIT);
    startBit->setRange(0, 24);
    startBit->setSingleStep(4);
    startBit->setValue(0);
    m_builder.Get<QComboBox>(IDC_WIDTH)->setCurrentIndex(WidthItem(m_request.nSampleBits));
}

void CFileFormatDlg::UpdateEndField()
{
    QSpinBox* end = Spin(IDC_END_EDIT);
    int start = IsChecked(IDC_BEGINNING) ? 0 : std::clamp(m_request.nTriggerAddress, 0, end->maximum());
    end->setMinimum(start);
    end->setEnabled(!IsChecked(IDC_END));
}

CFileFormatChoice CFileFormatDlg::Choice() const
{
    CFileFormatChoice choice;
    choice.nStart = IsChecked(IDC_BEGINNING) ? 0 : m_request.nTriggerAddress;
    choice.nEnd = IsChecked(IDC_END) ? m_request.nSampleCount : Spin(IDC_END_EDIT)->value();
    choice.nStartBit = Spin(IDC_START_BIT_EDIT)->value();
    int item = m_builder.Get<QComboBox>(IDC_WIDTH)->currentIndex();
    choice.nWidth = kWidths[std::clamp(item, 0, 3)];
    choice.nReadOption = IsChecked(IDC_MULTIPLEXED) ? 1 : IsChecked(IDC_SIGN_EXTENDED) ? 2 : 3;
    return choice;
}

void CFileFormatDlg::accept()
{
    // A number typed out of range is clamped to the nearest allowed value.
    Spin(IDC_END_EDIT)->interpretText();
    Spin(IDC_START_BIT_EDIT)->interpretText();
    QDialog::accept();
}

bool CFileFormatDlg::IsChecked(int id) const
{
    return m_builder.Get<QAbstractButton>(id)->isChecked();
}

QSpinBox* CFileFormatDlg::Spin(int id) const
{
    return m_builder.Get<QSpinBox>(id);
}

} // namespace varnel
