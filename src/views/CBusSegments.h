#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CPodSummary;
class IPodSource;

// A stretch of a pod's bus row: samples nStart .. nEnd - 1 hold nValue, or,
// for a band, change too often to write their values at this zoom.
struct BusSegment {
    long long nStart = 0;
    long long nEnd = 0;
    uint32_t nValue = 0; // 0 for a band
    bool bBand = false;

    bool operator==(const BusSegment&) const = default;
};

// One bit of a group's value: bit nBit of pod nPod.
struct BusBit {
    int nPod = 0;
    int nBit = 0;
};

// Answers what a pod's bus row shows between two samples at a given zoom:
// the runs of the pod's value (masked to its width), with runs too short to
// draw as a value joined into bands. The timing view maps them to pixels.
class CBusSegments {
public:
    // The segments of pod between samples a (inclusive) and b (exclusive) at
    // samplesPerPixel. A value run narrower than minPixels pixels becomes a
    // band and joins neighbouring bands, except the first and the last
    // segment: they may be cut by the range ends, so they keep their value.
    // Samples without data hold the value before them; the row starts where
    // the pod's data starts and ends where it ends.
    //
    // With a summary that matches the pods, spans no wider than minPixels
    // pixels are answered from it: a steady span gives its value, a span
    // where the value changes a band as wide as the span. The samples are
    // read only at finer zooms and where a span is unknown.
    static void Get(const IPodSource& pods, int pod, long long a, long long b, double samplesPerPixel, int minPixels,
                    std::vector<BusSegment>& segments, const CPodSummary* summary = nullptr);

    // The same for a group's bus row: bits[k] gives bit k of the value. The
    // row holds samples where every pod of the group has data (a sample
    // where one of them has none holds the value before it); it starts and
    // ends where all of them have data. The summary answers only when the
    // group's pods start and end together; a span changes the value when
    // any member bit toggles in it.
    static void GetGroup(const IPodSource& pods, std::span<const BusBit> bits, long long a, long long b,
                         double samplesPerPixel, int minPixels, std::vector<BusSegment>& segments,
                         const CPodSummary* summary = nullptr);
    // The group's value at sample; false where a pod of the group has no
    // data there or the bits name no channel.
    static bool GroupValue(const IPodSource& pods, std::span<const BusBit> bits, long long sample, uint32_t& value);

    // The value as the bus row writes it: hexadecimal with as many digits as
    // the pod's width needs, or decimal.
    static std::string ValueText(uint32_t value, int bits, bool hex);
    // text when it fits into pixels at charWidth pixels per character with
    // one character's room to spare, else empty: a cut number would read as
    // another value.
    static std::string FitText(const std::string& text, int pixels, int charWidth);
};

} // namespace varnel
