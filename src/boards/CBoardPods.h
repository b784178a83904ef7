#pragma once
#include "data/IPodSource.h"

namespace varnel {

class CBoard;

// The pods of a board chain: pod p is the p-th board counted from the first,
// showing the chain's current pattern (an output board) or record (an input
// board). Samples come from the board's own data access, so an input board's
// pages are read on demand through its cache; while it is capturing its runs
// are empty. An input pod starts at minus the pretrigger its last capture
// holds, an output pod at 0. Captures cannot be written.
class CBoardPods : public IPodSource {
public:
    // first: the first board of the chain (nullptr: no pods); pattern: the
    // chain's current pattern or record index, as last selected.
    explicit CBoardPods(CBoard* first, int pattern = 0) : m_pFirst(first), m_nPattern(pattern) {}

    // Makes index the current pattern or record of the whole chain (the
    // boards read their samples from their own current pattern).
    void SelectPattern(int index);
    int GetPattern() const { return m_nPattern; }
    // The board behind pod p; nullptr outside the chain.
    CBoard* Board(int pod) const;

    int GetPodCount() const override;
    int GetBits(int pod) const override;
    int GetLength(int pod) const override;
    int GetFirstIndex(int pod) const override;
    // The first board's period (its clock in force), in seconds.
    double GetSamplePeriod() const override;
    // The names the board's pattern file gave its channels (a dump opened).
    std::string GetChannelName(int pod, int bit) const override;
    std::span<uint8_t> GetRun(int pod, int index, int count) const override;
    // An output board's mapped item reads long runs from its file
    // (CPatternItem::ReadRun); a capture hands out GetRun.
    std::span<const uint8_t> ReadRun(int pod, int index, int count, std::vector<uint8_t>& buffer) const override;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const override;
    bool IsWritable(int pod) const override;
    bool SetLength(int pod, int n) override;
    // The board tells the user when it cannot delete (a capture); the length
    // the pod has afterwards is returned either way.
    int DeleteSamples(int pod, int index, int count) override;
    // Sets m_bModified of the current pattern of every board of the chain,
    // so that the next Generate reloads whichever pod was written.
    void MarkModified() override;

private:
    CBoard* m_pFirst;
    int m_nPattern;
};

} // namespace varnel
