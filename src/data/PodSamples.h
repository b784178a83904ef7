#pragma once
#include "data/IPodSource.h"
#include "data/SampleFormat.h"

#include <cstdint>

namespace varnel {

// Calls f(index, bytes) for every sample of pod from `from` to `to` - 1
// that has data, reading the pod in contiguous runs; bytes points at the
// sample's little-endian word. Samples without data are passed over.
template <class F> void ForEachSample(const IPodSource& pods, int pod, long long from, long long to, F&& f)
{
    const int bytes = SampleFormat::BytesForBits(pods.GetBits(pod));
    if (bytes == 0)
        return;
    int i = static_cast<int>(from);
    const int end = static_cast<int>(to);
    while (i < end) {
        const auto run = pods.GetRun(pod, i, end - i);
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
