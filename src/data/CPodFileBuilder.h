#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CFileDescriptor.h"

namespace varnel {

class IPodSource;

// Builds a pod source from samples that arrive one at a time, as a reader of
// a foreign file delivers them, without holding them in memory: each pod's
// samples go to a temporary signal file of its own (8-, 16- or 32-bit
// storage), buffered in blocks. Finish opens the files as a CFileSetPods and
// removes them from their folder at once (the open files stay readable), so
// no temporary file outlives the source or a program that stops. A builder
// destroyed before Finish removes its files.
class CPodFileBuilder {
public:
    // Most pods and samples a built source holds.
    static constexpr int MaxPods = 64;
    static constexpr int64_t MaxSamples = 0x7FFFFFFF;

    CPodFileBuilder() = default;
    ~CPodFileBuilder();
    CPodFileBuilder(const CPodFileBuilder&) = delete;
    CPodFileBuilder& operator=(const CPodFileBuilder&) = delete;

    // Starts one temporary file per pod of the given widths (1..32 bits).
    // False with Error() set when a width or the pod count is out of range
    // or a file cannot be made.
    bool Start(const std::vector<int>& bits);
    // Appends one sample to every pod: values[pod], masked to the pod's
    // width. False with Error() set once MaxSamples are held or a write
    // fails.
    bool Append(const uint32_t* values);
    int64_t Count() const { return m_nCount; }
    // The source of the samples appended so far; index first is the first
    // sample. Null with Error() set when nothing was appended or the files
    // cannot be completed.
    std::unique_ptr<IPodSource> Finish(int first, double period);
    const std::string& Error() const { return m_strError; }

private:
    struct Pod {
        std::string strPath;
        CFileDescriptor fd;
        int nBits = 0;
        int nBytes = 0;
        std::vector<uint8_t> aBuffer;
        size_t nUsed = 0;
        int64_t nOffset = 0;
    };
    static constexpr size_t BufferBytes = 1 << 16;

    bool Fail(const std::string& message);
    bool Flush(Pod& pod);
    bool WriteHeader(Pod& pod, int first);
    void RemoveFiles();

    std::vector<Pod> m_aPods;
    int64_t m_nCount = 0;
    std::string m_strError;
};

} // namespace varnel
