// The list view's core: the pane's edit operations over 10M rows of 4 pods,
// Copy + Paste of 1M rows through the clipboard block, and the row text of
// a mapped file scrolled end to end (4M rows; 100M with VARNEL_BENCH_FULL=1).
#include <benchmark/benchmark.h>

#include "BenchPods.h"
#include "views/CClipboardBlock.h"
#include "views/CEditOperations.h"
#include "views/CHexEditModel.h"
#include "views/CListText.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace varnel;

namespace {

// Pods of 32-bit samples in memory, each its own buffer, all writable.
class CWordPods : public IPodSource {
public:
    CWordPods(int pods, int rows) : m_aPods(size_t(pods))
    {
        for (auto& p : m_aPods) {
            p.resize(size_t(rows));
            bench::FillPattern(p.data(), rows);
        }
    }
    int GetPodCount() const override { return static_cast<int>(m_aPods.size()); }
    int GetBits(int) const override { return 32; }
    int GetLength(int pod) const override { return static_cast<int>(m_aPods[size_t(pod)].size()); }
    int GetFirstIndex(int) const override { return 0; }
    double GetSamplePeriod() const override { return 0; }
    std::span<uint8_t> GetRun(int pod, int index, int count) const override
    {
        const auto& p = m_aPods[size_t(pod)];
        if (index < 0 || count <= 0 || size_t(index) >= p.size())
            return {};
        const size_t n = std::min(size_t(count), p.size() - size_t(index));
        return {reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(p.data() + index)), n * 4};
    }
    uint32_t GetSample(int pod, int index, bool* ok) const override
    {
        const auto run = GetRun(pod, index, 1);
        if (ok)
            *ok = !run.empty();
        return run.empty() ? 0 : m_aPods[size_t(pod)][size_t(index)];
    }
    bool IsWritable(int) const override { return true; }
    bool SetLength(int, int) override { return false; }
    int DeleteSamples(int pod, int, int) override { return GetLength(pod); }
    void MarkModified() override {}

private:
    std::vector<std::vector<uint32_t>> m_aPods;
};

constexpr int kApplyRows = 10'000'000;
constexpr int kCopyRows = 1'000'000;

const char* OpName(int op)
{
    static const char* names[] = {"AND", "OR", "NOT", "XOR", "FILL", "SHL", "SHR", "Counter"};
    return op >= 0 && op < CHexEditModel::OP_COUNT ? names[op] : "?";
}

// Apply over every row of 4 pods: a row selection (every bit), and a block
// of bits 4..27 across the pods, which takes masks in every pod.
void BM_ApplyOperation(benchmark::State& state)
{
    const int op = static_cast<int>(state.range(0));
    const bool bBlock = state.range(1) != 0;
    CWordPods pods(4, kApplyRows);
    const CListText text;
    const uint32_t operands[] = {0x0F0F0F0F, 0x12345678, 0xFFFF0000, 3};
    const auto sel = bBlock ? CListSelection::Block(0, kApplyRows - 1, 1, text.RowWidth(4) - 1)
                            : CListSelection::Rows(0, kApplyRows - 1);
    for (auto _ : state)
        CEditOperations::ApplyOperation(pods, text, sel, op, 0, 0, operands);
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * kApplyRows, benchmark::Counter::kIsRate);
    state.SetLabel(std::string(OpName(op)) + (bBlock ? " block" : " rows"));
}

// Copy 1M rows of 4 pods, encode, decode and paste them 1M rows further on.
void BM_CopyPaste(benchmark::State& state)
{
    const bool bBlock = state.range(0) != 0;
    CWordPods pods(4, 2 * kCopyRows);
    const CListText text(CListText::FORMAT_BYTE);
    const auto sel = bBlock ? CListSelection::Block(0, kCopyRows - 1, 3, text.RowWidth(4) - 3)
                            : CListSelection::Rows(0, kCopyRows - 1);
    const auto dest = bBlock ? CListSelection::Block(kCopyRows, 2 * kCopyRows - 1, 0, 8) : CListSelection{};
    for (auto _ : state) {
        const auto block = CClipboardBlock::Copy(pods, text, sel);
        const auto bytes = block->Encode();
        const auto decoded = CClipboardBlock::Decode(bytes);
        decoded->Paste(pods, text, dest, kCopyRows, 0);
    }
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * kCopyRows, benchmark::Counter::kIsRate);
    state.SetLabel(bBlock ? "block across pods, MSB-aligned into one pod" : "rows, at the caret");
}

// The list's row text, one row after the other, over a mapped file of
// 32-bit samples: what scrolling through the file asks of the core.
void BM_RowTextMappedFile(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const int64_t rows = bench::Full() ? 100'000'000 : 4'000'000;
    static bench::CMappedSamples file(rows);
    bench::CMemoryPods pods(file.Data(), static_cast<int>(rows), 0);
    const CListText text(format);
    std::string line;
    size_t chars = 0;
    for (auto _ : state) {
        for (int row = 0; row < rows; ++row) {
            text.BuildRow(pods, row, line);
            chars += line.size();
        }
    }
    benchmark::DoNotOptimize(chars);
    state.counters["rows/s"] =
        benchmark::Counter(double(state.iterations()) * double(rows), benchmark::Counter::kIsRate);
    static const char* names[] = {"DWORD", "WORD", "BYTE", "BINARY", "DECIMAL"};
    state.SetLabel(names[format]);
}

} // namespace

BENCHMARK(BM_ApplyOperation)
    ->ArgsProduct({{CHexEditModel::OP_AND, CHexEditModel::OP_NOT, CHexEditModel::OP_SHL, CHexEditModel::OP_COUNTER},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CopyPaste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowTextMappedFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
