#pragma once

#include "app/ICommandTarget.h"

namespace varnel {

// What the enable and check rules of the controller's commands look at.
struct CControllerState {
    bool bOutputBoard = false;
    bool bInputBoard = false;
    bool bGenerating = false;
    bool bCapturing = false;
    bool bGenCap = false;
    bool bCompareActive = false;
    bool bSyncScroll = false;
    bool bShowOutput = true;
    bool bShowInput = true;
    bool bGenerateFirst = true;
    int nActiveDrawMode = 0;     // the active pane's draw mode: 0 timing, 1 list, 2 analog
    bool bListSelection = false; // the active pane's list view has a selection
    bool bClipboardData = false; // the clipboard holds a block of the list view's format
};

// The enable and check rules of every command the controller handles, in
// one place: the menus, the accelerators and the action bar all ask here,
// and a command whose rule says disabled is not carried out.
class CCommandStates {
public:
    // True when the controller handles id; ui then holds its state.
    static bool Update(int id, const CControllerState& state, CCmdUI& ui);
    // True for the ids the controller handles.
    static bool Handles(int id);
};

} // namespace varnel
