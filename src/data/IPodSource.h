#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

// The one way anything reads or writes pods. A pod is one group of channels
// with its own width and length: one board of a chain, the current pattern
// item of a board-less pane, or an open signal file. Pods are numbered from
// 0. Sample i of a pod is the little-endian word of BytesForBits(GetBits(pod))
// bytes (data/SampleFormat.h) at byte offset (i - GetFirstIndex(pod)) * bytes
// within its run; its value is that word masked to GetBits(pod) bits.
//
// Valid sample indices of a pod run from GetFirstIndex(pod) to
// GetFirstIndex(pod) + GetLength(pod) - 1. For a capture the first index is
// minus the captured pretrigger (index 0 is the trigger sample); for a
// pattern it is 0.
class IPodSource {
public:
    virtual ~IPodSource() = default;

    // Number of pods; 0 when there is no source of data at all (no board,
    // no open file). A pane without a board always has its one pod, which
    // has no data (no width, no length) while its pattern list is empty.
    virtual int GetPodCount() const = 0;
    // Sample width of the pod in bits (0 for an empty pod or a bad pod index).
    virtual int GetBits(int pod) const = 0;
    // Number of samples of the pod.
    virtual int GetLength(int pod) const = 0;
    // Index of the pod's first sample: minus the pretrigger of a capture, 0
    // for a pattern.
    virtual int GetFirstIndex(int pod) const = 0;
    // Sample period in seconds of the pods' clock; 0 when the data has no
    // time base (State data, an external clock, a file without a period).
    virtual double GetSamplePeriod() const = 0;
    // The name the data gives a channel (a dump's wire, a session's probe);
    // empty when it gives none, and the channel goes by its number.
    virtual std::string GetChannelName(int /*pod*/, int /*bit*/) const { return {}; }
    // Time in seconds of the pods' first sample as the data counts it (a
    // dump that starts at 1000 ns); 0 for data that starts at 0.
    virtual double GetStartTime() const { return 0; }

    // The longest contiguous run of at most count samples beginning at index,
    // as the bytes of those samples. Empty while no data is ready there (a
    // board still capturing, a page that could not be read), for a count
    // below 1 and for an index outside the pod. A run may be shorter than
    // asked (a page or window ends, a hole begins); the next run starts where
    // it ends. It stays valid until the next call on the source. Writing
    // into the run changes the samples when the pod is writable; call
    // MarkModified afterwards.
    virtual std::span<uint8_t> GetRun(int pod, int index, int count) const = 0;
    // A run for reading only, for walks over much of the data (summaries,
    // searches, far-out views): like GetRun, but a source that keeps only a
    // small window of a large pod reads up to count samples into buffer in
    // one go and returns them there, with its unsaved edits. Other sources
    // hand out GetRun. It stays valid until the next call on the source or
    // the next change of buffer.
    virtual std::span<const uint8_t> ReadRun(int pod, int index, int count, std::vector<uint8_t>& /*buffer*/) const
    {
        return GetRun(pod, index, count);
    }
    // One sample masked to the pod's width; ok (when given) tells whether the
    // sample could be read. 0 when it could not.
    virtual uint32_t GetSample(int pod, int index, bool* ok = nullptr) const = 0;
    // Whether writes into the pod's runs are kept (false for a capture board
    // or a read-only file).
    virtual bool IsWritable(int pod) const = 0;

    // Makes the pod n samples long; false (pod unchanged) when it cannot.
    virtual bool SetLength(int pod, int n) = 0;
    // Removes count samples at index and returns the pod's length afterwards
    // (unchanged when the pod cannot delete them).
    virtual int DeleteSamples(int pod, int index, int count) = 0;
    // Records that the data changed (the next Generate reloads it).
    virtual void MarkModified() = 0;

protected:
    // The run of a data access that hands out a pointer and how many samples
    // it holds (got): at most count samples of bytes each, empty when there
    // is no pointer or no sample.
    static std::span<uint8_t> RunOf(uint8_t* p, int got, int count, int bytes)
    {
        const int n = got < count ? got : count;
        if (!p || n <= 0 || bytes <= 0)
            return {};
        return {p, size_t(n) * size_t(bytes)};
    }
};

} // namespace varnel
