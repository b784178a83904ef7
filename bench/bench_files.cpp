// Signal files, text export and large-file mapping: bytes per second, time
// and peak memory.
//
// The default run uses reduced sizes so that it finishes in seconds. Set
// VARNEL_BENCH_FULL=1 for the full sizes: 100M samples written and read as a
// signal file, 10M samples exported as text, a 4 GB file opened mapped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchSignalFile.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "support/CQuietPlatform.h"

using namespace varnel;
using bench::BenchPath;
using bench::PeakRssKb;

namespace {

bool Full()
{
    const char* v = std::getenv("VARNEL_BENCH_FULL");
    return v && *v == '1';
}

constexpr int kChunk = 1 << 20;

// Writes n 32-bit counter samples as a signal file in chunks.
bool WriteSignalFile(const std::string& path, int64_t n)
{
    return bench::WriteSignalFile(path, n, [](uint32_t* buf, int64_t first, int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            buf[size_t(i)] = static_cast<uint32_t>(first + i);
    });
}

void BM_WriteSignalFile(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int64_t n = state.range(0);
    const std::string path = BenchPath("write.sig");
    for (auto _ : state)
        if (!WriteSignalFile(path, n))
            state.SkipWithError("write failed");
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * n * 4);
}

void BM_ReadSignalFile(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int64_t n = state.range(0);
    const std::string path = BenchPath("read.sig");
    if (!WriteSignalFile(path, n)) {
        state.SkipWithError("could not prepare the file");
        return;
    }
    std::vector<uint32_t> buf(kChunk);
    for (auto _ : state) {
        CSignalFile in;
        if (in.Open(path.c_str(), 32, false, false) != CSignalFile::OpenOk) {
            state.SkipWithError("open failed");
            break;
        }
        const int count = in.GetSampleCount();
        for (int done = 0; done < count; done += kChunk)
            in.ReadSamples(buf.data(), done, std::min(kChunk, count - done));
        benchmark::DoNotOptimize(buf.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * n * 4);
}

// A pattern saved as text through CPatternItem::Save, with its progress
// window and free-space check (values only: the time column is a choice of
// the save dialog).
void BM_TextExport(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int n = static_cast<int>(state.range(0));
    const std::string path = BenchPath("export.asc");
    CPatternItem item;
    if (!item.Create(n, 32, CPatternItem::KindCounter)) {
        state.SkipWithError("no memory for the pattern");
        return;
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!item.Save(false, path.c_str()))
            state.SkipWithError("save failed");
        bytes += static_cast<int64_t>(std::filesystem::file_size(path));
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * n);
}

// The text writer itself, with and without the time column.
void BM_TextWrite(benchmark::State& state)
{
    CQuietPlatform platform;
    CPlatformScope scope(platform);
    const int n = static_cast<int>(state.range(0));
    const bool timeColumn = state.range(1) != 0;
    const std::string path = BenchPath("write.asc");
    std::vector<uint32_t> data(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        data[size_t(i)] = static_cast<uint32_t>(i);
    int64_t bytes = 0;
    for (auto _ : state) {
        CSignalFile out;
        CSignalSaveInfo info;
        if (!out.OpenForSave(&info, path.c_str(), false))
            break;
        info.m_bTimeColumn = timeColumn;
        for (int done = 0; done < n; done += kChunk)
            out.WriteText(data.data() + done, unsigned(std::min(kChunk, n - done)) * 4, &info);
        out.FinishSave();
        bytes += static_cast<int64_t>(std::filesystem::file_size(path));
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(bytes);
    state.SetLabel(timeColumn ? "with time column" : "values only");
}

// Opens a sparse signal file of the given size in mapped mode (read-only
// mapping: no working copy is made) and slides the window across it.
void BM_OpenMappedAndSlide(benchmark::State& state)
{
    CQuietPlatform platform;
    platform.m_bNoTempFiles = true;
    CPlatformScope scope(platform);
    const int64_t fileBytes = state.range(0);
    const std::string path = BenchPath("sparse.sig");
    {
        CSignalHeader h;
        h.SetSampleFormat(32);
        h.SetPatternAddresses(static_cast<int>((fileBytes - CSignalHeader::Size) / 4));
        uint8_t raw[CSignalHeader::Size];
        h.Encode(raw);
        FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && std::fwrite(raw, 1, sizeof raw, f) == sizeof raw && ftruncate(fileno(f), fileBytes) == 0;
        if (f)
            std::fclose(f);
        if (!ok) {
            state.SkipWithError("could not make the sparse file");
            return;
        }
    }
    const int moves = 4096;
    for (auto _ : state) {
        CPatternItem item;
        if (!item.LoadFile(32, path.c_str()) || !item.IsMapped()) {
            state.SkipWithError("not mapped");
            break;
        }
        const int64_t step = item.m_nLength / moves;
        uint32_t sum = 0;
        for (int i = 0; i < moves; ++i)
            sum += item.GetSample(static_cast<int>(i * step));
        benchmark::DoNotOptimize(sum);
    }
    std::filesystem::remove(path);
    state.counters["window_moves_per_s"] =
        benchmark::Counter(double(moves) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = PeakRssKb();
}

void FileSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(Full() ? 100'000'000 : 4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

void TextSizes(benchmark::internal::Benchmark* b)
{
    const int n = Full() ? 10'000'000 : 1'000'000;
    b->Args({n, 0})->Args({n, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

void MappedSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(Full() ? (int64_t(4) << 30) : (int64_t(256) << 20))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
}

} // namespace

BENCHMARK(BM_WriteSignalFile)->Apply(FileSizes);
BENCHMARK(BM_ReadSignalFile)->Apply(FileSizes);
BENCHMARK(BM_TextExport)
    ->Arg(Full() ? 10'000'000 : 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_TextWrite)->Apply(TextSizes);
BENCHMARK(BM_OpenMappedAndSlide)->Apply(MappedSizes);
