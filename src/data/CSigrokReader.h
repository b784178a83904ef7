#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

class CPodFileBuilder;
class IPodSource;

// Reads the logic data of a sigrok session file (.sr, srzip version 2) into
// pods: probe 1 is channel B0, and the probes fill pods of 32 channels. The
// sample rate gives the sample period. The archive comes from outside: an
// archive that is not a zip or not a session, a missing or bad entry, a probe
// count or unit size out of range, a capture that ends inside a sample, get
// a message naming the entry. The entries are one stream of samples: a
// sample may begin in one entry and end in the next, as sigrok-cli writes
// captures of 3, 5, 6 or 7 bytes a sample. The chunks are decompressed as they are read,
// so memory stays flat.
//
// Read makes a source of temporary pod files. A caller that writes the
// samples elsewhere (the command line's conversion to signal files) opens
// the session, starts a CPodFileBuilder of its own on PodBits and hands it
// to ReadSamples: the expanded entries go straight to the builder's pods.
class CSigrokReader {
public:
    static constexpr int MaxProbes = 256;
    static constexpr int MaxUnitSize = 32;
    static constexpr int64_t MaxMetadataBytes = 1 << 20;

    // notice: set to what is not read (analog channels).
    static std::unique_ptr<IPodSource> Read(const std::string& path, std::string& error, std::string& notice);

    CSigrokReader();
    ~CSigrokReader();
    CSigrokReader(const CSigrokReader&) = delete;
    CSigrokReader& operator=(const CSigrokReader&) = delete;

    // Opens the archive and reads its metadata; false with error set when
    // it is not a session Varnel reads.
    bool Open(const std::string& path, std::string& error);
    // The pods' widths: 32 channels each, the last one the probes left.
    const std::vector<int>& PodBits() const { return m_aBits; }
    // Seconds between samples; 0 when the session states no rate.
    double Period() const { return m_dRate > 0 ? 1.0 / m_dRate : 0; }
    // The samples the capture's entries hold by the sizes the archive states.
    int64_t StoredSamples() const;
    // The probes' names, pod by pod.
    std::vector<std::vector<std::string>> ChannelNames() const;
    // What the session holds that is not read (analog channels); empty if none.
    std::string Notice() const;
    // Appends every sample of the capture to out, entry by entry; false with
    // error set when an entry cannot be read (naming it), when out refuses
    // the samples (out's error: the sample limit, Cancel, a failed write), or
    // when there are none.
    bool ReadSamples(CPodFileBuilder& out, std::string& error);

private:
    struct CArchive;
    std::unique_ptr<CArchive> m_pArchive;
    std::vector<int> m_aBits;
    int64_t m_nUnit = 1;
    double m_dRate = 0;
};

} // namespace varnel
