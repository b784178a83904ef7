// The list view painting a full screen and scrolling through a mapped file.
//
// Painting: a list view of 1920 x 1080 client pixels over 8 pods of 32 bits
// repaints its whole area in each of the five formats (frames per second).
//
// Scrolling: the same 8 pods over 100M rows of a mapped file (VARNEL_BENCH_FULL
// is not needed: the file is mapped, not read): the view jumps through the
// whole range in 1000 steps, as a user dragging the thumb, then pages down
// 1000 times, painting every position (positions per second).
#include <benchmark/benchmark.h>

#include "BenchPods.h"
#include "BenchViewRig.h"
#include "support/CQuietPlatform.h"
#include "support/CRecordingViewFrame.h"
#include "views/gui/CListWnd.h"

#include <QApplication>
#include <QImage>

#include <cstring>
#include <memory>

using namespace varnel;

namespace {

constexpr int kPods = 8;

// One pod source shown as kPods pods: every pod reads pod 0 of the source.
class CRepeatedPods : public IPodSource {
public:
    explicit CRepeatedPods(IPodSource& source) : m_source(source) {}
    int GetPodCount() const override { return kPods; }
    int GetBits(int) const override { return m_source.GetBits(0); }
    int GetLength(int) const override { return m_source.GetLength(0); }
    int GetFirstIndex(int) const override { return m_source.GetFirstIndex(0); }
    double GetSamplePeriod() const override { return m_source.GetSamplePeriod(); }
    std::span<uint8_t> GetRun(int, int index, int count) const override { return m_source.GetRun(0, index, count); }
    uint32_t GetSample(int, int index, bool* ok) const override { return m_source.GetSample(0, index, ok); }
    bool IsWritable(int) const override { return false; }
    bool SetLength(int, int) override { return false; }
    int DeleteSamples(int, int, int) override { return GetLength(0); }
    void MarkModified() override {}

private:
    IPodSource& m_source;
};

// A list view of 1920 x 1080 client pixels over rows rows of 8 pods.
struct ListRig {
    explicit ListRig(int rows)
        : samples(rows), memory(samples.Data(), rows, 0), pods(memory), frame(&pods), view(&frame)
    {
        bench::ShowFullHd(view);
        view.Recalc();
        image = QImage(view.m_rcClient.size(), QImage::Format_RGB32);
    }
    bench::CMappedSamples samples;
    bench::CMemoryPods memory;
    CRepeatedPods pods;
    test::CRecordingViewFrame frame;
    CListWnd view;
    QImage image;
};

const char* const kFormats[] = {"DWORD", "WORD", "BYTE", "BINARY", "DECIMAL"};

void BM_PaintFullScreen(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    ListRig rig(1 << 16);
    rig.view.SetListFormat(static_cast<int>(state.range(0)));
    rig.view.SelectRows(10, 20);
    int64_t frames = 0;
    for (auto _ : state) {
        rig.view.RenderTo(rig.image);
        ++frames;
    }
    state.SetLabel(kFormats[state.range(0)]);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["rows"] = rig.view.m_nPageV;
}
BENCHMARK(BM_PaintFullScreen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollMappedRows(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    ListRig rig(static_cast<int>(state.range(0)));
    if (!rig.samples.Data()) {
        state.SkipWithError("could not map the samples");
        return;
    }
    rig.view.SetListFormat(0);
    CListWnd& view = rig.view;
    int64_t positions = 0;
    for (auto _ : state) {
        const int64_t span = int64_t(view.m_nMaxV) - view.m_nPageV;
        for (int step = 0; step <= 1000; ++step) {
            view.SetPosV(static_cast<int>(span * step / 1000));
            view.RenderTo(rig.image);
            ++positions;
        }
        view.SetPosV(0);
        for (int page = 0; page < 1000; ++page) {
            view.SetPosV(view.m_nPosV + view.m_nPageV);
            view.RenderTo(rig.image);
            ++positions;
        }
    }
    state.counters["positions/s"] = benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ScrollMappedRows)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunGuiBenchmarks(argc, argv);
}
