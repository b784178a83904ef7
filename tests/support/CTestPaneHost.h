#pragma once
#include <set>
#include <vector>

#include "views/IPaneHost.h"

namespace varnel::test {

// The controller's part as a pane sees it, for tests and the pane test
// window: records every request of the panes and answers IsSame from a set
// of differing compare positions.
class CTestPaneHost : public IPaneHost {
public:
    bool IsSame(int index) override
    {
        ++m_nIsSameCalls;
        return !m_bCompareActive || m_aDiffs.count(index) == 0;
    }
    void EndCompareMarking() override
    {
        ++m_nEndCompareCalls;
        m_bCompareActive = false;
    }
    void SetActivePane(CPaneDlg* pPane) override
    {
        m_aActivated.push_back(pPane);
        m_pActive = pPane;
    }
    void SetSinglePane(bool bOn) override { m_aSinglePane.push_back(bOn); }
    void TogglePane(CPaneDlg* pPane) override { m_aToggled.push_back(pPane); }

    // Shows compare results in which the given positions differ.
    void ShowDifferences(std::set<int> diffs)
    {
        m_aDiffs = std::move(diffs);
        m_bCompareActive = true;
    }

    bool m_bCompareActive = false;
    std::set<int> m_aDiffs;
    CPaneDlg* m_pActive = nullptr;
    std::vector<CPaneDlg*> m_aActivated;
    std::vector<bool> m_aSinglePane;
    std::vector<CPaneDlg*> m_aToggled;
    int m_nIsSameCalls = 0;
    int m_nEndCompareCalls = 0;
};

} // namespace varnel::test
