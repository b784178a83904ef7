/*
 * Combines several signal files into one pod source. AddFile wraps each open file in a single-pod
 * CFilePods and stores both. Every getter picks pod n's CFilePods through At and asks it for its
 * pod 0; an out-of-range pod gives 0, an empty run or an empty name.
 */
#include "data/CFileSetPods.h"

#include "data/CFilePods.h"
#include "data/CSignalFile.h"
#include "data/SampleFormat.h"

namespace varnel {

CFileSetPods::CFileSetPods(double period) : m_dPeriod(period) {}

CFileSetPods::~CFileSetPods() = default;

bool CFileSetPods::AddFile(std::unique_ptr<CSignalFile> file, int bits)
{
    if (!file || !file->IsOpen())
        return false;
    // A narrower pod in storage of the same size: the file delivers the
    // stored words and the pod masks them to its width.
    if (bits > 0 && SampleFormat::BytesForBits(bits) == SampleFormat::BytesForBits(file->m_nDestBits))
        file->m_nWidth = bits;
    auto pods = std::make_unique<CFilePods>(*file, m_dPeriod);
    if (pods->GetPodCount() != 1)
        return false;
    // In Pod the file is declared before the pods, so the CFilePods, which keeps a reference to
    // the file, is destroyed first.
    m_aPods.push_back({std::move(file), std::move(pods)});
    return true;
}

const CFilePods* CFileSetPods::At(int pod) const
{
    return pod >= 0 && pod < GetPodCount() ? m_aPods[size_t(pod)].pPods.get() : nullptr;
}

int CFileSetPods::GetBits(int pod) const
{
    const CFilePods* p = At(pod);
    return p ? p->GetBits(0) : 0;
}

std::string CFileSetPods::GetChannelName(int pod, int bit) const
{
    // The names may cover fewer pods or bits than exist; anything outside them is unnamed.
    if (pod < 0 || bit < 0 || size_t(pod) >= m_aNames.size() || size_t(bit) >= m_aNames[size_t(pod)].size())
        return {};
    return m_aNames[size_t(pod)][size_t(bit)];
}

int CFileSetPods::GetLength(int pod) const
{
    const CFilePods* p = At(pod);
    return p ? p->GetLength(0) : 0;
}

int CFileSetPods::GetFirstIndex(int pod) const
{
    const CFilePods* p = At(pod);
    return p ? p->GetFirstIndex(0) : 0;
}

std::span<uint8_t> CFileSetPods::GetRun(int pod, int index, int count) const
{
    const CFilePods* p = At(pod);
    return p ? p->GetRun(0, index, count) : std::span<uint8_t>{};
}

uint32_t CFileSetPods::GetSample(int pod, int index, bool* ok) const
{
    const CFilePods* p = At(pod);
    if (!p) {
        if (ok)
            *ok = false;
        return 0;
    }
    return p->GetSample(0, index, ok);
}

} // namespace varnel
