#pragma once
#include "views/CBusSegments.h"

#include <span>
#include <string>

namespace varnel {

class IPodSource;
struct ChannelInfo;

// The status text for the sample under the mouse in the timing view: the
// sample (and its time), the channel's bit and its pod's value in
// hexadecimal and decimal.
class CProbeText {
public:
    // channel may be nullptr: on a bus row (busPod) the text gives the pod's
    // value only, elsewhere (no row under the mouse) it is empty. Empty
    // outside the pod; "no data" where the sample has none.
    static std::string Text(const IPodSource& pods, const ChannelInfo* channel, long long sample, double period,
                            int busPod = -1);
    // On a group's bus row: the sample and "Bus name = 0x.. (..)", hex
    // digits for the group's width. Empty outside the group's data.
    static std::string GroupText(const IPodSource& pods, const std::string& name, std::span<const BusBit> bits,
                                 long long sample, double period);

private:
    static std::string SampleText(long long sample, double period);
};

} // namespace varnel
