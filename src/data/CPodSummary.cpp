#include "data/CPodSummary.h"

#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <new>

namespace varnel {

namespace {

long long SpansFor(long long length, long long size)
{
    return (length + size - 1) / size;
}

} // namespace

void CPodSummary::Clear()
{
    m_aPods.clear();
}

bool CPodSummary::Build(const IPodSource& pods)
{
    return Build(pods, Progress()) == BuildResult::Built;
}

CPodSummary::BuildResult CPodSummary::Build(const IPodSource& pods, const Progress& step)
{
    Clear();
    const int count = std::max(0, pods.GetPodCount());
    long long total = 0;
    for (int pod = 0; pod < count; ++pod)
        total += pods.GetBits(pod) > 0 ? std::max(0, pods.GetLength(pod)) : 0;
    long long done = 0;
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
                    BuildLevel(p.aLevels[size_t(level) - 1], 0, n, spans);
                    continue;
                }
                constexpr long long chunk = StepSamples / BlockSize(0);
                for (long long k = 0; k < n; k += chunk) {
                    BuildLevel0(pods, pod, k, std::min(n, k + chunk), spans);
                    if (step && !step(std::min(done + (k + chunk) * BlockSize(0), done + p.nLength), total)) {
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
    long long lo = std::max<long long>(0, static_cast<long long>(a) - p.nFirst);
    long long hi = std::min<long long>(p.nLength, static_cast<long long>(b) - p.nFirst);
    if (hi <= lo)
        return;
    for (size_t level = 0; level < p.aLevels.size(); ++level) {
        const long long size = BlockSize(static_cast<int>(level));
        const long long k0 = lo / size;
        const long long k1 = (hi - 1) / size + 1;
        if (level == 0)
            BuildLevel0(pods, pod, k0, k1, p.aLevels[0]);
        else
            BuildLevel(p.aLevels[level - 1], k0, k1, p.aLevels[level]);
    }
}

void CPodSummary::BuildLevel0(const IPodSource& pods, int pod, long long k0, long long k1, std::vector<PodSpan>& spans)
{
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    const uint32_t mask = SampleFormat::Mask(pods.GetBits(pod));
    const long long first = pods.GetFirstIndex(pod);
    const long long end = first + pods.GetLength(pod);
    for (long long k = k0; k < k1; ++k) {
        PodSpan span;
        bool known = true;
        long long i = first + k * BlockSize(0);
        const long long spanEnd = std::min(end, i + BlockSize(0));
        while (i < spanEnd) {
            const auto run = pods.GetRun(pod, static_cast<int>(i), static_cast<int>(spanEnd - i));
            const long long n = static_cast<long long>(run.size()) / bytes;
            if (n == 0) {
                known = false;
                break;
            }
            const uint8_t* q = run.data();
            uint32_t o = span.nOr, an = span.nAnd, v = 0;
            for (long long j = 0; j < n; ++j, q += bytes) {
                v = SampleFormat::Load(q, bytes) & mask;
                o |= v;
                an &= v;
            }
            span.nOr = o;
            span.nAnd = an;
            span.nLast = v;
            i += n;
        }
        spans[static_cast<size_t>(k)] = known ? span : PodSpan{};
    }
}

void CPodSummary::BuildLevel(const std::vector<PodSpan>& below, long long k0, long long k1, std::vector<PodSpan>& spans)
{
    const long long factor = 1LL << kLevelShift;
    for (long long k = k0; k < k1; ++k) {
        PodSpan span;
        bool known = true;
        const long long c1 = std::min<long long>(static_cast<long long>(below.size()), (k + 1) * factor);
        for (long long c = k * factor; c < c1; ++c) {
            const PodSpan& child = below[static_cast<size_t>(c)];
            known = known && child.IsKnown();
            span.nOr |= child.nOr;
            span.nAnd &= child.nAnd;
            span.nLast = child.nLast;
        }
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

const PodSpan& CPodSummary::GetSpan(int pod, int level, long long k) const
{
    return m_aPods[static_cast<size_t>(pod)].aLevels[static_cast<size_t>(level)][static_cast<size_t>(k)];
}

long long CPodSummary::KnownRunEnd(int pod, long long i) const
{
    const int levels = GetLevels(pod);
    if (levels == 0)
        return i;
    const PodLevels& p = m_aPods[static_cast<size_t>(pod)];
    const long long o = i - p.nFirst;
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

size_t CPodSummary::GetBytes() const
{
    size_t n = 0;
    for (const PodLevels& p : m_aPods)
        for (const auto& level : p.aLevels)
            n += level.size() * sizeof(PodSpan);
    return n;
}

} // namespace varnel
