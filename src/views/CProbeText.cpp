/*
 * Builds the status-bar text for the sample under the mouse. SampleText gives "Sample n" and, when
 * the period is above 0, its time from CTimeValue::Seconds. Text adds a channel's bit and its
 * pod's value, and GroupText adds a bus group's value taken from CBusSegments::GroupValue. Both
 * return an empty string outside the data and end in "no data" where the source reports no value
 * for the sample.
 */
#include "views/CProbeText.h"

#include "data/IPodSource.h"
#include "data/SampleFormat.h"
#include "platform/Format.h"
#include "views/CChannelTable.h"
#include "views/CTimeValue.h"

#include <algorithm>

namespace varnel {

std::string CProbeText::Text(const IPodSource& pods, const ChannelInfo* channel, long long sample, double period,
                             int busPod)
{
    if (!channel && busPod < 0)
        return {};
    const int pod = channel ? channel->nPod : busPod;
    const long long first = pods.GetFirstIndex(pod);
    // The pod holds GetLength samples starting at GetFirstIndex, so a first index of -20 and a
    // length of 100 accept samples -20 through 79.
    if (sample < first || sample >= first + pods.GetLength(pod))
        return {};
    std::string text = SampleText(sample, period);
    bool ok = false;
    const uint32_t value = pods.GetSample(pod, static_cast<int>(sample), &ok);
    if (!ok)
        return text + "  no data";
    // One hex digit per four bits, rounded up, so the value shows the pod's full width: 12 bits
    // give 3 digits and 13 bits give 4. %0*X pads the value with zeros to that width.
    const int digits = (pods.GetBits(pod) + 3) / 4;
    // The channel's bit is shifted down and masked, so bit 5 of a value 0x20 prints 1.
    if (channel)
        text += Format("  %s %u", channel->szLabel, (value >> channel->nBit) & 1u);
    return text + Format("  Pod %d = 0x%0*X (%u)", pod, digits, value, value);
}

std::string CProbeText::GroupText(const IPodSource& pods, const std::string& name, std::span<const BusBit> bits,
                                  long long sample, double period)
{
    uint32_t value = 0;
    if (bits.empty())
        return {};
    // GroupValue also fails outside the data, so the check below separates "outside" (empty text)
    // from "no data".
    if (!CBusSegments::GroupValue(pods, bits, sample, value)) {
        // Inside every member pod's range a sample without a value is one
        // a pod has no data for.
        const bool inside = std::all_of(bits.begin(), bits.end(), [&pods, sample](const BusBit& b) {
            // A member whose pod number is outside 0 to GetPodCount()-1 counts as outside, and no
            // index is read for it.
            const long long first = b.nPod >= 0 && b.nPod < pods.GetPodCount() ? pods.GetFirstIndex(b.nPod) : 0;
            return b.nPod >= 0 && b.nPod < pods.GetPodCount() && sample >= first &&
                   sample < first + pods.GetLength(b.nPod);
        });
        return inside ? SampleText(sample, period) + "  no data" : std::string();
    }
    // The width comes from the number of bits in the group, not from the pods: 9 bits give 3
    // digits.
    const int digits = (static_cast<int>(bits.size()) + 3) / 4;
    return SampleText(sample, period) + Format("  Bus %s = 0x%0*X (%u)", name.c_str(), digits, value, value);
}

std::string CProbeText::SampleText(long long sample, double period)
{
    std::string text = Format("Sample %lld", sample);
    // A period of 0 or below leaves the time out.
    if (period > 0)
        text += " (" + CTimeValue::Seconds(double(sample) * period) + ")";
    return text;
}

} // namespace varnel
