#include "app/gui/CIoView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CCommandRouter.h"
#include "app/IFrameHost.h"
#include "boards/CInputBoard.h"
#include "boards/COutputBoard.h"
#include "resources/CommandIds.h"
#include "support/CSimRig.h"
#include "views/gui/CDrawFrame.h"
#include "views/gui/CDrawWnd.h"
#include "views/gui/CPaneDlg.h"

namespace varnel {
namespace {

using test::CSimRig;

// The main frame as the controller sees it: every request recorded.
class CFrameLog : public IFrameHost {
public:
    void SetMessageText(const std::string& text) override { aMessages.push_back(text); }
    void SetBoardStatus(const std::string& text) override { aStatus.push_back(text); }
    void SetFrameTitle(const std::string& title) override { strTitle = title; }
    void SetGenerateState(bool bOn) override { aGenerate.push_back(bOn); }
    void SetCaptureState(bool bOn) override { aCapture.push_back(bOn); }
    void SetCompareState(bool bOn) override { aCompare.push_back(bOn); }
    void SetGenCapState(bool bOn) override { aGenCap.push_back(bOn); }
    void RefreshCommandStates() override { ++nRefreshes; }

    int Count(const std::string& status) const
    {
        return static_cast<int>(std::count(aStatus.begin(), aStatus.end(), status));
    }

    std::string strTitle;
    std::vector<std::string> aMessages;
    std::vector<std::string> aStatus;
    std::vector<bool> aGenerate, aCapture, aCompare, aGenCap;
    int nRefreshes = 0;
};

// The controller on the simulated boards, reached through the command
// router as the menus, accelerators and action bar reach it.
class CIoViewTest : public ::testing::Test {
protected:
    // bDemo: the driver folder is empty.
    void Start(const CSimRig::COptions& options = {}, bool bDemo = false)
    {
        m_pRig = std::make_unique<CSimRig>(options);
        if (bDemo)
            m_pRig->m_platform.SetDriverDirectory(m_emptyDir.Path());
        for (const auto& [section, key, value] : m_aProfile)
            m_pRig->m_platform.WriteProfileInt(section, key, value);
        m_pView = std::make_unique<CIoView>(m_frame);
        m_router.AddTarget(m_pView.get());
        m_pView->resize(801, 600);
        m_pView->Initialize();
        m_pView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pView.get()));
    }
    void TearDown() override
    {
        m_pView.reset();
        m_pRig.reset();
    }

    bool Send(int id) { return m_router.Route(id); }
    bool Enabled(int id) const { return m_router.Update(id).bEnabled; }
    bool Checked(int id) const { return m_router.Update(id).bChecked; }
    bool WaitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }
    test::CFakePlatform& Fake() { return m_pRig->m_platform; }
    CIoView& View() { return *m_pView; }
    COutputBoard& Out() { return *m_pView->OutputBoard(); }
    CInputBoard& In() { return *m_pView->InputBoard(); }
    // The last line the last progress window showed.
    std::string LastProgressLine()
    {
        if (Fake().m_aProgress.empty())
            return {};
        const std::string& text = Fake().m_aProgress.back().strMessage;
        return text.substr(text.rfind('\n') + 1);
    }
    static int Position(CPaneDlg* pane) { return pane->Frame()->GetPosition(); }
    // A one-shot Generate and Capture, ended by the poll.
    void GenerateAndCapture()
    {
        In().SetLoop(1);
        In().m_nTriggerTimeout = 0;
        ASSERT_TRUE(Send(cmd::kGenerateCapture));
        ASSERT_TRUE(View().Runs().IsGenCap());
        ASSERT_TRUE(WaitFor([&] { return !View().Runs().IsGenCap(); }));
    }

    test::CTempDir m_emptyDir;
    std::vector<std::tuple<std::string, std::string, int>> m_aProfile;
    std::unique_ptr<CSimRig> m_pRig;
    CFrameLog m_frame;
    std::unique_ptr<CIoView> m_pView;
    CCommandRouter m_router;
};

