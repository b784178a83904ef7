// The timing view's edge query: the edges of 32 channels across one
// 1920-pixel screen at each samples-per-cell step, from memory.
#include <benchmark/benchmark.h>

#include "BenchPods.h"
#include "views/CEdgeQuery.h"

#include <vector>

using namespace varnel;

namespace {

constexpr int kSamples = 4 * 1024 * 1024;
constexpr int kCellWidth = 15;
constexpr int kPixels = 1920;

std::vector<uint32_t>& Pattern()
{
    static std::vector<uint32_t> data = [] {
        std::vector<uint32_t> d(kSamples);
        bench::FillPattern(d.data(), kSamples);
        return d;
    }();
    return data;
}

void BM_EdgesOneScreen32Channels(benchmark::State& state)
{
    const int spc = static_cast<int>(state.range(0));
    bench::CMemoryPods pods(Pattern().data(), kSamples, 0);
    // Samples read for one screen. At spc 10 this is 1920 / 15 = 128 cells, so 128 * 10 + 10 + 1 =
    // 1291 samples, one cell past the screen plus one.
    const int span = kPixels / kCellWidth * spc + spc + 1;
    std::vector<CEdge> edges;
    int start = 0;
    size_t total = 0;
    for (auto _ : state) {
        for (int bit = 0; bit < 32; ++bit) {
            // The last argument is samples per pixel, spc / 15.
            CEdgeQuery::GetEdges(pods, 0, bit, start, start + span, double(spc) / kCellWidth, edges);
            total += edges.size();
        }
        // Each iteration moves to the next screen. The modulo keeps start + span within the 4M
        // samples.
        start = (start + span) % (kSamples - span);
    }
    benchmark::DoNotOptimize(total);
    state.counters["screens/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_EdgesOneScreen32Channels)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Arg(100);
