#pragma once
#include <cstdint>
#include <optional>

#include "app/CCompareSettings.h"

namespace varnel {

class ICompareObserver;
class IPodSource;

// Compares the Output pods with the Input pods position by position over the
// low m_nWidth bits, keeps the results of one window of WindowSize positions
// plus the first and last difference, and answers the views' IsSame, Next
// and Previous difference, and Move Input to Output. Memory is constant for
// data of any length: a position outside the window costs one window
// computation.
//
// The controller owns one engine (its compare settings), attaches the two
// panes' pods and tells it the widths of the first boards; the engine shows
// its own progress through the platform and asks nothing of windows. The
// sources must outlive the engine or be attached anew.
class CCompareEngine {
public:
    static constexpr int WindowSize = CCompareSettings::WindowSize;
    // The most positions a compare passes as equal before it asks the
    // observer again whether to stop.
    static constexpr int EqualSpan = 1 << 20;

    struct CMoveResult {
        bool bLengthChanged = false; // the Output view recomputes its layout
        bool bCancelled = false;
    };

    // output, input: the panes' pods (nullptr: no data, nothing compared).
    void Attach(IPodSource* output, IPodSource* input);
    // m_nBits of the first output and input board; 0 where that kind of
    // board is absent. They cap the compare width.
    void SetBoardBits(int outputBits, int inputBits);
    CCompareSettings& Settings() { return m_settings; }
    const CCompareSettings& Settings() const { return m_settings; }

    // Start-up: the width of the boards (the output board's, or the input
    // board's when smaller; 8 without boards) and the compare length.
    void Initialize();
    // m_nLength = the smaller first-pod length of the two panes.
    void ResetCompareLength();
    // Mask, offsets (outputPosition and inputPosition: where each pane's view
    // now starts, used From present) and the length cut to the data.
    void PrepareCompare(int outputPosition, int inputPosition);
    // Computes the window that starts at position start; returns how many of
    // its first count positions differ.
    int CompareWindow(int start, int count);
    // 1 when position k is the same in all compared pods or lies outside
    // 0 .. m_nLength - 1, 0 when it differs.
    int IsSame(int k);
    // The run of positions from k on that share the status of k: returns
    // its end (above k, at most limit; limit must be above k) and sets same
    // to the status (1 same, 0 differs). Outside 0 .. m_nLength - 1 every
    // position is the same. Answered from the window, which moves on as the
    // run leaves it, so memory stays constant; the run ends only where the
    // status changes or at limit.
    int SameRunEnd(int k, int limit, int& same);

    // The Compare command once the runs are stopped: prepares, computes every
    // window once behind a progress window and switches the marking on.
    // Returns the number of differing positions, or -1 when the observer
    // cancelled (the marking then stays off).
    int Compare(int outputPosition, int inputPosition, ICompareObserver* observer = nullptr);
    bool IsActive() const { return m_bCompareActive; }
    // Clears the results; FALSE when none were shown (nothing changed). The
    // window itself is kept.
    bool EndCompareMarking();

    // The compare position the panes scroll to, or nothing for "No more
    // differences found." (the panes do not move). inputPosition: where the
    // Input pane's view now starts.
    std::optional<int> NextDifference(int inputPosition);
    std::optional<int> PreviousDifference(int inputPosition);

    // Copies every Input pod into the Output pod of the same number (as many
    // as the pane with fewer pods has), behind a progress window. Call
    // EndCompareMarking and stop the runs first.
    CMoveResult MoveInputToOutput(ICompareObserver* observer = nullptr);

    // The value of pod p at compare position k as compared (masked), for
    // reports of the differences.
    uint32_t OutputValue(int pod, int k) const;
    uint32_t InputValue(int pod, int k) const;
    // Pods compared: the smaller pod count of the two sources.
    int ComparedPods() const;

private:
    void CapWidthByBoards();
    void CutLength(const IPodSource& pods, int offset);
    void ComparePod(int pod, int start, int end);
    void ComparePodBySample(int pod, int start, int end);
    // TRUE when pod p's masked samples are equal exactly when their stored
    // words are (same word size, every bit of the word compared).
    bool ComparesBytewise(int pod) const;
    // The end of the stretch of compare positions from start (up to end)
    // where every compared pod holds the same bytes on both sides: the first
    // position that differs or has no data, or start when the pods cannot
    // be compared so.
    int EqualUpTo(int start, int end) const;
    // The first compare position whose sample index on either side would
    // leave the int range.
    int64_t Reach() const;
    void MarkDifferent(int k);
    // Index of the first 0 entry after (before) entry r; -1 when none.
    int ScanForward(int r) const;
    int ScanBackward(int r) const;
    // Index of the first entry from r on (below end) whose status is not
    // same; end when none.
    int ScanStatus(int r, int end, int same) const;
    // Moves the window over position cur when it is not there; the entry
    // the scan starts from.
    int WindowAtForward(int64_t cur);
    int WindowAtBackward(int64_t cur);
    // Copies pod p; FALSE when cancelled.
    struct CMoveProgress;
    bool MovePod(int pod, CMoveProgress& progress, ICompareObserver* observer, bool& lengthChanged);

    CCompareSettings m_settings;
    IPodSource* m_pOutput = nullptr;
    IPodSource* m_pInput = nullptr;
    int m_nOutputBoardBits = 0;
    int m_nInputBoardBits = 0;
    bool m_bCompareActive = false;
    int m_nDiffering = 0; // positions of the window marked so far
};

} // namespace varnel
