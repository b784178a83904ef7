#pragma once
#include <memory>

#include "boards/CBoardPods.h"
#include "data/IPodSource.h"
#include "patterns/CPatternList.h"
#include "patterns/CPatternPods.h"

namespace varnel {

class CBoard;

// The data behind a pane, without its window: the board chain it shows (one
// pod per board) or, without boards, its own pattern list whose current
// pattern is its one pod; the current pattern or record number; the
// modified flag the controller takes before Generate; opening and saving
// pods. The views read and write the pods only through Pods().
class CPaneSource {
public:
    CPaneSource() = default;
    ~CPaneSource() = default;
    CPaneSource(const CPaneSource&) = delete;
    CPaneSource& operator=(const CPaneSource&) = delete;

    // Shows the chain that starts at pFirst, or, with none, the pane's own
    // pattern list, which starts as one Counter pattern of 2048 32-bit
    // samples. bRecords: the chain's input driver can capture several records.
    void Attach(CBoard* pFirst, bool bRecords);

    IPodSource& Pods() { return m_pBoardPods ? static_cast<IPodSource&>(*m_pBoardPods) : m_ownPods; }
    const IPodSource& Pods() const { return m_pBoardPods ? static_cast<const IPodSource&>(*m_pBoardPods) : m_ownPods; }
    CBoard* GetBoards() const { return m_pBoards; }
    CPatternList& GetPatterns() { return m_aPatterns; }
    int GetPodCount() const { return m_nPods; }
    bool IsRecords() const { return m_bRecords; }
    // The data has no time base: no boards, or the first board runs on an
    // external clock. The pane then shows it in State mode only.
    bool IsStateOnly() const;

    // Number of patterns (records) and the current one, 0-based.
    int GetPatternCount() const;
    int GetPattern() const { return m_nPattern; }
    // Keeps the current pattern below the count (telling the board); returns the count.
    int RefreshPatternInfo();
    // Makes index the current pattern; false when it is negative, out of
    // range or already current (nothing changes then).
    bool SelectPattern(int index);

    // Records an edit: the pane's flag and the current pattern's own flag.
    void MarkModified();
    // True once after any edit since the last call (Generate then reloads).
    bool TakeModified();

    // Loads a signal file (nullptr: the loader asks for it) into pod: with
    // boards into that board's pattern list, without boards as a new
    // pattern at the current position. False when nothing was loaded.
    bool OpenFile(int pod, const char* path);
    // Saves the pod's current pattern (or capture) to a file; bSaveAs always
    // asks for the name. False when nothing was written.
    bool SavePod(int pod, bool bSaveAs);

private:
    CBoard* m_pBoards = nullptr;
    CPatternList m_aPatterns;
    CPatternPods m_ownPods{m_aPatterns};
    std::unique_ptr<CBoardPods> m_pBoardPods;
    int m_nPods = 0;
    int m_nPattern = 0;
    bool m_bRecords = false;
    bool m_bModified = false;
};

} // namespace varnel
