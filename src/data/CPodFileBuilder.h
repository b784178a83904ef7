#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CFileDescriptor.h"

namespace varnel {

class CSignalFile;
class IPodSource;

// Builds a pod source from samples that arrive one at a time, as a reader of
// a foreign file delivers them, without holding them in memory: each pod's
// samples go to a temporary signal file of its own (8-, 16- or 32-bit
// storage), buffered in blocks. The files have no name in any folder from
// the moment they are made (an unnamed file of the temporary folder, or one
// removed at once), so none outlives the source or a program that is killed
// in the middle of a load. Finish opens them as a CFileSetPods.
//
// A reader that knows how many samples a file expands to asks Reserve first:
// a small file may stand for billions of samples, and the sample limit and
// the temporary folder's free space refuse it before any is written.
// While a CLoadProgress lives, Append reports to it and fails once it was
// cancelled.
class CPodFileBuilder {
public:
    // Most pods and samples a built source holds.
    static constexpr int MaxPods = 64;
    static constexpr int64_t MaxSamples = 0x7FFFFFFF;
    // The sample limit at start (the user may raise it up to MaxSamples).
    static constexpr int64_t DefaultSampleLimit = int64_t(1) << 30;

    // Most samples a source may be built with from now on, for the whole
    // program (clamped to 1 .. MaxSamples).
    static void SetSampleLimit(int64_t limit);
    static int64_t SampleLimit();

    CPodFileBuilder() = default;
    ~CPodFileBuilder();
    CPodFileBuilder(const CPodFileBuilder&) = delete;
    CPodFileBuilder& operator=(const CPodFileBuilder&) = delete;

    // Starts one temporary file per pod of the given widths (1..32 bits).
    // False with Error() set when a width or the pod count is out of range
    // or a file cannot be made.
    bool Start(const std::vector<int>& bits);
    // Starts pods whose samples go straight into signal files instead of
    // temporary ones: targets[p] (opened for saving, its sample format set
    // to hold the pod's words) takes pod p's samples at their places; a null
    // target drops the pod's samples. Reserve then checks the sample limit
    // only. Complete writes what is buffered; the caller writes the headers
    // and finishes the files.
    bool StartInto(const std::vector<int>& bits, const std::vector<CSignalFile*>& targets);
    bool Complete();
    // Appends count samples (1 by default) to every pod, each values[pod]
    // masked to the pod's width: a reader repeats a state this way. False
    // with Error() set once more than the sample limit would be held or a
    // write fails.
    bool Append(const uint32_t* values, int64_t count = 1);
    // Appends count samples of stride bytes each, as a logic analyser
    // stores them: pod p's value is the little-endian word at byte 4 * p
    // (the bytes of it that the sample holds), masked to the pod's width.
    bool AppendPacked(const uint8_t* samples, size_t stride, int64_t count);
    // Before expanding: false with Error() set when count samples exceed the
    // sample limit or their storage the temporary folder's free space.
    bool Reserve(int64_t count);
    int64_t Count() const { return m_nCount; }
    // Names of the channels, pod by pod and bit by bit, and the time of the
    // first sample in seconds: the built source reports them.
    void SetChannelNames(std::vector<std::vector<std::string>> names) { m_aNames = std::move(names); }
    void SetStartTime(double seconds) { m_dStart = seconds; }
    // The source of the samples appended so far; index first is the first
    // sample. Null with Error() set when nothing was appended or the files
    // cannot be completed.
    std::unique_ptr<IPodSource> Finish(int first, double period);
    const std::string& Error() const { return m_strError; }
    // Whether the failure was a file that could not be written.
    bool WriteFailed() const { return m_bWriteFailed; }

private:
    struct Pod {
        CFileDescriptor fd;
        CSignalFile* pTarget = nullptr;
        bool bDropped = false;
        int nBits = 0;
        int nBytes = 0;
        std::vector<uint8_t> aBuffer;
        size_t nUsed = 0;
        int64_t nOffset = 0;
    };
    static constexpr size_t BufferBytes = 1 << 16;
    // Samples between two reports to the load's progress window.
    static constexpr int64_t ProgressSamples = 1 << 16;
    // Samples appended to one pod before the next: the source of a packed
    // piece stays in the processor's cache while the pods take their words.
    static constexpr int64_t PieceSamples = 1 << 12;
    static_assert(ProgressSamples % PieceSamples == 0);
    static_assert(BufferBytes >= 4 * PieceSamples); // a piece fits an emptied buffer

    bool Fail(const std::string& message);
    bool StartPods(const std::vector<int>& bits, const std::vector<CSignalFile*>* targets);
    bool Flush(Pod& pod);
    // Writes bytes of the pod's samples after those written so far.
    bool WritePod(Pod& pod, const uint8_t* data, size_t bytes);
    // AppendPacked for a single pod of whole stored words: the block goes to
    // the pod's file from where it is.
    bool WriteStraight(const uint8_t* samples, int64_t count);
    // Appends count samples in pieces that end at each progress report:
    // write(first, n) stores samples first .. first + n - 1 of the call into
    // every pod's buffer (but a dropped pod's), each with room for them.
    template <typename Write> bool AppendPieces(int64_t count, Write write);
    // Pod's words of n packed samples into its buffer.
    void GatherPod(Pod& pod, const uint8_t* samples, size_t stride, int64_t n);
    // Whether every pod takes a whole stored 32-bit word of each sample.
    bool AllWholeWords(size_t stride) const;
    // Then the pods' words of n samples go to their buffers in one pass.
    void SplitWords(const uint8_t* samples, size_t stride, int64_t n);
    bool WriteHeader(Pod& pod, int first);
    bool OpenUnnamed(Pod& pod);
    int64_t BytesPerSample() const;

    std::vector<Pod> m_aPods;
    int64_t m_nCount = 0;
    int64_t m_nReserved = 0; // samples Reserve announced; 0: not known
    bool m_bTargets = false; // the pods go into the caller's signal files
    bool m_bWriteFailed = false;
    double m_dStart = 0;
    std::vector<std::vector<std::string>> m_aNames;
    std::string m_strError;
};

} // namespace varnel
