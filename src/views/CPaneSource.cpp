/*
 * Holds a pane's data, either a board chain read through CBoardPods or, with no boards, its own
 * pattern list read through CPatternPods. Attach chooses between them, and later calls branch on
 * whether boards are attached. The current pattern index is kept in range and passed to the board
 * pods and to the own list.
 */
#include "views/CPaneSource.h"

#include <algorithm>

#include "boards/CBoard.h"

namespace varnel {

namespace {

// A board-less pane starts with a Counter pattern of 2048 32-bit samples.
constexpr int kOwnLength = 2048;
constexpr int kOwnBits = 32;

} // namespace

void CPaneSource::Attach(CBoard* pFirst, bool bRecords)
{
    m_pBoards = pFirst;
    m_nPods = 0;
    for (CBoard* p = pFirst; p; p = p->m_pNext)
        ++m_nPods;
    if (!pFirst) {
        if (auto item = m_aPatterns.CreateNamedPattern(CPatternItem::KindCounter, kOwnLength, kOwnBits))
            m_aPatterns.Append(std::move(item));
        // A board-less pane has one pod even when no Counter pattern could be made.
        m_nPods = 1;
    }
    m_bRecords = bRecords;
    m_nPattern = 0;
    // Created after the index is reset, so the board pods start at pattern 0; while it exists,
    // Pods() reads the boards instead of the own list.
    m_pBoardPods = pFirst ? std::make_unique<CBoardPods>(pFirst, m_nPattern) : nullptr;
}

bool CPaneSource::IsStateOnly() const
{
    return !m_pBoards || m_pBoards->IsExternalClock();
}

int CPaneSource::GetPatternCount() const
{
    return m_pBoards ? m_pBoards->GetPatternCount() : m_aPatterns.GetCount();
}

int CPaneSource::RefreshPatternInfo()
{
    const int count = GetPatternCount();
    if (m_nPattern >= count) {
        // With 3 patterns and index 5 this gives 2; with no patterns it gives 0.
        m_nPattern = std::max(0, count - 1);
        if (m_pBoardPods)
            m_pBoardPods->SelectPattern(m_nPattern);
    }
    m_aPatterns.SetCurrent(m_nPattern);
    return count;
}

bool CPaneSource::SelectPattern(int index)
{
    if (index < 0 || index == m_nPattern || index >= GetPatternCount())
        return false;
    m_nPattern = index;
    if (m_pBoardPods)
        m_pBoardPods->SelectPattern(index);
    m_aPatterns.SetCurrent(index);
    return true;
}

void CPaneSource::MarkModified()
{
    m_bModified = true;
    Pods().MarkModified();
}

bool CPaneSource::TakeModified()
{
    const bool bModified = m_bModified;
    m_bModified = false;
    return bModified;
}

bool CPaneSource::OpenFile(int pod, const char* path)
{
    if (m_pBoards) {
        CBoard* board = m_pBoardPods->Board(pod);
        if (!board || !board->LoadPatternFile(path))
            return false;
    } else {
        auto item = std::make_unique<CPatternItem>();
        const int bits = Pods().GetBits(pod);
        // A pod that reports no bits loads as 32-bit samples.
        if (!item->LoadFile(bits > 0 ? bits : kOwnBits, path))
            return false;
        m_aPatterns.InsertAt(m_nPattern, std::move(item));
    }
    // Refreshing first fits the index to the new count before the edit is recorded on the current
    // pattern.
    RefreshPatternInfo();
    MarkModified();
    return true;
}

bool CPaneSource::SavePod(int pod, bool bSaveAs)
{
    if (m_pBoards) {
        CBoard* board = m_pBoardPods->Board(pod);
        return board && board->SavePatternFile(bSaveAs);
    }
    // Without boards, pod is not used: the current pattern is saved.
    CPatternItem* item = m_aPatterns.GetAt(m_nPattern);
    return item && item->Save(bSaveAs);
}

} // namespace varnel
