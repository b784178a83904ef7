#include "views/CPodSearch.h"

#include "data/CPodSummary.h"
#include "data/IPodSource.h"
#include "data/PodSamples.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

namespace varnel {

namespace {

bool CanMatch(const PodSpan& span, uint32_t mask, uint32_t value)
{
    // Every wanted 1 must occur somewhere (OR), every wanted 0 too (AND).
    return ((value & mask & ~span.nOr) | (~value & mask & span.nAnd)) == 0;
}

// Walks the pod one way; at each position it steps over the largest span
// that begins there (forward) or ends there (backward) and cannot hold a
// match, or reads the stretch of finest spans up to where one could be
// stepped over again, in long runs.
class CSearchWalk {
public:
    CSearchWalk(const IPodSource& pods, const CPodSummary* summary, int pod, uint32_t mask, uint32_t value)
        : m_pods(pods), m_pSummary(summary && summary->Matches(pods) ? summary : nullptr), m_nPod(pod), m_nMask(mask),
          m_nValue(value & mask), m_nFirst(pods.GetFirstIndex(pod)),
          m_nEnd(m_nFirst + std::max(0, pods.GetLength(pod))), m_nBytes(SampleFormat::BytesForBits(pods.GetBits(pod)))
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
            if (forward) {
                const long long stop = StretchEnd(i);
                if (const auto hit = Scan(i, stop, true))
                    return hit;
                i = stop;
            } else {
                const long long start = StretchStart(i);
                if (const auto hit = Scan(start, i + 1, false))
                    return hit;
                i = start - 1;
            }
        }
        return std::nullopt;
    }

private:
    // The border of a finest span after i.
    long long NextBorder(long long i) const
    {
        const long long size = CPodSummary::BlockSize(0);
        return std::min(m_nEnd, m_nFirst + ((i - m_nFirst) / size + 1) * size);
    }

    // The end of the stretch from i that no span lets the walk step over:
    // finest spans up to one a skip begins at, the end or kReadRunSamples.
    long long StretchEnd(long long i) const
    {
        long long s = NextBorder(i);
        while (s < m_nEnd && s - i < kReadRunSamples && Skip(s, true) == s)
            s = NextBorder(s);
        return s;
    }

    // The first sample of the stretch that ends at i, walking backward.
    long long StretchStart(long long i) const
    {
        const long long size = CPodSummary::BlockSize(0);
        long long s = m_nFirst + (i - m_nFirst) / size * size;
        while (s > m_nFirst && i - s < kReadRunSamples && Skip(s - 1, false) == s - 1)
            s = std::max(m_nFirst, s - size);
        return s;
    }

    // The first (forward) or last match among samples a .. b - 1.
    std::optional<int> Scan(long long a, long long b, bool forward)
    {
        std::optional<int> last;
        for (long long i = a; i < b;) {
            const auto run = m_pods.ReadRun(m_nPod, static_cast<int>(i), static_cast<int>(b - i), m_buffer);
            const long long n = m_nBytes > 0 ? static_cast<long long>(run.size()) / m_nBytes : 0;
            if (n == 0) {
                ++i; // no data here: no match
                continue;
            }
            for (long long k = 0; (k = NextMatch(run.data(), k, n)) < n; ++k) {
                if (forward)
                    return static_cast<int>(i + k);
                last = static_cast<int>(i + k);
            }
            i += n;
        }
        return last;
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

    // The first of samples k .. n - 1 of a run that matches; n when none.
    long long NextMatch(const uint8_t* run, long long k, long long n) const
    {
        if constexpr (std::endian::native == std::endian::little) {
            // Words of the host's order are the samples' little-endian words.
            if (m_nBytes == 4)
                return NextMatchOf<uint32_t>(run, k, n);
            if (m_nBytes == 2)
                return NextMatchOf<uint16_t>(run, k, n);
            if (m_nBytes == 1)
                return NextMatchOf<uint8_t>(run, k, n);
        }
        for (; k < n; ++k)
            if ((SampleFormat::Load(run + k * m_nBytes, m_nBytes) & m_nMask) == m_nValue)
                break;
        return k;
    }

    template <class T> long long NextMatchOf(const uint8_t* run, long long k, long long n) const
    {
        for (; k < n; ++k) {
            T v;
            std::memcpy(&v, run + k * static_cast<long long>(sizeof(T)), sizeof(T));
            if ((v & m_nMask) == m_nValue)
                break;
        }
        return k;
    }

    const IPodSource& m_pods;
    const CPodSummary* m_pSummary;
    int m_nPod;
    uint32_t m_nMask;
    uint32_t m_nValue;
    long long m_nFirst;
    long long m_nEnd;
    int m_nBytes;
    std::vector<uint8_t> m_buffer;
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
