#pragma once
// What the fuzz targets of the interchange readers share: the input is the
// file (an in-memory file), the reader runs on the quiet platform with its
// temporary signal files in memory, and a source it delivers is read at its
// start, middle and end. A dump whose few bytes span billions of samples is
// a valid file: the file size limit stops its temporary files at a few
// megabytes (the reader then reports the failed write) so that each run stays
// quick.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CMemoryFile.h"
#include "data/IPodSource.h"
#include "support/CQuietPlatform.h"

namespace varnel {

inline void ReadAround(const IPodSource& pods)
{
    for (int pod = 0; pod < pods.GetPodCount(); ++pod) {
        const int first = pods.GetFirstIndex(pod);
        const int n = pods.GetLength(pod);
        for (int i : {first, first + n / 2, first + n - 1, first + n}) {
            pods.GetSample(pod, i);
            pods.GetRun(pod, i, 100);
        }
    }
}

inline int FuzzReader(const uint8_t* data, size_t size,
                      const std::function<std::unique_ptr<IPodSource>(const std::string&, std::string&)>& read)
{
    static CQuietPlatform platform;
    static CPlatformScope scope(platform);
    static CMemoryFile input("varnel-fuzz-reader");
    if (!input.Write(data, size))
        return 0;
    std::string error;
    if (auto pods = read(input.Path(), error))
        ReadAround(*pods);
    else if (error.empty())
        std::abort(); // a refused file always says why
    return 0;
}

} // namespace varnel

// Each reader target includes this header once: its temporary files go to
// memory and stop at the size limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TMPDIR", "/dev/shm", 0);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8 << 20, 8 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    return 0;
}
