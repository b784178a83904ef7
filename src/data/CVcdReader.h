#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/CPodFileIO.h"
#include "data/CVcdCodeIndex.h"

namespace varnel {

class CPodFileBuilder;
class CTextStream;
class IPodSource;

// Reads a value change dump (IEEE 1364) into pods. Every 1-bit or vector
// wire becomes as many channels (bit 0 of a vector first), in the order of
// the declarations; the channels fill pods of up to 32 bits (a wider vector
// goes on in the next pod), and a new scope starts a new pod while the pods
// fit (so a dump Varnel wrote comes back with its pods); with more scopes
// than pods the channels are packed in dump order. Levels L and H read as 0
// and 1; an unknown level (x, z, u, w, -) reads as the options say, and the
// notice counts the channels and samples that held one. Variables that are
// not bits (real, string) are skipped and named in the notice. The dump is
// sampled every period, or at its smallest time step, from its first time
// stamp on; a last time stamp without changes marks the end of the last
// sample. A "Trigger at sample N" comment makes sample N index 0.
//
// The file is read twice, streaming: once to check it and find the time
// step and the end, once to write the samples. A file it refuses (unknown
// wire, bad value, time going back, too many channels or samples, no
// definitions) gets a message naming the line.
class CVcdReader {
public:
    static constexpr int MaxChannels = 2048;

    static std::unique_ptr<IPodSource> Read(const std::string& path, const CPodOpenOptions& options, std::string& error,
                                            std::string& notice);

    // The name of bit (0: the value's last digit) of a wire of the given
    // size declared with this reference: a vector's bits are named by its
    // range as the writer declared it ("bus [7:0]" bit 0: "bus[0]"; "d [0:3]"
    // bit 0: "d[3]"), a vector without a range by the bit ("v[2]").
    static std::string BitName(std::string_view reference, int bits, int bit);

private:
    // A run of a wire's bits in one pod.
    struct Segment {
        int nPod = 0;
        int nShift = 0; // the run's first bit in the pod
        int nBits = 1;
        int nFrom = 0; // the wire's bit that is the run's first
    };
    struct Wire {
        int nBits = 1;
        bool bNewScope = false; // the first wire of a scope
        std::string strName;    // its reference: "clk", "bus [7:0]"
        std::vector<Segment> aSegments;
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
    // Places the wires' channels in pods; by scope when bByScope.
    bool Layout(bool bByScope);
    // The channels' names, pod by pod, as Layout placed the wires.
    std::vector<std::vector<std::string>> ChannelNames() const;
    bool ScanChanges(CTextStream& in, Scan& scan);
    bool WriteSamples(CTextStream& in, const Scan& scan, int64_t step, int64_t count, CPodFileBuilder& out);
    // Appends the present state as count samples, counting unknown levels.
    bool Emit(CPodFileBuilder& out, int64_t count);
    // Applies one value change word (and, for a vector, the word of its
    // wire's code); false with m_strError set on a bad change.
    bool Change(CTextStream& in, std::string_view word, bool apply);
    void Apply(const Wire& wire, std::string_view value);
    // Sets the segment's bits in the state: high and unknown hold its
    // levels from bit 0 of the run on.
    void Set(const Segment& seg, uint32_t high, uint32_t unknown);
    bool Fail(const CTextStream& in, const std::string& message);
    std::string Notice() const;

    CPodOpenOptions::Unknown m_eUnknown = CPodOpenOptions::Unknown::Zero;
    double m_dUnit = 1e-9; // seconds per tick
    std::vector<int> m_aPodBits;
    std::vector<Wire> m_aWires;
    CVcdCodeIndex m_codes;
    std::vector<std::vector<int>> m_aCodeWires; // by code number: the wires it names
    std::set<std::string, std::less<>> m_skippedIds;
    std::vector<std::string> m_aSkipped; // "name (type)"
    std::vector<uint32_t> m_aState;
    std::vector<uint32_t> m_aUnknown;     // bits of unknown level now
    std::vector<uint32_t> m_aUnknownSeen; // bits of unknown level in a sample
    int64_t m_nUnknownSamples = 0;
    std::string m_strValue; // a vector value while its wire's code is read
    int m_nChannels = 0;
    bool m_bNewScope = true;
    int64_t m_nTrigger = -1;
    int64_t m_nBodyOffset = 0;
    int64_t m_nBodyLine = 1;
    std::string m_strError;
};

} // namespace varnel
