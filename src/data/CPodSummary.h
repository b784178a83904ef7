#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace varnel {

class IPodSource;

// What the samples of one span of a pod hold, per channel: the OR and the
// AND of the samples (a channel toggles inside the span where its OR bit and
// AND bit differ, and is steady at its AND bit elsewhere) and the last
// sample. A span with a sample that had no data when the summary was built
// is unknown: its AND has a bit its OR lacks.
struct PodSpan {
    uint32_t nOr = 0;
    uint32_t nAnd = ~0u;
    uint32_t nLast = 0;

    bool IsKnown() const { return (nAnd & ~nOr) == 0; }
    bool Toggles(uint32_t mask) const { return ((nOr ^ nAnd) & mask) != 0; }
};

// Summaries of every pod of a source at a few power-of-two levels: level 0
// spans BlockSize(0) samples, each further level LevelFactor times more.
// Spans are counted from the pod's first index. They let a view ask what a
// channel does across thousands of samples per pixel, and a search skip
// spans that cannot match, without reading the samples. They take about
// 12 bytes per 512 samples over all levels (under N/16 bytes for N samples).
//
// The summary belongs to one state of the data: Matches tells whether the
// source still has the shape it was built for, Update rebuilds the spans over
// an edited range. Spans whose samples had no data stay unknown and readers
// fall back to the samples there.
class CPodSummary {
public:
    static constexpr int kBaseShift = 9;  // level 0 spans 512 samples
    static constexpr int kLevelShift = 3; // each level spans 8 of the one below

    static constexpr long long BlockSize(int level) { return 1LL << (kBaseShift + kLevelShift * level); }

    enum class BuildResult { Built, NoMemory, Cancelled };
    // Reports samples done of total while a build reads them; false stops
    // the build.
    using Progress = std::function<bool(long long done, long long total)>;

    // Builds the summaries of every pod. False (and an empty summary) when
    // the memory for them cannot be had: readers then use the samples.
    bool Build(const IPodSource& pods);
    // The same, reporting to step every StepSamples samples read; an empty
    // summary unless Built.
    static constexpr long long StepSamples = 1LL << 20;
    BuildResult Build(const IPodSource& pods, const Progress& step);
    void Clear();
    // Whether the summary was built for a source of this shape (pod count,
    // widths, first indices, lengths); a source of another shape needs Build.
    bool Matches(const IPodSource& pods) const;
    // Rebuilds the spans of pod that hold samples a .. b - 1 after an edit.
    void Update(const IPodSource& pods, int pod, int a, int b);

    // Levels of pod (0 when it has no summary).
    int GetLevels(int pod) const;
    // Number of spans of pod at level.
    long long GetSpanCount(int pod, int level) const;
    // Span k of pod at level; k must be below GetSpanCount.
    const PodSpan& GetSpan(int pod, int level, long long k) const
    {
        return m_aPods[static_cast<size_t>(pod)].aLevels[static_cast<size_t>(level)][static_cast<size_t>(k)];
    }
    // The end of the largest known span of pod that begins at sample i:
    // every sample from i to there has data. i when no such span begins
    // there.
    long long KnownRunEnd(int pod, long long i) const;
    // First index of the pod the summary was built for.
    int GetFirstIndex(int pod) const;
    // Bytes the spans take.
    size_t GetBytes() const;
    // The coarsest level of pod whose spans are no wider than samples; -1
    // when there is none or the summary does not match the pods (readers
    // then read the samples).
    int LevelWithin(const IPodSource& pods, int pod, double samples) const;

    // Walks samples i .. j - 1 of pod (inside its data) as the whole spans of
    // level that lie inside, and the pieces before and after them one level
    // finer; below level 0, or without a summary, onSamples(a, b) reads
    // samples a .. b - 1. onSpan(span, s0, s1, level) answers for samples
    // s0 .. s1 - 1 of one span, or returns false to have them walked one
    // level finer.
    template <class OnSpan, class OnSamples>
    static void Walk(const CPodSummary* summary, int pod, long long i, long long j, int level, const OnSpan& onSpan,
                     const OnSamples& onSamples)
    {
        if (level < 0 || !summary) {
            onSamples(i, j);
            return;
        }
        const long long size = BlockSize(level);
        const long long first = summary->GetFirstIndex(pod);
        const long long end = first + summary->m_aPods[static_cast<size_t>(pod)].nLength;
        long long k = (i - first + size - 1) / size;
        long long pos = std::min(j, first + k * size);
        if (pos > i)
            Walk(summary, pod, i, pos, level - 1, onSpan, onSamples);
        for (const long long count = summary->GetSpanCount(pod, level); k < count; ++k) {
            const long long s1 = std::min(end, first + (k + 1) * size);
            if (s1 > j)
                break;
            if (!onSpan(summary->GetSpan(pod, level, k), pos, s1, level))
                Walk(summary, pod, pos, s1, level - 1, onSpan, onSamples);
            pos = s1;
        }
        if (pos < j)
            Walk(summary, pod, pos, j, level - 1, onSpan, onSamples);
    }

private:
    struct PodLevels {
        int nBits = 0;
        int nFirst = 0;
        int nLength = 0;
        std::vector<std::vector<PodSpan>> aLevels;
    };

    // Builds level-0 spans k0 .. k1 - 1 of pod; buffer takes the runs read.
    static void BuildLevel0(const IPodSource& pods, int pod, long long k0, long long k1, std::vector<PodSpan>& spans,
                            std::vector<uint8_t>& buffer);
    // ORs and ANDs the n (at least 1) samples of bytes each at q into span,
    // unmasked, and makes the last of them its last.
    static void Reduce(const uint8_t* q, long long n, int bytes, PodSpan& span);
    static void BuildLevel(const std::vector<PodSpan>& below, long long k0, long long k1, std::vector<PodSpan>& spans);

    std::vector<PodLevels> m_aPods;
};

} // namespace varnel
