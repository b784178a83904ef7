#include "data/CFilePods.h"

#include <algorithm>

#include "data/CSignalFile.h"

namespace varnel {

namespace {

// The widths CSignalFile::ReadSamples delivers samples in.
bool IsDeliveredWidth(int bits)
{
    return bits == 8 || bits == 12 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

CFilePods::CFilePods(CSignalFile& file, double period) : m_file(file), m_dPeriod(period)
{
    const int read = file.m_nDestBits;
    if (!file.IsOpen() || !IsDeliveredWidth(read))
        return;
    const bool multiplexed = file.m_nReadOption == CSignalFile::ReadMultiplexed;
    int bits = read;
    if (!multiplexed && file.m_nWidth < read &&
        CPatternItem::BytesForBits(file.m_nWidth) == CPatternItem::BytesForBits(read))
        bits = file.m_nWidth;
    // The window never holds more samples than the file has, so opening a
    // short file costs no more than its samples.
    const int length = file.GetSampleCount();
    if (!m_window.Create(std::clamp(length, 1, WindowSamples), bits, CPatternItem::KindEmpty))
        return;
    m_nBits = bits;
    m_nLength = length;
    // Straight reads deliver stored samples one for one from m_nStart on.
    m_nFirst = multiplexed ? 0 : file.m_nStart - file.m_header.nTriggerAddress;
}

bool CFilePods::LoadWindow(int k) const
{
    const int n = std::min(WindowSamples, m_nLength - k);
    m_nWindowStart = k;
    m_nWindowLength = m_file.ReadSamples(m_window.m_pData, k, n) ? n : 0;
    return m_nWindowLength > 0;
}

std::span<uint8_t> CFilePods::GetRun(int pod, int index, int count) const
{
    const int64_t k = int64_t(index) - m_nFirst;
    if (pod != 0 || count <= 0 || k < 0 || k >= m_nLength)
        return {};
    const int want = static_cast<int>(std::min<int64_t>(count, m_nLength - k));
    // A run in the window ends with it (the caller asks again from there):
    // samples already read are not read again.
    if (!InWindow(int(k)) && !LoadWindow(int(k)))
        return {};
    const int n = std::min<int>(want, m_nWindowStart + m_nWindowLength - int(k));
    const size_t bytes = size_t(m_window.m_nBytes);
    return {m_window.m_pData + size_t(k - m_nWindowStart) * bytes, size_t(n) * bytes};
}

uint32_t CFilePods::GetSample(int pod, int index, bool* ok) const
{
    const int64_t k = int64_t(index) - m_nFirst;
    bool valid = pod == 0 && k >= 0 && k < m_nLength;
    // Single samples are read in whole windows, so that a scan either way
    // reads each window once.
    if (valid && !InWindow(int(k)))
        valid = LoadWindow(int(k - k % WindowSamples));
    if (ok)
        *ok = valid;
    return valid ? m_window.GetSample(int(k) - m_nWindowStart) : 0;
}

} // namespace varnel
