#pragma once
#include "views/SameRun.h"

#include <string>

namespace varnel {

class CChannelTable;
class IPodSource;

// The two bars of a frame that a view talks to.
enum class ViewBar {
    Top,  // the size bar: position and scale texts, trigger marker
    Left, // the label bar: channel labels or list locations
};

// What a data view (timing, list, analog) asks of the frame that holds it.
// CDrawFrame implements it; the views never see the frame's class, the pane
// or the controller. Every call is made on the GUI thread.
class IViewFrame {
public:
    virtual ~IViewFrame() = default;

    // The pane's pods; nullptr while the pane has none. Views read and write
    // sample data only through it.
    virtual IPodSource* GetPods() = 0;
    // The pane's channel table (labels, colours, order, hidden flags).
    virtual CChannelTable& GetChannelTable() = 0;

    // A view moved (axis 0 horizontal, 1 vertical) to pos; value is the
    // bar value kind. The frame keeps the bars and the hidden views in step.
    virtual void OnViewScrolled(int value, int axis, int pos) = 0;
    // A view moved because of the user while synchronised scrolling or
    // difference marking is on: the partner frame's current view moves to
    // pos plus its own offset, without passing the move on.
    virtual void ScrollPartner(int pos) = 0;

    // Largest pre-trigger count, for both bars.
    virtual void SetTriggerOffset(int n) = 0;
    // x of the trigger sample in the view, for the top bar's marker.
    virtual void SetTriggerX(int x) = 0;
    virtual void SetPositionText(const std::string& text) = 0;
    virtual void SetScaleText(const std::string& text) = 0;
    // The timing view's cursor readout for the top bar (empty: none).
    virtual void SetCursorText(const std::string& text) = 0;
    // The bars' SetUnits and SetValue.
    virtual void SetBarUnits(ViewBar bar, int unitPixels, int visibleUnits, int viewType) = 0;
    virtual void SetBarValue(ViewBar bar, int kind, int value, bool repaint) = 0;

    // The pane's From/To fields: kind 0 no selection, 1 From and To = row,
    // 2 To = row, 3 To = row and both read-only.
    virtual void ReportSelection(int kind, int row) = 0;

    // The controller's compare result for sample index (negative: same).
    virtual bool IsSame(int index) = 0;
    // The run of indices from index on that share its compare result: its
    // end (above index, at most limit), with same set. This fallback asks
    // IsSame per index.
    virtual int SameRunEnd(int index, int limit, bool& same)
    {
        return SameRunByIndex([this](int i) { return IsSame(i); }, index, limit, same);
    }
    // The data changed under a compare result: the controller ends marking.
    virtual void EndCompareMarking() = 0;
    // An edit changed the pane's data (the pane's MarkModified).
    virtual void MarkModified() = 0;
    // Told before MarkModified when an edit changed only samples from .. to - 1
    // of the pods (the shape stayed): what is kept about the data is
    // brought up to date there instead of dropped.
    virtual void SamplesEdited(int /*from*/, int /*to*/) {}
    // Save one pod (-1: the pane asks which).
    virtual void SavePod(int pod) = 0;
    // The list view's pod columns for the top bar's headers: characters per
    // pod field and the first visible character column.
    virtual void SetListLayout(int charsPerPod, int firstColumn) = 0;
};

} // namespace varnel
