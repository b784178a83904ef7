#pragma once
#include <QDialog>
#include <optional>
#include <vector>

#include "boards/CInputSetupModel.h"
#include "platform/gui/CDialogBuilder.h"

class QKeyEvent;

namespace varnel {

class CInputBoard;
class CStepSpinBox;

// "Setup Digital Input": edits the input settings of every board of the
// input chain. The dialog shows one board at a time from its working record
// (CInputSetupModel); the first board's settings apply to the whole chain,
// a slave shows them read-only and keeps its own clock and input range. OK
// writes every record back to its board; Cancel changes nothing. F1 asks
// for the help of the Setup Input command.
//
// Use: CInputSetupDlg dlg(firstInputBoard, parent); dlg.exec() == Accepted
// when the boards took new settings.
class CInputSetupDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_MODEL = 1150,
        IDC_BOARD = 1151,
        IDC_ROLE = 1152,
        IDC_INDEX = 1153,
        IDC_SEGMENT = 1154,
        IDC_MEMORY = 1155,
        IDC_DATA_WIDTH = 1156,
        IDC_SIGNAL_TYPE = 1157,
        IDC_TRANSFER = 1160,
        IDC_BOARD_MODE = 1161,
        IDC_MULTIPLE_RECORD = 1162,
        IDC_NUMBER = 1163,
        IDC_NUMBER_SPIN = 1164,
        IDC_TOTAL = 1165,
        IDC_CONTINUOUS = 1166,
        IDC_ONE_SHOT = 1167,
        IDC_SOURCE = 1171,
        IDC_POSITIVE = 1172,
        IDC_NEGATIVE = 1173,
        IDC_PRETRIGGER = 1178,
        IDC_PRETRIGGER_SPIN = 1179,
        IDC_PRETRIGGER_NOTE = 1184,
        IDC_POST_TRIGGER = 1180,
        IDC_POST_TRIGGER_SPIN = 1181,
        IDC_TIMEOUT = 1182,
        IDC_TIMEOUT_SPIN = 1183,
        IDC_CLOCK = 1190,
        IDC_RISING = 1191,
        IDC_FALLING = 1192,
        IDC_EXT_RATE = 1195,
        IDC_EXT_DELAY = 1196,
        IDC_INPUT_RANGE = 1309,
    };
    // The help topic of the Setup Input command.
    static const int HelpTopic;

    // first: the first board of the input chain (null: an empty dialog).
    explicit CInputSetupDlg(CInputBoard* first, QWidget* parent = nullptr);
    ~CInputSetupDlg() override;

    QWidget* Control(int id) const { return m_builder.Control(id); }

protected:
    // Takes the controls into the shown record and writes every record back.
    void accept() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeNumberFields();
    void FillLists();
    void ShowBoard(int n);
    void ShowFigures(const CInputSetupRecord& r);
    void ShowSettings(const CInputSetupRecord& r);
    void ShowMultipleRecord(const CInputSetupRecord& r, bool bMaster);
    void EnableMasterControls(bool bMaster);
    void TakeControls();
    void ShowTotal();

    // The handlers.
    void OnBoardChosen(int item);
    void OnBoardModeChanged();
    void OnClockChanged();
    void OnMultipleRecordClicked();
    void OnPostTriggerLeft();
    // The unit beside Pre Trigger turns into a warning while the pretrigger
    // leaves less than the Post Trigger field asks for.
    void ShowTriggerFit();

    void FillList(int id, const std::vector<CSetupChoice>& choices);
    void SelectItem(int id, int item);
    void SelectValue(int id, int value);
    std::optional<int> SelectedValue(int id) const;
    void Check(int id, bool bChecked);
    bool IsChecked(int id) const;
    void SetText(int id, const std::string& text);
    void Enable(int id, bool bEnabled);
    CStepSpinBox* Spin(int id) const;

    CInputSetupModel m_model;
    CDialogBuilder m_builder;
    int m_nShown = 0;
    int m_nMaxSamples = 0;   // of the shown board
    int m_nTotalRecords = 0; // records of the post-trigger depth the shown board's memory holds
};

} // namespace varnel
