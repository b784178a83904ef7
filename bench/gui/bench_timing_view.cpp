// Full repaints of a 1920 x 1080 timing view with 32 channels at 1, 10, 100,
// 1,000, 5,000 (the most samples read per pixel) and 10,000 samples per cell
// and zoomed to fit the whole data, from memory and from a mapped file of
// samples, the repaint after a one-cell scroll, and the build of the
// overview summaries. Prints frames per second; the
// CPU time per frame is the figure to compare (the machine may be shared).
//
// The mapped file holds 16M samples (64 MB) by default; VARNEL_BENCH_FULL=1
// makes it 256M samples (1 GB). It lives in the temporary folder only while
// the benchmark runs. A page of the mapped file read for the first time costs
// a page fault: at 5,000 samples per cell a frame reads 2.5 MB, so a short
// run (most frames at new places) shows those; a longer one the repaint.
#include <benchmark/benchmark.h>

#include "BenchPods.h"
#include "BenchViewRig.h"
#include "data/CPodSummary.h"

#include <QApplication>
#include <QImage>

#include <memory>
#include <vector>

using namespace varnel;

namespace {

constexpr int kMemorySamples = 4 * 1024 * 1024;

// The rig over a buffer of samples the benchmark owns.
struct ViewRig : bench::ViewRig {
    ViewRig(uint32_t* data, int length) : bench::ViewRig(nullptr), pods(data, length, 1000)
    {
        frame.SetPods(&pods);
        view.Recalc();
    }
    bench::CMemoryPods pods;
};

uint32_t* MemoryData()
{
    static std::vector<uint32_t> data = [] {
        std::vector<uint32_t> d(kMemorySamples);
        bench::FillPattern(d.data(), kMemorySamples);
        return d;
    }();
    return data.data();
}

bench::CMappedSamples& Mapped()
{
    static bench::CMappedSamples file(bench::Full() ? (int64_t(256) << 20) : (int64_t(16) << 20));
    return file;
}

int MappedLength()
{
    return bench::Full() ? (256 << 20) : (16 << 20);
}

void Repaint(benchmark::State& state, uint32_t* data, int length)
{
    if (!data) {
        state.SkipWithError("no sample data");
        return;
    }
    ViewRig rig(data, length);
    rig.SetSamplesPerCell(static_cast<int>(state.range(0)));
    rig.RepaintAcross(state);
}

void BM_FullRepaintMemory(benchmark::State& state)
{
    Repaint(state, MemoryData(), kMemorySamples);
}

void BM_FullRepaintMappedFile(benchmark::State& state)
{
    Repaint(state, Mapped().Data(), MappedLength());
}

// One cell further per frame, as the view paints it on screen: the old
// image moves over and only the new column is painted (a full paint where
// the data ends and the view jumps back).
void BM_OneCellScrollRepaint(benchmark::State& state)
{
    ViewRig rig(MemoryData(), kMemorySamples);
    rig.SetSamplesPerCell(static_cast<int>(state.range(0)));
    rig.view.UpdateBitmap(rig.image, true);
    for (auto _ : state) {
        if (!rig.view.SetPosH(rig.view.GetPosition() + 1))
            rig.view.SetPosH(rig.view.m_nMinH);
        rig.view.UpdateBitmap(rig.image, false);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Samples per cell; 0 is the zoom that fits the whole data.
#define SPC_STEPS Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(0)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_FullRepaintMemory)->SPC_STEPS;
BENCHMARK(BM_FullRepaintMappedFile)->SPC_STEPS;
BENCHMARK(BM_OneCellScrollRepaint)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

namespace {

// Builds the overview summaries of the mapped file, as the view does the
// first time it is zoomed out far.
void BM_SummaryBuildMappedFile(benchmark::State& state)
{
    if (!Mapped().Data()) {
        state.SkipWithError("no sample data");
        return;
    }
    bench::CMemoryPods pods(Mapped().Data(), MappedLength(), 1000);
    for (auto _ : state) {
        CPodSummary summary;
        benchmark::DoNotOptimize(summary.Build(pods));
        state.counters["bytes"] = double(summary.GetBytes());
    }
    state.counters["samples"] = MappedLength();
}

} // namespace

BENCHMARK(BM_SummaryBuildMappedFile)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// Scrolls the view page by page from the first to the last sample of the
// mapped file at 100 samples per cell.
void BM_ScrollEndToEndMappedFile(benchmark::State& state)
{
    if (!Mapped().Data()) {
        state.SkipWithError("no sample data");
        return;
    }
    ViewRig rig(Mapped().Data(), MappedLength());
    rig.SetSamplesPerCell(100);
    int64_t pages = 0;
    for (auto _ : state)
        pages += rig.ScrollEndToEnd();
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["samples"] = MappedLength();
}

} // namespace

BENCHMARK(BM_ScrollEndToEndMappedFile)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return bench::RunGuiBenchmarks(argc, argv);
}
