#pragma once
// A timing view of 1920 x 1080 client pixels over a pod source, shown
// offscreen with a recording frame, and the image it paints into.
#include "data/IPodSource.h"
#include "support/CRecordingViewFrame.h"
#include "views/gui/CTimingWnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <QImage>

#include <algorithm>
#include <cstdint>

namespace bench {

// Shows a view offscreen with a client area (viewport) of 1920 x 1080 pixels.
inline void ShowFullHd(QAbstractScrollArea& view)
{
    view.resize(1920 + 20, 1080 + 20);
    view.show();
    QApplication::processEvents();
    view.resize(view.size() + (QSize(1920, 1080) - view.viewport()->size()));
    QApplication::processEvents();
}

// Runs the benchmarks of a window benchmark program on an offscreen
// application object.
inline int RunGuiBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

struct ViewRig {
    explicit ViewRig(varnel::IPodSource* pods) : frame(pods), view(&frame)
    {
        ShowFullHd(view);
        view.Recalc();
        image = QImage(view.m_rcClient.size(), QImage::Format_RGB32);
    }
    // Samples per cell of the 1-2-5 steps; 0 zooms to fit the whole data.
    void SetSamplesPerCell(int spc)
    {
        if (spc == 0) {
            view.ZoomToFit();
            return;
        }
        while (view.m_nSamplesPerCell > spc)
            view.TimeInc();
        while (view.m_nSamplesPerCell < std::min(spc, 100))
            view.TimeDec();
        // Past the TIME steps' 100 the way Ctrl+wheel zooms out.
        int before = 0;
        while (view.m_nSamplesPerCell < spc && before != view.m_nSamplesPerCell) {
            before = view.m_nSamplesPerCell;
            view.ZoomAt(0, false);
        }
    }
    // Repaints the whole view once per iteration, jumping across the data so
    // that every frame reads other samples; counts frames per second.
    void RepaintAcross(benchmark::State& state)
    {
        const int step = std::max(1, (view.m_nMaxH - view.m_nMinH) / 97);
        int pos = view.m_nMinH;
        view.RenderTo(image); // the first paint far out builds the summaries
        for (auto _ : state) {
            view.SetPosH(pos, &pos);
            view.RenderTo(image);
            pos += step;
            if (pos > view.m_nMaxH - view.m_nPageH)
                pos = view.m_nMinH;
        }
        state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    // Scrolls page by page from the first to the last sample, painting
    // every page, as a user holding Page Down would; returns the pages.
    int64_t ScrollEndToEnd()
    {
        int64_t pages = 0;
        view.SetPosH(view.m_nMinH);
        do {
            view.RenderTo(image);
            ++pages;
        } while (view.SetPosH(view.GetPosition() + view.m_nPageH));
        return pages;
    }

    varnel::test::CRecordingViewFrame frame;
    varnel::CTimingWnd view;
    QImage image;
};

} // namespace bench
