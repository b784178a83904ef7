#pragma once
#include <QWidget>

#include "platform/gui/CDialogBuilder.h"

namespace varnel {

class CPatternListEditor;
class CPatternRowModel;
class CTextSpin;

// One row of a pattern list (template 176): enable check box, position,
// name, length with its spin, and the hidden iteration. The row shows and
// edits the values of its entry in the list editor; the pattern itself
// changes only when the editor applies the rows. A click anywhere in the
// row selects it; the selected row is painted in the highlight colour.
class CPatternRowDlg : public QWidget {
    Q_OBJECT
public:
    enum : int {
        IDC_ENABLE = 1116,
        IDC_INDEX = 1117,
        IDC_TITLE = 1118,
        IDC_LENGTH = 1119,
        IDC_LENGTH_SPIN = 1120,
        IDC_ITERATION = 1121,
        IDC_ITERATION_SPIN = 1122
    };

    CPatternRowDlg(CPatternListEditor& editor, int position, QWidget* parent);
    ~CPatternRowDlg() override;

    QWidget* Control(int id) const { return m_builder.Control(id); }
    int GetPosition() const { return m_nPosition; }
    void SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    // A length typed but not yet left is taken as if the field was left.
    void CommitLength();
    // The row no longer writes into the editor (its entry is gone).
    void Detach() { m_pEditor = nullptr; }

signals:
    void Clicked(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    // The field's arrows step the row's value from the number in the field.
    void SetStepper(CTextSpin& field, void (CPatternRowModel::*step)(int, int), int (CPatternRowModel::*get)() const);
    void WatchClicks();
    void LeaveLength();
    // The length field is flagged while the board cannot hold the length.
    void ShowLengthFit();

    CDialogBuilder m_builder;
    CPatternListEditor* m_pEditor;
    int m_nPosition;
    bool m_bSelected = false;
    CTextSpin* m_pLength = nullptr;
    CTextSpin* m_pIteration = nullptr;
};

} // namespace varnel
