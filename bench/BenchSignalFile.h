#pragma once
// Signal files the benchmarks write into the temporary folder: 32-bit
// samples written in chunks through the real save path.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CSignalFile.h"

namespace bench {

// The process's peak resident memory in KB so far.
inline double PeakRssKb()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss);
}

// A path in the temporary folder that names this process and the file.
inline std::string BenchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("varnel-bench-") + std::to_string(getpid()) + "-" + name))
        .string();
}

// Writes n 32-bit samples as a signal file, chunk by chunk: fill(buf, first,
// count) provides samples first .. first + count - 1.
template <class Fill> bool WriteSignalFile(const std::string& path, int64_t n, Fill fill)
{
    constexpr int kChunk = 1 << 20;
    std::vector<uint32_t> buf(kChunk);
    varnel::CSignalFile out;
    varnel::CSignalSaveInfo info;
    if (!out.OpenForSave(&info, path.c_str(), false))
        return false;
    out.m_header.SetSampleFormat(32);
    out.m_header.SetPatternAddresses(static_cast<int>(n));
    bool ok = out.WriteHeader();
    for (int64_t done = 0; ok && done < n; done += kChunk) {
        const int64_t m = std::min<int64_t>(kChunk, n - done);
        fill(buf.data(), done, m);
        ok = out.WriteSamples(buf.data(), -1, uint64_t(m) * 4);
    }
    return out.FinishSave(ok);
}

} // namespace bench