TEST_F(CIoViewTest, DemonstrationModeWithAnEmptyDriverFolder)
{
    Start({}, true);
    EXPECT_TRUE(View().IsDemonstration());
    EXPECT_EQ(m_frame.strTitle, "Varnel - Demo");
    for (int id : {cmd::kGenerate, cmd::kCapture, cmd::kGenerateCapture, cmd::kManualTrigger})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Send(cmd::kGenerate));
    EXPECT_TRUE(m_frame.aGenerate.empty());
    // The notice: a progress window with its Close button, closing after 8 s.
    ASSERT_EQ(Fake().m_aProgress.size(), 1u);
    const auto& notice = Fake().m_aProgress[0];
    EXPECT_TRUE(notice.bShowClose);
    EXPECT_EQ(notice.strTitle, "Initialization");
    EXPECT_EQ(notice.strMessage, "None of Sorel Digital Output/Input board found,\nVarnel will run in DEMO mode!");
    EXPECT_EQ(notice.nCloseSeconds, 8);
    EXPECT_EQ(View().GetBoardCount(1), 0);
    EXPECT_EQ(View().GetBoardCount(2), 0);
    // Compare works on the panes' own data: both hold the same Counter.
    EXPECT_TRUE(Enabled(cmd::kSetupOutput));
    ASSERT_TRUE(Send(cmd::kCompare));
    EXPECT_EQ(LastProgressLine(), "No differences found.");
    EXPECT_EQ(m_frame.aCompare, std::vector<bool>{true});
}

TEST_F(CIoViewTest, InitializeAttachesTheBoardsAndNamesThePanes)
{
    Start();
    EXPECT_EQ(m_frame.strTitle, "Varnel - Output/Input");
    EXPECT_EQ(View().OutputPane()->GetCaption(), " Digital Output ");
    EXPECT_EQ(View().InputPane()->GetCaption(), " Digital Input ");
    EXPECT_EQ(View().ActivePane(), View().OutputPane());
    EXPECT_TRUE(View().OutputPane()->IsActive());
    EXPECT_FALSE(View().InputPane()->IsActive());
    EXPECT_EQ(View().GetBoardCount(1), 1);
    EXPECT_EQ(View().GetBoardCount(2), 1);
    EXPECT_TRUE(Fake().m_aProgress.empty()); // no notice with boards
    // Compare width: the narrower board (8-bit input); length: the shorter pod.
    const CCompareSettings& s = View().CompareEngine().Settings();
    EXPECT_EQ(s.m_nWidth, 8);
    EXPECT_EQ(s.m_nLength, std::min(View().OutputPane()->Source().Pods().GetLength(0),
                                    View().InputPane()->Source().Pods().GetLength(0)));
    EXPECT_GE(View().GetMinWidth(), 2 * 100);
}

TEST_F(CIoViewTest, InputOnlyTitleWhenTheOutputDriverIsMissing)
{
    CSimRig::COptions o;
    o.bPtx = false;
    Start(o);
    EXPECT_EQ(m_frame.strTitle, "Varnel - Input");
    EXPECT_FALSE(Enabled(cmd::kGenerate));
    EXPECT_FALSE(Enabled(cmd::kGenerateCapture));
    EXPECT_TRUE(Enabled(cmd::kCapture));
}

TEST_F(CIoViewTest, GenerateAndCaptureThenCompareFindsNoDifferences)
{
    Start();
    GenerateAndCapture();
    EXPECT_EQ(m_frame.aGenCap, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_frame.aStatus.back(), "Ready");
    ASSERT_TRUE(Send(cmd::kCompare));
    EXPECT_EQ(LastProgressLine(), "No differences found.");
    EXPECT_EQ(m_frame.aMessages.back(), "No differences found.");
    EXPECT_EQ(Fake().m_aProgress.back().strTitle, "Compare the data between Digital input and Digital output");
    EXPECT_TRUE(Enabled(cmd::kNextDifference));
    EXPECT_TRUE(Checked(cmd::kSyncScroll));
    // Nothing to step to.
    ASSERT_TRUE(Send(cmd::kNextDifference));
    EXPECT_EQ(Fake().Texts().back(), "No more differences found.");
    // Compare again clears the marking without comparing.
    const size_t windows = Fake().m_aProgress.size();
    ASSERT_TRUE(Send(cmd::kCompare));
    EXPECT_EQ(Fake().m_aProgress.size(), windows);
    EXPECT_EQ(m_frame.aCompare, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_frame.aMessages.back(), "") << "the result line goes with the marking";
    EXPECT_FALSE(Enabled(cmd::kNextDifference));
    Out().Stop();
}

