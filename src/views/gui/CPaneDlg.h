#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "data/ISetupPane.h"
#include "platform/gui/CDialogBuilder.h"
#include "views/gui/CDrawFrame.h"
#include "views/CPaneSource.h"

class QComboBox;
class QSpinBox;
class QToolButton;

namespace varnel {

class CBoard;
class CDecEdit;
class CHexEdit;
class IPaneHost;

// The modes a pane starts with (from the profile or a setup file).
struct CPaneModes {
    int nDrawMode = 0; // 0 Digital, 1 List, 2 Analog
    int nTimeMode = 0; // 0 Timing, 1 State
    int nListMode = 0; // 0 DWORD .. 4 DECIMAL
    int nOpcode = 0;   // 0 AND .. 7 Counter
};

// One pane (Output or Input): a title strip with size and close buttons, a
// control panel (draw mode, time mode, operation, Apply, selection range,
// mask, pattern number, list format, time and volt buttons) and below it
// the view frame. The pane owns its data (CPaneSource): the views read and
// write the pods through it. It reaches its controller only through
// IPaneHost.
//
// Built from template 172: the builder's Substitute makes the edits CDecEdit
// or CHexEdit and the two title buttons tool buttons; the pattern edit 1046
// and its arrows 1047 are one spin box known under both ids. The placeholder
// 1060 stays hidden; the frame takes its place and gets the pods again after
// Attach. The frame's signals come back as panel hiding, the From/To fields,
// MarkModified and SavePod; Apply and the From/To range leave as
// OperationApplied and RowsSelected, which the list view takes.
class CPaneDlg : public QWidget, public ISetupPane {
    Q_OBJECT
public:
    enum : int {
        IDC_SIZE = 1030,
        IDC_CLOSE = 1031,
        IDC_DRAW_MODE = 1035,
        IDC_TIME_MODE = 1036,
        IDC_OPERATION = 1037,
        IDC_APPLY = 1038,
        IDC_FROM = 1040,
        IDC_TO = 1042,
        IDC_MASK = 1044,
        IDC_PATTERN_CAPTION = 1045,
        IDC_PATTERN = 1046,
        IDC_PATTERN_SPIN = 1047,
        IDC_PATTERN_COUNT = 1049,
        IDC_LIST_FORMAT = 1050,
        IDC_TIME_DEC = 1051,
        IDC_TIME_INC = 1052,
        IDC_VOLT_DEC = 1053,
        IDC_VOLT_INC = 1054,
        IDC_FRAME = 1060,
    };

    CPaneDlg(IPaneHost& host, const CPaneModes& modes = {}, QWidget* parent = nullptr);
    ~CPaneDlg() override;

    // --- for the controller -------------------------------------------------
    void SetCaption(const QString& text);
    QString GetCaption() const { return m_strTitle; }
    // The other pane's frame becomes this frame's partner.
    void SetSibling(CPaneDlg* pSibling);
    // Shows the board chain from pFirst, or (null) the pane's own Counter pattern.
    void Attach(CBoard* pFirst, bool bRecords);
    // The pods' data or pattern count changed.
    void Reload(bool bModified);
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }
    // True once after any edit since the last call.
    bool TakeModified();
    void MarkModified();
    void EnableClose(bool bEnable);
    // Shows the size button enlarged (true) or not, without telling the host.
    void SetMaximized(bool bOn);
    // Selects a draw mode as the user would (a stored mode).
    void SelectDrawMode(int nDrawMode);
    // The modes the user chose (the profile keeps them): a time mode forced
    // by data without a time base is not the user's choice.
    CPaneModes GetModes() const { return {m_nDrawMode, m_nChosenTimeMode, m_nListMode, m_nOpcode}; }
    int GetDrawMode() const override { return m_nDrawMode; }
    bool HasListSelection() const;
    // The sum of the pods' widths: the frame's channel count.
    int GetDataWidth() const;
    // Loads a signal file (null: asks for it) into a pod; the pod selection
    // dialog asks which one when the pane has two or more. False when nothing
    // was loaded or the user cancelled.
    bool OpenFile(const char* path);
    // Saves a pod; -1 asks which one when the pane has two or more. Save
    // asks for a name only when the data has none or its file cannot take
    // it back as it is; Save As always asks. False when nothing was written.
    void SavePod(int pod) { Save(pod, false); }
    bool SaveFile() { return Save(-1, false); }
    bool SaveFileAs() { return Save(-1, true); }

