#include "views/CBusSegments.h"

#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "data/PodSamples.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"

#include <algorithm>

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

} // namespace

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
