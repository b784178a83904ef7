#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "views/CBitRange.h"
#include "views/CClipboardBlock.h"
#include "views/CListSelection.h"

namespace varnel {

class CListText;
class IPodSource;

// The list view's Copy, done in steps of rows so that a large selection can
// run behind a progress window with Cancel: the CF_VARNEL block of the
// selected rows and bits, and the same rows as text (CClipboardText::Line of
// each row's text, a line each).
class CListCopy {
public:
    // Above this many bytes of clipboard data Copy asks first.
    static constexpr uint64_t kAskAboveBytes = uint64_t(256) << 20;
    // From this many rows on Copy shows its progress.
    static constexpr int64_t kProgressRows = int64_t(1) << 20;
    static constexpr int64_t kStepRows = int64_t(1) << 16;

    // Nothing to copy without a selection, for a block without bits, or
    // for more rows than a block can hold.
    CListCopy(const IPodSource& pods, const CListText& text, const CListSelection& sel);

    bool IsEmpty() const { return m_aPods.empty(); }
    int64_t GetRowCount() const { return m_nRows; }
    int64_t GetRowsDone() const { return m_nDone; }
    // The bytes the clipboard will hold: the block and the text.
    uint64_t GetBytes() const;

    // Copies the next rows, at most n; true while rows remain. Throws
    // std::bad_alloc when the memory runs out.
    bool Step(int64_t n);

    // The copied block and text, once every step is done.
    CClipboardBlock TakeBlock();
    std::string TakeText() { return std::move(m_strText); }

    struct CResult {
        CClipboardBlock block;
        std::string strText;
    };
    // The whole Copy: asks before more than kAskAboveBytes, runs behind a
    // progress window with Cancel from kProgressRows rows on, and tells the
    // user when the memory runs out. No value when there is nothing to copy,
    // or the user declined or cancelled.
    static std::optional<CResult> Run(const IPodSource& pods, const CListText& text, const CListSelection& sel);

private:
    void StepPod(size_t k, int64_t end);
    void StepText(int64_t end);

    const IPodSource& m_pods;
    const CListText& m_text;
    CBitRange m_range;
    int m_nFirstRow = 0;
    int64_t m_nRows = 0;
    int64_t m_nDone = 0;
    int m_nCol0 = 0;
    int m_nCol1 = 0;
    std::vector<int> m_aPods;                     // the pods copied, leftmost first
    std::vector<std::vector<uint32_t>> m_aValues; // per copied pod, one value a row
    std::vector<bool> m_aStopped;                 // a pod's data ended early
    std::string m_strText;
};

} // namespace varnel
