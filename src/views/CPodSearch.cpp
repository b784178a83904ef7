#include "views/CPodSearch.h"

#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <charconv>

namespace varnel {

namespace {

bool CanMatch(const PodSpan& span, uint32_t mask, uint32_t value)
{
    // Every wanted 1 must occur somewhere (OR), every wanted 0 too (AND).
    return ((value & mask & ~span.nOr) | (~value & mask & span.nAnd)) == 0;
}

// Walks the pod one way; at each position it steps over the largest span
// that begins there (forward) or ends there (backward) and cannot hold a
// match, or reads the samples up to the next border of a finest span.
class CSearchWalk {
public:
    CSearchWalk(const IPodSource& pods, const CPodSummary* summary, int pod, uint32_t mask, uint32_t value)
        : m_pods(pods), m_pSummary(summary && summary->Matches(pods) ? summary : nullptr), m_nPod(pod), m_nMask(mask),
          m_nValue(value & mask), m_nFirst(pods.GetFirstIndex(pod)), m_nEnd(m_nFirst + std::max(0, pods.GetLength(pod)))
    {
    }

    std::optional<int> Run(long long from, bool forward)
    {
        long long i = forward ? std::max(from, m_nFirst) : std::min(from, m_nEnd - 1);
        while (forward ? i < m_nEnd : i >= m_nFirst) {
            if (const long long next = Skip(i, forward); next != i) {
                i = next;
                continue;
            }
            const long long size = CPodSummary::BlockSize(0);
            const long long s0 = m_nFirst + (i - m_nFirst) / size * size;
            const long long stop = forward ? std::min(m_nEnd, s0 + size) : s0 - 1;
            for (; i != stop; i += forward ? 1 : -1) {
                bool ok = false;
                const uint32_t v = m_pods.GetSample(m_nPod, static_cast<int>(i), &ok);
                if (ok && (v & m_nMask) == m_nValue)
                    return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

private:
    // Where the walk continues after the largest span at i that cannot
    // match; i when there is none.
    long long Skip(long long i, bool forward) const
    {
        if (!m_pSummary)
            return i;
        for (int level = m_pSummary->GetLevels(m_nPod) - 1; level >= 0; --level) {
            const long long size = CPodSummary::BlockSize(level);
            const long long k = (i - m_nFirst) / size;
            const long long s0 = m_nFirst + k * size;
            const long long s1 = std::min(m_nEnd, s0 + size);
            if (k >= m_pSummary->GetSpanCount(m_nPod, level) || i != (forward ? s0 : s1 - 1))
                continue;
            const PodSpan& span = m_pSummary->GetSpan(m_nPod, level, k);
            if (span.IsKnown() && !CanMatch(span, m_nMask, m_nValue))
                return forward ? s1 : s0 - 1;
        }
        return i;
    }

    const IPodSource& m_pods;
    const CPodSummary* m_pSummary;
    int m_nPod;
    uint32_t m_nMask;
    uint32_t m_nValue;
    long long m_nFirst;
    long long m_nEnd;
};

} // namespace

std::string CPodSearch::Check(const Query& q, int bits)
{
    if (bits <= 0)
        return "The pod holds no data.";
    if (q.nMask == 0)
        return "The mask is empty: give at least one bit to compare.";
    const uint32_t podMask = SampleFormat::Mask(bits);
    if ((q.nMask & ~podMask) != 0)
        return "The mask is wider than the pod's " + std::to_string(bits) + " bits.";
    if ((q.nValue & ~podMask) != 0)
        return "The value is wider than the pod's " + std::to_string(bits) + " bits.";
    return {};
}

std::optional<uint32_t> CPodSearch::ParseHex(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> CPodSearch::FindValue(const IPodSource& pods, const CPodSummary* summary, const Query& q,
                                         long long from, bool forward)
{
    if (!Check(q, pods.GetBits(q.nPod)).empty())
        return std::nullopt;
    return CSearchWalk(pods, summary, q.nPod, q.nMask, q.nValue).Run(from, forward);
}

std::optional<int> CPodSearch::FindEdge(const IPodSource& pods, const CPodSummary* summary, int pod, int bit,
                                        long long from, bool forward)
{
    const int bits = pods.GetBits(pod);
    if (bit < 0 || bit >= bits)
        return std::nullopt;
    const uint32_t mask = 1u << bit;
    // The level at from (forward) or just before it (backward); an edge is
    // where the other level begins.
    const long long first = pods.GetFirstIndex(pod);
    const long long at = forward ? from : from - 1;
    if (at < first || at >= first + pods.GetLength(pod))
        return std::nullopt;
    const uint32_t level = pods.GetSample(pod, static_cast<int>(at)) & mask;
    if (forward)
        return CSearchWalk(pods, summary, pod, mask, ~level).Run(from + 1, true);
    // Backward: the last sample at the other level; the edge is the sample
    // after it.
    const auto other = CSearchWalk(pods, summary, pod, mask, ~level).Run(at - 1, false);
    if (!other)
        return std::nullopt;
    return *other + 1;
}

} // namespace varnel
