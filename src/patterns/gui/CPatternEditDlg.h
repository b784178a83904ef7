#pragma once
#include <QDialog>
#include <memory>

#include "platform/gui/CDialogBuilder.h"

namespace varnel {

class CPatternList;
class CPatternListBox;
class CPatternListButtons;
class CPatternListEditor;

// "Pattern edit" (template 253): the pattern list of a pane without a
// board. Its Insert button (1111) puts a new 32-bit pattern after the
// selection; "Close" applies the rows.
class CPatternEditDlg : public QDialog {
    Q_OBJECT
public:
    // The help topic F1 asks for: the dialog's own.
    static constexpr int HelpTopic = 0x20000 + 253;

    explicit CPatternEditDlg(CPatternList& list, QWidget* parent = nullptr);
    ~CPatternEditDlg() override;

    // Opens the dialog on list; TRUE when the list changed (a pattern
    // inserted, deleted or moved, or a row's values applied).
    static bool Edit(CPatternList& list, QWidget* parent);

    // The list changed since the dialog opened.
    bool IsListChanged() const;
    QWidget* Control(int id) const { return m_builder.Control(id); }
    CPatternListButtons& Buttons() const { return *m_pButtons; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDialogBuilder m_builder;
    std::unique_ptr<CPatternListEditor> m_pEditor;
    CPatternListBox* m_pList = nullptr;
    CPatternListButtons* m_pButtons = nullptr;
};

} // namespace varnel
