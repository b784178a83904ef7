#pragma once
#include <memory>
#include <vector>

#include "data/CReadOnlyPods.h"
#include "patterns/CPatternSynthesizer.h"

namespace varnel {

// One pod whose samples are a synthesized pattern, made as they are read
// into a block of BlockSamples: the samples of a pattern of any length can be
// written out (text, VCD, sigrok session, CSV) with the memory of one block.
// The samples and their raw words are those of a pattern item created with
// the same length, width and kind. Reading is cheapest in order; a run before
// the block makes the pattern again from its start.
class CSynthPods : public CReadOnlyPods {
public:
    static constexpr int BlockSamples = 65536;

    CSynthPods(int length, int bits, int kind);

    int GetPodCount() const override { return 1; }
    int GetBits(int pod) const override { return pod == 0 ? m_nBits : 0; }
    int GetLength(int pod) const override { return pod == 0 ? m_nLength : 0; }
    int GetFirstIndex(int /*pod*/) const override { return 0; }
    // Patterns have no time base of their own.
    double GetSamplePeriod() const override { return 0; }
    // The run lives in the block: it stays valid until the next call.
    std::span<uint8_t> GetRun(int pod, int index, int count) const override;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const override;

private:
    // Makes the block that starts at sample k (a multiple of BlockSamples).
    void MakeBlock(int k) const;
    bool InBlock(int k) const { return k >= m_nBlockStart && k < m_nBlockStart + m_nBlockLength; }

    int m_nLength;
    int m_nBits;
    int m_nKind;
    int m_nBytes;
    mutable std::unique_ptr<CPatternSynthesizer> m_pSynth;
    mutable std::vector<uint8_t> m_block;
    mutable int m_nBlockStart = 0;
    mutable int m_nBlockLength = 0; // 0: nothing made
};

} // namespace varnel
