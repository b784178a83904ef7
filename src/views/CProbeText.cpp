#include "views/CProbeText.h"

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "views/CChannelTable.h"
#include "views/CTimeValue.h"

namespace varnel {

std::string CProbeText::Text(const IPodSource& pods, const ChannelInfo* channel, long long sample, double period)
{
    if (!channel)
        return {};
    const int pod = channel->nPod;
    const long long first = pods.GetFirstIndex(pod);
    if (sample < first || sample >= first + pods.GetLength(pod))
        return {};
    std::string text = Format("Sample %lld", sample);
    if (period > 0)
        text += " (" + CTimeValue::Seconds(double(sample) * period) + ")";
    bool ok = false;
    const uint32_t value = pods.GetSample(pod, static_cast<int>(sample), &ok);
    if (!ok)
        return text + "  no data";
    const int digits = (pods.GetBits(pod) + 3) / 4;
    return text + Format("  %s %u  Pod %d = 0x%0*X (%u)", channel->szLabel, (value >> channel->nBit) & 1u, pod, digits,
                         value, value);
}

} // namespace varnel
