// Full repaints of a 1920 x 1080 timing view over one 32-bit pod of 4M
// samples, shown as its 32 bits, as a bus row alone and as the bus row above
// the bits, at 1, 10, 100 and 10,000 samples per cell and zoomed to fit.
// The top four bits are noise, so the pod's value changes at every sample:
// the bus row's hardest case. Prints frames per second.
#include <benchmark/benchmark.h>

#include "BenchPods.h"
#include "BenchViewRig.h"
#include "views/CChannelTable.h"

#include <vector>

using namespace varnel;

namespace {

constexpr int kSamples = 4 * 1024 * 1024;

uint32_t* Data()
{
    static std::vector<uint32_t> data = [] {
        std::vector<uint32_t> d(kSamples);
        bench::FillPattern(d.data(), kSamples);
        return d;
    }();
    return data.data();
}

// range(0): 0 bits, 1 bus, 2 bus and bits; range(1): samples per cell.
void BM_Repaint(benchmark::State& state)
{
    bench::CMemoryPods pods(Data(), kSamples, 1000);
    bench::ViewRig rig(&pods);
    rig.frame.Rebuild();
    rig.frame.m_table.SetPodDisplay(0, {static_cast<BusMode>(state.range(0)), true});
    rig.view.Recalc();
    rig.SetSamplesPerCell(static_cast<int>(state.range(1)));
    rig.RepaintAcross(state);
}

} // namespace

BENCHMARK(BM_Repaint)
    ->ArgsProduct({{0, 1, 2}, {1, 10, 100, 10000, 0}})
    ->ArgNames({"mode", "spc"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::RunGuiBenchmarks(argc, argv);
}
