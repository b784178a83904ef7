#pragma once
#include <QDialog>
#include <memory>

#include "patterns/CPatternListEditor.h"
#include "platform/gui/CDialogBuilder.h"

namespace varnel {

class CPatternList;
class CPatternListBox;
class CPatternListButtons;

// What both pattern editor dialogs are: a template with the pattern list
// (1110) and its buttons, an editor of the list, OK applying the rows, the
// list-changed flag, and F1 asking for the dialog's help topic.
class CPatternListDlg : public QDialog {
    Q_OBJECT
public:
    ~CPatternListDlg() override;

    // The list changed since the dialog opened (a pattern inserted,
    // replaced, deleted or moved, or a row's values applied).
    bool IsListChanged() const { return m_pEditor->IsChanged(); }
    QWidget* Control(int id) const { return m_builder.Control(id); }
    CPatternListButtons& Buttons() const { return *m_pButtons; }

    // Applies the rows (a length typed but not left counts) and closes.
    void accept() override;

protected:
    CPatternListDlg(CPatternList& list, int bits, CPatternListEditor::EReplace replace, int helpTopic, QWidget* parent);

    // Builds the template with the list box in it; a derived dialog makes
    // its own substitutions before.
    void BuildList(int templateId);
    void keyPressEvent(QKeyEvent* event) override;

    CDialogBuilder m_builder;
    std::unique_ptr<CPatternListEditor> m_pEditor;
    CPatternListBox* m_pList = nullptr;
    CPatternListButtons* m_pButtons = nullptr;

private:
    int m_nHelpTopic;
};

} // namespace varnel
