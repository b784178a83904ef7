#pragma once
#include <span>
#include <vector>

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

    // One text of the timing-mode row: where it starts and the width it may
    // take; a text wider than nWidth is shortened to it, 0 hides it.
    struct TextPlace {
        int nLeft;
        int nWidth;
    };
    struct TextSize {
        int nWidth; // the text's width in pixels
        int nSlot;  // at least this much room, so short texts do not move the next one
    };
    // Places texts left to right between left and right, gap pixels apart:
    // each starts after the room of the one before it, so none overlaps the
    // next. What does not fit before right is cut to the room left.
    static std::vector<TextPlace> TextRow(std::span<const TextSize> texts, int left, int right, int gap);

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
