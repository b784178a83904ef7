#pragma once
#include <cstdint>
#include <string>

namespace varnel {

class IPodSource;

// Writes pods as a value change dump (IEEE 1364): one 1-bit wire per channel,
// named by the source's channel name ("clk", "bus[7]") or else as the label
// bar numbers the channels (B0, B1 … numbered across the pods), each pod in a
// scope P0, P1 …, only the changes. The time unit
// ($timescale) is the largest that makes the sample period a whole number of
// ticks; data without a period is written at 1 ns per sample, which a comment
// says. The first sample is at the source's start time (0 for most data); for data with a pretrigger a comment
// names the trigger sample ("Trigger at sample N"), which the reader takes
// back. A last, bare time stamp marks the end of the last sample.
class CVcdWriter {
public:
    // period: seconds per sample; 0 takes the source's. False with error
    // set when nothing could be written; the target is then unchanged.
    static bool Write(const IPodSource& source, const std::string& path, double period, std::string& error);

    // The identifier code of a channel: printable characters '!' to '~'.
    static std::string IdCode(int channel);
    // The $timescale text ("10 ns") and the ticks of it per sample for a
    // period in seconds (0 or less: 1 ns and 1 tick). With startTicks, the
    // unit also makes the start time (seconds) a whole number of ticks,
    // which startTicks receives.
    static std::string TimeScale(double period, int64_t* ticks, double start = 0, int64_t* startTicks = nullptr);
};

} // namespace varnel
