#pragma once
#include "patterns/gui/CPatternListDlg.h"

namespace varnel {

// "Pattern edit" (template 253): the pattern list of a pane without a
// board. Its Insert button (1111) puts a new 32-bit pattern after the
// selection; "Close" applies the rows.
class CPatternEditDlg : public CPatternListDlg {
    Q_OBJECT
public:
    // The help topic F1 asks for: the dialog's own.
    static constexpr int HelpTopic = 0x20000 + 253;

    explicit CPatternEditDlg(CPatternList& list, QWidget* parent = nullptr);

    // Opens the dialog on list; TRUE when the list changed.
    static bool Edit(CPatternList& list, QWidget* parent);
};

} // namespace varnel
