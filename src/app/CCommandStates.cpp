/*
 * Computes the enabled and checked state of the controller's commands from a CControllerState
 * snapshot. Update first filters ids through Handles, then fills ui from Enabled and Checked.
 * Handled ids without a rule of their own are enabled.
 */
#include "app/CCommandStates.h"

#include "resources/CommandIds.h"

namespace varnel {

namespace {

constexpr int kListMode = 1;

bool Enabled(int id, const CControllerState& s)
{
    // Idle here means neither bCapturing nor bGenCap is set; bGenerating alone does not block
    // these commands.
    const bool bRunIdle = !s.bCapturing && !s.bGenCap;
    const bool bList = s.nActiveDrawMode == kListMode;
    switch (id) {
    case cmd::kGenerate:
        return s.bOutputBoard && !s.bGenCap;
    case cmd::kCapture:
        return s.bInputBoard && !s.bGenCap;
    case cmd::kGenerateCapture:
        return s.bInputBoard && s.bOutputBoard;
    case cmd::kManualTrigger:
        // Enabled while any one of the three run flags is set.
        return s.bGenerating || s.bCapturing || s.bGenCap;
    case cmd::kCompare:
    case cmd::kMoveInputToOutput:
    case cmd::kSetupOutput:
    case cmd::kSetupInput:
        return bRunIdle;
    case cmd::kNextDifference:
    case cmd::kPrevDifference:
        return s.bCompareActive;
    case cmd::kViewOutput:
        return s.bShowInput;
    // The view toggles cross over: output can be toggled only while input is shown, and the other
    // way round, so the last shown pane cannot be hidden.
    case cmd::kViewInput:
        return s.bShowOutput;
    case cmd::kEditCut:
    case cmd::kEditCopy:
    case cmd::kEditDelete:
    case cmd::kEditClear:
        // List editing needs draw mode 1. Cut, copy, delete and clear also need a selection, and
        // paste needs clipboard data.
        return bList && s.bListSelection;
    case cmd::kEditPaste:
        return bList && s.bClipboardData;
    case cmd::kSelectAll:
        return bList;
    case cmd::kZoomIn:
    case cmd::kZoomOut:
    case cmd::kZoomToFit:
    case cmd::kFind:
    case cmd::kFindNext:
    case cmd::kFindPrevious:
        // Zoom and find are enabled in every draw mode except the list.
        return !bList;
    default:
        return true;
    }
}

bool Checked(int id, const CControllerState& s)
{
    switch (id) {
    case cmd::kSyncScroll:
        // Shown checked while a compare is active, even when bSyncScroll is false.
        return s.bSyncScroll || s.bCompareActive;
    case cmd::kViewOutput:
        return s.bShowOutput;
    case cmd::kViewInput:
        return s.bShowInput;
    case cmd::kGenerateFirst:
        return s.bGenerateFirst;
    case cmd::kCaptureFirst:
        // These two act as a pair, so exactly one of them is checked.
        return !s.bGenerateFirst;
    default:
        return false;
    }
}

} // namespace

bool CCommandStates::Handles(int id)
{
    switch (id) {
    case cmd::kGenerate:
    case cmd::kCapture:
    case cmd::kManualTrigger:
    case cmd::kGenerateCapture:
    case cmd::kGenerateFirst:
    case cmd::kCaptureFirst:
    case cmd::kCompare:
    case cmd::kNextDifference:
    case cmd::kPrevDifference:
    case cmd::kMoveInputToOutput:
    case cmd::kSyncScroll:
    case cmd::kViewOutput:
    case cmd::kViewInput:
    case cmd::kSetupOutput:
    case cmd::kSetupInput:
    case cmd::kSetupCompare:
    case cmd::kOpenSetup:
    case cmd::kSaveSetup:
    case cmd::kSaveSetupAs:
    case cmd::kFileOpen:
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kEditClear:
    case cmd::kEditDelete:
    case cmd::kEditCopy:
    case cmd::kEditCut:
    case cmd::kEditPaste:
    case cmd::kSelectAll:
    case cmd::kZoomIn:
    case cmd::kZoomOut:
    case cmd::kZoomToFit:
    case cmd::kFind:
    case cmd::kFindNext:
    case cmd::kFindPrevious:
        return true;
    default:
        return false;
    }
}

bool CCommandStates::Update(int id, const CControllerState& state, CCmdUI& ui)
{
    // Returning false leaves ui untouched, so the caller can pass the id on.
    if (!Handles(id))
        return false;
    ui.bEnabled = Enabled(id, state);
    ui.bChecked = Checked(id, state);
    return true;
}

} // namespace varnel
