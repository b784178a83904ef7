// Converting a signal file to the interchange formats, reading them back, and
// opening them as the application does: samples per second, output bytes per
// second and peak memory (which stays flat with the file's size: the
// conversions stream).
//
// The default run uses 1M samples of 32 channels so that it finishes in
// seconds. VARNEL_BENCH_FULL=1 converts 10M samples (the size
// scripts/bench-peers.sh compares with sigrok-cli and od).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "BenchPods.h"
#include "BenchSignalFile.h"
#include "data/CPatternItem.h"
#include "data/CPodFileIO.h"
#include "support/CQuietPlatform.h"

using namespace varnel;
using bench::BenchPath;
using bench::Full;
using bench::PeakRssKb;

namespace {

// A 32-bit counter of n samples as a signal file: channel k changes every
// 2^k samples, about two changes per sample.
std::string CounterFile(int64_t n)
{
    const std::string path = BenchPath("counter.sig");
    bench::WriteSignalFile(path, n, [](uint32_t* buf, int64_t first, int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            buf[size_t(i)] = static_cast<uint32_t>(first + i);
    });
    return path;
}

// Converts a file to the format of out's extension with a 10 ns period.
bool Convert(const std::string& in, const std::string& out, std::string& error)
{
    CPodSaveOptions options;
    options.dPeriod = 1e-8;
    auto source = CPodFileIO::Open(in, error);
    return source && CPodFileIO::Save(*source, out, options, error);
}

// Converts the counter file to the format of `ext` (state.range(1) selects
// it) with a 10 ns period.
void BM_ConvertSignalFile(benchmark::State& state, const char* ext)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int64_t n = state.range(0);
    const std::string in = CounterFile(n);
    const std::string out = BenchPath((std::string("out.") + ext).c_str());
    for (auto _ : state) {
        std::string error;
        if (!Convert(in, out, error))
            state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(out)));
    state.counters["peak_rss_kb"] = PeakRssKb();
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

// Times read(file, n) on a file of the format of `ext` written from the
// counter file of n samples; read is false when the file did not read whole.
template <typename Read> void TimeReading(benchmark::State& state, const char* ext, Read read)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int64_t n = state.range(0);
    const std::string in = CounterFile(n);
    const std::string file = BenchPath((std::string("back.") + ext).c_str());
    std::string error;
    if (!Convert(in, file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        if (!read(file, n))
            state.SkipWithError("the file did not read whole");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_rss_kb"] = PeakRssKb();
    std::filesystem::remove(in);
    std::filesystem::remove(file);
}

// Reads back a file of the format of `ext` written from the counter file:
// the reader builds its temporary signal files.
void BM_ReadInterchange(benchmark::State& state, const char* ext)
{
    TimeReading(state, ext, [](const std::string& file, int64_t n) {
        std::string error;
        auto back = CPodFileIO::Open(file, error);
        return back && back->GetLength(0) == n;
    });
}

// Opens a file of the format of `ext` written from the counter file as the
// application opens it: as a pattern item over a working copy of its first
// pod.
void BM_OpenAsPattern(benchmark::State& state, const char* ext)
{
    TimeReading(state, ext, [](const std::string& file, int64_t n) {
        CPatternItem item;
        return item.LoadFile(32, file.c_str()) && item.m_nLength == n;
    });
}

// Eight pods over the same samples: written as a session of 256 probes.
class CWidePods : public bench::CMemoryPods {
public:
    using CMemoryPods::CMemoryPods;
    int GetPodCount() const override { return 8; }
    int GetBits(int pod) const override { return CMemoryPods::GetBits(Inside(pod)); }
    int GetLength(int pod) const override { return CMemoryPods::GetLength(Inside(pod)); }
    std::span<uint8_t> GetRun(int pod, int index, int count) const override
    {
        return CMemoryPods::GetRun(Inside(pod), index, count);
    }
    uint32_t GetSample(int pod, int index, bool* ok) const override
    {
        return CMemoryPods::GetSample(Inside(pod), index, ok);
    }

private:
    static int Inside(int pod) { return pod >= 0 && pod < 8 ? 0 : -1; }
};

// Opens a session of 256 probes (n / 4 samples, 32 bytes each) as the
// application does: only its first pod goes into the working copy.
void BM_OpenWideSession(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int n = int(state.range(0) / 4);
    std::vector<uint32_t> samples(size_t(n), 0);
    bench::FillPattern(samples.data(), n);
    const CWidePods wide(samples.data(), n, 0);
    const std::string file = BenchPath("wide.sr");
    std::string error;
    if (!CPodFileIO::Save(wide, file, CPodSaveOptions{}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        CPatternItem item;
        if (!item.LoadFile(32, file.c_str()) || item.m_nLength != n)
            state.SkipWithError("the session did not open");
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_rss_kb"] = PeakRssKb();
    std::filesystem::remove(file);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(Full() ? 10'000'000 : 1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_ConvertSignalFile, vcd, "vcd")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ConvertSignalFile, csv, "csv")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ConvertSignalFile, sr, "sr")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ReadInterchange, vcd, "vcd")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ReadInterchange, csv, "csv")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ReadInterchange, sr, "sr")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenAsPattern, vcd, "vcd")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenAsPattern, sr, "sr")->Apply(Sizes);
BENCHMARK(BM_OpenWideSession)->Apply(Sizes);
