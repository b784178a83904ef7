#pragma once
#include "boards/COutputSetupModel.h"
#include "patterns/gui/CPatternListDlg.h"

class QComboBox;

namespace varnel {

class COutputBoard;
class CTextSpin;

// "Setup Digital Output" (template 173): the pattern list of one board of
// the output chain and that board's trigger, clock, loop and sync-out
// settings. The settings are edited in copies per board; OK writes them
// through the boards' setters and applies the rows of the board shown.
// Insertions, replacements, deletions and moves act on the list at once.
class COutputSetupDlg : public CPatternListDlg {
    Q_OBJECT
public:
    enum : int {
        IDC_MODEL = 1100,
        IDC_BOARD = 1101,
        IDC_ROLE = 1102,
        IDC_INDEX = 1103,
        IDC_SEGMENT = 1104,
        IDC_MEMORY = 1105,
        IDC_LOOP = 1106,
        IDC_SYNC_OUT = 1107,
        IDC_SLOPE_POSITIVE = 1126,
        IDC_SLOPE_NEGATIVE = 1127,
        IDC_TRIG_50 = 1128,
        IDC_TRIG_1M = 1129,
        IDC_TRIG_LEVEL = 1130,
        IDC_TRIG_LEVEL_SPIN = 1131,
        IDC_CLOCK = 1132,
        IDC_CLOCK_1M = 1133,
        IDC_CLOCK_50 = 1134,
        IDC_CLOCK_LEVEL = 1135,
        IDC_CLOCK_LEVEL_SPIN = 1136,
        IDC_LOOP_SPIN = 1137,
        IDC_TRIG_SOURCE = 1138
    };
    // The help topic F1 asks for: the Setup Output command's.
    static constexpr int HelpTopic = 0x10000 + 40040;

    explicit COutputSetupDlg(COutputBoard& first, QWidget* parent = nullptr);

    // Opens the dialog on the output chain that starts at first. TRUE when
    // its pattern lists changed (whether the dialog ended with OK or not:
    // list changes made with the buttons stay).
    static bool Edit(COutputBoard& first, QWidget* parent);

    // Stores the settings shown, writes every board's settings through its
    // setters, then applies the rows of the board shown.
    void accept() override;

private:
    void FillLists();
    void ConnectControls();
    void ShowBoard(int board);
    void ShowLevel(CTextSpin& field, int code, int type);
    void UpdateEnabling();
    void ChangeBoard(int board);
    COutputSetupForm ReadForm() const;
    static int SelectedValue(const QComboBox& combo);
    void SelectValue(QComboBox& combo, int value);
    bool IsChecked(int id) const;
    void Check(int id, bool checked);

    COutputSetupModel m_model;
    CTextSpin* m_pTrigLevel = nullptr;
    CTextSpin* m_pClockLevel = nullptr;
    CTextSpin* m_pLoop = nullptr;
    int m_nShown = 0;
};

} // namespace varnel