// The manual's first test on the default settings (a continuous capture):
// F6, a while, F6 to stop, F2. Whenever the stop comes, the Input pane holds
// a complete acquisition aligned with the pattern.
TEST_F(CIoViewTest, TheManualsFirstTestFindsNoDifferencesEveryTime)
{
    Start();
    ASSERT_EQ(In().GetLoop(), 0);
    for (int run = 0; run < 20; ++run) {
        const int triggered = m_frame.Count("Triggered");
        ASSERT_TRUE(Send(cmd::kGenerateCapture));
        EXPECT_EQ(m_frame.aMessages.back(), "Generating and capturing. Press F6 to stop.");
        ASSERT_TRUE(WaitFor([&] { return m_frame.Count("Triggered") > triggered; })) << run;
        // Stops at different points of the poll cycle.
        QTest::qWait(run * 37 % CIoView::PollPeriodMs);
        ASSERT_TRUE(Send(cmd::kGenerateCapture));
        EXPECT_EQ(m_frame.aMessages.back(),
                  "Generate and Capture stopped: the Input pane shows the last complete acquisition.");
        ASSERT_TRUE(Send(cmd::kCompare));
        EXPECT_EQ(m_frame.aMessages.back(), "No differences found.") << "run " << run;
        ASSERT_TRUE(Send(cmd::kCompare)); // Clear
    }
}

// Save asks for a name only when the data has none; Save As always asks,
// also after a save in another format. Each save says so.
TEST_F(CIoViewTest, SaveAsAlwaysAsksAndSaveWritesBackToItsFile)
{
    Start({}, true);
    const std::string sig = m_emptyDir.File("counter.sig");
    const auto requests = [&] { return Fake().m_aFileRequests.size(); };
    Fake().QueueFile({sig, 0, false});
    ASSERT_TRUE(Send(cmd::kFileSave));
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(m_frame.aMessages.back(), "Output data saved.");
    ASSERT_TRUE(std::filesystem::exists(sig));
    std::filesystem::remove(sig);
    ASSERT_TRUE(Send(cmd::kFileSave)); // back to its own file, without asking
    EXPECT_EQ(requests(), 1u);
    EXPECT_TRUE(std::filesystem::exists(sig));

    const std::string vcd = m_emptyDir.File("counter.vcd");
    Fake().QueueFile({vcd, 0, false});
    ASSERT_TRUE(Send(cmd::kFileSaveAs));
    EXPECT_EQ(requests(), 2u);
    EXPECT_TRUE(std::filesystem::exists(vcd));
    for (const char* name : {"again.sig", "again.csv", "again.sr"}) {
        const std::string path = m_emptyDir.File(name);
        Fake().QueueFile({path, 0, false});
        const size_t before = requests();
        ASSERT_TRUE(Send(cmd::kFileSaveAs));
        EXPECT_EQ(requests(), before + 1) << name;
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
    }
    // A cancelled Save As writes nothing and says nothing.
    const size_t messages = m_frame.aMessages.size();
    Fake().QueueFileCancel();
    ASSERT_TRUE(Send(cmd::kFileSaveAs));
    EXPECT_EQ(m_frame.aMessages.size(), messages);
}

// A file from the command line (or handed over by a second start) says in
// the status bar where it went, as File > Open does; one that cannot be
// opened says nothing there (its message box tells why).
TEST_F(CIoViewTest, AFileFromTheCommandLineSaysWhereItWent)
{
    Start({}, true);
    const std::string sig = m_emptyDir.File("counter.sig");
    Fake().QueueFile({sig, 0, false});
    ASSERT_TRUE(Send(cmd::kFileSave));
    m_frame.aMessages.clear();
    View().OpenFiles({sig});
    EXPECT_EQ(m_frame.aMessages, std::vector<std::string>{"File loaded into the Output pane."});
    m_frame.aMessages.clear();
    View().OpenFiles({m_emptyDir.File("missing.sig")});
    EXPECT_TRUE(m_frame.aMessages.empty());
}

