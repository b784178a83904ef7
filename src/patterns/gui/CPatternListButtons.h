#pragma once
#include <QObject>

class QAbstractButton;
class QMenu;

namespace varnel {

class CDialogBuilder;
class CPatternListBox;
class CPatternListEditor;

// The list buttons both pattern editor dialogs share: Insert (1113, when
// the dialog has it) and Replace (1111) open the pattern-kind menu with its
// left edge at the button's right edge; Delete (1112), Move up (1114) and
// Move down (1115) act on the selected row. After every change the rows
// are remade and the buttons enabled by the editor's rules.
class CPatternListButtons : public QObject {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 1110,
        IDC_REPLACE = 1111,
        IDC_DELETE = 1112,
        IDC_INSERT = 1113,
        IDC_MOVE_UP = 1114,
        IDC_MOVE_DOWN = 1115,
        IDC_PROPERTIES = 1139
    };

    // Makes the list box stand for control 1110; call before Build.
    static void SubstituteList(CDialogBuilder& builder, CPatternListBox** list);

    // builder: the dialog's built controls; editor: outlives this object.
    CPatternListButtons(CDialogBuilder& builder, CPatternListEditor& editor, QObject* parent);

    // The rows and buttons anew from the editor (after the list shown changed).
    void Refresh();
    // The pattern-kind menu while it is open (for tests); nullptr otherwise.
    QMenu* OpenMenu() const { return m_pMenu; }

private:
    void Connect(int id, bool (CPatternListEditor::*action)());
    void ChooseKind(QAbstractButton& button, bool (CPatternListEditor::*make)(int));
    void UpdateButtons();
    void Enable(int id, bool enabled);

    CDialogBuilder& m_builder;
    CPatternListEditor& m_editor;
    CPatternListBox* m_pList;
    QMenu* m_pMenu = nullptr;
};

} // namespace varnel
