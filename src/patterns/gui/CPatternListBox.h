#pragma once
#include <QListWidget>

namespace varnel {

class CPatternListEditor;
class CPatternRowDlg;

// The pattern list of the editor dialogs (control 1110): a fixed-height
// list whose items carry the row dialogs, one per pattern, each moved onto
// its item's rectangle. The list shows the editor's rows and selection;
// the dialog calls Rebuild after every change of the list.
class CPatternListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CPatternListBox(QWidget* parent);

    void SetEditor(CPatternListEditor* editor);
    // Remakes the rows from the editor (after an insertion, deletion, move
    // or a change of the list shown).
    void Rebuild();
    CPatternRowDlg* Row(int position) const;
    // Takes the lengths typed into the rows but not yet left.
    void CommitEdits();
    // Item height in pixels: 14 vertical dialog units of the list's font.
    int RowHeight() const;

signals:
    // The user selected another row.
    void SelectionChanged();

private:
    void Select(int position);
    void ShowSelection();

    CPatternListEditor* m_pEditor = nullptr;
};

} // namespace varnel