// A demonstration session forces the State time mode on its panes; the
// profile keeps the mode the user chose.
TEST_F(CIoViewTest, ADemonstrationKeepsTheProfilesTimeMode)
{
    Start({}, true);
    EXPECT_EQ(View().OutputPane()->GetTimingMode(), 1);
    m_pView.reset();
    EXPECT_EQ(Fake().GetProfileInt("Output", "TimeMode", -1), 0);
    EXPECT_EQ(Fake().GetProfileInt("Input", "TimeMode", -1), 0);
}

TEST_F(CIoViewTest, AStuckBitGivesTheExactCountAndNextPreviousStepThroughIt)
{
    CSimRig::COptions o;
    o.strSorelIni = test::DefaultSorelIni("[Wire]\nStuck0=1\n"); // bit 0 reads 0
    Start(o);
    GenerateAndCapture();
    Out().Stop();
    ASSERT_TRUE(Send(cmd::kCompare));
    const CCompareSettings& s = View().CompareEngine().Settings();
    std::vector<int> diffs;
    for (int k = 0; k < s.m_nLength; ++k) {
        if ((test::Played(Out(), k) & 1) != 0)
            diffs.push_back(k);
    }
    ASSERT_GT(diffs.size(), 3u);
    EXPECT_EQ(LastProgressLine(), std::to_string(diffs.size()) + " Differences found.");
    // The result stays in the status bar once the progress window is gone.
    EXPECT_EQ(m_frame.aMessages.back(), std::to_string(diffs.size()) + " Differences found. First at position " +
                                            std::to_string(diffs.front()) + " (Input sample " +
                                            std::to_string(diffs.front()) + ").");
    EXPECT_EQ(s.m_nFirstDiff, diffs.front());
    EXPECT_EQ(s.m_nLastDiff, diffs.back());
    EXPECT_EQ(m_frame.aCompare, std::vector<bool>{true});
    QTest::qWait(20); // the views draw the marking

    // Both panes (timing views, one sample per cell) move together to each
    // difference in turn, and back.
    CPaneDlg* in = View().InputPane();
    CPaneDlg* out = View().OutputPane();
    ASSERT_EQ(Position(in), 0);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Send(cmd::kNextDifference));
        EXPECT_EQ(Position(in), diffs[i]) << i;
        EXPECT_EQ(Position(out), diffs[i]) << i;
        QTest::qWait(10);
    }
    if (const char* dir = std::getenv("VARNEL_SHOT_DIR"))
        View().grab().save(QString::fromUtf8(dir) + "/controller-compare.png");
    ASSERT_TRUE(Send(cmd::kPrevDifference));
    EXPECT_EQ(Position(in), diffs[1]);
    ASSERT_TRUE(Send(cmd::kPrevDifference));
    EXPECT_EQ(Position(in), diffs[0]);
    // At the first difference there is no previous one: the panes stay.
    const size_t messages = Fake().m_aMessages.size();
    ASSERT_TRUE(Send(cmd::kPrevDifference));
    ASSERT_EQ(Fake().m_aMessages.size(), messages + 1);
    EXPECT_EQ(Fake().m_aMessages.back().strText, "No more differences found.");
    EXPECT_EQ(Position(in), diffs[0]);
    // An edit-free capture stop clears the marking: a new Capture run.
    In().SetLoop(1);
    ASSERT_TRUE(Send(cmd::kCapture));
    EXPECT_FALSE(View().CompareEngine().IsActive());
    EXPECT_EQ(m_frame.aCompare, (std::vector<bool>{true, false}));
    ASSERT_TRUE(Send(cmd::kCapture));
}

