#include "patterns/gui/CPatternEditDlg.h"

#include "resources/CDialogTemplates.h"

namespace varnel {

namespace {

constexpr int kPaneBits = 32; // the width of every pattern of a pane without a board

} // namespace

CPatternEditDlg::CPatternEditDlg(CPatternList& list, QWidget* parent)
    : CPatternListDlg(list, kPaneBits, CPatternListEditor::EReplace::InsertAfter, HelpTopic, parent)
{
    BuildList(CDialogTemplates::IDD_PATTERN_EDIT);
}

bool CPatternEditDlg::Edit(CPatternList& list, QWidget* parent)
{
    CPatternEditDlg dlg(list, parent);
    dlg.exec();
    return dlg.IsListChanged();
}

} // namespace varnel
