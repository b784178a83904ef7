#pragma once
#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace varnel {

// The most samples a walk asks ReadRun for at once: few reads, a bounded
// buffer (4 MB of 32-bit samples).
inline constexpr int kReadRunSamples = 1 << 20;

// Calls f(index, bytes) for every sample of pod from `from` to `to` - 1
// that has data, reading the pod in long runs (IPodSource::ReadRun); bytes
// points at the sample's little-endian word. Samples without data are
// passed over.
template <class F> void ForEachSample(const IPodSource& pods, int pod, long long from, long long to, F&& f)
{
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    if (bytes == 0)
        return;
    int i = static_cast<int>(from);
    const int end = static_cast<int>(to);
    std::vector<uint8_t> buffer;
    while (i < end) {
        const auto run = pods.ReadRun(pod, i, std::min(end - i, kReadRunSamples), buffer);
        const int n = static_cast<int>(run.size() / static_cast<size_t>(bytes));
        if (n == 0) {
            ++i; // no data at i
            continue;
        }
        const uint8_t* p = run.data();
        for (int k = 0; k < n; ++k, p += bytes)
            f(i + k, p);
        i += n;
    }
}

} // namespace varnel
