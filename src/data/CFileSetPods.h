#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/CReadOnlyPods.h"

namespace varnel {

class CFilePods;
class CSignalFile;

// Pods over a set of open signal files, one file per pod, read-only and
// streaming (each pod is a CFilePods over its file). The source owns the
// files.
class CFileSetPods : public CReadOnlyPods {
public:
    explicit CFileSetPods(double period = 0);
    ~CFileSetPods() override;

    // Adds the opened file as the next pod, as wide as bits (0: as wide as
    // the file delivers). False (nothing added) when the file delivers no
    // pod.
    bool AddFile(std::unique_ptr<CSignalFile> file, int bits = 0);

    int GetPodCount() const override { return static_cast<int>(m_aPods.size()); }
    int GetBits(int pod) const override;
    int GetLength(int pod) const override;
    int GetFirstIndex(int pod) const override;
    double GetSamplePeriod() const override { return m_dPeriod; }
    std::string GetChannelName(int pod, int bit) const override;
    double GetStartTime() const override { return m_dStart; }

    // The channels' names, pod by pod and bit by bit (missing: unnamed), and
    // the time of the first sample.
    void SetChannelNames(std::vector<std::vector<std::string>> names) { m_aNames = std::move(names); }
    void SetStartTime(double seconds) { m_dStart = seconds; }
    std::span<uint8_t> GetRun(int pod, int index, int count) const override;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const override;

private:
    struct Pod {
        std::unique_ptr<CSignalFile> pFile;
        std::unique_ptr<CFilePods> pPods;
    };
    const CFilePods* At(int pod) const;

    double m_dPeriod;
    double m_dStart = 0;
    std::vector<std::vector<std::string>> m_aNames;
    std::vector<Pod> m_aPods;
};

} // namespace varnel
