#pragma once
#include <QDialog>

#include "platform/gui/CDialogBuilder.h"

namespace varnel {

// "Delete selection": asked when Delete meets a block that covers only part
// of its pods' bits. It shows where the block starts and ends (pods counted
// from 1, as the pod headers count them) and offers five ways to remove the
// cells: clear them, shift the cells right of them left or the cells left of
// them right, or move the cells below up or the cells above down. OK keeps
// the choice; Cancel abandons the command.
class CDeleteSelDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_START_POD = 1220,
        IDC_START_BIT = 1221,
        IDC_END_POD = 1222,
        IDC_END_BIT = 1223,
        IDC_CLEAR = 1224,
        IDC_SHIFT_LEFT = 1225,
        IDC_SHIFT_RIGHT = 1226,
        IDC_MOVE_UP = 1227,
        IDC_MOVE_DOWN = 1228,
    };
    // The choices, in the order of the radio buttons.
    enum EChoice : int { CLEAR = 0, SHIFT_LEFT = 1, SHIFT_RIGHT = 2, MOVE_UP = 3, MOVE_DOWN = 4 };

    CDeleteSelDlg(int nStartPod, int nStartBit, int nEndPod, int nEndBit, QWidget* parent = nullptr);

    // The choice stored by OK (Clear selection until then).
    int GetChoice() const { return m_nChoice; }

    QWidget* Control(int id) const { return m_builder.Control(id); }

protected:
    void accept() override;

private:
    CDialogBuilder m_builder;
    int m_nChoice = CLEAR;
};

} // namespace varnel
