/*
 * Base board of a chain: each board links to the next and owns it, pattern selection spreads down
 * the chain, and the sample calls work on the selected pattern of this board's own list.
 */
#include "boards/CBoard.h"

#include <cstdio>

namespace varnel {

CBoard::CBoard() = default;

CBoard::~CBoard()
{
    // Each board owns the rest of its chain.
    delete m_pNext;
    m_pNext = nullptr;
    m_aPatterns.Clear();
}

// Hooks this board in after prev, so boards are linked in chain order; a null prev makes it the
// first.
void CBoard::Link(int board, CBoard* prev, int slave, int selected)
{
    m_nSelectedBoard = selected;
    m_nBoard = board;
    m_pPrev = prev;
    if (prev)
        prev->m_pNext = this;
    m_bSlave = slave;
}

void CBoard::SetModel(const char* name)
{
    std::snprintf(m_szModel, sizeof m_szModel, "%s", name);
}

int CBoard::ChainLength() const
{
    int n = 0;
    for (const CBoard* b = this; b; b = b->m_pNext)
        ++n;
    return n;
}

int CBoard::GetPretrigger() const
{
    return 0;
}

void CBoard::SelectPattern(int index)
{
    m_nPattern = index;
    if (m_pNext)
        m_pNext->SelectPattern(index);
}

int CBoard::DeleteSamples(int pattern, int start, int count)
{
    CPatternItem* item = m_aPatterns.GetAt(pattern);
    return item ? item->DeleteSamples(start, count) : -1;
}

int CBoard::GetPatternCount() const
{
    // The chain's count is the largest of any board's: own 3 and next 5 give 5.
    const int own = m_aPatterns.GetCount();
    if (!m_pNext)
        return own;
    const int next = m_pNext->GetPatternCount();
    return own > next ? own : next;
}

int CBoard::GetPatternLength(int pattern) const
{
    // Indexes at or past the count, and empty slots, give -1.
    if (pattern >= m_aPatterns.GetCount())
        return -1;
    CPatternItem* item = m_aPatterns.GetAt(pattern);
    return item ? item->m_nLength : -1;
}

bool CBoard::SetPatternLength(int pattern, int length)
{
    CPatternItem* item = m_aPatterns.GetAt(pattern);
    return item ? item->SetLength(length) : false;
}

uint8_t* CBoard::GetSamples(int start, int* count)
{
    CPatternItem* item = m_aPatterns.GetAt(m_nPattern);
    return item ? item->GetSamples(start, count) : nullptr;
}

// Returns 0 when the selected pattern has no item.
uint32_t CBoard::GetSample(int index, bool* /*ok: left untouched*/)
{
    CPatternItem* item = m_aPatterns.GetAt(m_nPattern);
    return item ? item->GetSample(index) : 0;
}

} // namespace varnel
