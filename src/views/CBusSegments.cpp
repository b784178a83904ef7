#include "views/CBusSegments.h"

#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "data/PodSamples.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace varnel {

namespace {

// Collects the value runs of a pod in sample order and folds runs shorter
// than a band's least width into bands.
class CBusSink {
public:
    CBusSink(double minSamples, std::vector<BusSegment>& segments) : m_dMinSamples(minSamples), m_aSegments(segments) {}

    // Sample s holds value v.
    void Value(long long s, uint32_t v)
    {
        if (m_bOpen && !m_current.bBand && m_current.nValue == v)
            return;
        Close(s, false);
        Open(s, v, false);
    }

    // The value changes within s0 .. s1 - 1 and is last there.
    void Band(long long s0, long long s1, uint32_t last)
    {
        Close(s0, false);
        Open(s0, 0, true);
        Close(s1, false);
        Open(s1, last, false);
    }

    // The row ends at sample end.
    void Finish(long long end) { Close(end, true); }

private:
    void Open(long long s, uint32_t v, bool band)
    {
        m_current = BusSegment{s, s, v, band};
        m_bOpen = true;
    }

    void Close(long long end, bool last)
    {
        if (!m_bOpen)
            return;
        m_bOpen = false;
        BusSegment seg = m_current;
        seg.nEnd = end;
        if (seg.nEnd <= seg.nStart)
            return;
        if (!seg.bBand && !last && !m_aSegments.empty() && double(seg.nEnd - seg.nStart) < m_dMinSamples)
            seg = BusSegment{seg.nStart, seg.nEnd, 0, true};
        if (seg.bBand && !m_aSegments.empty() && m_aSegments.back().bBand && m_aSegments.back().nEnd == seg.nStart) {
            m_aSegments.back().nEnd = seg.nEnd;
            return;
        }
        m_aSegments.push_back(seg);
    }

    double m_dMinSamples;
    std::vector<BusSegment>& m_aSegments;
    BusSegment m_current;
    bool m_bOpen = false;
};

// Walks a pod from sample to sample or, where a summary holds spans no
// wider than a band, from span to span.
class CBusWalker {
public:
    CBusWalker(const IPodSource& pods, int pod, CBusSink& sink, const CPodSummary* summary)
        : m_pods(pods), m_nPod(pod), m_sink(sink), m_pSummary(summary),
          m_nBytes(SampleFormat::BytesForBits(pods.GetBits(pod))), m_nMask(SampleFormat::Mask(pods.GetBits(pod)))
    {
    }

    // Samples i .. j - 1 at spans of level (below 0: the samples).
    void Walk(long long i, long long j, int level)
    {
        CPodSummary::Walk(
            m_pSummary, m_nPod, i, j, level,
            [this](const PodSpan& span, long long s0, long long s1, int) {
                if (!span.IsKnown())
                    return false;
                if (span.Toggles(m_nMask))
                    m_sink.Band(s0, s1, span.nLast & m_nMask);
                else
                    m_sink.Value(s0, span.nAnd & m_nMask);
                return true;
            },
            [this](long long a, long long b) { ReadSamples(a, b); });
    }

private:
    // A sample without data holds the value until the next one with data.
    void ReadSamples(long long from, long long to)
    {
        ForEachSample(m_pods, m_nPod, from, to,
                      [this](int i, const uint8_t* p) { m_sink.Value(i, SampleFormat::Load(p, m_nBytes) & m_nMask); });
    }

    const IPodSource& m_pods;
    int m_nPod;
    CBusSink& m_sink;
    const CPodSummary* m_pSummary;
    int m_nBytes;
    uint32_t m_nMask;
};

// The pods of a group and which of their bits make which bit of its value.
class CGroupBits {
public:
    struct Pod {
        int nPod = 0;
        int nBytes = 0;
        uint32_t nMask = 0;                    // the pod's bits in the group
        std::vector<std::pair<int, int>> aMap; // pod bit, value bit
    };

