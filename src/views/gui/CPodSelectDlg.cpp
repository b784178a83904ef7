/*
 * Builds the pod selection dialog from its template, appends the caption and a colon to the total
 * label and shows the pod count. It fills the combo box with entries "<Pod> 1" to "<Pod> n", first
 * selected; GetPod reads its index back.
 */
#include "views/gui/CPodSelectDlg.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "resources/CStringTable.h"

namespace varnel {

namespace {

constexpr int IDS_POD = 61223; // "Pod"

} // namespace

CPodSelectDlg::CPodSelectDlg(int nPods, const QString& caption, QWidget* parent) : QDialog(parent), m_builder(*this)
{
    m_builder.Build(CDialogTemplates::IDD_POD_SELECT);
    auto* total = m_builder.Get<QLabel>(IDC_TOTAL);
    total->setText(total->text() + caption + QLatin1Char(':'));
    m_builder.Get<QLabel>(IDC_POD_COUNT)->setText(QString::number(nPods));
    auto* combo = m_builder.Get<QComboBox>(IDC_POD);
    const QString pod = QString::fromStdString(CStringTable::Load(IDS_POD));
    // An nPods of zero or less adds no entry.
    for (int i = 1; i <= nPods; ++i)
        combo->addItem(QStringLiteral("%1 %2").arg(pod).arg(i));
    combo->setCurrentIndex(0);
}

int CPodSelectDlg::GetPod() const
{
    // An empty combo reports -1, which becomes 0.
    return std::max(0, m_builder.Get<QComboBox>(IDC_POD)->currentIndex());
}

} // namespace varnel
