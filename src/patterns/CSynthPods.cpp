/*
 * Serves a synthesized pattern as a single read-only pod, making its samples on demand into one
 * reusable block instead of holding the whole pattern. GetRun finds or remakes the block that
 * holds the index and returns a span into it. GetSample reads one word through GetRun and masks it
 * to the width. The synthesizer and the block persist across calls.
 */
#include "patterns/CSynthPods.h"

#include <algorithm>

#include "data/SampleFormat.h"

namespace varnel {

CSynthPods::CSynthPods(int length, int bits, int kind)
    : m_nLength(std::max(length, 0)), m_nBits(bits), m_nKind(kind), m_nBytes(SampleFormat::BytesForBits(bits))
{
}

void CSynthPods::MakeBlock(int k) const
{
    // The synthesizer only goes forward: an earlier block starts it anew.
    if (!m_pSynth || m_pSynth->Position() > k)
        m_pSynth = std::make_unique<CPatternSynthesizer>(m_nLength, m_nBits, m_nKind);
    // The last block may be short: a length of 100000 gives a block at 65536 of 34464 samples.
    const int n = std::min(BlockSamples, m_nLength - k);
    m_block.resize(size_t(BlockSamples) * size_t(m_nBytes));
    // Samples before k are made and thrown away, one block's worth per call, so the block buffer
    // doubles as scratch.
    while (m_pSynth->Position() < k) {
        const int skip = int(std::min<int64_t>(BlockSamples, k - m_pSynth->Position()));
        m_pSynth->Generate(m_block.data(), skip);
    }
    m_pSynth->Generate(m_block.data(), n);
    m_nBlockStart = k;
    m_nBlockLength = n;
}

std::span<uint8_t> CSynthPods::GetRun(int pod, int index, int count) const
{
    if (pod != 0 || count <= 0 || index < 0 || index >= m_nLength || m_nBytes == 0)
        return {};
    if (!InBlock(index))
        MakeBlock(index - index % BlockSamples);
    // A run never crosses the block's end, so a caller may get fewer samples than asked and must
    // call again.
    const int n = std::min(count, m_nBlockStart + m_nBlockLength - index);
    return {m_block.data() + size_t(index - m_nBlockStart) * size_t(m_nBytes), size_t(n) * size_t(m_nBytes)};
}

uint32_t CSynthPods::GetSample(int pod, int index, bool* ok) const
{
    const auto run = GetRun(pod, index, 1);
    if (ok)
        *ok = !run.empty();
    return run.empty() ? 0 : SampleFormat::Load(run.data(), m_nBytes) & SampleFormat::Mask(m_nBits);
}

} // namespace varnel
