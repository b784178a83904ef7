#pragma once
// Reading pods channel by channel, for tests that compare data whose pods
// were cut differently (a session file packs all channels into pods of 32).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/IPodSource.h"

namespace varnel::test {

// Channel c (numbered across the pods) of sample index: 0 outside the pod.
inline int ChannelAt(const IPodSource& pods, int channel, int index)
{
    for (int pod = 0; pod < pods.GetPodCount(); ++pod) {
        const int bits = pods.GetBits(pod);
        if (channel < bits) {
            const int first = pods.GetFirstIndex(pod);
            if (index < first || index >= first + pods.GetLength(pod))
                return 0;
            return int((pods.GetSample(pod, index) >> channel) & 1);
        }
        channel -= bits;
    }
    return 0;
}

inline int TotalChannels(const IPodSource& pods)
{
    int n = 0;
    for (int pod = 0; pod < pods.GetPodCount(); ++pod)
        n += pods.GetBits(pod);
    return n;
}

// The pods as rows of channel bits from the smallest first index, row r
// holding sample first + r.
inline std::vector<std::vector<int>> ChannelRows(const IPodSource& pods)
{
    int first = 0, end = 0;
    for (int pod = 0; pod < pods.GetPodCount(); ++pod) {
        const int f = pods.GetFirstIndex(pod);
        first = pod == 0 ? f : std::min(first, f);
        end = pod == 0 ? f + pods.GetLength(pod) : std::max(end, f + pods.GetLength(pod));
    }
    std::vector<std::vector<int>> rows;
    for (int i = first; i < end; ++i) {
        std::vector<int> row;
        for (int c = 0; c < TotalChannels(pods); ++c)
            row.push_back(ChannelAt(pods, c, i));
        rows.push_back(row);
    }
    return rows;
}

} // namespace varnel::test
