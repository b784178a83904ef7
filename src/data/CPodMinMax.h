#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

class IPodSource;

// The smallest and the largest of a set of sample values; empty while the
// set holds no value.
struct ValueRange {
    uint32_t nMin = UINT32_MAX;
    uint32_t nMax = 0;

    bool IsEmpty() const { return nMin > nMax; }
    void Add(uint32_t v)
    {
        nMin = std::min(nMin, v);
        nMax = std::max(nMax, v);
    }
    void Add(const ValueRange& r)
    {
        if (!r.IsEmpty()) {
            Add(r.nMin);
            Add(r.nMax);
        }
    }
    bool operator==(const ValueRange&) const = default;
};

// Min/max summaries of one pod's values at a few power-of-two levels, for
// drawing the pod's value as a waveform at any zoom: level 0 spans
// BlockSize(0) samples, each further level LevelFactor times more, counted
// from the pod's first index. They take 8 bytes per 256 samples plus a third
// of that for the upper levels (under N/24 bytes for N samples).
//
// Samples without data when the summary was built (a page that could not be
// read, a board still capturing) add nothing to their spans. The summary
// belongs to one state of the data: Matches tells whether the pod still has
// the shape it was built for; an edit needs a new Build.
class CPodMinMax {
public:
    static constexpr int kBaseShift = 8;  // level 0 spans 256 samples
    static constexpr int kLevelShift = 2; // each level spans 4 of the one below

    static constexpr long long BlockSize(int level) { return 1LL << (kBaseShift + kLevelShift * level); }

    // Builds the summary of pod. False (and an empty summary) when the
    // memory cannot be had: Range then reads the samples.
    bool Build(const IPodSource& pods, int pod);
    void Clear();
    // Whether the summary was built for this pod of a source of this shape
    // (width, first index, length).
    bool Matches(const IPodSource& pods, int pod) const;
    int GetLevels() const { return static_cast<int>(m_aLevels.size()); }
    size_t GetBytes() const;

    // The values of the pod's samples with indices first .. end - 1 that
    // have data, from the widest spans that lie inside and the samples
    // themselves at the ends. Reads only samples when the summary does not
    // match the pod.
    ValueRange Range(const IPodSource& pods, int pod, long long first, long long end) const;
    // The values of samples first .. end - 1 read one run at a time.
    static ValueRange Scan(const IPodSource& pods, int pod, long long first, long long end);

private:
    int m_nPod = -1;
    int m_nBits = 0;
    int m_nFirst = 0;
    int m_nLength = 0;
    std::vector<std::vector<ValueRange>> m_aLevels;
};

} // namespace varnel
