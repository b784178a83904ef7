// Whole-data walks over a large signal file opened as the application opens
// it: a mapped pattern item reading the file in place, with one edit written
// into its page overlay and one waiting in its window, so every read merges
// both. Rows:
//   BM_SummaryLargeItem/1        the overview summaries, read in long runs
//   BM_SummaryLargeItem/0        the same through the item's window only
//   BM_FindNoMatchLargeItem/1    a find with no match, using the summaries
//   BM_FindNoMatchLargeItem/0    the same without summaries (reads it all)
// The file's pages are in memory after the first walk; real and CPU time per
// walk are the figures (the machine may be shared: say its load).
//
// 16M samples (64 MB) by default; VARNEL_BENCH_FULL=1 makes it 256M samples
// (1 GB), as `varnel-cli synth --length 268435456` does. The file lives in the
// temporary folder only while the benchmark runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchPods.h"
#include "BenchSignalFile.h"
#include "data/CPatternItem.h"
#include "data/CPodSummary.h"
#include "patterns/CPatternPods.h"
#include "support/CQuietPlatform.h"
#include "views/CPodSearch.h"

using namespace varnel;

namespace {

int64_t Samples()
{
    return bench::Full() ? (int64_t(256) << 20) : (int64_t(16) << 20);
}

// The item's pods without the long reads: every run comes from the
// item's window, as before long reads existed.
class CWindowOnlyPods : public CPatternPods {
public:
    using CPatternPods::CPatternPods;
    std::span<const uint8_t> ReadRun(int pod, int index, int count, std::vector<uint8_t>&) const override
    {
        return GetRun(pod, index, count);
    }
};

void PutSample(CPatternItem& item, int index, uint32_t value)
{
    int count = 1;
    if (uint8_t* p = item.GetSamples(index, &count)) {
        for (int b = 0; b < item.m_nBytes; ++b)
            p[b] = static_cast<uint8_t>(value >> (8 * b));
        item.m_bModified = 1;
    }
}

// A counter file (sample i holds i, so the top four bits stay 0) opened as
// a mapped item with two edits.
struct CLargeItem {
    CLargeItem() : scope(platform), path(bench::BenchPath("large-item.sig"))
    {
        const bool written = bench::WriteSignalFile(path, Samples(), [](uint32_t* buf, int64_t first, int64_t count) {
            for (int64_t i = 0; i < count; ++i)
                buf[size_t(i)] = static_cast<uint32_t>(first + i);
        });
        ok = written && item.LoadFile(32, path.c_str()) && item.IsMapped() && item.m_bWritable;
        if (ok) {
            PutSample(item, 100, 0x0ABCDEF0);                 // into the page overlay when the window moves
            PutSample(item, item.m_nLength - 10, 0x01234567); // waits in the window
        }
    }
    ~CLargeItem() { std::filesystem::remove(path); }
    CQuietPlatform platform;
    CPlatformScope scope;
    std::string path;
    CPatternItem item;
    bool ok = false;
};

CLargeItem& Large()
{
    static CLargeItem large;
    return large;
}

// Builds the summaries as the timing view does: in steps, behind a
// progress window (here a step that never cancels).
CPodSummary::BuildResult BuildSummary(const IPodSource& pods, CPodSummary& summary)
{
    return summary.Build(pods, [](long long, long long) { return true; });
}

void BM_SummaryLargeItem(benchmark::State& state)
{
    if (!Large().ok) {
        state.SkipWithError("could not make the large item");
        return;
    }
    const CPatternPods longReads(Large().item);
    const CWindowOnlyPods windowOnly(Large().item);
    const IPodSource& pods = state.range(0) ? static_cast<const IPodSource&>(longReads) : windowOnly;
    for (auto _ : state) {
        CPodSummary summary;
        if (BuildSummary(pods, summary) != CPodSummary::BuildResult::Built)
            state.SkipWithError("summary not built");
    }
    state.counters["samples"] = double(Samples());
}

void BM_FindNoMatchLargeItem(benchmark::State& state)
{
    if (!Large().ok) {
        state.SkipWithError("could not make the large item");
        return;
    }
    const CPatternPods pods(Large().item);
    CPodSummary summary;
    if (state.range(0) && BuildSummary(pods, summary) != CPodSummary::BuildResult::Built) {
        state.SkipWithError("summary not built");
        return;
    }
    const CPodSearch::Query query{0, 0xF0000000, 0xF0000000};
    for (auto _ : state)
        if (CPodSearch::FindValue(pods, state.range(0) ? &summary : nullptr, query, 0, true))
            state.SkipWithError("found a value the file does not hold");
    state.counters["samples"] = double(Samples());
}

} // namespace

BENCHMARK(BM_SummaryLargeItem)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNoMatchLargeItem)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
