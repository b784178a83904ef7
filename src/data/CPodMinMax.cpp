/*
 * Builds and queries a pyramid of min/max value ranges for one pod, so that the range over any
 * index span can be answered from a few stored spans instead of every sample. Build reads the
 * pod's samples once into level 0 and folds each level into the next, four spans at a time. Range
 * covers the request with the widest aligned spans and scans only the ragged ends. Scan reads
 * samples directly and is the fallback whenever Matches fails or no levels exist.
 */
#include "data/CPodMinMax.h"

#include "data/IPodSource.h"
#include "data/PodSamples.h"
#include "data/SampleFormat.h"

#include <new>

namespace varnel {

void CPodMinMax::Clear()
{
    m_nPod = -1;
    m_nBits = 0;
    m_nFirst = 0;
    m_nLength = 0;
    m_aLevels.clear();
}

bool CPodMinMax::Build(const IPodSource& pods, int pod)
{
    Clear();
    // A pod outside the source leaves the summary cleared with m_nPod at -1, so Matches fails and
    // Range scans; this is not a memory failure, so the result is true.
    if (pod < 0 || pod >= pods.GetPodCount())
        return true;
    m_nPod = pod;
    m_nBits = pods.GetBits(pod);
    m_nFirst = pods.GetFirstIndex(pod);
    m_nLength = std::max(0, pods.GetLength(pod));
    // A pod without bits keeps its shape but gets no levels; Range then scans, and Scan returns an
    // empty range for it.
    if (m_nBits <= 0)
        return true;
    try {
        // Level 0 from the samples, each level above from four below; the
        // levels stop where one span would hold the whole pod.
        // The samples are read in long runs (a large item reads its file
        // rather than moving its window); samples without data add nothing.
        const long long base = BlockSize(0);
        // Level 0 holds ceil(length / 256) spans: 1000 samples give 4 spans, and a pod of length 0
        // gives none.
        auto& level0 = m_aLevels.emplace_back(static_cast<size_t>((m_nLength + base - 1) / base));
        const int bytes = SampleFormat::BytesForBits(m_nBits);
        const uint32_t mask = SampleFormat::Mask(m_nBits);
        const int first = m_nFirst;
        ForEachSample(pods, pod, first, static_cast<long long>(first) + m_nLength, [&](int i, const uint8_t* p) {
            // Shifting the offset by kBaseShift divides it by 256, so sample first + 300 lands in
            // span 1; the mask drops bits above the pod's width.
            level0[static_cast<size_t>((i - first) >> kBaseShift)].Add(SampleFormat::Load(p, bytes) & mask);
        });
        constexpr size_t factor = size_t(1) << kLevelShift;
        // Levels are added while the top one has more than four spans, so the top holds at most
        // four: 5000 samples give 20 spans at level 0, 5 at level 1 and 2 at level 2.
        while (m_aLevels.back().size() > factor) {
            const auto& below = m_aLevels.back();
            std::vector<ValueRange> spans((below.size() + factor - 1) / factor);
            for (size_t c = 0; c < below.size(); ++c)
                spans[c / factor].Add(below[c]);
            m_aLevels.push_back(std::move(spans));
        }
    } catch (const std::bad_alloc&) {
        // Clear also resets m_nPod, so after a failure Matches is false and Range reads samples
        // rather than partial levels.
        Clear();
        return false;
    }
    return true;
}

bool CPodMinMax::Matches(const IPodSource& pods, int pod) const
{
    return pod == m_nPod && pod >= 0 && pod < pods.GetPodCount() && pods.GetBits(pod) == m_nBits &&
           pods.GetFirstIndex(pod) == m_nFirst && std::max(0, pods.GetLength(pod)) == m_nLength;
}

size_t CPodMinMax::GetBytes() const
{
    size_t n = 0;
    for (const auto& level : m_aLevels)
        n += level.size() * sizeof(ValueRange);
    return n;
}

ValueRange CPodMinMax::Scan(const IPodSource& pods, int pod, long long first, long long end)
{
    ValueRange r;
    const int bits = pods.GetBits(pod);
    if (bits <= 0)
        return r;
    const int bytes = SampleFormat::BytesForBits(bits);
    const uint32_t mask = SampleFormat::Mask(bits);
    // Clamping to the pod's data keeps indices before its first index or past its end from being
    // read.
    first = std::max<long long>(first, pods.GetFirstIndex(pod));
    end = std::min<long long>(end, static_cast<long long>(pods.GetFirstIndex(pod)) + std::max(0, pods.GetLength(pod)));
    ForEachSample(pods, pod, first, end, [&](int, const uint8_t* q) { r.Add(SampleFormat::Load(q, bytes) & mask); });
    return r;
}

ValueRange CPodMinMax::Range(const IPodSource& pods, int pod, long long first, long long end) const
{
    if (!Matches(pods, pod) || m_aLevels.empty())
        return Scan(pods, pod, first, end);
    const long long length = m_nLength;
    // lo and hi are offsets from the pod's first index, clamped to 0 .. length.
    long long lo = std::max<long long>(0, first - m_nFirst);
    const long long hi = std::min<long long>(length, end - m_nFirst);
    ValueRange r;
    while (lo < hi) {
        // The widest span that begins at lo and ends inside the range (the
        // last span of a level may be cut short by the pod's end).
        int level = GetLevels() - 1;
        for (; level >= 0; --level) {
            const long long size = BlockSize(level);
            // A span is usable only if lo sits on its border and its end, cut at the pod's length,
            // does not pass hi; the highest such level is taken first.
            if (lo % size == 0 && std::min(lo + size, length) <= hi)
                break;
        }
        // With first index 0 and range 100 .. 1000: 100 fits no span, so 100 .. 255 is scanned;
        // 256 .. 511 and 512 .. 767 come from level 0 (neither is aligned to 1024); 768 .. 1023
        // would pass 1000, so 768 .. 999 is scanned.
        if (level < 0) {
            const long long next = std::min(hi, (lo / BlockSize(0) + 1) * BlockSize(0));
            r.Add(Scan(pods, pod, m_nFirst + lo, m_nFirst + next));
            lo = next;
            continue;
        }
        r.Add(m_aLevels[static_cast<size_t>(level)][static_cast<size_t>(lo / BlockSize(level))]);
        lo += BlockSize(level);
    }
    return r;
}

} // namespace varnel
