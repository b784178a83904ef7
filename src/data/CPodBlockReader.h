#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class IPodSource;

// Walks every pod of a source together, in blocks of samples, over the
// indices any pod covers (from the smallest first index to the largest end):
// the writers of the interchange formats write all pods side by side. A pod's
// samples outside its own range read as 0. Memory is one block per pod,
// whatever the length.
class CPodBlockReader {
public:
    static constexpr int BlockSamples = 65536;

    explicit CPodBlockReader(const IPodSource& source);

    int PodCount() const { return static_cast<int>(m_aBits.size()); }
    int Bits(int pod) const { return m_aBits[size_t(pod)]; }
    // Channels of all pods together, and the first channel of a pod (the
    // channels are numbered across the pods, as the label bar numbers them).
    int Channels() const { return m_nChannels; }
    int FirstChannel(int pod) const { return m_aFirstChannel[size_t(pod)]; }
    // The source's name of a channel as a file can hold it: blanks, control
    // characters and the separators of the formats (, ; = | " $) made '_';
    // empty when the channel has no name.
    std::string Name(int pod, int bit) const;
    // The index of the first sample and the number of samples walked.
    int64_t First() const { return m_nFirst; }
    int64_t Count() const { return m_nCount; }

    // Reads the next block: Values(pod)[i] is sample BlockStart() + i.
    // 0 at the end; -1 with Error() set when a pod has no data where it
    // should (a hole, a file that cannot be read).
    int Next();
    // Makes the next block begin offset samples after First().
    void SeekTo(int64_t offset) { m_nNext = offset; }
    int64_t BlockStart() const { return m_nBlockStart; }
    const uint32_t* Values(int pod) const { return m_aValues[size_t(pod)].data(); }
    const std::string& Error() const { return m_strError; }

private:
    bool ReadPod(int pod, int64_t start, int n);

    const IPodSource& m_source;
    std::vector<int> m_aBits;
    std::vector<int> m_aFirstChannel;
    std::vector<int> m_aSourcePod; // the source's number of each pod
    std::vector<std::vector<uint32_t>> m_aValues;
    int m_nChannels = 0;
    int64_t m_nFirst = 0;
    int64_t m_nCount = 0;
    int64_t m_nNext = 0; // samples walked so far
    int64_t m_nBlockStart = 0;
    std::string m_strError;
};

} // namespace varnel