TEST_F(CIoViewTest, ContinuousCaptureKeepsReArmingUntilStopped)
{
    Start();
    In().m_nTriggerTimeout = 0;
    ASSERT_EQ(In().GetLoop(), 0);
    ASSERT_TRUE(Send(cmd::kGenerate)); // endless: the pass pulses trigger the input
    EXPECT_EQ(m_frame.aGenerate, std::vector<bool>{true});
    ASSERT_TRUE(Send(cmd::kCapture));
    EXPECT_EQ(m_frame.aCapture, std::vector<bool>{true});
    // Between acquisitions the status pane shows the code each completed
    // with; it is rewritten only when the text changes.
    ASSERT_TRUE(WaitFor([&] { return m_frame.Count("Triggered") >= 3; }));
    EXPECT_TRUE(View().Runs().IsCapturing());
    for (size_t i = 1; i < m_frame.aStatus.size(); ++i)
        EXPECT_NE(m_frame.aStatus[i], m_frame.aStatus[i - 1]) << i;
    EXPECT_TRUE(Enabled(cmd::kManualTrigger));
    for (int id : {cmd::kCompare, cmd::kMoveInputToOutput, cmd::kSetupOutput, cmd::kSetupInput})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Send(cmd::kCompare));
    ASSERT_TRUE(Send(cmd::kCapture));
    EXPECT_FALSE(View().Runs().IsCapturing());
    EXPECT_EQ(m_frame.aCapture, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_frame.aStatus.back(), "Ready");
    EXPECT_TRUE(Enabled(cmd::kCompare));
    const size_t shown = m_frame.aStatus.size();
    QTest::qWait(3 * CIoView::PollPeriodMs);
    EXPECT_EQ(m_frame.aStatus.size(), shown); // the poll timer is off
    ASSERT_TRUE(Send(cmd::kGenerate));
    EXPECT_EQ(m_frame.aGenerate, (std::vector<bool>{true, false}));
}

TEST_F(CIoViewTest, GenerateWithLoopCountThreeReturnsTheButtonAtOnce)
{
    Start();
    Out().SetLoop(3);
    ASSERT_TRUE(Send(cmd::kGenerate));
    EXPECT_EQ(m_frame.aGenerate, std::vector<bool>{false});
    EXPECT_FALSE(View().Runs().IsGenerating());
    EXPECT_FALSE(Enabled(cmd::kManualTrigger));
    EXPECT_TRUE(Enabled(cmd::kGenerate));
}

TEST_F(CIoViewTest, ManualTriggerStartsTheOutputAndTheCapture)
{
    Start();
    Out().SetLoop(3);
    Out().SetTriggerSource(CRunSequencer::TriggerSourceManual);
    ASSERT_TRUE(Send(cmd::kGenerate));
    EXPECT_EQ(m_frame.aGenerate, std::vector<bool>{true}); // waits for the trigger
    // The input waits for a forced trigger.
    In().m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 4101);
    In().m_nTriggerTimeout = 0;
    In().SetLoop(1);
    ASSERT_TRUE(Send(cmd::kCapture));
    ASSERT_TRUE(WaitFor([&] { return m_frame.Count("Waiting") > 0; }));
    QTest::qWait(2 * CIoView::PollPeriodMs);
    EXPECT_TRUE(View().Runs().IsCapturing());
    ASSERT_TRUE(Send(cmd::kManualTrigger));
    EXPECT_EQ(m_frame.aGenerate, (std::vector<bool>{true, false}));
    ASSERT_TRUE(WaitFor([&] { return !View().Runs().IsCapturing(); }));
    EXPECT_EQ(m_frame.aCapture, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_frame.aStatus.back(), "Ready");
    EXPECT_FALSE(Enabled(cmd::kManualTrigger));
}

TEST_F(CIoViewTest, HidingAPaneGivesTheOtherTheWholeArea)
{
    Start();
    CPaneDlg* out = View().OutputPane();
    CPaneDlg* in = View().InputPane();
    auto closeEnabled = [](CPaneDlg* pane) { return pane->Control(CPaneDlg::IDC_CLOSE)->isEnabled(); };
    EXPECT_EQ(out->geometry(), QRect(0, 0, 400, 600));
    EXPECT_EQ(in->geometry(), QRect(400, 0, 401, 600));
    EXPECT_TRUE(Checked(cmd::kViewInput));

    ASSERT_TRUE(Send(cmd::kViewInput));
    EXPECT_FALSE(in->isVisible());
    EXPECT_EQ(out->geometry(), QRect(0, 0, 801, 600));
    EXPECT_FALSE(closeEnabled(out)); // the last pane cannot be closed
    EXPECT_EQ(out->Control(CPaneDlg::IDC_SIZE)->property("picture"), 1);
    EXPECT_FALSE(Checked(cmd::kViewInput));
    EXPECT_FALSE(Enabled(cmd::kViewOutput));
    EXPECT_EQ(View().ActivePane(), out);

    ASSERT_TRUE(Send(cmd::kViewInput));
    EXPECT_EQ(out->geometry(), QRect(0, 0, 400, 600));
    EXPECT_EQ(in->geometry(), QRect(400, 0, 401, 600));
    EXPECT_TRUE(in->isVisible());
    EXPECT_TRUE(closeEnabled(out));
    EXPECT_EQ(View().ActivePane(), in);

    // The Output pane's close button hides it, as the View menu does.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(out->Control(CPaneDlg::IDC_CLOSE)), Qt::LeftButton);
    EXPECT_FALSE(out->isVisible());
    EXPECT_EQ(in->geometry(), QRect(0, 0, 801, 600));
    EXPECT_FALSE(Checked(cmd::kViewOutput));
    EXPECT_FALSE(closeEnabled(in));
    // A resize keeps the rule.
    View().resize(641, 500);
    EXPECT_EQ(in->geometry(), QRect(0, 0, 641, 500));
}

