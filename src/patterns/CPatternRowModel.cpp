#include "patterns/CPatternRowModel.h"

#include <algorithm>
#include <climits>

#include "data/CPatternItem.h"
#include "patterns/CPatternList.h"
#include "patterns/CPatternListEditor.h"
#include "platform/Format.h"

namespace varnel {

CPatternRowModel::CPatternRowModel(CPatternItem& item)
    : m_pItem(&item), m_bInitialEnabled(item.m_bEnabled != 0), m_nInitialLength(item.m_nLength),
      m_nInitialIteration(item.m_nIteration), m_bEnabled(m_bInitialEnabled), m_nLength(m_nInitialLength),
      m_nIteration(m_nInitialIteration)
{
}

std::string CPatternRowModel::Caption() const
{
    return m_pItem->m_szTitle + " " + Details();
}

std::string CPatternRowModel::Details() const
{
    // The kinds are named as the Insert and Replace menus name them; a
    // pattern read from a file is a file.
    std::string kind = "File";
    for (const auto& entry : CPatternListEditor::KindMenu()) {
        if (m_pItem->m_nKind != CPatternItem::KindFile &&
            entry.nCommand == CPatternListEditor::FirstKindCommand + m_pItem->m_nKind)
            kind = entry.strText;
    }
    return Format("(%s, x%d)", kind.c_str(), m_nIteration);
}

void CPatternRowModel::LeaveLength(int typed)
{
    m_nLength = CPatternList::RoundLength(typed, m_pItem->m_nBytes);
}

void CPatternRowModel::StepLength(int typed, int steps)
{
    m_nLength = CPatternList::StepLength(typed, steps);
}

void CPatternRowModel::SetIteration(int iteration)
{
    m_nIteration = std::max(iteration, 0);
}

void CPatternRowModel::StepIteration(int typed, int steps)
{
    SetIteration(static_cast<int>(std::clamp<long long>(static_cast<long long>(typed) + steps, 0, INT_MAX)));
}

bool CPatternRowModel::IsChanged() const
{
    return m_bEnabled != m_bInitialEnabled || m_nLength != m_nInitialLength || m_nIteration != m_nInitialIteration;
}

bool CPatternRowModel::Apply()
{
    if (!IsChanged())
        return false;
    m_pItem->m_bEnabled = m_bEnabled ? 1 : 0;
    // A length the pattern cannot take (no memory, a mapped file) leaves
    // the pattern's length as it was; the other values still apply.
    if (!m_pItem->SetLength(m_nLength))
        m_nLength = m_pItem->m_nLength;
    m_pItem->m_nIteration = m_nIteration;
    m_bInitialEnabled = m_bEnabled;
    m_nInitialLength = m_nLength;
    m_nInitialIteration = m_nIteration;
    return true;
}

} // namespace varnel
