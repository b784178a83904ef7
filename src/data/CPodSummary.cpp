/*
 * Builds and keeps up to date, per pod, spans holding the OR, AND and last sample at levels eight
 * times apart, so a view or search can tell from one stored span whether a channel toggles,
 * without reading samples. Build totals the work, then for each pod builds level 0 from runs of
 * samples, reporting progress and allowing cancellation, and folds each higher level from the one
 * below. Update redoes only the spans an edit touches, bottom level first. A span where a read
 * returned no data stays unknown, and that carries upward, so readers fall back to the samples
 * there.
 */
#include "data/CPodSummary.h"

#include "data/IPodSource.h"
#include "data/PodSamples.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace varnel {

namespace {

// Ceiling division: 1000 samples over spans of 512 give 2 spans.
long long SpansFor(long long length, long long size)
{
    return (length + size - 1) / size;
}

// ORs and ANDs n words of T into o and a: 32 bytes per step in separate
// lanes, which the compiler turns into vector operations, then the rest.
template <class T> void ReduceWords(const uint8_t* q, long long n, uint32_t& o, uint32_t& a)
{
    // 32 bytes per step means 8 lanes of uint32, 16 of uint16 or 32 of uint8; the lanes do not
    // depend on each other.
    constexpr int lanes = 32 / static_cast<int>(sizeof(T));
    constexpr T ones = static_cast<T>(~T(0));
    T lo[lanes] = {};
    T la[lanes];
    std::fill(la, la + lanes, ones);
    long long j = 0;
    for (; j + lanes <= n; j += lanes) {
        T v[lanes];
        std::memcpy(v, q + j * static_cast<long long>(sizeof(T)), sizeof(v));
        for (int l = 0; l < lanes; ++l) {
            lo[l] |= v[l];
            la[l] &= v[l];
        }
    }
    // Leftover words go into lane 0; all lanes are combined afterwards, so the lane that takes
    // them does not matter.
    for (; j < n; ++j) {
        T v;
        std::memcpy(&v, q + j * static_cast<long long>(sizeof(T)), sizeof(T));
        lo[0] |= v;
        la[0] &= v;
    }
    T vo = 0;
    T va = ones;
    for (int l = 0; l < lanes; ++l) {
        vo |= lo[l];
        va &= la[l];
    }
    o |= vo;
    // For T narrower than 32 bits, the bits of a above T's width are ORed with ones, so the AND
    // leaves them as they were; BuildLevel0 masks them off when it stores the span.
    a &= static_cast<uint32_t>(va) | ~static_cast<uint32_t>(ones);
}

} // namespace

void CPodSummary::Reduce(const uint8_t* q, long long n, int bytes, PodSpan& span)
{
    // Words of the host's order are the samples' little-endian words, and a
    // loop over them is one the compiler turns into vector operations.
    if constexpr (std::endian::native == std::endian::little) {
        if (bytes == 4)
            ReduceWords<uint32_t>(q, n, span.nOr, span.nAnd);
        else if (bytes == 2)
            ReduceWords<uint16_t>(q, n, span.nOr, span.nAnd);
        else
            ReduceWords<uint8_t>(q, n, span.nOr, span.nAnd);
    } else {
        // On a big-endian host each sample goes through SampleFormat::Load one at a time.
        for (long long j = 0; j < n; ++j) {
            const uint32_t v = SampleFormat::Load(q + j * bytes, bytes);
            span.nOr |= v;
            span.nAnd &= v;
        }
    }
    // Reading word n - 1 needs n of at least 1; BuildLevel0 calls this only with pieces of runs
    // that hold data.
    span.nLast = SampleFormat::Load(q + (n - 1) * bytes, bytes);
}

void CPodSummary::Clear()
{
    m_aPods.clear();
}

bool CPodSummary::Build(const IPodSource& pods)
{
    // Without a progress callback the build cannot be cancelled, so only Built maps to true.
    return Build(pods, Progress()) == BuildResult::Built;
}

