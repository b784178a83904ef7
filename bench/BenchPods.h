#pragma once
// A pod source over memory the benchmark owns or maps: n pods of 32-bit
// samples side by side in one buffer per pod, writable, with a pretrigger.
#include "data/IPodSource.h"

#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Fills n 32-bit samples with a pattern whose channels change at different
// rates: channel b toggles every 2^(b % 12) samples, with a little noise on
// the top channels so that many samples per pixel carry glitches.
inline void FillPattern(uint32_t* p, int64_t n)
{
    uint32_t noise = 12345;
    for (int64_t i = 0; i < n; ++i) {
        noise = noise * 1103515245u + 12345u;
        uint32_t v = 0;
        for (int b = 0; b < 32; ++b)
            v |= uint32_t((i >> (b % 12)) & 1) << b;
        p[i] = v ^ (noise & 0xF0000000u);
    }
}

class CMemoryPods : public varnel::IPodSource {
public:
    // Samples live at data[0 .. length - 1], 32 bits each, sample 0 at
    // index -pretrigger.
    CMemoryPods(uint32_t* data, int length, int pretrigger) : m_pData(data), m_nLength(length), m_nFirst(-pretrigger) {}

    int GetPodCount() const override { return 1; }
    int GetBits(int pod) const override { return pod == 0 ? 32 : 0; }
    int GetLength(int pod) const override { return pod == 0 ? m_nLength : 0; }
    int GetFirstIndex(int) const override { return m_nFirst; }
    double GetSamplePeriod() const override { return 10e-9; }
    std::span<uint8_t> GetRun(int pod, int index, int count) const override
    {
        const int64_t k = int64_t(index) - m_nFirst;
        if (pod != 0 || k < 0 || k >= m_nLength || count <= 0)
            return {};
        const int64_t n = std::min<int64_t>(count, m_nLength - k);
        return {reinterpret_cast<uint8_t*>(m_pData + k), size_t(n) * 4};
    }
    uint32_t GetSample(int pod, int index, bool* ok) const override
    {
        const auto run = GetRun(pod, index, 1);
        if (ok)
            *ok = !run.empty();
        return run.empty() ? 0 : m_pData[int64_t(index) - m_nFirst];
    }
    bool IsWritable(int) const override { return true; }
    bool SetLength(int, int) override { return false; }
    int DeleteSamples(int, int, int) override { return m_nLength; }
    void MarkModified() override {}

private:
    uint32_t* m_pData;
    int m_nLength;
    int m_nFirst;
};

// A file of 32-bit samples in the system's temporary folder, mapped shared
// and removed again; written once with FillPattern.
class CMappedSamples {
public:
    explicit CMappedSamples(int64_t samples) : m_nBytes(size_t(samples) * 4)
    {
        char path[] = "/tmp/varnel-bench-XXXXXX";
        m_fd = mkstemp(path);
        if (m_fd < 0)
            return;
        unlink(path);
        if (ftruncate(m_fd, off_t(m_nBytes)) != 0)
            return;
        void* p = mmap(nullptr, m_nBytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (p == MAP_FAILED)
            return;
        m_pData = static_cast<uint32_t*>(p);
        FillPattern(m_pData, samples);
        msync(p, m_nBytes, MS_SYNC);
    }
    ~CMappedSamples()
    {
        if (m_pData)
            munmap(m_pData, m_nBytes);
        if (m_fd >= 0)
            close(m_fd);
    }
    uint32_t* Data() const { return m_pData; }

private:
    size_t m_nBytes;
    int m_fd = -1;
    uint32_t* m_pData = nullptr;
};

inline bool Full()
{
    const char* v = std::getenv("VARNEL_BENCH_FULL");
    return v && *v == '1';
}

} // namespace bench
