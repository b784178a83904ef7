#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/IPodSource.h"

namespace varnel::test {

// A pod source over in-memory vectors, for tests of code that reads or
// writes pods: any number of pods of any width 1..32, each with its own first
// index (negative for a capture with pretrigger), writable or not, and with
// holes where no data is ready (GetRun empty, GetSample not ok), as a board
// that is still capturing or a page that could not be read shows them.
//
// A run of a read-only pod is a copy: writes into it are not kept, as with
// a capture board. A run stays valid until the next call on the source.
class CVectorPods : public IPodSource {
public:
    // Adds a pod of length samples, all 0; returns its number.
    int AddPod(int bits, int length, int first = 0, bool writable = true);
    // Adds a pod holding the given values (stored in the pod's bytes per
    // sample, so bits above the width are kept and masked on reading).
    int AddPod(int bits, const std::vector<uint32_t>& values, int first = 0, bool writable = true);
    // Stores one sample (index counted from the pod's first index).
    void SetSample(int pod, int index, uint32_t value);
    // Samples index .. index + count - 1 of the pod have no data. Holes stay
    // at their indices when the pod's length changes.
    void AddHole(int pod, int index, int count);
    void ClearHoles(int pod);
    void SetSamplePeriod(double seconds) { m_dPeriod = seconds; }
    void SetChannelName(int pod, int bit, const std::string& name) { m_names[{pod, bit}] = name; }
    // Every sample of the pod as GetSample reads it, first index first.
    std::vector<uint32_t> Samples(int pod) const;
    void SetWritable(int pod, bool writable);

    int GetPodCount() const override { return static_cast<int>(m_aPods.size()); }
    int GetBits(int pod) const override;
    int GetLength(int pod) const override;
    int GetFirstIndex(int pod) const override;
    double GetSamplePeriod() const override { return m_dPeriod; }
    std::string GetChannelName(int pod, int bit) const override
    {
        const auto it = m_names.find({pod, bit});
        return it == m_names.end() ? std::string() : it->second;
    }
    std::span<uint8_t> GetRun(int pod, int index, int count) const override;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const override;
    bool IsWritable(int pod) const override;
    bool SetLength(int pod, int n) override;
    int DeleteSamples(int pod, int index, int count) override;
    void MarkModified() override { ++m_nModified; }

    // How many times MarkModified was called.
    int m_nModified = 0;

private:
    struct CPod {
        int nBits = 0;
        int nBytes = 0;
        int nFirst = 0;
        bool bWritable = true;
        std::vector<uint8_t> aBytes;
        std::vector<std::pair<int, int>> aHoles; // [from, to) in sample indices
    };

    const CPod* Pod(int pod) const;
    CPod* Pod(int pod);
    // The first index at or after index (below end) that lies in a hole.
    static int NextHole(const CPod& p, int index, int end);
    static bool InHole(const CPod& p, int index);

    std::vector<CPod> m_aPods;
    double m_dPeriod = 0;
    std::map<std::pair<int, int>, std::string> m_names;
    mutable std::vector<uint8_t> m_aCopy; // the run handed out for a read-only pod
};

} // namespace varnel::test
