#pragma once
#include "views/CTimingGeometry.h"
#include "views/ViewColor.h"
#include "views/ViewRect.h"

namespace varnel {

// Everything one paint of the timing view depends on besides the data: the
// geometry, the client size, the colours and the switches. The view builds
// it once per paint; each layer reads only this value, the pods and the
// channel table.
struct TimingPaintParams {
    // The layers, in painting order.
    enum Layer : unsigned {
        Back = 1,  // background runs, no-data colour, compare marks, selection, grid, outline
        Mid = 2,   // waveforms
        Front = 4, // trigger line, cursors
        All = 7,
    };

    // A dark amber behind samples that differ: every channel colour, the
    // black background and the selection fill stand apart from it.
    static constexpr ViewColor DiffColor = Rgb(96, 80, 0);

    CTimingGeometry geo;
    int nWidth = 0;
    int nHeight = 0;
    ViewColor crBack = Rgb(0, 0, 0);
    ViewColor crGrid = Rgb(128, 128, 128);
    ViewColor crDiff = DiffColor;
    ViewColor crNoData = Rgb(96, 96, 96);
    ViewColor crSelFrame = Rgb(255, 255, 255);
    ViewColor crSelFill = Rgb(0, 0, 64);
    bool bGrid = true;
    bool bCompare = false;
    int nSyncOffset = 0;
    bool bSelection = false; // a selection is shown
    ViewRect rcSel;
    // The two measuring cursors (A, B) and the last search match (2) as
    // sample indices, where set.
    bool abCursor[3] = {false, false, false};
    long long anCursor[3] = {0, 0, 0};
    ViewColor acrCursor[3] = {Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)};

    bool operator==(const TimingPaintParams&) const = default;
};

} // namespace varnel
