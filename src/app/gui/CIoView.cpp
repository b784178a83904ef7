/*
 * Implements the controller widget that owns the board discovery, the run sequencer, the compare
 * engine and both panes, and turns commands into calls on them. Commands enter through OnCommand,
 * which first asks OnUpdateCommand (CCommandStates over a State() snapshot) whether they are
 * enabled. It runs action commands itself and sends file, zoom, find and edit commands to the
 * active pane or its frame's views. CRunSequencer calls back through the IRunHost methods to drive
 * the poll timer and report run states. The compare methods turn CCompareEngine's results into
 * marking and scrolling on both frames, and setup files go through CSetupFile with participants
 * built for each call.
 */
#include "app/gui/CIoView.h"

#include <cctype>

#include "platform/ReadRegularFile.h"

#include <filesystem>

#include <QContextMenuEvent>
#include <QMenu>
#include <QTimerEvent>

#include "app/CPaneLayout.h"
#include "app/CStatusMessages.h"
#include "app/IFrameHost.h"
#include "app/gui/CCompareDlg.h"
#include "boards/CBoardDiscovery.h"
#include "boards/gui/CInputSetupDlg.h"
#include "boards/gui/COutputSetupDlg.h"
#include "boards/CInputBoardSetup.h"
#include "boards/COutputBoardSetup.h"
#include "data/CSetupFile.h"
#include "platform/IPlatform.h"
#include "resources/CMenuTemplates.h"
#include "resources/CStringTable.h"
#include "resources/CommandIds.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CListWnd.h"
#include "views/gui/CDrawWnd.h"
#include "patterns/gui/CPatternEditDlg.h"
#include "views/gui/CPaneDlg.h"

