// Board benchmarks against the simulated driver libraries (build/drivers):
// reading a whole 1M-sample capture through GetSamples page by page, and
// loading 16 MB of patterns into the output board.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchCapture.h"
#include "boards/CBoardDiscovery.h"
#include "support/CQuietPlatform.h"

using namespace varnel;

namespace {

class CBenchPlatform : public CQuietPlatform {
public:
    std::string DriverDirectory() override { return VARNEL_DRIVER_OUTPUT_DIR; }
};

// One PX-40 and one DX-160 as shipped; the capture fills the whole memory.
struct CRig {
    CBenchPlatform platform;
    // Members are built in declaration order, so the platform scope is in place before discovery
    // is constructed and still in place when discovery is destroyed.
    CPlatformScope scope{platform};
    CBoardDiscovery discovery;

    // Returns true only when the input board reports StatusComplete after the output board starts
    // generating; any missing board, failed Generate or timeout gives false.
    bool Capture(int transfer)
    {
        discovery.Run(0, 0);
        CInputBoard* in = discovery.Input();
        COutputBoard* out = discovery.Output();
        if (!in || !out)
            return false;
        in->m_nTransfer = transfer;
        in->m_nTriggerTimeout = 0;
        in->SetPretrigger(512);
        // Pretrigger plus depth fill the whole memory: for example 4194304 bytes at 4 bytes per
        // sample is 1048576 samples, so the depth is 1048576 - 512 = 1048064.
        in->SetDepth(static_cast<unsigned>(in->m_nMemory / in->m_nBytes - 512));
        if (!out->Generate(true))
            return false;
        // Polls at most 100000 times with platform.Sleep(1) between polls before giving up.
        for (int i = 0; i < 100000; ++i) {
            if (in->Poll() & CInputBoard::StatusComplete)
                return true;
            platform.Sleep(1);
        }
        return false;
    }
};

void BM_ReadFullCapture(benchmark::State& state)
{
    CRig rig;
    // range(0) is the transfer setting, registered below as 0, 1 and 2.
    if (!rig.Capture(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no capture from the simulated boards");
        return;
    }
    CInputBoard* in = rig.discovery.Input();
    int64_t samples = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        in->ReadTrigger(); // empties the page cache
        samples += bench::ReadWholeCapture(*in, &sum);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(samples);
    // kIsRate divides the sample total by the elapsed time, giving samples per second.
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFullCapture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LoadPatterns16MB(benchmark::State& state)
{
    CBenchPlatform platform;
    CPlatformScope scope(platform);
    CBoardDiscovery discovery;
    discovery.Run(0, 0);
    COutputBoard* out = discovery.Output();
    if (!out) {
        state.SkipWithError("no simulated output board");
        return;
    }
    out->m_aPatterns.Clear();
    // 4 * 1024 * 1024 samples of 32 bits is 16 MB, the figure SetBytesProcessed credits each
    // iteration.
    out->m_aPatterns.Append(CPatternList::CreatePattern(CPatternItem::KindCounter, 4 * 1024 * 1024, 32));
    for (auto _ : state)
        out->LoadPatterns();
    state.SetBytesProcessed(int64_t(state.iterations()) * 16 * 1024 * 1024);
}
BENCHMARK(BM_LoadPatterns16MB)->Unit(benchmark::kMillisecond);

} // namespace
