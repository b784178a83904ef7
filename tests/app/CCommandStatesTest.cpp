/*
 * Tests CCommandStates::Update, which turns a CControllerState into the enabled and checked marks
 * of each menu command. It also checks that Update answers false for ids it leaves to other
 * targets.
 */
#include "app/CCommandStates.h"

#include <gtest/gtest.h>

#include "resources/CommandIds.h"

namespace varnel {
namespace {

// The EXPECT also checks that Update claims the id, so every case below proves the id belongs to
// CCommandStates.
CCmdUI StateOf(int id, const CControllerState& s)
{
    CCmdUI ui;
    EXPECT_TRUE(CCommandStates::Update(id, s, ui)) << id;
    return ui;
}

// Every enable rule, each with the state that turns it on and one that
// turns it off.
TEST(CCommandStates, EnableRules)
{
    // Both boards are present and every other field keeps its default. Most cases start from this
    // baseline.
    CControllerState both;
    both.bOutputBoard = both.bInputBoard = true;
    struct CCase {
        const char* szWhat;
        int nId;
        CControllerState state;
        bool bEnabled;
    };
    // with copies the baseline and applies one change, so each case differs from it only in the
    // fields it names.
    auto with = [&](auto change) {
        CControllerState s = both;
        change(s);
        return s;
    };
    // Generate needs an output board, Capture an input board, and Generate and Capture needs both.
    // A running Generate and Capture turns off Generate, Capture and Move but keeps its own item
    // on. A plain capture turns off Compare and Setup Output yet leaves Generate on. Manual
    // Trigger needs something running, and stepping between differences needs compare results.
    const CCase cases[] = {
        {"Generate with an output board", cmd::kGenerate, both, true},
        {"Generate without output board", cmd::kGenerate, with([](auto& s) { s.bOutputBoard = false; }), false},
        {"Generate during Generate and Capture", cmd::kGenerate, with([](auto& s) { s.bGenCap = true; }), false},
        {"Generate while capturing", cmd::kGenerate, with([](auto& s) { s.bCapturing = true; }), true},
        {"Capture with an input board", cmd::kCapture, both, true},
        {"Capture without input board", cmd::kCapture, with([](auto& s) { s.bInputBoard = false; }), false},
        {"Capture during Generate and Capture", cmd::kCapture, with([](auto& s) { s.bGenCap = true; }), false},
        {"Generate and Capture with both boards", cmd::kGenerateCapture, both, true},
        {"Generate and Capture, output only", cmd::kGenerateCapture, with([](auto& s) { s.bInputBoard = false; }),
         false},
        {"Generate and Capture while running", cmd::kGenerateCapture, with([](auto& s) { s.bGenCap = true; }), true},
        {"Manual Trigger idle", cmd::kManualTrigger, both, false},
        {"Manual Trigger generating", cmd::kManualTrigger, with([](auto& s) { s.bGenerating = true; }), true},
        {"Manual Trigger capturing", cmd::kManualTrigger, with([](auto& s) { s.bCapturing = true; }), true},
        {"Manual Trigger in Generate and Capture", cmd::kManualTrigger, with([](auto& s) { s.bGenCap = true; }), true},
        {"Compare idle", cmd::kCompare, both, true},
        {"Compare while generating", cmd::kCompare, with([](auto& s) { s.bGenerating = true; }), true},
        {"Compare while capturing", cmd::kCompare, with([](auto& s) { s.bCapturing = true; }), false},
        {"Move during Generate and Capture", cmd::kMoveInputToOutput, with([](auto& s) { s.bGenCap = true; }), false},
        {"Setup Output while capturing", cmd::kSetupOutput, with([](auto& s) { s.bCapturing = true; }), false},
        {"Setup Input in demonstration mode", cmd::kSetupInput, CControllerState{}, true},
        {"Next difference without results", cmd::kNextDifference, both, false},
        {"Previous difference with results", cmd::kPrevDifference, with([](auto& s) { s.bCompareActive = true; }),
         true},
        {"Output item while Input shows", cmd::kViewOutput, both, true},
        {"Output item, Input hidden", cmd::kViewOutput, with([](auto& s) { s.bShowInput = false; }), false},
        {"Input item, Output hidden", cmd::kViewInput, with([](auto& s) { s.bShowOutput = false; }), false},
        {"Copy in timing mode", cmd::kEditCopy, with([](auto& s) { s.bListSelection = true; }), false},
        {"Copy in list mode without selection", cmd::kEditCopy, with([](auto& s) { s.nActiveDrawMode = 1; }), false},
        {"Cut in list mode with a selection", cmd::kEditCut, with([](auto& s) {
             // Mode 1 is list mode. Cut and Copy need it plus a selection, Paste needs it plus
             // clipboard data, and Select All needs it. Zoom and Find need mode 0 or 2. A pane's
             // view item is enabled only while the other pane shows, so both panes are never
             // hidden at once.
             s.nActiveDrawMode = 1;
             s.bListSelection = true;
         }),
         true},
        {"Paste in list mode, clipboard empty", cmd::kEditPaste, with([](auto& s) { s.nActiveDrawMode = 1; }), false},
        {"Paste in list mode with a block", cmd::kEditPaste, with([](auto& s) {
             s.nActiveDrawMode = 1;
             s.bClipboardData = true;
         }),
         true},
        {"Select All in list mode", cmd::kSelectAll, with([](auto& s) { s.nActiveDrawMode = 1; }), true},
        {"Select All in timing mode", cmd::kSelectAll, both, false},
        {"Zoom In in timing mode", cmd::kZoomIn, both, true},
        {"Zoom Out in analog mode", cmd::kZoomOut, with([](auto& s) { s.nActiveDrawMode = 2; }), true},
        {"Zoom In in list mode", cmd::kZoomIn, with([](auto& s) { s.nActiveDrawMode = 1; }), false},
        {"Zoom to Fit in timing mode", cmd::kZoomToFit, both, true},
        {"Find in list mode", cmd::kFind, with([](auto& s) { s.nActiveDrawMode = 1; }), false},
        {"Find Next in timing mode", cmd::kFindNext, both, true},
        {"Setup compare during a capture", cmd::kSetupCompare, with([](auto& s) { s.bCapturing = true; }), true},
        {"Open Setup in demonstration mode", cmd::kOpenSetup, CControllerState{}, true},
        {"Save As during a capture", cmd::kFileSaveAs, with([](auto& s) { s.bCapturing = true; }), true},
    };
    // A failed expectation carries szWhat, naming the rule that broke.
    for (const CCase& c : cases)
        EXPECT_EQ(StateOf(c.nId, c.state).bEnabled, c.bEnabled) << c.szWhat;
}

TEST(CCommandStates, CheckMarks)
{
    // Starting from defaults, Input is hidden and Capture First is chosen. So Output is checked
    // and Input is not, and Capture First is checked rather than Generate First.
    CControllerState s;
    s.bShowInput = false;
    s.bGenerateFirst = false;
    EXPECT_FALSE(StateOf(cmd::kSyncScroll, s).bChecked);
    EXPECT_TRUE(StateOf(cmd::kViewOutput, s).bChecked);
    EXPECT_FALSE(StateOf(cmd::kViewInput, s).bChecked);
    EXPECT_FALSE(StateOf(cmd::kGenerateFirst, s).bChecked);
    EXPECT_TRUE(StateOf(cmd::kCaptureFirst, s).bChecked);
    // Compare results scroll both panes together: Sync Scroll shows it.
    s.bCompareActive = true;
    EXPECT_TRUE(StateOf(cmd::kSyncScroll, s).bChecked);
    s.bCompareActive = false;
    // bSyncScroll alone also checks Sync Scroll, so either flag sets the mark.
    s.bSyncScroll = true;
    EXPECT_TRUE(StateOf(cmd::kSyncScroll, s).bChecked);
    // A command with no check rule, such as Generate, reports unchecked.
    EXPECT_FALSE(StateOf(cmd::kGenerate, s).bChecked);
}

TEST(CCommandStates, CommandsOfOtherTargetsAreLeftToThem)
{
    CCmdUI ui;
    // Update returns false for each of these ids, leaving them to another target's handler.
    for (int id : {cmd::kAbout, cmd::kAppExit, cmd::kViewStatusBar, cmd::kArrowLeft, cmd::kHelp})
        EXPECT_FALSE(CCommandStates::Update(id, CControllerState{}, ui)) << id;
}

} // namespace
} // namespace varnel
