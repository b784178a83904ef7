#pragma once
#include <cstdint>
#include <string>

namespace varnel {

class IPodSource;

// Writes pods as a sigrok session file (.sr, srzip version 2): a zip archive
// with the entries "version" ("2"), "metadata" (the sample rate, the probe
// names: the source's channel names, else B0, B1 … numbered across the pods;
// and the unit size) and the logic
// data in chunks "logic-1-1", "logic-1-2" …, each sample the unit size's
// bytes little-endian, probe 1 in bit 0. The archive is saved as every file
// is (CAtomicZipTarget): it replaces the target only when complete; the
// chunks are packed from the pods while the archive is written, so memory
// stays flat. The session has no trigger and no start time: the first sample
// is the first written, at 0.
class CSigrokWriter {
public:
    static constexpr int MaxChannels = 256;
    // Samples per logic chunk.
    static constexpr int64_t ChunkSamples = int64_t(64) * 65536;

    // period: seconds per sample, 0 takes the source's (none: no sample
    // rate is written). False with error set when nothing was written.
    static bool Write(const IPodSource& source, const std::string& path, double period, std::string& error);
};

} // namespace varnel
