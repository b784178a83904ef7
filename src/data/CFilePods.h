#pragma once
#include <memory>

#include "data/CPatternItem.h"
#include "data/CReadOnlyPods.h"

namespace varnel {

class CSignalFile;

// One pod over an open signal file, read-only and streaming: samples are read
// from the file as they are asked for, into a window of WindowSamples, so a
// file of any size costs no more memory than the window. The samples are the
// ones the file delivers with its read options (read range, start bit, width,
// read option). The pod is as wide as the bits delivered: the read width,
// unless the samples are read multiplexed or the read width needs other
// storage than the width read (then that width). Index 0 is the file's
// trigger sample: a file read from its start begins at minus its pretrigger.
// A window that cannot be read is a hole of no data. The file is read, not
// mapped: a window stays in the processor's cache, and on virtual machines
// faulting a mapped file's pages in costs more than the kernel's copy into
// the window. A file that another program shortens while it is read gives a
// hole, not SIGBUS.
class CFilePods : public CReadOnlyPods {
public:
    static constexpr int WindowSamples = 32768;

    // file: opened for reading (CSignalFile::Open), outlives the pods.
    // period: the sample period in seconds (0: none); the header keeps only
    // the index into the clock table of the board that wrote the file.
    explicit CFilePods(CSignalFile& file, double period = 0);
    CFilePods(const CFilePods&) = delete;
    CFilePods& operator=(const CFilePods&) = delete;

    int GetPodCount() const override { return m_nBits > 0 ? 1 : 0; }
    int GetBits(int pod) const override { return pod == 0 ? m_nBits : 0; }
    int GetLength(int pod) const override { return pod == 0 ? m_nLength : 0; }
    int GetFirstIndex(int pod) const override { return pod == 0 ? m_nFirst : 0; }
    double GetSamplePeriod() const override { return m_dPeriod; }
    // The run lives in the window: it stays valid until the next call.
    std::span<uint8_t> GetRun(int pod, int index, int count) const override;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const override;

private:
    // Reads the window so that it begins at delivered sample k; false when
    // the file could not be read there.
    bool LoadWindow(int k) const;
    bool InWindow(int k) const { return k >= m_nWindowStart && k < m_nWindowStart + m_nWindowLength; }

    CSignalFile& m_file;
    double m_dPeriod;
    int m_nBits = 0;
    int m_nLength = 0;
    int m_nFirst = 0;
    // The window holds its samples in a pattern item: the item's memory
    // layout and masking are those of the pod's samples.
    mutable CPatternItem m_window;
    mutable int m_nWindowStart = 0;
    mutable int m_nWindowLength = 0; // 0: nothing loaded
};

} // namespace varnel
