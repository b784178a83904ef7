#pragma once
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
};

} // namespace varnel