namespace varnel {

namespace {

// Titles are picked in Initialize from which boards were found; the rest are captions and message
// texts loaded through CStringTable.
enum : int {
    IDS_TITLE_BOTH = 57500,
    IDS_TITLE_OUTPUT = 57501,
    IDS_TITLE_INPUT = 57502,
    IDS_TITLE_DEMO = 57503,
    IDS_DEMO_NOTICE = 57504,
    IDS_INITIALIZATION = 57505,
    IDS_DIGITAL_OUTPUT = 61204,
    IDS_DIGITAL_INPUT = 61205,
    IDS_NO_MORE_DIFFERENCES = 59156,
};

// The private clipboard format of the list view's blocks.
constexpr const char* kClipboardFormat = "CF_VARNEL";

// Profile sections holding each pane's four mode values, read at construction and written back at
// destruction.
constexpr const char* kOutputSection = "Output";
constexpr const char* kInputSection = "Input";

// Pads the loaded text with one space on each side for a pane caption.
QString Caption(int id)
{
    return QStringLiteral(" %1 ").arg(QString::fromStdString(CStringTable::Load(id)));
}

} // namespace

CIoView::CIoView(IFrameHost& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_pBoards(std::make_unique<CBoardDiscovery>())
{
    // Fills the area not covered by the panes with a light grey window colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    m_pOutputPane = new CPaneDlg(*this, ReadModes(kOutputSection), this);
    m_pInputPane = new CPaneDlg(*this, ReadModes(kInputSection), this);
    m_pOutputPane->setObjectName(QStringLiteral("outputPane"));
    m_pInputPane->setObjectName(QStringLiteral("inputPane"));
    // Both panes stay hidden until Layout places them.
    m_pOutputPane->hide();
    m_pInputPane->hide();
    // Twice the Input pane's natural width: the frame never gets narrower.
    m_nMinWidth = 2 * m_pInputPane->width();
    setMinimumWidth(m_nMinWidth);
}

CIoView::~CIoView()
{
    // The timer and the runs stop before anything they call back into is torn down.
    m_pollTimer.stop();
    m_runs.Shutdown();
    // The modes are saved while both panes still exist.
    WriteModes(kInputSection, *m_pInputPane);
    WriteModes(kOutputSection, *m_pOutputPane);
    // The chains go first, then the libraries, then the panes that showed them.
    m_pBoards.reset();
    // Deleted explicitly rather than left to Qt's child cleanup, so they go after m_pBoards in the
    // order the comment above states.
    delete m_pInputPane;
    delete m_pOutputPane;
}

CPaneModes CIoView::ReadModes(const char* section)
{
    IPlatform& platform = Platform();
    // 0 is passed as the default for each of the four keys.
    return {platform.GetProfileInt(section, "DrawMode", 0), platform.GetProfileInt(section, "TimeMode", 0),
            platform.GetProfileInt(section, "ListMode", 0), platform.GetProfileInt(section, "Opcode", 0)};
}

void CIoView::WriteModes(const char* section, const CPaneDlg& pane)
{
    const CPaneModes modes = pane.GetModes();
    IPlatform& platform = Platform();
    platform.WriteProfileInt(section, "DrawMode", modes.nDrawMode);
    platform.WriteProfileInt(section, "TimeMode", modes.nTimeMode);
    platform.WriteProfileInt(section, "ListMode", modes.nListMode);
    platform.WriteProfileInt(section, "Opcode", modes.nOpcode);
}

void CIoView::Initialize(int selectedInput, int selectedOutput)
{
    // Discovery must come first: the sequencer, the panes and the compare engine all take the
    // boards it found.
    m_pBoards->Run(selectedInput, selectedOutput);
    m_runs.SetBoards(m_pBoards->Output(), m_pBoards->Input());
    AttachPanes();
    COutputBoard* pOutput = m_pBoards->Output();
    CInputBoard* pInput = m_pBoards->Input();
    // The engine is given the addresses of both panes' pod sources, so it compares whatever data
    // the panes hold at Compare time.
    m_compare.Attach(&m_pOutputPane->Source().Pods(), &m_pInputPane->Source().Pods());
    // A missing board contributes 0 bits.
    m_compare.SetBoardBits(pOutput != nullptr ? pOutput->m_nBits : 0, pInput != nullptr ? pInput->m_nBits : 0);
    m_compare.Initialize();

    const bool bOutput = m_pBoards->Output() != nullptr;
    const bool bInput = m_pBoards->Input() != nullptr;
    // e.g. only an input board gives IDS_TITLE_INPUT; no board at all gives the demonstration
    // title.
    const int title = bOutput && bInput ? IDS_TITLE_BOTH
                      : bInput          ? IDS_TITLE_INPUT
                      : bOutput         ? IDS_TITLE_OUTPUT
                                        : IDS_TITLE_DEMO;
    m_frame.SetFrameTitle(CStringTable::Load(title));
    if (IsDemonstration())
        ShowDemonstrationNotice();
    // Layout runs after AttachPanes has chosen the active pane, which the layout computation takes
    // as input.
    Layout();
    m_frame.RefreshCommandStates();
}

void CIoView::AttachPanes()
{
    CInputBoard* pInput = m_pBoards->Input();
    // Record mode is passed only when an input board exists, has info and reports a nonzero
    // RecMultiCap.
    const bool bRecords =
        pInput != nullptr && pInput->m_pInfo && pInput->m_pInfo->GetI16(CInputBoard::RecMultiCap) != 0;
    m_pOutputPane->Attach(m_pBoards->Output(), false);
    m_pInputPane->Attach(pInput, bRecords);
    m_pOutputPane->SetCaption(Caption(IDS_DIGITAL_OUTPUT));
    m_pInputPane->SetCaption(Caption(IDS_DIGITAL_INPUT));
    m_pOutputPane->SetSibling(m_pInputPane);
    m_pInputPane->SetSibling(m_pOutputPane);
    m_pOutputPane->setVisible(m_bShowOutput);
    m_pInputPane->setVisible(m_bShowInput);
    // With Output hidden, the Input pane becomes the active one.
    SetActivePane(m_bShowOutput ? m_pOutputPane : m_pInputPane);
}

void CIoView::ShowDemonstrationNotice()
{
    std::unique_ptr<IProgress> notice = Platform().CreateProgress(true);
    notice->SetTitle(CStringTable::Load(IDS_INITIALIZATION));
    notice->SetMessage(CStringTable::Load(IDS_DEMO_NOTICE), false);
    notice->Close(DemoNoticeSeconds);
}

int CIoView::GetBoardCount(int kind) const
{
    // Any kind other than 1 or 2 counts 0 boards.
    if (kind == 1)
        return m_pBoards->OutputBoardsFound();
    if (kind == 2)
        return m_pBoards->InputBoardsFound();
    return 0;
}

COutputBoard* CIoView::OutputBoard() const
{
    return m_pBoards->Output();
}

CInputBoard* CIoView::InputBoard() const
{
    return m_pBoards->Input();
}

bool CIoView::IsDemonstration() const
{
    return m_pBoards->IsDemonstration();
}

CControllerState CIoView::State() const
{
    CControllerState s;
    s.bOutputBoard = m_pBoards->Output() != nullptr;
    s.bInputBoard = m_pBoards->Input() != nullptr;
    s.bGenerating = m_runs.IsGenerating();
    s.bCapturing = m_runs.IsCapturing();
    s.bGenCap = m_runs.IsGenCap();
    s.bCompareActive = m_compare.IsActive();
    s.bSyncScroll = m_bSyncScroll;
    s.bShowOutput = m_bShowOutput;
    s.bShowInput = m_bShowInput;
    s.bGenerateFirst = m_runs.IsGenerateFirst();
    // Before a pane is active, the pane-dependent fields keep their defaults.
    if (m_pActivePane != nullptr) {
        s.nActiveDrawMode = m_pActivePane->GetDrawMode();
        s.bListSelection = m_pActivePane->HasListSelection();
    }
    return s;
}

bool CIoView::HasClipboardData() const
{
    // A block of the list view, or text from any program, can be pasted.
    return Platform().HasClipboardData(kClipboardFormat) || Platform().HasClipboardData(IPlatform::kClipboardText);
}

// --- commands --------------------------------------------------------------

bool CIoView::OnUpdateCommand(int id, CCmdUI& ui)
{
    CControllerState state = State();
    // Only Paste consults the clipboard, so the other updates skip that platform query.
    if (id == cmd::kEditPaste)
        state.bClipboardData = HasClipboardData();
    return CCommandStates::Update(id, state, ui);
}

bool CIoView::OnCommand(int id)
{
    // Returning false lets the caller route a command this controller does not own.
    if (!CCommandStates::Handles(id))
        return false;
    // Whatever route sent it, a disabled command does nothing.
    CCmdUI ui;
    // ui starts from its defaults and is filled by the same rules that drive the menus and
    // buttons.
    OnUpdateCommand(id, ui);
    // Commands RunCommand does not know fall through to the routing for the active pane.
    if (ui.bEnabled && !RunCommand(id))
        RouteFileCommand(id);
    // Every handled command refreshes the frame's command states, even a disabled one that did
    // nothing.
    m_frame.RefreshCommandStates();
    return true;
}

bool CIoView::RunCommand(int id)
{
    switch (id) {
    // The same command both starts and stops its run; StartOrStopRun tells which from the state
    // before and after.
    case cmd::kGenerate:
    case cmd::kCapture:
    case cmd::kGenerateCapture:
        StartOrStopRun(id);
        return true;
    case cmd::kManualTrigger:
        m_runs.ManualTrigger();
        return true;
    case cmd::kGenerateFirst:
    case cmd::kCaptureFirst:
        // kGenerateFirst sets the order flag to true and kCaptureFirst sets it to false.
        m_runs.SetGenerateFirst(id == cmd::kGenerateFirst);
        return true;
    case cmd::kCompare:
        Compare();
        return true;
    case cmd::kNextDifference:
        NextDifference();
        return true;
    case cmd::kPrevDifference:
        PreviousDifference();
        return true;
    case cmd::kMoveInputToOutput:
        MoveInputToOutput();
        return true;
    case cmd::kSyncScroll:
        ToggleSyncScroll();
        return true;
    case cmd::kViewOutput:
    case cmd::kViewInput:
        TogglePaneShown(id == cmd::kViewInput);
        return true;
    case cmd::kSetupOutput:
        SetupOutput();
        return true;
    case cmd::kSetupInput:
        SetupInput();
        return true;
    case cmd::kSetupCompare:
        SetupCompare();
        return true;
    case cmd::kOpenSetup:
        OpenSetup();
        return true;
    case cmd::kSaveSetup:
    case cmd::kSaveSetupAs:
        SaveSetup(id == cmd::kSaveSetupAs);
        return true;
    default:
        return false;
    }
}

void CIoView::StartOrStopRun(int id)
{
    // Picks the query matching the command so that it can be read both before and after the
    // toggle.
    const auto running = [this, id] {
        return id == cmd::kGenerate  ? m_runs.IsGenerating()
               : id == cmd::kCapture ? m_runs.IsCapturing()
                                     : m_runs.IsGenCap();
    };
    const bool bWasRunning = running();
    if (id == cmd::kGenerate)
        m_runs.Generate();
    else if (id == cmd::kCapture)
        m_runs.Capture();
    else
        m_runs.GenerateAndCapture();
    // e.g. Capture pressed while capturing gives was-running true and, if the sequencer stopped
    // the capture, running false.
    m_frame.SetMessageText(CStatusMessages::Run(id, bWasRunning, running()));
}

void CIoView::ShowFileMessage(int id, bool bDone, const std::string& what)
{
    // A failed or cancelled file operation shows no status message here.
    if (bDone)
        m_frame.SetMessageText(CStatusMessages::File(id, bDone, what));
}

void CIoView::RouteFileCommand(int id)
{
    // Until a pane is active, routed commands are ignored.
    if (m_pActivePane == nullptr)
        return;
    // Passed as the what text of the status message.
    const std::string pane = m_pActivePane == m_pOutputPane ? "Output" : "Input";
    switch (id) {
    case cmd::kFileOpen:
        ShowFileMessage(id, m_pActivePane->OpenFile(nullptr), pane);
        break;
    case cmd::kFileSave:
        ShowFileMessage(id, m_pActivePane->SaveFile(), pane);
        break;
    case cmd::kFileSaveAs:
        ShowFileMessage(id, m_pActivePane->SaveFileAs(), pane);
        break;
    case cmd::kZoomIn:
    case cmd::kZoomOut:
    case cmd::kZoomToFit:
    case cmd::kFind:
    case cmd::kFindNext:
    case cmd::kFindPrevious:
        // Zoom and find go to whichever view the frame currently shows.
        RouteViewCommand(id, false);
        break;
    default:
        // Clear, Delete, Cut, Copy, Paste and Select All.
        RouteViewCommand(id, true);
        break;
    }
}

void CIoView::RouteViewCommand(int id, bool bListView)
{
    CDrawFrame* frame = m_pActivePane->Frame();
    if (frame == nullptr)
        return;
    // The edit commands go to the list view even while another view shows.
    CDrawWnd* view = bListView ? static_cast<CDrawWnd*>(frame->GetListView()) : frame->GetCurrentView();
    if (view != nullptr)
        view->OnCommand(id);
}

void CIoView::ToggleSyncScroll()
{
    SetSyncScroll(m_bSyncScroll ? 0 : 1);
}

bool CIoView::SetSyncScroll(int value)
{
    // Also serves as an option setter, so anything but 0 or 1 is rejected with false and nothing
    // changes.
    if (value != 0 && value != 1)
        return false;
    m_bSyncScroll = value == 1;
    for (CPaneDlg* pane : {m_pInputPane, m_pOutputPane}) {
        // Panes without a frame are skipped.
        if (pane->Frame() != nullptr)
            pane->Frame()->SetSyncScroll(m_bSyncScroll);
    }
    return true;
}

// --- panes -------------------------------------------------------------------

void CIoView::SetActivePane(CPaneDlg* pPane)
{
    // Any pointer other than the two panes is ignored.
    if (pPane != m_pOutputPane && pPane != m_pInputPane)
        return;
    m_pActivePane = pPane;
    CPaneDlg* sibling = pPane == m_pOutputPane ? m_pInputPane : m_pOutputPane;
    pPane->SetActive(true);
    sibling->SetActive(false);
    m_frame.RefreshCommandStates();
}

void CIoView::SetSinglePane(bool bOn)
{
    m_bSinglePane = bOn;
    Layout();
}

void CIoView::TogglePane(CPaneDlg* pPane)
{
    if (pPane == m_pInputPane || pPane == m_pOutputPane)
        OnCommand(pPane == m_pInputPane ? cmd::kViewInput : cmd::kViewOutput);
}

void CIoView::TogglePaneShown(bool bInput)
{
    // A reference, so the chosen flag flips in place.
    bool& bShow = bInput ? m_bShowInput : m_bShowOutput;
    CPaneDlg* pane = bInput ? m_pInputPane : m_pOutputPane;
    CPaneDlg* other = bInput ? m_pOutputPane : m_pInputPane;
    bShow = !bShow;
    // The last shown pane cannot be closed and shows itself enlarged.
    SetActivePane(bShow ? pane : other);
    // e.g. hiding Input while both show: Output becomes active, loses its close button and is
    // maximized; showing Input again reverses both.
    other->EnableClose(bShow);
    other->SetMaximized(!bShow);
    // Single-pane mode holds whenever either pane is hidden.
    m_bSinglePane = !(m_bShowInput && m_bShowOutput);
    Layout();
}

void CIoView::Layout()
{
    // CPaneLayout takes the client size, the flags and whether Output is active, and returns each
    // pane's rectangle and visibility.
    const CPaneLayout layout = CPaneLayout::Compute(width(), height(), m_bSinglePane, m_pActivePane == m_pOutputPane,
                                                    m_bShowOutput, m_bShowInput);
    const std::pair<CPaneDlg*, const CPanePlace&> places[] = {{m_pOutputPane, layout.output},
                                                              {m_pInputPane, layout.input}};
    for (const auto& [pane, place] : places) {
        if (!place.bVisible) {
            pane->hide();
            continue;
        }
        pane->setGeometry(place.rc.left, place.rc.top, place.rc.Width(), place.rc.Height());
        pane->show();
    }
}

void CIoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CIoView::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the controller's own surface: a pane or any other child has its own.
    if (childAt(event->pos()) != nullptr)
        return;
    // Items come from the first submenu of the pane popup template; a missing or empty template
    // shows no menu.
    const std::vector<CMenuItem>* popup = CMenuTemplates::Find(CMenuTemplates::IDR_PANE_POPUP);
    if (popup == nullptr || popup->empty())
        return;
    QMenu menu(this);
    for (const CMenuItem& item : popup->front().aItems) {
        if (item.nId == 0)
            continue;
        QAction* action = menu.addAction(QString::fromStdString(item.strText));
        CCmdUI ui;
        // Each item is enabled and checked by the same rules as the main menu at the moment the
        // popup opens.
        OnUpdateCommand(item.nId, ui);
        action->setEnabled(ui.bEnabled);
        action->setCheckable(true);
        action->setChecked(ui.bChecked);
        action->setData(item.nId);
    }
    // The chosen command goes through OnCommand, which checks again that it is enabled.
    if (QAction* chosen = menu.exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
}

// --- the poll ----------------------------------------------------------------

void CIoView::timerEvent(QTimerEvent* event)
{
    // Timers other than the poll timer go to the base class.
    if (event->timerId() != m_pollTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Each 200 ms tick advances the run sequencer one step and refreshes the command states.
    m_runs.PollStep();
    m_frame.RefreshCommandStates();
}

void CIoView::StartPollTimer()
{
    m_pollTimer.start(PollPeriodMs, this);
}

void CIoView::StopPollTimer()
{
    m_pollTimer.stop();
}

bool CIoView::TakeOutputModified()
{
    return m_pOutputPane->TakeModified();
}

void CIoView::RedrawInputView()
{
    // Redraws only when the pane has a frame with a current view.
    if (CDrawFrame* frame = m_pInputPane->Frame(); frame != nullptr && frame->GetCurrentView() != nullptr) {
        frame->DataReplaced(); // a capture arrived
        frame->GetCurrentView()->Redraw(false);
    }
}

void CIoView::ReloadInputPane()
{
    m_pInputPane->Reload(false);
}

void CIoView::ShowBoardStatus(int code)
{
    std::string text;
    // The status bar is written only when Change returns true.
    if (m_status.Change(code, text))
        m_frame.SetBoardStatus(text);
}

void CIoView::ShowDeviceFailed()
{
    m_frame.SetMessageText(CStatusMessages::DeviceFailed());
}

void CIoView::SetGenerateState(bool bRunning)
{
    m_frame.SetGenerateState(bRunning);
}

void CIoView::SetCaptureState(bool bRunning)
{
    m_frame.SetCaptureState(bRunning);
    if (!bRunning)
        m_frame.SetMessageText(CStatusMessages::RunComplete());
    // The Capture button reads "Capture" again: the captured length may differ.
    if (!bRunning)
        ResetCompareLength();
}

void CIoView::SetGenCapState(bool bRunning)
{
    // Unlike the end of a capture, the end of a generate-and-capture run leaves the compare length
    // as it is.
    m_frame.SetGenCapState(bRunning);
    if (!bRunning)
        m_frame.SetMessageText(CStatusMessages::RunComplete());
}

// --- setup files -------------------------------------------------------------

// The first boards' setup faces, for as long as a setup file is read or written.
struct CIoView::CBoardSetups {
    // Filled only for the boards that exist; the others stay null.
    std::unique_ptr<COutputBoardSetup> pOutput;
    std::unique_ptr<CInputBoardSetup> pInput;
};

// The setups live in the caller's CBoardSetups, so the raw pointers returned stay valid for the
// whole Load, Apply or Save call.
CSetupParticipants CIoView::Participants(CBoardSetups& boards)
{
    if (m_pBoards->Output() != nullptr)
        boards.pOutput = std::make_unique<COutputBoardSetup>(*m_pBoards->Output());
    if (m_pBoards->Input() != nullptr)
        boards.pInput = std::make_unique<CInputBoardSetup>(*m_pBoards->Input());
    return {this, m_pOutputPane, m_pInputPane, boards.pOutput.get(), boards.pInput.get()};
}

void CIoView::OpenSetup()
{
    CBoardSetups boards;
    ReportSetupLoad(CSetupFile::Load(m_szSetupPath, Participants(boards)));
}

void CIoView::ReportSetupLoad(int result)
{
    // Success and cancel raise no box; any other result is used directly as a string table id for
    // the error text.
    if (result != CSetupFile::LoadOk && result != CSetupFile::LoadCancelled)
        Platform().MessageBox(CStringTable::Load(result), MB_OK);
    // Only success writes a status message.
    ShowFileMessage(cmd::kOpenSetup, result == CSetupFile::LoadOk, SetupFileName());
}

std::string CIoView::SetupFileName() const
{
    // Only the last path component is shown, e.g. dir/run.set shows run.set.
    return std::filesystem::path(m_szSetupPath).filename().string();
}

void CIoView::OpenFiles(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const std::string ext = std::filesystem::path(file).extension().string();
        // Case-insensitive test for a four-character extension: ".SET" and ".set" apply as setups,
        // while ".sets" or no extension open as data.
        if (ext.size() == 4 && std::tolower(static_cast<unsigned char>(ext[1])) == 's' &&
            std::tolower(static_cast<unsigned char>(ext[2])) == 'e' &&
            std::tolower(static_cast<unsigned char>(ext[3])) == 't') {
            ApplySetupFile(file);
        } else {
            // Every file that is not a setup opens into the Output pane, whichever pane is active.
            ShowFileMessage(cmd::kFileOpen, m_pOutputPane->OpenFile(file.c_str()), "Output");
        }
    }
}

void CIoView::ApplySetupFile(const std::string& path)
{
    std::string text;
    CBoardSetups boards;
    // When ReadRegularFile fails, Apply is never called and the result is LoadFailed.
    const int result = ReadRegularFile(path, CSetupFile::MaxFileBytes, &text)
                           ? CSetupFile::Apply(text, Participants(boards))
                           : CSetupFile::LoadFailed;
    // The remembered path changes only on success, so a failed file leaves Save aimed at the
    // previous setup.
    if (result == CSetupFile::LoadOk)
        m_szSetupPath = path;
    ReportSetupLoad(result);
}

void CIoView::SaveSetup(bool bSaveAs)
{
    CBoardSetups boards;
    // bSaveAs picks both Save's behaviour and the command id used for the message.
    const bool bSaved = CSetupFile::Save(m_szSetupPath, bSaveAs, Participants(boards));
    ShowFileMessage(bSaveAs ? cmd::kSaveSetupAs : cmd::kSaveSetup, bSaved, SetupFileName());
}

// --- compare -------------------------------------------------------------------

bool CIoView::IsSame(int index)
{
    // With no comparison active, every index counts as the same, so nothing is marked.
    return !m_compare.IsActive() || m_compare.IsSame(index) != 0;
}

int CIoView::SameRunEnd(int index, int limit, bool& same)
{
    // Without a comparison, the whole span up to limit is one run of equal samples.
    if (!m_compare.IsActive()) {
        same = true;
        return limit;
    }
    int status = 1;
    const int end = m_compare.SameRunEnd(index, limit, status);
    // The engine sets status; nonzero means the run ending at end is one of equal samples.
    same = status != 0;
    return end;
}

void CIoView::EndCompareMarking()
{
    // Returns early when the engine was not marking, so the status line and compare state are left
    // alone.
    if (!m_compare.EndCompareMarking())
        return;
    // The result line goes with the marking: the data it spoke of changed.
    m_frame.SetMessageText({});
    m_frame.SetCompareState(false);
    SetCompareMarking(false);
}

void CIoView::SetCompareMarking(bool bOn)
{
    const CCompareSettings& s = m_compare.Settings();
    // Each frame marks with its own offset from the settings; clearing passes offset 0.
    const std::pair<CPaneDlg*, int> panes[] = {{m_pInputPane, s.m_nInputOffset}, {m_pOutputPane, s.m_nOutputOffset}};
    for (const auto& [pane, offset] : panes) {
        if (pane->Frame() != nullptr)
            pane->Frame()->SetCompareMarking(bOn, bOn ? offset : 0);
    }
}

int CIoView::FramePosition(const CPaneDlg& pane)
{
    // A pane without a frame counts as position 0.
    return pane.Frame() != nullptr ? pane.Frame()->GetPosition() : 0;
}

void CIoView::ResetCompareLength()
{
    m_compare.ResetCompareLength();
}

int CIoView::GetCompareMode() const
{
    return m_compare.Settings().m_nMode;
}

bool CIoView::SetCompareMode(int value)
{
    // Accepts 1 to 3, while the dialog's radio buttons check only modes 1 and 2.
    if (value < 1 || value > 3)
        return false;
    m_compare.Settings().m_nMode = value;
    return true;
}

void CIoView::Compare()
{
    // While results are shown the button reads "Clear".
    if (m_compare.IsActive()) {
        EndCompareMarking();
        return;
    }
    // Capture runs stop first, before the input data is compared.
    m_runs.StopCaptureRuns();
    // Starts from each frame's current position; a negative count still shows its message, but no
    // marking starts.
    const int count = m_compare.Compare(FramePosition(*m_pOutputPane), FramePosition(*m_pInputPane));
    m_frame.SetMessageText(CStatusMessages::Compare(count, m_compare.Settings()));
    if (count < 0)
        return;
    m_frame.SetCompareState(true);
    SetCompareMarking(true);
}

void CIoView::NextDifference()
{
    // The search starts from the Input frame's position.
    ScrollToDifference(m_compare.NextDifference(FramePosition(*m_pInputPane)));
}

void CIoView::PreviousDifference()
{
    ScrollToDifference(m_compare.PreviousDifference(FramePosition(*m_pInputPane)));
}

void CIoView::ScrollToDifference(std::optional<int> position)
{
    if (!position) {
        // An empty result means no further difference in that direction.
        Platform().MessageBox(CStringTable::Load(IDS_NO_MORE_DIFFERENCES), MB_OK);
        return;
    }
    // Each frame adds its own compare offset: both show the difference.
    for (CPaneDlg* pane : {m_pOutputPane, m_pInputPane}) {
        if (pane->Frame() != nullptr)
            pane->Frame()->ScrollTo(*position);
    }
}

void CIoView::MoveInputToOutput()
{
    // Marking ends first because the Output data it refers to is about to be replaced.
    EndCompareMarking();
    // All runs stop before the data moves.
    m_runs.StopAllRuns();
    const CCompareEngine::CMoveResult result = m_compare.MoveInputToOutput();
    // The next Generate loads the moved data into the board.
    m_pOutputPane->MarkModified();
    if (CDrawFrame* frame = m_pOutputPane->Frame(); frame != nullptr && frame->GetCurrentView() != nullptr) {
        frame->DataReplaced();
        frame->GetCurrentView()->Redraw(result.bLengthChanged);
    }
}

// --- setup dialogs -----------------------------------------------------------

void CIoView::SetupOutput()
{
    COutputBoard* pOutput = m_pBoards->Output();
    // Without an output board, Setup edits the pane's own patterns instead.
    if (pOutput == nullptr) {
        EditOwnPatterns(*m_pOutputPane);
        return;
    }
    COutputSetupDlg dlg(*pOutput, this);
    const bool bOk = dlg.exec() == QDialog::Accepted;
    // Insertions and deletions act on the list at once, even when cancelled.
    if (bOk || dlg.IsListChanged())
        m_pOutputPane->Reload(dlg.IsListChanged());
    // A running output restarts with the new settings.
    if (bOk)
        m_runs.OutputSetupConfirmed();
}

void CIoView::SetupInput()
{
    CInputBoard* pInput = m_pBoards->Input();
    if (pInput == nullptr) {
        EditOwnPatterns(*m_pInputPane);
        return;
    }
    // The board takes the settings when next armed; the pane follows after
    // the first acquisition made with them.
    CInputSetupDlg dlg(pInput, this);
    if (dlg.exec() == QDialog::Accepted)
        m_runs.InputSetupConfirmed();
}

void CIoView::EditOwnPatterns(CPaneDlg& pane)
{
    // Edit's result is handed straight to Reload.
    pane.Reload(CPatternEditDlg::Edit(pane.Source().GetPatterns(), this));
}
void CIoView::SetupCompare()
{
    const IPodSource& out = m_pOutputPane->Source().Pods();
    const IPodSource& in = m_pInputPane->Source().Pods();
    // The dialog edits the engine's settings in place, and its accept writes them, so the exec
    // result is not needed; e.g. first pods of 1000 and 800 samples give a data length of 800.
    CCompareDlg dlg(m_compare.Settings(), m_pOutputPane->GetDataWidth(), m_pInputPane->GetDataWidth(),
                    std::min(out.GetLength(0), in.GetLength(0)), this);
    dlg.exec();
}

} // namespace varnel
