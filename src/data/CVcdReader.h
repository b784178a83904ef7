#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CPodFileBuilder;
class CTextStream;
class IPodSource;

// Reads a value change dump (IEEE 1364) into pods. Every 1-bit or vector
// wire becomes as many channels (bit 0 of a vector first), in the order of
// the declarations; the channels fill pods of up to 32 bits, and a new scope
// starts a new pod (so a dump Varnel wrote comes back with its pods). x and z
// read as 0. The dump is sampled every period, or at its smallest time step,
// from its first time stamp on; a last time stamp without changes marks the
// end of the last sample. A "Trigger at sample N" comment makes sample N
// index 0.
//
// The file is read twice, streaming: once to check it and find the time
// step and the end, once to write the samples. A file it refuses (unknown
// wire, bad value, time going back, too many channels or samples, no
// definitions) gets a message naming the line.
class CVcdReader {
public:
    static constexpr int MaxChannels = 2048;
    static constexpr int MaxWireBits = 32;

    // period: seconds between samples, 0 for the dump's smallest step.
    static std::unique_ptr<IPodSource> Read(const std::string& path, double period, std::string& error);

private:
    struct Wire {
        int nPod = 0;
        int nShift = 0; // the wire's bit 0 in the pod
        int nBits = 1;
    };
    // What the first reading learns.
    struct Scan {
        int64_t nFirstTime = -1;
        int64_t nLastTime = 0;
        int64_t nMinStep = 0; // 0: one time stamp only
        bool bLastHasChanges = false;
    };

    CVcdReader() = default;
    bool ReadDefinitions(CTextStream& in);
    bool ReadSection(CTextStream& in, std::string_view keyword);
    bool ReadVar(CTextStream& in);
    bool SkipSection(CTextStream& in, std::string* text);
    bool ScanChanges(CTextStream& in, Scan& scan);
    bool WriteSamples(CTextStream& in, const Scan& scan, int64_t step, int64_t count, CPodFileBuilder& out);
    // Applies one value change word (and, for a vector, the word of its
    // wire's code); false with m_strError set on a bad change.
    bool Change(CTextStream& in, std::string_view word, bool apply);
    bool Fail(const CTextStream& in, const std::string& message);
    void EndPod() { m_bNewPod = true; }

    double m_dUnit = 1e-9; // seconds per tick
    std::vector<int> m_aPodBits;
    std::vector<Wire> m_aWires;
    std::map<std::string, std::vector<int>, std::less<>> m_ids;
    std::vector<uint32_t> m_aState;
    int m_nChannels = 0;
    bool m_bNewPod = true;
    int64_t m_nTrigger = -1;
    int64_t m_nBodyOffset = 0;
    int64_t m_nBodyLine = 1;
    std::string m_strError;
};

} // namespace varnel
