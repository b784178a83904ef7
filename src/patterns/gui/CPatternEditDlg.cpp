#include "patterns/gui/CPatternEditDlg.h"

#include <QKeyEvent>

#include "patterns/CPatternListEditor.h"
#include "patterns/gui/CPatternListBox.h"
#include "patterns/gui/CPatternListButtons.h"
#include "platform/IPlatform.h"
#include "resources/CDialogTemplates.h"

namespace varnel {

namespace {

constexpr int kPaneBits = 32; // the width of every pattern of a pane without a board

} // namespace

CPatternEditDlg::CPatternEditDlg(CPatternList& list, QWidget* parent)
    : QDialog(parent), m_builder(*this),
      m_pEditor(std::make_unique<CPatternListEditor>(list, kPaneBits, CPatternListEditor::EReplace::InsertAfter))
{
    CPatternListButtons::SubstituteList(m_builder, &m_pList);
    m_builder.Build(CDialogTemplates::IDD_PATTERN_EDIT);
    m_pButtons = new CPatternListButtons(m_builder, *m_pEditor, this);
}

CPatternEditDlg::~CPatternEditDlg()
{
    // The rows go before the editor they write into.
    m_pList->SetEditor(nullptr);
}

bool CPatternEditDlg::Edit(CPatternList& list, QWidget* parent)
{
    CPatternEditDlg dlg(list, parent);
    dlg.exec();
    return dlg.IsListChanged();
}

bool CPatternEditDlg::IsListChanged() const
{
    return m_pEditor->IsChanged();
}

void CPatternEditDlg::accept()
{
    m_pList->CommitEdits();
    m_pEditor->ApplyRows();
    QDialog::accept();
}

void CPatternEditDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Platform().ShowHelpTopic(HelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace varnel