TEST_F(CIoViewTest, EditAndZoomCommandsFollowTheActivePanesDrawMode)
{
    m_aProfile = {{"Input", "DrawMode", 1}};
    Start();
    EXPECT_TRUE(Enabled(cmd::kZoomIn)); // Output: timing
    EXPECT_FALSE(Enabled(cmd::kSelectAll));
    View().SetActivePane(View().InputPane()); // Input: list
    EXPECT_FALSE(Enabled(cmd::kZoomIn));
    EXPECT_TRUE(Enabled(cmd::kSelectAll));
    EXPECT_FALSE(Enabled(cmd::kEditPaste));
    Fake().SetClipboardBlock("CF_VARNEL", {1, 2, 3}, "");
    EXPECT_TRUE(Enabled(cmd::kEditPaste));
    Fake().SetClipboardText("12AB\n");
    EXPECT_TRUE(Enabled(cmd::kEditPaste));
    // File commands are always there.
    EXPECT_TRUE(Enabled(cmd::kFileSaveAs));
}

TEST_F(CIoViewTest, PaneModesComeFromTheProfileAndGoBackToIt)
{
    m_aProfile = {
        {"Output", "DrawMode", 1}, {"Output", "ListMode", 3}, {"Input", "Opcode", 5}, {"Input", "TimeMode", 1}};
    Start();
    const CPaneModes out = View().OutputPane()->GetModes();
    EXPECT_EQ(out.nDrawMode, 1);
    EXPECT_EQ(out.nListMode, 3);
    const CPaneModes in = View().InputPane()->GetModes();
    EXPECT_EQ(in.nOpcode, 5);
    EXPECT_EQ(in.nTimeMode, 1);
    EXPECT_TRUE(View().InputPane()->SetListMode(4));
    EXPECT_TRUE(View().OutputPane()->SetDrawMode(0));
    m_pView.reset();
    EXPECT_EQ(Fake().GetProfileInt("Output", "DrawMode", -1), 0);
    EXPECT_EQ(Fake().GetProfileInt("Output", "ListMode", -1), 3);
    EXPECT_EQ(Fake().GetProfileInt("Input", "ListMode", -1), 4);
    EXPECT_EQ(Fake().GetProfileInt("Input", "Opcode", -1), 5);
    EXPECT_EQ(Fake().GetProfileInt("Input", "DrawMode", -1), 0);
}

