#include "app/gui/CQtProgress.h"

#include "app/gui/CProgressDlg.h"

namespace varnel {

CQtProgress::CQtProgress(bool bShowClose, QWidget* parent) : m_pDlg(new CProgressDlg(bShowClose, parent)) {}

CQtProgress::~CQtProgress()
{
    if (m_pDlg)
        m_pDlg->Close(-1);
}

void CQtProgress::SetTitle(const std::string& text)
{
    if (m_pDlg)
        m_pDlg->SetTitle(QString::fromStdString(text));
}

void CQtProgress::SetMessage(const std::string& text, bool bAppend)
{
    if (m_pDlg)
        m_pDlg->SetMessage(QString::fromStdString(text), bAppend);
}

void CQtProgress::SetRange(int lo, int hi)
{
    if (m_pDlg)
        m_pDlg->SetRange(lo, hi);
}

void CQtProgress::SetPos(int pos)
{
    if (m_pDlg)
        m_pDlg->SetPos(pos);
}

void CQtProgress::AllowCancel()
{
    if (m_pDlg)
        m_pDlg->AllowCancel();
}

bool CQtProgress::IsCancelled()
{
    // A window closed under the operation counts as Cancel.
    return !m_pDlg || m_pDlg->IsCancelled();
}

void CQtProgress::Close(int seconds)
{
    // After Close the window runs on its own; this report lets go of it.
    if (m_pDlg)
        m_pDlg->Close(seconds);
    m_pDlg.clear();
}

} // namespace varnel
