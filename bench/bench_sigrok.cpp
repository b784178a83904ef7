// The sigrok input driver against libsigrok's demo device: a capture of
// 1M samples at the demo's highest rate (1 GHz), from the start of the
// acquisition until every sample has reached the reader of the Input pane
// (GetSamples page by page).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BenchCapture.h"
#include "boards/CBoardDiscovery.h"
#include "support/CQuietPlatform.h"

using namespace varnel;

namespace {

// Empty when the sigrok driver is not built.
const std::string kSigrokDir = VARNEL_SIGROK_DRIVER_DIR;

// A driver folder with the sigrok driver and a 16-channel counting demo.
class CDemoPlatform : public CQuietPlatform {
public:
    CDemoPlatform()
    {
        char dir[] = "/tmp/varnel-bench-sigrok-XXXXXX";
        if (!mkdtemp(dir))
            return;
        m_strDir = dir;
        std::filesystem::create_symlink(kSigrokDir + "/libsorel_drv.so", m_strDir + "/libsorel_drv.so");
        std::ofstream(m_strDir + "/SORELSCP.INC") << "[Sigrok]\nDriver=demo\n"
                                                     "ScanOptions=logic_channels=16:analog_channels=0\n"
                                                     "DeviceOptions=pattern=incremental\n";
    }
    ~CDemoPlatform() override
    {
        if (!m_strDir.empty())
            std::filesystem::remove_all(m_strDir);
    }
    std::string DriverDirectory() override { return m_strDir; }

private:
    std::string m_strDir;
};

void BM_SigrokDemoCapture1M(benchmark::State& state)
{
    CDemoPlatform platform;
    CPlatformScope scope{platform};
    CBoardDiscovery discovery;
    discovery.Run(0, 0);
    CInputBoard* in = discovery.Input();
    if (kSigrokDir.empty() || !in) {
        state.SkipWithError("no sigrok demo device (libsigrok-dev missing?)");
        return;
    }
    in->SetBoardMode(static_cast<int>(state.range(0)));
    in->m_pInfoSet->SetI16(CInputBoard::RecTrigSource, 5);
    in->m_nTriggerTimeout = 0;
    in->m_nClockSet = 41; // 1 GHz
    in->SetPretrigger(0);
    in->SetDepth(1 << 20);
    int64_t samples = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        while (!(in->Poll() & CInputBoard::StatusComplete))
            usleep(200);
        samples += bench::ReadWholeCapture(*in, &sum);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["samples"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kAvgIterations);
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SigrokDemoCapture1M)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