    // --- ISetupPane: the modes a setup file stores ------------------------
    // Each setter selects the mode as the user would and returns false,
    // changing nothing, for a value outside its selector.
    bool SetDrawMode(int value) override;
    int GetListMode() const override { return m_nListMode; }
    bool SetListMode(int value) override;
    int GetTimingMode() const override { return m_nTimeMode; }
    bool SetTimingMode(int value) override;
    int GetOpcode() const override { return m_nOpcode; }
    bool SetOpcode(int value) override;
    bool HasBoard() const override;
    int GetBoardType() const override;
    std::string GetBoardName() const override;
    int GetBoardCount() const override { return m_source.GetPodCount(); }

    // --- for the frame and its views ---------------------------------------
    CPaneSource& Source() { return m_source; }
    IPaneHost& Host() { return m_host; }
    // Hides the control panel (the frame fills the pane) or shows it again.
    void SetPanelHidden(bool bHidden);
    bool IsPanelHidden() const { return m_bPanelHidden; }
    // The list view's selection: 0 none (fields editable), 1 From and To =
    // row, 2 To = row, 3 To = row and both fields read-only.
    void ReportSelection(int kind, int row);

    QWidget* Control(int id) const { return m_builder.Control(id); }
    // The width a combo box has for its text beside its arrow.
    static int ComboTextRoom(const QComboBox& combo);
    CDrawFrame* Frame() const { return m_pFrame; }

signals:
    // Apply: the operation, the selected range and the mask operands, for
    // the list view.
    void OperationApplied(int from, int to, int op, std::vector<uint32_t> operands);
    // From or To lost the focus with a range of rows to select.
    void RowsSelected(int from, int to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void InitControls();
    void WatchEvents(QWidget& root);
    void ConnectControls();
    void ConnectFrame();
    void RedrawView(bool bRecalc);
    void FitLabel(int id);
    void FitCombo(int id);
    QToolButton* MakePictureButton(QWidget& host);
    void OnDrawModeChanged(int index);
    void OnTimeModeChanged(int index);
    void OnPatternChanged(int value);
    void OnApply();
    void OnRangeFieldLeft();
    void OnSize();
    void Activate();
    void ForceStateMode();
    void ShowModeControls(bool bShow);
    void RefreshPatternInfo();
    void PlaceTitleButtons();
    void PlaceFrame();
    void ShowHelp();
    int AskPod(int pod);
    bool Save(int pod, bool bSaveAs);
    // Selects item value of the combo box id and runs its handler, as a click would.
    bool ChooseComboItem(int id, int value);
    template <class T> T* Get(int id) const { return m_builder.Get<T>(id); }

    IPaneHost& m_host;
    CPaneSource m_source;
    CDialogBuilder m_builder;
    CDecEdit* m_pEditFrom = nullptr;
    CDecEdit* m_pEditTo = nullptr;
    CHexEdit* m_pEditMask = nullptr;
    QPointer<CDrawFrame> m_pFrame;
    int m_nPanelTop = 0;
    int m_nFrameTop = 0;
    bool m_bPanelHidden = false;
    bool m_bEnlarged = false;
    bool m_bActive = false;
    QString m_strTitle;
    int m_nDrawMode = 0;
    int m_nTimeMode = 0;
    int m_nChosenTimeMode = 0;
    int m_nListMode = 0;
    int m_nOpcode = 0;
};

} // namespace varnel
