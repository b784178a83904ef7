#pragma once
#include "views/SameRun.h"

namespace varnel {

class CPaneDlg;

// How a pane and its views reach the controller that owns the two panes,
// without knowing the controller's class. The controller (or, until it
// exists, a test host) implements it and gives it to each pane at creation.
// A pane names itself by its own address; the host only compares it with the
// panes it owns and never reaches into it through this interface.
class IPaneHost {
public:
    virtual ~IPaneHost() = default;

    // The compare result at compare position index: true when the two panes
    // agree there, when the position lies outside the compared range or when
    // no compare results are shown. Views ask it while they draw the
    // difference marking, with index = sample index - their offset; they
    // treat a negative index as the same without asking. Not const: an
    // answer may move the host's window of results.
    virtual bool IsSame(int index) = 0;
    // The run of compare positions from index (not negative) on that share
    // its result: returns its end (above index, at most limit) and sets same.
    // Views ask it once per run instead of IsSame per position; this
    // fallback asks IsSame per position.
    virtual int SameRunEnd(int index, int limit, bool& same)
    {
        return SameRunByIndex([this](int i) { return IsSame(i); }, index, limit, same);
    }
    // Clears the compare results and switches the difference marking of
    // both panes off (an edit made the results stale).
    virtual void EndCompareMarking() = 0;

    // The pane was activated by the mouse: it becomes the pane that receives
    // the file and edit commands; the host deactivates the other pane.
    virtual void SetActivePane(CPaneDlg* pPane) = 0;
    // The pane's size button or title double-click: bOn gives the active
    // pane the whole area, false shares it between the shown panes again.
    virtual void SetSinglePane(bool bOn) = 0;
    // The pane's close button: hides the pane (or shows it again), as the
    // pane's View menu item does.
    virtual void TogglePane(CPaneDlg* pPane) = 0;
};

} // namespace varnel
