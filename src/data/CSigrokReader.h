#pragma once
#include <memory>
#include <string>

namespace varnel {

class IPodSource;

// Reads the logic data of a sigrok session file (.sr, srzip version 2) into
// pods: probe 1 is channel B0, and the probes fill pods of 32 channels. The
// sample rate gives the sample period. The archive comes from outside: an
// archive that is not a zip or not a session, a missing or bad entry, a probe
// count or unit size out of range, a chunk that is not whole samples, get a
// message naming the entry. The chunks are decompressed as they are read,
// so memory stays flat.
class CSigrokReader {
public:
    static constexpr int MaxProbes = 256;
    static constexpr int MaxUnitSize = 32;
    static constexpr int64_t MaxMetadataBytes = 1 << 20;

    // notice: set to what is not read (analog channels).
    static std::unique_ptr<IPodSource> Read(const std::string& path, std::string& error, std::string& notice);
};

} // namespace varnel
