#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/CPatternItem.h"

namespace varnel {

// One contiguous run of pattern data handed to the output board.
struct CPatternRun {
    const uint8_t* pData;
    int nBytes;
    int nIteration;
    bool bLast; // the last run of the last enabled pattern
};

// The ordered, owning list of patterns of an output board or of a pane
// without a board. Position in the list is the generation order.
class CPatternList {
public:
    static constexpr int DefaultLength = 2048;

    int GetCount() const { return static_cast<int>(m_aItems.size()); }
    // The pattern at index, or nullptr outside the list.
    CPatternItem* GetAt(int index) const;

    // The current pattern index; kept below the count by ClampCurrent.
    int GetCurrent() const { return m_nCurrent; }
    void SetCurrent(int index) { m_nCurrent = index; }
    // An index at or past the end becomes the last pattern (0 when empty).
    int ClampCurrent();
    CPatternItem* Current() const { return GetAt(m_nCurrent); }

    // Makes a pattern of a kind; nullptr when it cannot be created.
    static std::unique_ptr<CPatternItem> CreatePattern(int kind, int length, int bits);
    // Makes a pattern of a kind for this list, named "Pattern%d" with the
    // number after the highest this list's patterns carry, so a list's new
    // patterns count on without gaps whatever other lists made meanwhile.
    std::unique_ptr<CPatternItem> CreateNamedPattern(int kind, int length, int bits) const;

    // Puts item directly after the selected entry, or at the end when nothing
    // (-1) is selected. Returns the new entry's index, -1 when item is null.
    int Insert(int selected, std::unique_ptr<CPatternItem> item);
    // Puts item at the given position, moving the entry there one place on.
    int InsertAt(int index, std::unique_ptr<CPatternItem> item);
    // Puts item in the place of the selected entry, destroying the old one.
    bool Replace(int selected, std::unique_ptr<CPatternItem> item);
    // Destroys the selected entry; refused while fewer than two remain, so
    // the list never becomes empty this way.
    bool Delete(int selected);
    // Exchange the selected entry with its neighbour; selected follows it.
    bool MoveUp(int* selected);
    bool MoveDown(int* selected);
    void Append(std::unique_ptr<CPatternItem> item) { m_aItems.push_back(std::move(item)); }
    void Clear() { m_aItems.clear(); }

    // Hands the enabled patterns, in list order, to run in contiguous runs.
    // A pattern larger than capacityBytes is cut to it after the capacity
    // warning; the last run of the last enabled pattern carries bLast.
    void ForEachLoadRun(int64_t capacityBytes, const std::function<void(const CPatternRun&)>& run) const;
    // Warns when item does not fit capacityBytes; TRUE when it fits.
    static bool CheckFits(const CPatternItem& item, int64_t capacityBytes);

    // The pattern editor keeps lengths at a multiple of 8 bytes: a typed
    // length rounds up to that many samples.
    static int RoundLength(int typed, int bytesPerSample);
    // One step of the length spin (by 2, never below 4).
    static int StepLength(int length, int steps);

private:
    std::vector<std::unique_ptr<CPatternItem>> m_aItems;
    int m_nCurrent = 0;
};

} // namespace varnel
