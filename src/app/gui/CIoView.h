#pragma once
#include <QBasicTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/CBoardStatusText.h"
#include "app/CCompareEngine.h"
#include "app/CCommandStates.h"
#include "app/CRunSequencer.h"
#include "app/IFrameController.h"
#include "app/IRunHost.h"
#include "data/CSetupFile.h"
#include "data/ISetupOptions.h"
#include "views/IPaneHost.h"

namespace varnel {

class CBoardDiscovery;
class CInputBoard;
class COutputBoard;
class CPaneDlg;
class IFrameHost;
struct CPaneModes;

// The controller: the one child window that fills the main frame's client
// area. It finds the boards and owns both chains, owns and lays out the
// Output pane (left) and the Input pane (right), carries out every action
// command and routes the file, edit and zoom commands to the active pane.
// The rules live in core classes: the runs and the poll in CRunSequencer,
// the enable and check states in CCommandStates, the layout in CPaneLayout,
// the status texts in CBoardStatusText. It reaches the main frame only
// through IFrameHost.
class CIoView : public QWidget, public IFrameController, public IPaneHost, public ISetupOptions, private IRunHost {
    Q_OBJECT
public:
    enum : int { PollTimer = 999, PollPeriodMs = 200, DemoNoticeSeconds = 8 };

    // Reads the panes' modes from the profile and creates both panes.
    explicit CIoView(IFrameHost& frame, QWidget* parent = nullptr);
    // Stops the runs, stores the panes' modes, deletes both board chains and
    // frees both driver libraries, then destroys the panes.
    ~CIoView() override;

    // Once, after the frame exists: board discovery (output, then input;
    // selectedInput / selectedOutput are the command line's board numbers,
    // 0 for the whole chain), the panes' boards, captions, active pane and
    // compare settings, the window title and, with no board, the notice.
    void Initialize(int selectedInput = 0, int selectedOutput = 0);

    // Opens files named outside the menus (the command line, a later start):
    // a setup file (".set") is applied, any other file opens into the
    // Output pane. A file that cannot be read says why and changes nothing.
    void OpenFiles(const std::vector<std::string>& files);

    // Kind 1: output boards the driver reported, kind 2: input boards.
    int GetBoardCount(int kind) const override;
    bool IsGenerateFirst() const { return m_runs.IsGenerateFirst(); }
    // The compare length becomes the shorter first pod of the two panes.
    void ResetCompareLength();
    // The main frame never becomes narrower than this.
    int GetMinWidth() const { return m_nMinWidth; }

    // The first board of each chain; null when that kind is absent.
    COutputBoard* OutputBoard() const;
    CInputBoard* InputBoard() const;
    CPaneDlg* OutputPane() const { return m_pOutputPane; }
    CPaneDlg* InputPane() const { return m_pInputPane; }
    CPaneDlg* ActivePane() const { return m_pActivePane; }
    const CRunSequencer& Runs() const { return m_runs; }
    const CCompareEngine& CompareEngine() const { return m_compare; }
    bool IsDemonstration() const;
    // What the enable and check rules see now.
    CControllerState State() const;

    // ICommandTarget
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CCmdUI& ui) override;

    // IPaneHost
    bool IsSame(int index) override;
    int SameRunEnd(int index, int limit, bool& same) override;
    void EndCompareMarking() override;
    void SetActivePane(CPaneDlg* pPane) override;
    void SetSinglePane(bool bOn) override;
    void TogglePane(CPaneDlg* pPane) override;

    // ISetupOptions
    int GetSyncScroll() const override { return m_bSyncScroll ? 1 : 0; }
    bool SetSyncScroll(int value) override;
    int GetCompareMode() const override;
    bool SetCompareMode(int value) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // IRunHost
    void StartPollTimer() override;
    void StopPollTimer() override;
    bool TakeOutputModified() override;
    void RedrawInputView() override;
    void ReloadInputPane() override;
    void ShowBoardStatus(int code) override;
    void ShowDeviceFailed() override;
    void SetGenerateState(bool bRunning) override;
    void SetCaptureState(bool bRunning) override;
    void SetGenCapState(bool bRunning) override;

    static CPaneModes ReadModes(const char* section);
    static void WriteModes(const char* section, const CPaneDlg& pane);
    void AttachPanes();
    void ShowDemonstrationNotice();
    bool RunCommand(int id);
    void StartOrStopRun(int id);
    void ShowFileMessage(int id, bool bDone, const std::string& what);
    std::string SetupFileName() const;
    void TogglePaneShown(bool bInput);
    void Layout();
    void ToggleSyncScroll();
    void RouteFileCommand(int id);
    void RouteViewCommand(int id, bool bListView);
    void SetupOutput();
    void SetupInput();
    void EditOwnPatterns(CPaneDlg& pane);
    void SetupCompare();
    struct CBoardSetups;
    CSetupParticipants Participants(CBoardSetups& boards);
    void OpenSetup();
    void ApplySetupFile(const std::string& path);
    void ReportSetupLoad(int result);
    void SaveSetup(bool bSaveAs);
    void Compare();
    void NextDifference();
    void PreviousDifference();
    void MoveInputToOutput();
    void ScrollToDifference(std::optional<int> position);
    void SetCompareMarking(bool bOn);
    static int FramePosition(const CPaneDlg& pane);
    bool HasClipboardData() const;

    IFrameHost& m_frame;
    CPaneDlg* m_pOutputPane = nullptr;
    CPaneDlg* m_pInputPane = nullptr;
    int m_nMinWidth = 0;
    bool m_bShowOutput = true;
    bool m_bShowInput = true;
    bool m_bSinglePane = false;
    CPaneDlg* m_pActivePane = nullptr;
    std::unique_ptr<CBoardDiscovery> m_pBoards;
    CRunSequencer m_runs{*this};
    QBasicTimer m_pollTimer;
    CBoardStatusText m_status;
    CCompareEngine m_compare;
    bool m_bSyncScroll = false;
    std::string m_szSetupPath;
};

} // namespace varnel
