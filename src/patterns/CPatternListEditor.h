#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "patterns/CPatternRowModel.h"

namespace varnel {

class CPatternList;

// The pattern list as the pattern editor dialogs edit it: a row per pattern
// in list order, the selected row, the list buttons and their enabling, and
// the changed flag a closing dialog reports. The list and the rows always
// agree. Insert, replace, delete and move act on the list at once; the
// rows' values reach the patterns only through ApplyRows.
class CPatternListEditor {
public:
    // How Replace acts: Setup Digital Output puts the new pattern in the
    // place of the selected one; Pattern edit inserts it after the selection.
    enum class EReplace { InPlace, InsertAfter };

    // One entry of the pattern-kind menu (140): command 40120 + kind; a
    // separator has command 0.
    struct CMenuEntry {
        int nCommand;
        std::string strText;
    };
    static constexpr int FirstKindCommand = 40120;
    static const std::vector<CMenuEntry>& KindMenu();

    // Which list buttons are enabled.
    struct CButtons {
        bool bReplace;
        bool bDelete;
        bool bMoveUp;
        bool bMoveDown;
    };

    // bits: the width of new patterns.
    CPatternListEditor(CPatternList& list, int bits, EReplace replace);

    // Shows another list (another board of the chain): the rows of the old
    // list and their unapplied values are dropped; the changed flag stays.
    void Show(CPatternList& list);

    int GetCount() const { return static_cast<int>(m_aRows.size()); }
    CPatternRowModel& Row(int index) { return m_aRows.at(static_cast<size_t>(index)); }
    int GetSelected() const { return m_nSelected; }
    // Selects a row (-1: none).
    void Select(int index);

    // Creates a pattern of kind (length of the selected row, or 2048) and
    // puts it after the selection (at the end when nothing is selected).
    // FALSE, and nothing changes, when the pattern cannot be created.
    bool Insert(int kind);
    // Replace as the dialog does it (see EReplace).
    bool Replace(int kind);
    // Destroys the selected pattern and its row; the row that takes its
    // place is selected. Refused while fewer than two rows remain.
    bool Delete();
    bool MoveUp();
    bool MoveDown();
    CButtons Buttons() const;

    // Applies every row's values; TRUE when any changed a pattern.
    bool ApplyRows();
    // An insertion, replacement, deletion, move or applied row happened.
    bool IsChanged() const { return m_bChanged; }

    // The bytes the board's memory holds (0: no board, no limit).
    void SetCapacity(int64_t bytes) { m_nCapacity = bytes; }
    // The samples of row i's pattern the memory holds when its length does
    // not fit (Generate then loads only those); nothing while it fits.
    std::optional<int64_t> SamplesThatFit(int i) const;

private:
    int NewLength() const;
    bool InsertAt(int index, int kind);
    // Exchanges the selected row with a neighbour by the list's move.
    bool Move(bool (CPatternList::*move)(int*));

    CPatternList* m_pList;
    int m_nBits;
    EReplace m_eReplace;
    std::vector<CPatternRowModel> m_aRows;
    int m_nSelected = -1;
    bool m_bChanged = false;
    int64_t m_nCapacity = 0;
};

} // namespace varnel