CPodSummary::BuildResult CPodSummary::Build(const IPodSource& pods, const Progress& step)
{
    Clear();
    const int count = std::max(0, pods.GetPodCount());
    // Only pods with bits count toward total, matching the pods that add to done, so done ends
    // equal to total.
    long long total = 0;
    for (int pod = 0; pod < count; ++pod)
        total += pods.GetBits(pod) > 0 ? std::max(0, pods.GetLength(pod)) : 0;
    long long done = 0;
    std::vector<uint8_t> buffer;
    try {
        m_aPods.resize(static_cast<size_t>(count));
        for (int pod = 0; pod < count; ++pod) {
            PodLevels& p = m_aPods[static_cast<size_t>(pod)];
            p.nBits = pods.GetBits(pod);
            p.nFirst = pods.GetFirstIndex(pod);
            p.nLength = std::max(0, pods.GetLength(pod));
            if (p.nBits <= 0)
                continue;
            // Levels stop where one span would hold the whole pod.
            for (int level = 0; SpansFor(p.nLength, BlockSize(level)) > 1; ++level) {
                auto& spans = p.aLevels.emplace_back(static_cast<size_t>(SpansFor(p.nLength, BlockSize(level))));
                const long long n = static_cast<long long>(spans.size());
                if (level > 0) {
                    // Upper levels fold the complete level below, so all of level 0 is read before
                    // level 1 is built; progress is reported only while samples are read.
                    BuildLevel(p.aLevels[size_t(level) - 1], 0, n, spans);
                    continue;
                }
                // 2^20 / 512 = 2048 level-0 spans per report. A pod of 3,000,000 samples reports
                // 1,048,576, then 2,097,152, then 3,000,000 after the clamp to its length.
                constexpr long long chunk = StepSamples / BlockSize(0);
                for (long long k = 0; k < n; k += chunk) {
                    BuildLevel0(pods, pod, k, std::min(n, k + chunk), spans, buffer);
                    if (step && !step(std::min(done + (k + chunk) * BlockSize(0), done + p.nLength), total)) {
                        // A cancelled or failed build clears every pod, so no partial summary is
                        // left.
                        Clear();
                        return BuildResult::Cancelled;
                    }
                }
            }
            done += p.nLength;
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return BuildResult::NoMemory;
    }
    return BuildResult::Built;
}

bool CPodSummary::Matches(const IPodSource& pods) const
{
    if (static_cast<int>(m_aPods.size()) != std::max(0, pods.GetPodCount()))
        return false;
    for (int pod = 0; pod < static_cast<int>(m_aPods.size()); ++pod) {
        const PodLevels& p = m_aPods[static_cast<size_t>(pod)];
        if (p.nBits != pods.GetBits(pod) || p.nFirst != pods.GetFirstIndex(pod) ||
            p.nLength != std::max(0, pods.GetLength(pod)))
            return false;
    }
    return true;
}

void CPodSummary::Update(const IPodSource& pods, int pod, int a, int b)
{
    if (pod < 0 || pod >= static_cast<int>(m_aPods.size()))
        return;
    PodLevels& p = m_aPods[static_cast<size_t>(pod)];
    if (p.aLevels.empty())
        return;
    // Sample indices become offsets clamped to the pod. With first index 0, an edit of 1000 ..
    // 1200 rebuilds level-0 spans 1 and 2 and level-1 span 0.
    long long lo = std::max<long long>(0, static_cast<long long>(a) - p.nFirst);
    long long hi = std::min<long long>(p.nLength, static_cast<long long>(b) - p.nFirst);
    if (hi <= lo)
        return;
    std::vector<uint8_t> buffer;
    // Levels go upward, so each rebuilt parent folds children that were already rebuilt.
    for (size_t level = 0; level < p.aLevels.size(); ++level) {
        const long long size = BlockSize(static_cast<int>(level));
        const long long k0 = lo / size;
        const long long k1 = (hi - 1) / size + 1;
        if (level == 0)
            BuildLevel0(pods, pod, k0, k1, p.aLevels[0], buffer);
        else
            BuildLevel(p.aLevels[level - 1], k0, k1, p.aLevels[level]);
    }
}

void CPodSummary::BuildLevel0(const IPodSource& pods, int pod, long long k0, long long k1, std::vector<PodSpan>& spans,
                              std::vector<uint8_t>& buffer)
{
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    const uint32_t mask = SampleFormat::Mask(pods.GetBits(pod));
    const long long first = pods.GetFirstIndex(pod);
    const long long size = BlockSize(0);
    // The walk stops at the end of the last requested span or at the pod's end, whichever comes
    // first.
    const long long stop = std::min(first + pods.GetLength(pod), first + k1 * size);
    // Runs are asked for everything up to stop and cut at the span borders,
    // so the words of a run are reduced in one loop per span piece.
    PodSpan span; // unmasked, of the span that i lies in
    for (long long i = first + k0 * size; i < stop;) {
        const auto run = pods.ReadRun(pod, static_cast<int>(i),
                                      static_cast<int>(std::min<long long>(stop - i, kReadRunSamples)), buffer);
        long long n = static_cast<long long>(run.size()) / bytes;
        // One sample without data makes its whole span unknown, discards what was already reduced
        // for it, and reading resumes at the next span border.
        if (n == 0) {
            // A sample without data: its span is unknown.
            const long long k = (i - first) / size;
            spans[static_cast<size_t>(k)] = PodSpan{};
            span = PodSpan{};
            i = std::min(stop, first + (k + 1) * size);
            continue;
        }
        // A run may cross span borders, so it is cut into pieces per span; a span begun in an
        // earlier run keeps accumulating in span until i reaches its end.
        for (const uint8_t* q = run.data(); n > 0;) {
            const long long k = (i - first) / size;
            const long long spanEnd = std::min(stop, first + (k + 1) * size);
            const long long m = std::min(n, spanEnd - i);
            Reduce(q, m, bytes, span);
            q += m * bytes;
            i += m;
            n -= m;
            if (i == spanEnd) {
                // spanEnd is clamped to stop, so a span cut short by the pod's end is stored too;
                // values are masked to the pod's width.
                spans[static_cast<size_t>(k)] = {span.nOr & mask, span.nAnd & mask, span.nLast & mask};
                span = PodSpan{};
            }
        }
    }
}

void CPodSummary::BuildLevel(const std::vector<PodSpan>& below, long long k0, long long k1, std::vector<PodSpan>& spans)
{
    const long long factor = 1LL << kLevelShift;
    for (long long k = k0; k < k1; ++k) {
        PodSpan span;
        bool known = true;
        // The last parent may have fewer than eight children when the level below ends early.
        const long long c1 = std::min<long long>(static_cast<long long>(below.size()), (k + 1) * factor);
        for (long long c = k * factor; c < c1; ++c) {
            const PodSpan& child = below[static_cast<size_t>(c)];
            known = known && child.IsKnown();
            span.nOr |= child.nOr;
            span.nAnd &= child.nAnd;
            span.nLast = child.nLast;
        }
        // One unknown child makes the parent unknown, because the default PodSpan has AND bits its
        // OR lacks; nLast comes from the last child.
        spans[static_cast<size_t>(k)] = known ? span : PodSpan{};
    }
}

int CPodSummary::GetLevels(int pod) const
{
    if (pod < 0 || pod >= static_cast<int>(m_aPods.size()))
        return 0;
    return static_cast<int>(m_aPods[static_cast<size_t>(pod)].aLevels.size());
}

long long CPodSummary::GetSpanCount(int pod, int level) const
{
    if (level < 0 || level >= GetLevels(pod))
        return 0;
    return static_cast<long long>(m_aPods[static_cast<size_t>(pod)].aLevels[static_cast<size_t>(level)].size());
}

long long CPodSummary::KnownRunEnd(int pod, long long i) const
{
    // Without levels no span is known, so the run ends where it starts.
    const int levels = GetLevels(pod);
    if (levels == 0)
        return i;
    const PodLevels& p = m_aPods[static_cast<size_t>(pod)];
    const long long o = i - p.nFirst;
    // The highest level is tried first, so the longest known span that begins exactly at i wins.
    // With first index 0 and i = 4096, a known level-1 span 1 gives 8192 (cut at the pod's end);
    // otherwise level-0 span 8 gives 4608.
    for (int level = levels - 1; level >= 0; --level) {
        const long long size = BlockSize(level);
        const long long k = o / size;
        if (o < 0 || o % size != 0 || k >= GetSpanCount(pod, level) || !GetSpan(pod, level, k).IsKnown())
            continue;
        return std::min<long long>(p.nFirst + static_cast<long long>(p.nLength), i + size);
    }
    return i;
}

int CPodSummary::LevelWithin(const IPodSource& pods, int pod, double samples) const
{
    if (!Matches(pods))
        return -1;
    int level = -1;
    // For 5000 samples, level 0 (512) and level 1 (4096) fit but level 2 (32768) does not, so the
    // result is 1 if the pod has that level; under 512 samples it is -1.
    while (level + 1 < GetLevels(pod) && double(BlockSize(level + 1)) <= samples)
        ++level;
    return level;
}

int CPodSummary::GetFirstIndex(int pod) const
{
    if (pod < 0 || pod >= static_cast<int>(m_aPods.size()))
        return 0;
    return m_aPods[static_cast<size_t>(pod)].nFirst;
}

// Sums element counts times sizeof(PodSpan), not the vectors' capacity.
size_t CPodSummary::GetBytes() const
{
    size_t n = 0;
    for (const PodLevels& p : m_aPods)
        for (const auto& level : p.aLevels)
            n += level.size() * sizeof(PodSpan);
    return n;
}

} // namespace varnel
