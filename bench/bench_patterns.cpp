// Pattern synthesis and sample access: samples per second.
#include <benchmark/benchmark.h>

#include "data/CDmbBuffer.h"
#include "data/CPatternItem.h"

#include <cstring>
#include <random>
#include <vector>

using namespace varnel;

// Each iteration builds a fresh item of 1M samples, so the time covers the whole synthesis of one
// pattern. range(0) is the kind and range(1) the sample width in bits.
static void BM_Synthesis(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const int bits = static_cast<int>(state.range(1));
    constexpr int n = 1 << 20;
    for (auto _ : state) {
        CPatternItem item;
        item.Create(n, bits, kind);
        // Keeps the created data visibly used so the Create call cannot be optimized away.
        benchmark::DoNotOptimize(item.m_pData);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("kind " + std::to_string(kind) + ", " + std::to_string(bits) + " bit");
}
// The product gives 25 runs: 5 kinds times 5 widths.
BENCHMARK(BM_Synthesis)->ArgsProduct({{1, 2, 3, 4, 5}, {8, 12, 16, 24, 32}})->Unit(benchmark::kMillisecond);

// Walks 100M samples run by run through GetSamples and copies each run out,
// as saves and pattern loading do.
static void BM_GetSamplesWalk(benchmark::State& state)
{
    constexpr int n = 100'000'000;
    CPatternItem item;
    // If Create fails, the run is skipped with an error instead of walking an item that has no
    // data.
    if (!item.Create(n, 8, 5)) {
        state.SkipWithError("no memory");
        return;
    }
    const int chunk = static_cast<int>(state.range(0));
    std::vector<uint8_t> scratch(static_cast<size_t>(chunk));
    for (auto _ : state) {
        for (int start = 0; start < n;) {
            int count = chunk;
            // count goes in as the largest run wanted and comes back as the run GetSamples
            // returned. start advances by that count, and the memcpy into the chunk-sized scratch
            // relies on the returned count never exceeding chunk.
            const uint8_t* p = item.GetSamples(start, &count);
            std::memcpy(scratch.data(), p, static_cast<size_t>(count));
            start += count;
        }
        benchmark::DoNotOptimize(scratch.data());
    }
    // Items and bytes are equal because the item is 8-bit and each sample copies as one byte.
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.SetBytesProcessed(state.iterations() * int64_t(n));
}
// Small runs of 4096 against 1M runs show the cost per GetSamples call.
BENCHMARK(BM_GetSamplesWalk)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

static void BM_GetSampleEach(benchmark::State& state)
{
    constexpr int n = 10'000'000;
    CPatternItem item;
    item.Create(n, 12, 5);
    for (auto _ : state) {
        // The sum is 64-bit because 10M samples of up to 4095 reach about 4.1e10, beyond 32 bits.
        uint64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += item.GetSample(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}
BENCHMARK(BM_GetSampleEach)->Unit(benchmark::kMillisecond);

// Page cache: a sequential walk over a 64 MB board memory and random page
// access, each page filled and read as the input board does.
static void PageCacheWalk(benchmark::State& state, bool random)
{
    constexpr uint32_t memory = 64u << 20;
    CDmbBuffer buffer(memory);
    std::mt19937 rng(7);
    const uint32_t pages = memory / CDmbBuffer::PageSize;
    uint32_t page = 0;
    for (auto _ : state) {
        // The seed 7 makes the random page order repeat from run to run. The sequential walk wraps
        // to page 0 after the last page.
        page = random ? rng() % pages : (page + 1) % pages;
        const uint32_t offset = page * CDmbBuffer::PageSize;
        // Only the first visit to a page fills it and marks it valid. Later visits measure the
        // read alone.
        if (!buffer.IsValid(offset)) {
            buffer.GetPageForWrite(offset)[0] = 1;
            buffer.MarkValid(offset);
        }
        // bytes asks for a whole page and may come back shorter.
        int bytes = CDmbBuffer::PageSize;
        benchmark::DoNotOptimize(buffer.GetReadPtr(offset, &bytes));
    }
    state.SetItemsProcessed(state.iterations());
}
static void BM_PageCacheSequential(benchmark::State& state)
{
    PageCacheWalk(state, false);
}
static void BM_PageCacheRandom(benchmark::State& state)
{
    PageCacheWalk(state, true);
}
BENCHMARK(BM_PageCacheSequential);
BENCHMARK(BM_PageCacheRandom);
