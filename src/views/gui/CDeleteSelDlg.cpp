/*
 * Builds the delete-selection dialog from its template and fills the four position labels. On OK,
 * the checked radio button becomes the stored choice.
 */
#include "views/gui/CDeleteSelDlg.h"

#include <QLabel>
#include <QRadioButton>

namespace varnel {

CDeleteSelDlg::CDeleteSelDlg(int nStartPod, int nStartBit, int nEndPod, int nEndBit, QWidget* parent)
    : QDialog(parent), m_builder(*this)
{
    m_builder.Build(CDialogTemplates::IDD_DELETE_SEL);
    const std::pair<int, int> figures[] = {
        {IDC_START_POD, nStartPod}, {IDC_START_BIT, nStartBit}, {IDC_END_POD, nEndPod}, {IDC_END_BIT, nEndBit}};
    for (const auto& [id, value] : figures)
        m_builder.Get<QLabel>(id)->setText(QString::number(value));
}

void CDeleteSelDlg::accept()
{
    // The radio ids run in EChoice order, so id minus IDC_CLEAR is the choice: IDC_MOVE_UP gives
    // 3.
    for (int id = IDC_CLEAR; id <= IDC_MOVE_DOWN; ++id) {
        if (m_builder.Get<QRadioButton>(id)->isChecked())
            m_nChoice = id - IDC_CLEAR;
    }
    QDialog::accept();
}

} // namespace varnel
