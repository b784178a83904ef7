#pragma once
#include <string>

namespace varnel {

class CPatternItem;

// One row of the pattern editor: the values shown for a pattern (enable,
// length, iteration) while the editor is open. They reach the pattern only
// when the row is applied, and only when they differ from the pattern's
// values when the row was made.
class CPatternRowModel {
public:
    explicit CPatternRowModel(CPatternItem& item);

    CPatternItem& Item() const { return *m_pItem; }
    // What the row's name column shows: the pattern's title, its kind and
    // how often it plays, e.g. "Pattern2 (Square, x1)".
    std::string Caption() const;
    // The part of the caption after the title: "(Square, x1)".
    std::string Details() const;

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    int GetLength() const { return m_nLength; }
    // Leaving the length field: the typed number rounded up to a multiple of
    // 8 bytes of the pattern's samples.
    void LeaveLength(int typed);
    // One step of the length spin from the number in the field: by 2 per
    // step, never below 4.
    void StepLength(int typed, int steps);
    int GetIteration() const { return m_nIteration; }
    void SetIteration(int iteration);
    // One step of the iteration spin from the number in the field: by 1,
    // never below 0.
    void StepIteration(int typed, int steps);

    // TRUE when a shown value differs from the value the row started with.
    bool IsChanged() const;
    // Writes changed values into the pattern; TRUE when there were any.
    bool Apply();

private:
    CPatternItem* m_pItem;
    bool m_bInitialEnabled;
    int m_nInitialLength;
    int m_nInitialIteration;
    bool m_bEnabled;
    int m_nLength;
    int m_nIteration;
};

} // namespace varnel
