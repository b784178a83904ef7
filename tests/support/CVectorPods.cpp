/*
 * Keeps each pod as a flat byte vector of nBytes per sample, addressed by index minus the pod's
 * first index, plus a list of half-open holes that every read checks. Reads are masked to the
 * pod's width. GetRun hands out the pod's own bytes when it is writable and a copy in m_aCopy
 * otherwise, so each read-only run replaces the one before. Length changes and deletions work on
 * the byte vector only and leave the holes at their indices.
 */
#include "support/CVectorPods.h"

#include <algorithm>
#include <cstdint>

#include "data/CPatternItem.h"
#include "support/SampleWords.h"

namespace varnel::test {

int CVectorPods::AddPod(int bits, int length, int first, bool writable)
{
    CPod p;
    p.nBits = bits;
    p.nBytes = CPatternItem::BytesForBits(bits);
    p.nFirst = first;
    p.bWritable = writable;
    // A negative length gives an empty pod rather than a huge allocation.
    p.aBytes.assign(size_t(std::max(length, 0)) * size_t(p.nBytes), 0);
    m_aPods.push_back(std::move(p));
    return GetPodCount() - 1;
}

int CVectorPods::AddPod(int bits, const std::vector<uint32_t>& values, int first, bool writable)
{
    const int pod = AddPod(bits, static_cast<int>(values.size()), first, writable);
    // Indices start at first, so SetSample's subtraction of the first index puts values[0] at byte
    // offset 0.
    for (size_t i = 0; i < values.size(); ++i)
        SetSample(pod, first + static_cast<int>(i), values[i]);
    return pod;
}

void CVectorPods::SetSample(int pod, int index, uint32_t value)
{
    CPod* p = Pod(pod);
    const int64_t k = int64_t(index) - (p ? p->nFirst : 0);
    // An unknown pod or an index outside the pod is ignored without a report; holes do not block a
    // store.
    if (!p || k < 0 || k >= GetLength(pod))
        return;
    StoreWord(&p->aBytes[size_t(k) * size_t(p->nBytes)], p->nBytes, value);
}

std::vector<uint32_t> CVectorPods::Samples(int pod) const
{
    std::vector<uint32_t> v;
    for (int i = 0; i < GetLength(pod); ++i)
        v.push_back(GetSample(pod, GetFirstIndex(pod) + i));
    return v;
}

void CVectorPods::AddHole(int pod, int index, int count)
{
    if (CPod* p = Pod(pod); p && count > 0)
        p->aHoles.emplace_back(index, int(std::min<int64_t>(int64_t(index) + count, INT32_MAX)));
}

void CVectorPods::ClearHoles(int pod)
{
    if (CPod* p = Pod(pod))
        p->aHoles.clear();
}

void CVectorPods::SetWritable(int pod, bool writable)
{
    if (CPod* p = Pod(pod))
        p->bWritable = writable;
}

const CVectorPods::CPod* CVectorPods::Pod(int pod) const
{
    return pod >= 0 && pod < GetPodCount() ? &m_aPods[size_t(pod)] : nullptr;
}

CVectorPods::CPod* CVectorPods::Pod(int pod)
{
    return pod >= 0 && pod < GetPodCount() ? &m_aPods[size_t(pod)] : nullptr;
}

int CVectorPods::GetBits(int pod) const
{
    const CPod* p = Pod(pod);
    return p ? p->nBits : 0;
}

int CVectorPods::GetLength(int pod) const
{
    const CPod* p = Pod(pod);
    return p && p->nBytes ? static_cast<int>(p->aBytes.size() / size_t(p->nBytes)) : 0;
}

int CVectorPods::GetFirstIndex(int pod) const
{
    const CPod* p = Pod(pod);
    return p ? p->nFirst : 0;
}

bool CVectorPods::InHole(const CPod& p, int index)
{
    return std::any_of(p.aHoles.begin(), p.aHoles.end(),
                       [index](const auto& h) { return index >= h.first && index < h.second; });
}

int CVectorPods::NextHole(const CPod& p, int index, int end)
{
    for (const auto& h : p.aHoles)
        if (h.second > index && h.first < end)
            end = std::max(h.first, index);
    return end;
}

std::span<uint8_t> CVectorPods::GetRun(int pod, int index, int count) const
{
    const CPod* p = Pod(pod);
    if (!p || count <= 0 || index < p->nFirst || InHole(*p, index))
        return {};
    // The smaller of the pod's end and the requested end is taken in 64 bits so that neither sum
    // overflows; first -4, length 10, index 2 and count 20 give end 6.
    const int64_t end = std::min<int64_t>(int64_t(p->nFirst) + GetLength(pod), int64_t(index) + count);
    if (index >= end)
        return {};
    // The run stops at the first hole; with a hole [4, 5), the run from 2 with end 6 covers
    // samples 2 and 3 only.
    const int stop = NextHole(*p, index, static_cast<int>(end));
    const size_t from = size_t(int64_t(index) - p->nFirst) * size_t(p->nBytes);
    const size_t bytes = size_t(stop - index) * size_t(p->nBytes);
    auto* data = const_cast<uint8_t*>(p->aBytes.data()) + from;
    if (p->bWritable)
        return {data, bytes};
    // The next read-only GetRun overwrites this copy, which is why a run is valid only until the
    // next call.
    m_aCopy.assign(data, data + bytes);
    return {m_aCopy.data(), m_aCopy.size()};
}

uint32_t CVectorPods::GetSample(int pod, int index, bool* ok) const
{
    const CPod* p = Pod(pod);
    const int64_t k = int64_t(index) - (p ? p->nFirst : 0);
    const bool valid = p && k >= 0 && k < GetLength(pod) && !InHole(*p, index);
    if (ok)
        *ok = valid;
    if (!valid)
        return 0;
    const uint32_t v = LoadWord(&p->aBytes[size_t(k) * size_t(p->nBytes)], p->nBytes);
    // The mask drops bits stored above the width, so 4 bits use mask 0xF. Shifting by 32 would be
    // undefined, so a 32-bit value is returned whole.
    return p->nBits < 32 ? v & ((uint32_t(1) << p->nBits) - 1) : v;
}

bool CVectorPods::IsWritable(int pod) const
{
    const CPod* p = Pod(pod);
    return p && p->bWritable;
}

bool CVectorPods::SetLength(int pod, int n)
{
    CPod* p = Pod(pod);
    if (!p || !p->bWritable || n < 0)
        return false;
    // Growing the pod pads it with zero samples; holes are left as they are.
    p->aBytes.resize(size_t(n) * size_t(p->nBytes), 0);
    return true;
}

int CVectorPods::DeleteSamples(int pod, int index, int count)
{
    CPod* p = Pod(pod);
    if (!p)
        return 0;
    const int length = GetLength(pod);
    // Both ends are clamped into [0, length], counted from the first index, so only the overlap is
    // deleted: first -2, length 6, index -4 and count 4 give from 0 and to 2.
    const int64_t from = std::clamp<int64_t>(int64_t(index) - p->nFirst, 0, length);
    const int64_t to = std::clamp<int64_t>(int64_t(index) - p->nFirst + std::max(count, 0), from, length);
    // A read-only pod or an empty range leaves the data alone and returns the unchanged length.
    if (!p->bWritable || from == to)
        return length;
    const auto at = p->aBytes.begin();
    p->aBytes.erase(at + from * p->nBytes, at + to * p->nBytes);
    return GetLength(pod);
}

} // namespace varnel::test