    CGroupBits(const IPodSource& pods, std::span<const BusBit> bits)
    {
        if (bits.empty() || bits.size() > 32)
            return;
        for (size_t k = 0; k < bits.size(); ++k) {
            const BusBit& b = bits[k];
            if (b.nPod < 0 || b.nPod >= pods.GetPodCount() || b.nBit < 0 ||
                b.nBit >= std::min(32, pods.GetBits(b.nPod))) {
                m_aPods.clear();
                return;
            }
            auto it = std::find_if(m_aPods.begin(), m_aPods.end(), [&b](const Pod& p) { return p.nPod == b.nPod; });
            if (it == m_aPods.end())
                it =
                    m_aPods.insert(m_aPods.end(), Pod{b.nPod, SampleFormat::BytesForBits(pods.GetBits(b.nPod)), 0, {}});
            it->nMask |= 1u << b.nBit;
            it->aMap.emplace_back(b.nBit, static_cast<int>(k));
        }
        m_nFrom = pods.GetFirstIndex(m_aPods.front().nPod);
        m_nEnd = m_nFrom + std::max(0, pods.GetLength(m_aPods.front().nPod));
        for (const Pod& p : m_aPods) {
            const long long first = pods.GetFirstIndex(p.nPod);
            const long long end = first + std::max(0, pods.GetLength(p.nPod));
            m_bAligned = m_bAligned && first == m_nFrom && end == m_nEnd;
            m_nFrom = std::max(m_nFrom, first);
            m_nEnd = std::min(m_nEnd, end);
        }
    }

    bool IsValid() const { return !m_aPods.empty(); }
    const std::vector<Pod>& Pods() const { return m_aPods; }
    // Where every pod of the group has its data.
    long long From() const { return m_nFrom; }
    long long End() const { return m_nEnd; }
    // Whether the pods start and end together, so their spans line up.
    bool Aligned() const { return m_bAligned; }

    // The group's bits that word of pod p holds.
    static uint32_t Gather(const Pod& p, uint32_t word)
    {
        uint32_t v = 0;
        for (const auto& [from, to] : p.aMap)
            v |= ((word >> from) & 1u) << to;
        return v;
    }

    // Calls f(index, value) for every sample from `from` to `to` - 1 where
    // every pod of the group has data, reading a chunk of each pod at a time.
    template <class F> void ForEachValue(const IPodSource& pods, long long from, long long to, F&& f) const
    {
        constexpr long long kChunk = 4096;
        std::vector<uint32_t> values;
        std::vector<uint8_t> have;
        for (long long c0 = from; c0 < to; c0 += kChunk) {
            const long long c1 = std::min(to, c0 + kChunk);
            values.assign(static_cast<size_t>(c1 - c0), 0);
            have.assign(static_cast<size_t>(c1 - c0), 0);
            for (const Pod& p : m_aPods) {
                ForEachSample(pods, p.nPod, c0, c1, [&](int i, const uint8_t* q) {
                    values[static_cast<size_t>(i - c0)] |= Gather(p, SampleFormat::Load(q, p.nBytes));
                    ++have[static_cast<size_t>(i - c0)];
                });
            }
            for (long long i = 0; i < c1 - c0; ++i) {
                if (have[static_cast<size_t>(i)] == m_aPods.size())
                    f(c0 + i, values[static_cast<size_t>(i)]);
            }
        }
    }

private:
    std::vector<Pod> m_aPods;
    long long m_nFrom = 0;
    long long m_nEnd = 0;
    bool m_bAligned = true;
};

// Walks a group's value like CBusWalker a pod's: the spans of the group's
// first pod stand for the same samples of the others.
class CGroupWalker {
public:
    CGroupWalker(const IPodSource& pods, const CGroupBits& group, CBusSink& sink, const CPodSummary* summary)
        : m_pods(pods), m_group(group), m_sink(sink), m_pSummary(summary)
    {
    }

    // The coarsest level all pods of the group hold with spans no wider
    // than samples; -1 to read the samples.
    int Level(double samples) const
    {
        if (!m_pSummary || !m_group.Aligned())
            return -1;
        int level = std::numeric_limits<int>::max();
        for (const CGroupBits::Pod& p : m_group.Pods())
            level = std::min(level, m_pSummary->LevelWithin(m_pods, p.nPod, samples));
        return level;
    }