TEST_F(CIoViewTest, SetupFileRoundTrip)
{
    Start();
    const std::string path = m_emptyDir.File("bench.set");
    // Save Setup asks for the name the first time, offering "Varnel.set".
    Fake().QueueFile({path, 0, false});
    ASSERT_TRUE(Send(cmd::kSaveSetup));
    ASSERT_FALSE(Fake().m_aFileRequests.empty());
    EXPECT_NE(Fake().m_aFileRequests.back().strInitialPath.find("Varnel.set"), std::string::npos);
    EXPECT_EQ(m_frame.aMessages.back(), "Setup saved to bench.set.");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("[input board]"), std::string::npos);

    // Change what the file holds, then open it again.
    ASSERT_TRUE(Send(cmd::kSyncScroll));
    EXPECT_TRUE(Checked(cmd::kSyncScroll));
    ASSERT_TRUE(View().OutputPane()->SetDrawMode(1));
    ASSERT_TRUE(View().InputPane()->SetOpcode(3));
    View().SetCompareMode(2);
    In().SetLoop(7);
    Fake().QueueFile({path, 0, false});
    ASSERT_TRUE(Send(cmd::kOpenSetup));
    EXPECT_EQ(Fake().m_aFileRequests.back().strInitialPath, path);
    EXPECT_EQ(m_frame.aMessages.back(), "Setup loaded from bench.set.");
    EXPECT_FALSE(Checked(cmd::kSyncScroll));
    EXPECT_EQ(View().OutputPane()->GetDrawMode(), 0);
    EXPECT_EQ(View().InputPane()->GetOpcode(), 0);
    EXPECT_EQ(View().GetCompareMode(), 1);
    EXPECT_EQ(In().GetLoop(), 0);
    // Save Setup now writes to the same file without asking.
    const size_t asked = Fake().m_aFileRequests.size();
    ASSERT_TRUE(Send(cmd::kSaveSetup));
    EXPECT_EQ(Fake().m_aFileRequests.size(), asked);
    // Save Setup As always asks.
    Fake().QueueFileCancel();
    ASSERT_TRUE(Send(cmd::kSaveSetupAs));
    EXPECT_EQ(Fake().m_aFileRequests.size(), asked + 1);

    // A file that is no setup file changes nothing.
    const std::string bad = m_emptyDir.File("bad.set");
    std::ofstream(bad) << "sync scroll = 1\n";
    View().SetSyncScroll(1);
    Fake().QueueFile({bad, 0, false});
    ASSERT_TRUE(Send(cmd::kOpenSetup));
    EXPECT_EQ(Fake().Texts().back(),
              "This file does not comply with Sorel Setup file format.\nVarnel can not open this document!");
    EXPECT_TRUE(Checked(cmd::kSyncScroll));
    Out().Stop();
}

TEST_F(CIoViewTest, DestroyingTheControllerDuringACaptureStopsTheBoards)
{
    Start();
    In().m_nTriggerTimeout = 0;
    ASSERT_TRUE(Send(cmd::kGenerate));
    ASSERT_TRUE(Send(cmd::kCapture));
    ASSERT_TRUE(WaitFor([&] { return m_frame.Count("Waiting") + m_frame.Count("Busy") > 0; }));
    m_pView.reset(); // must neither hang nor leave the timer running into freed boards
    QTest::qWait(2 * CIoView::PollPeriodMs);
    SUCCEED();
}

// Answers the next modal dialog: records its class and presses the button.
void AnswerNextDialog(std::string& seen, int button)
{
    QTimer::singleShot(0, [&seen, button] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        seen = modal->metaObject()->className();
        const auto buttons = modal->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            if (b->property("controlId").toInt() == button) {
                b->click();
                return;
            }
        }
        qobject_cast<QDialog*>(modal)->reject();
    });
}

TEST_F(CIoViewTest, SetupCommandsOpenTheBoardDialogsOrThePatternEditor)
{
    Start();
    std::string seen;
    AnswerNextDialog(seen, 2);
    ASSERT_TRUE(Send(cmd::kSetupOutput));
    EXPECT_EQ(seen, "varnel::COutputSetupDlg");
    AnswerNextDialog(seen, 1);
    ASSERT_TRUE(Send(cmd::kSetupInput));
    EXPECT_EQ(seen, "varnel::CInputSetupDlg");
    AnswerNextDialog(seen, 2);
    ASSERT_TRUE(Send(cmd::kSetupCompare));
    EXPECT_EQ(seen, "varnel::CCompareDlg");
}

TEST_F(CIoViewTest, WithoutBoardsTheSetupCommandsEditThePanesOwnPatterns)
{
    Start({}, true);
    std::string seen;
    AnswerNextDialog(seen, 2);
    ASSERT_TRUE(Send(cmd::kSetupOutput));
    EXPECT_EQ(seen, "varnel::CPatternEditDlg");
    seen.clear();
    AnswerNextDialog(seen, 2);
    ASSERT_TRUE(Send(cmd::kSetupInput));
    EXPECT_EQ(seen, "varnel::CPatternEditDlg");
}

} // namespace
} // namespace varnel
