#pragma once

namespace varnel {

// Where the top bar draws what it shows: the trigger marker or its arrows in
// timing mode, the pod headers over the list view's pod columns in list
// mode. Pixels are relative to the bar, whose location column (list mode) or
// label column (timing mode) takes its left part.
class CBarGeometry {
public:
    // The view starts this far right of the bar's left edge.
    static constexpr int ViewLeft = 74;
    // The list view's location column width in the top bar.
    static constexpr int LocationWidth = 78;
    static constexpr int MarkerWidth = 13;
    static constexpr int MarkerHeight = 8;

    enum class Marker { None, LeftArrow, RightArrow, Trigger };
    struct MarkerPlace {
        Marker kind;
        int x; // left edge of the 13-pixel picture
    };
    // The trigger picture for a bar barWidth wide: none without pre-trigger
    // samples, the left arrow when the trigger lies left of the view, the
    // right arrow when it lies beyond the bar's right edge, else the marker
    // centred on the trigger sample at view x triggerX.
    static MarkerPlace TriggerMarker(int triggerOffset, int triggerX, int barWidth);

    struct PodHeader {
        int nLeft, nRight; // box of the caption, pixels
        int nNumber;       // pod number shown (pod count .. 1, left to right)
    };
    // The k-th pod column from the left of a list of podCount pods, each
    // charsPerPod characters wide with two characters between columns,
    // shifted left by the list view's horizontal offset in pixels.
    static PodHeader PodColumn(int k, int podCount, int charsPerPod, int cxChar, int offset);
};

} // namespace varnel