    void Walk(long long i, long long j, int level)
    {
        const int lead = m_group.Pods().front().nPod;
        CPodSummary::Walk(
            m_pSummary, lead, i, j, level,
            [this, lead](const PodSpan& span, long long s0, long long s1, int lv) {
                return OnSpan(lead, span, s0, s1, lv);
            },
            [this](long long a, long long b) {
                m_group.ForEachValue(m_pods, a, b, [this](long long s, uint32_t v) { m_sink.Value(s, v); });
            });
    }

private:
    bool OnSpan(int lead, const PodSpan& span, long long s0, long long s1, int level)
    {
        const long long k = (s0 - m_pSummary->GetFirstIndex(lead)) / CPodSummary::BlockSize(level);
        bool toggles = false;
        uint32_t value = 0;
        uint32_t last = 0;
        for (const CGroupBits::Pod& p : m_group.Pods()) {
            const PodSpan& sp = p.nPod == lead ? span : m_pSummary->GetSpan(p.nPod, level, k);
            if (!sp.IsKnown())
                return false;
            toggles = toggles || sp.Toggles(p.nMask);
            value |= CGroupBits::Gather(p, sp.nAnd);
            last |= CGroupBits::Gather(p, sp.nLast);
        }
        if (toggles)
            m_sink.Band(s0, s1, last);
        else
            m_sink.Value(s0, value);
        return true;
    }

    const IPodSource& m_pods;
    const CGroupBits& m_group;
    CBusSink& m_sink;
    const CPodSummary* m_pSummary;
};

} // namespace

void CBusSegments::GetGroup(const IPodSource& pods, std::span<const BusBit> bits, long long a, long long b,
                            double samplesPerPixel, int minPixels, std::vector<BusSegment>& segments,
                            const CPodSummary* summary)
{
    segments.clear();
    const CGroupBits group(pods, bits);
    const long long from = std::max(a, group.From());
    const long long end = std::min(b, group.End());
    if (!group.IsValid() || end <= from)
        return;
    const double minSamples = std::max(0.0, samplesPerPixel) * minPixels;
    CBusSink sink(minSamples, segments);
    CGroupWalker walker(pods, group, sink, summary);
    walker.Walk(from, end, walker.Level(minSamples));
    sink.Finish(end);
}

bool CBusSegments::GroupValue(const IPodSource& pods, std::span<const BusBit> bits, long long sample, uint32_t& value)
{
    const CGroupBits group(pods, bits);
    if (!group.IsValid() || sample < group.From() || sample >= group.End())
        return false;
    bool found = false;
    group.ForEachValue(pods, sample, sample + 1, [&](long long, uint32_t v) {
        value = v;
        found = true;
    });
    return found;
}

void CBusSegments::Get(const IPodSource& pods, int pod, long long a, long long b, double samplesPerPixel, int minPixels,
                       std::vector<BusSegment>& segments, const CPodSummary* summary)
{
    segments.clear();
    if (pod < 0 || pod >= pods.GetPodCount() || SampleFormat::BytesForBits(pods.GetBits(pod)) == 0)
        return;
    const long long first = pods.GetFirstIndex(pod);
    const long long from = std::max(a, first);
    const long long end = std::min(b, first + std::max(0, pods.GetLength(pod)));
    if (end <= from)
        return;
    const double minSamples = std::max(0.0, samplesPerPixel) * minPixels;
    CBusSink sink(minSamples, segments);
    CBusWalker walker(pods, pod, sink, summary);
    walker.Walk(from, end, summary ? summary->LevelWithin(pods, pod, minSamples) : -1);
    sink.Finish(end);
}

std::string CBusSegments::ValueText(uint32_t value, int bits, bool hex)
{
    if (hex)
        return Format("%0*X", std::max(1, (bits + 3) / 4), value);
    return Format("%u", value);
}

std::string CBusSegments::FitText(const std::string& text, int pixels, int charWidth)
{
    const long long need = (static_cast<long long>(text.size()) + 1) * std::max(1, charWidth);
    return need <= pixels ? text : std::string();
}

} // namespace varnel
