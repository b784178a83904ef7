#pragma once
#include "data/IPodSource.h"

namespace varnel {

class CPatternItem;
class CPatternList;

// The pods of a pane without a board: one pod, the current item of a pattern
// list (or one given item). The item's samples are the pod's, from index 0;
// with no item (an empty list) the pod has no data: no length, no width,
// empty runs, value 0. The list is read at every call, so the pod follows the
// list's current item.
class CPatternPods : public IPodSource {
public:
    explicit CPatternPods(const CPatternList& list) : m_pList(&list) {}
    explicit CPatternPods(CPatternItem& item) : m_pItem(&item) {}

    int GetPodCount() const override { return 1; }
    int GetBits(int pod) const override;
    int GetLength(int pod) const override;
    int GetFirstIndex(int /*pod*/) const override { return 0; }
    // Patterns have no time base of their own.
    double GetSamplePeriod() const override { return 0; }
    // The names the item's file gave its channels (a dump opened).
    std::string GetChannelName(int pod, int bit) const override;
    std::span<uint8_t> GetRun(int pod, int index, int count) const override;
    // A mapped item reads long runs from its file (CPatternItem::ReadRun).
    std::span<const uint8_t> ReadRun(int pod, int index, int count, std::vector<uint8_t>& buffer) const override;
    uint32_t GetSample(int pod, int index, bool* ok = nullptr) const override;
    // False for an item mapped over a file that cannot be written.
    bool IsWritable(int pod) const override;
    // False for a mapped item: its length is the file's.
    bool SetLength(int pod, int n) override;
    int DeleteSamples(int pod, int index, int count) override;
    // The current item's m_bModified is set.
    void MarkModified() override;

    // The item behind pod 0; nullptr for another pod or an empty list.
    CPatternItem* Item(int pod) const;

private:
    const CPatternList* m_pList = nullptr;
    CPatternItem* m_pItem = nullptr;
};

} // namespace varnel
