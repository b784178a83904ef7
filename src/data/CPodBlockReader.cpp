/*
 * Walks all usable pods of an IPodSource in step, one block of BlockSamples at a time, over the
 * union of their index ranges. The constructor keeps only pods of valid width, numbers them
 * compactly and lays their channels end to end; Name maps back to the source's pod numbers through
 * m_aSourcePod. Next fills each pod's block through ReadPod, leaving 0 wherever a pod has no
 * range. After the first failure, every later call to Next returns -1.
 */
#include "data/CPodBlockReader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/IPodSource.h"
#include "data/SampleFormat.h"

namespace varnel {

CPodBlockReader::CPodBlockReader(const IPodSource& source) : m_source(source)
{
    int64_t first = 0, end = 0;
    bool any = false;
    for (int pod = 0; pod < source.GetPodCount(); ++pod) {
        const int bits = source.GetBits(pod);
        if (!SampleFormat::IsValidWidth(bits))
            continue;
        m_aBits.push_back(bits);
        m_aFirstChannel.push_back(m_nChannels);
        m_aSourcePod.push_back(pod);
        m_nChannels += bits;
        const int64_t f = source.GetFirstIndex(pod);
        const int64_t e = f + std::max(source.GetLength(pod), 0);
        first = any ? std::min(first, f) : f;
        end = any ? std::max(end, e) : e;
        any = true;
    }
    m_nFirst = first;
    // The span runs from the earliest first index to the latest end. For example, pods covering
    // 10..110 and 50..300 give First 10 and Count 290. With no usable pod, both are 0.
    m_nCount = end - first;
    m_aValues.assign(m_aBits.size(), std::vector<uint32_t>(BlockSamples));
}

bool CPodBlockReader::ReadPod(int pod, int64_t start, int n)
{
    uint32_t* out = m_aValues[size_t(pod)].data();
    // The block is zeroed first, so indices outside the pod's own range keep 0.
    std::fill(out, out + n, 0u);
    const int bits = m_aBits[size_t(pod)];
    const int bytes = SampleFormat::BytesForBits(bits);
    const uint32_t mask = SampleFormat::Mask(bits);
    const int64_t podFirst = m_source.GetFirstIndex(pod);
    const int64_t podEnd = podFirst + std::max(m_source.GetLength(pod), 0);
    int64_t i = std::max(start, podFirst);
    const int64_t end = std::min(start + n, podEnd);
    std::vector<uint8_t> buffer;
    while (i < end) {
        const auto run = m_source.ReadRun(pod, static_cast<int>(i), static_cast<int>(end - i), buffer);
        const int64_t got = int64_t(run.size()) / bytes;
        if (got <= 0) {
            m_strError = "pod " + std::to_string(pod) + " has no data at sample " + std::to_string(i);
            return false;
        }
        const uint8_t* p = run.data();
        uint32_t* o = out + (i - start);
        for (int64_t k = 0; k < got; ++k, p += bytes)
            o[k] = SampleFormat::Load(p, bytes) & mask;
        // ReadRun may hand back less than asked, for example a single window, so the loop keeps
        // reading until the overlap is filled.
        i += got;
    }
    return true;
}

std::string CPodBlockReader::Name(int pod, int bit) const
{
    std::string name = m_source.GetChannelName(m_aSourcePod[size_t(pod)], bit);
    for (char& c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F ||
            std::string_view(",;=|\"$").find(c) != std::string_view::npos)
            c = '_';
    return name;
}

int CPodBlockReader::Next()
{
    // The error is never cleared, so a failed walk stays failed even after SeekTo.
    if (!m_strError.empty())
        return -1;
    const int n = static_cast<int>(std::min<int64_t>(BlockSamples, m_nCount - m_nNext));
    if (n <= 0)
        return 0;
    m_nBlockStart = m_nFirst + m_nNext;
    for (int pod = 0; pod < PodCount(); ++pod) {
        if (!ReadPod(pod, m_nBlockStart, n))
            return -1;
    }
    m_nNext += n;
    return n;
}

} // namespace varnel
