#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class CPodSummary;
class IPodSource;

// Finds samples of a pod: the next or previous one whose value under a mask
// equals a value, or the next or previous edge of one channel. A summary
// that matches the pods lets the search step over whole spans that cannot
// hold a match, so a search through gigabytes without a match reads almost
// nothing; samples without data never match.
class CPodSearch {
public:
    struct Query {
        int nPod = 0;
        uint32_t nMask = 0;
        uint32_t nValue = 0;
    };

    // Why a value search cannot run on a pod of bits: an empty mask, a mask
    // or value wider than the pod. Empty when it can.
    static std::string Check(const Query& q, int bits);
    // A value or mask typed in hexadecimal ("1F", "0x1f", blanks around
    // it); nullopt for anything else or more than 32 bits.
    static std::optional<uint32_t> ParseHex(std::string_view text);

    // The first sample at or after from (forward) or at or before from
    // (backward) with (sample & mask) == (value & mask); nullopt when there
    // is none or the query does not pass Check.
    static std::optional<int> FindValue(const IPodSource& pods, const CPodSummary* summary, const Query& q,
                                        long long from, bool forward);
    // The first edge of bit after sample from (forward) or the last edge
    // before it (backward), as the first sample at the new level.
    static std::optional<int> FindEdge(const IPodSource& pods, const CPodSummary* summary, int pod, int bit,
                                       long long from, bool forward);
};

} // namespace varnel
