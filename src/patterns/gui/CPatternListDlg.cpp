/*
 * Base of the pattern editor dialogs. It owns the list editor, builds the template with the list
 * box substituted in, applies the rows on OK and answers F1 with its help topic.
 */
#include "patterns/gui/CPatternListDlg.h"

#include <QKeyEvent>

#include "patterns/gui/CPatternListBox.h"
#include "patterns/gui/CPatternListButtons.h"
#include "platform/IPlatform.h"

namespace varnel {

CPatternListDlg::CPatternListDlg(CPatternList& list, int bits, CPatternListEditor::EReplace replace, int helpTopic,
                                 QWidget* parent)
    : QDialog(parent), m_builder(*this), m_pEditor(std::make_unique<CPatternListEditor>(list, bits, replace)),
      m_nHelpTopic(helpTopic)
{
}

CPatternListDlg::~CPatternListDlg()
{
    // The rows go before the editor they write into.
    if (m_pList)
        m_pList->SetEditor(nullptr);
}

void CPatternListDlg::BuildList(int templateId)
{
    // The substitution must be registered before Build makes the controls.
    CPatternListButtons::SubstituteList(m_builder, &m_pList);
    m_builder.Build(templateId);
    // The buttons fetch the built controls, so they can only be created after Build.
    m_pButtons = new CPatternListButtons(m_builder, *m_pEditor, this);
}

void CPatternListDlg::accept()
{
    // A length typed but not yet left reaches the row before the rows are applied.
    m_pList->CommitEdits();
    m_pEditor->ApplyRows();
    QDialog::accept();
}

void CPatternListDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 is handled here and not passed to QDialog.
    if (event->key() == Qt::Key_F1) {
        Platform().ShowHelpTopic(m_nHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace varnel
