#include "app/gui/CIoView.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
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

    int Count(const std::string& status) const { return static_cast<int>(std::count(aStatus.begin(), aStatus.end(), status)); }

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
    EXPECT_FALSE(Enabled(cmd::kNextDifference));
    Out().Stop();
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

} // namespace
} // namespace varnel
