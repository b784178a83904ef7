/*
 * Keeps one row model per entry beside the CPatternList it edits and mirrors every structural
 * change in both, so row i always wraps list entry i. Delete and the moves check Buttons() before
 * asking the list; Insert and Replace go straight to the list. m_bChanged is set only after a
 * change has been made. New patterns are named by the list and take their length from the selected
 * row, and row values reach the patterns only through ApplyRows.
 */
#include "patterns/CPatternListEditor.h"

#include <algorithm>
#include <utility>

#include "patterns/CPatternList.h"

namespace varnel {

const std::vector<CPatternListEditor::CMenuEntry>& CPatternListEditor::KindMenu()
{
    // Built once as a function-local static. Each command is FirstKindCommand plus the kind, and
    // the {0, ""} entry is the separator before the file entry.
    static const std::vector<CMenuEntry> menu{
        {FirstKindCommand + CPatternItem::KindEmpty, "Empty"},
        {FirstKindCommand + CPatternItem::KindSine, "Sine wave"},
        {FirstKindCommand + CPatternItem::KindTriangle, "Triangle"},
        {FirstKindCommand + CPatternItem::KindSquare, "Square"},
        {FirstKindCommand + CPatternItem::KindTtl, "TTL"},
        {FirstKindCommand + CPatternItem::KindCounter, "Counter"},
        {0, ""},
        {FirstKindCommand + CPatternItem::KindFile, "Open *.sig File"},
    };
    return menu;
}

CPatternListEditor::CPatternListEditor(CPatternList& list, int bits, EReplace replace)
    : m_pList(&list), m_nBits(bits), m_eReplace(replace)
{
    Show(list);
}

void CPatternListEditor::Show(CPatternList& list)
{
    // The rows are rebuilt from the list in order and the selection is cleared; m_bChanged is left
    // as it was.
    m_pList = &list;
    m_aRows.clear();
    for (int i = 0; i < list.GetCount(); ++i)
        m_aRows.emplace_back(*list.GetAt(i));
    m_nSelected = -1;
}

void CPatternListEditor::Select(int index)
{
    m_nSelected = index >= 0 && index < GetCount() ? index : -1;
}

std::optional<int64_t> CPatternListEditor::SamplesThatFit(int i) const
{
    if (m_nCapacity <= 0 || i < 0 || i >= GetCount())
        return std::nullopt;
    const CPatternRowModel& row = m_aRows[static_cast<size_t>(i)];
    // The row's length is used, not the item's. At least 1 byte per sample is assumed, so a
    // zero-width item cannot divide by zero. For example, capacity 1000 with 4-byte samples and
    // length 300 (1200 bytes) gives 250.
    const int64_t bytesPerSample = std::max(row.Item().m_nBytes, 1);
    if (int64_t(row.GetLength()) * bytesPerSample <= m_nCapacity)
        return std::nullopt;
    return m_nCapacity / bytesPerSample;
}

int CPatternListEditor::NewLength() const
{
    return m_nSelected >= 0 ? m_aRows[static_cast<size_t>(m_nSelected)].GetLength() : CPatternList::DefaultLength;
}

bool CPatternListEditor::InsertAt(int index, int kind)
{
    auto item = m_pList->CreateNamedPattern(kind, NewLength(), m_nBits);
    if (!item)
        return false;
    // The reference is taken before the move so the row wraps the very object the list now owns.
    // The row goes in at the index the list actually used after clamping.
    CPatternItem& made = *item;
    index = m_pList->InsertAt(index, std::move(item));
    m_aRows.insert(m_aRows.begin() + index, CPatternRowModel(made));
    m_nSelected = index;
    m_bChanged = true;
    return true;
}

bool CPatternListEditor::Insert(int kind)
{
    return InsertAt(m_nSelected >= 0 ? m_nSelected + 1 : GetCount(), kind);
}

bool CPatternListEditor::Replace(int kind)
{
    // In InsertAfter mode Replace becomes Insert, so it works without a selection.
    if (m_eReplace == EReplace::InsertAfter)
        return Insert(kind);
    if (m_nSelected < 0)
        return false;
    auto item = m_pList->CreateNamedPattern(kind, NewLength(), m_nBits);
    if (!item)
        return false;
    CPatternItem& made = *item;
    m_pList->Replace(m_nSelected, std::move(item));
    // The list has just destroyed the old pattern, so its row is rebuilt around the new one.
    m_aRows[static_cast<size_t>(m_nSelected)] = CPatternRowModel(made);
    m_bChanged = true;
    return true;
}

bool CPatternListEditor::Delete()
{
    if (!Buttons().bDelete || !m_pList->Delete(m_nSelected))
        return false;
    m_aRows.erase(m_aRows.begin() + m_nSelected);
    // The selection stays at the same index, or moves to the new last row. For example, deleting
    // row 2 of 3 selects row 1.
    m_nSelected = std::min(m_nSelected, GetCount() - 1);
    m_bChanged = true;
    return true;
}

bool CPatternListEditor::MoveUp()
{
    return Buttons().bMoveUp && Move(&CPatternList::MoveUp);
}

bool CPatternListEditor::MoveDown()
{
    return Buttons().bMoveDown && Move(&CPatternList::MoveDown);
}

bool CPatternListEditor::Move(bool (CPatternList::*move)(int*))
{
    // from is kept because the list's move updates m_nSelected through the pointer; the rows are
    // then swapped to match.
    const int from = m_nSelected;
    if (!(m_pList->*move)(&m_nSelected))
        return false;
    std::swap(m_aRows[static_cast<size_t>(from)], m_aRows[static_cast<size_t>(m_nSelected)]);
    m_bChanged = true;
    return true;
}

CPatternListEditor::CButtons CPatternListEditor::Buttons() const
{
    const bool selected = m_nSelected >= 0;
    const bool several = GetCount() >= 2;
    // Fields in order: replace, delete, move up, move down. Move down needs a row below the
    // selection.
    return {m_eReplace == EReplace::InsertAfter || selected, selected && several, several && m_nSelected > 0,
            several && selected && m_nSelected < GetCount() - 1};
}

bool CPatternListEditor::ApplyRows()
{
    bool any = false;
    for (CPatternRowModel& row : m_aRows)
        any = row.Apply() || any;
    m_bChanged = m_bChanged || any;
    return any;
}

} // namespace varnel
