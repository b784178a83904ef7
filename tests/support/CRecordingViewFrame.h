#pragma once
#include "views/CChannelTable.h"
#include "views/IViewFrame.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

// A view frame for testing one view alone: it hands out a pod source and a
// channel table and records what the view reports to its bars, its pane and
// its partner frame.
class CRecordingViewFrame : public IViewFrame {
public:
    explicit CRecordingViewFrame(IPodSource* pods = nullptr) : m_pPods(pods) { Rebuild(); }

    void SetPods(IPodSource* pods)
    {
        m_pPods = pods;
        Rebuild();
    }
    void Rebuild() { m_table.Rebuild(m_pPods); }

    IPodSource* GetPods() override { return m_pPods; }
    CChannelTable& GetChannelTable() override { return m_table; }
    void OnViewScrolled(int value, int axis, int pos) override { m_aScrolled.push_back({value, axis, pos}); }
    void ScrollPartner(int pos) override { m_aPartner.push_back(pos); }
    void SetTriggerOffset(int n) override { m_nTriggerOffset = n; }
    void SetTriggerX(int x) override { m_nTriggerX = x; }
    void SetPositionText(const std::string& text) override { m_szPosition = text; }
    void SetScaleText(const std::string& text) override { m_szScale = text; }
    void SetCursorText(const std::string& text) override { m_szCursor = text; }
    void SetBarUnits(ViewBar bar, int unitPixels, int visibleUnits, int) override
    {
        (bar == ViewBar::Top ? m_top : m_left) = {unitPixels, visibleUnits};
    }
    void SetBarValue(ViewBar bar, int kind, int value, bool) override
    {
        if (bar == ViewBar::Left && kind == 0)
            m_nLeftFirstRow = value;
    }
    void ReportSelection(int kind, int row) override { m_aSelections.push_back({kind, row}); }
    bool IsSame(int index) override
    {
        for (const auto& [from, to] : m_aDifferent)
            if (index >= from && index < to)
                return false;
        return true;
    }
    // Runs straight from the differing ranges, as a host with a run query
    // answers (a run may end where the next range begins).
    int SameRunEnd(int index, int limit, bool& same) override
    {
        ++m_nRunQueries;
        same = IsSame(index);
        int end = limit;
        for (const auto& [from, to] : m_aDifferent) {
            if (same && from > index)
                end = std::min(end, from);
            else if (!same && index >= from && index < to)
                end = std::min(end, to);
        }
        return std::max(end, index + 1);
    }
    void EndCompareMarking() override { ++m_nEndCompare; }
    void MarkModified() override { ++m_nModified; }
    void SavePod(int pod) override { m_aSavedPods.push_back(pod); }
    void SetListLayout(int charsPerPod, int firstColumn) override { m_listLayout = {charsPerPod, firstColumn}; }

    struct Scrolled {
        int value, axis, pos;
    };

    IPodSource* m_pPods;
    CChannelTable m_table;
    std::vector<Scrolled> m_aScrolled;
    std::vector<int> m_aPartner;
    std::vector<std::pair<int, int>> m_aSelections;
    std::vector<std::pair<int, int>> m_aDifferent; // [from, to) sample ranges that differ
    int m_nTriggerOffset = 0;
    int m_nTriggerX = 0;
    std::string m_szPosition;
    std::string m_szScale;
    std::string m_szCursor;
    std::pair<int, int> m_top{0, 0};
    std::pair<int, int> m_left{0, 0};
    int m_nLeftFirstRow = 0;
    int m_nEndCompare = 0;
    int m_nRunQueries = 0;
    int m_nModified = 0;
    std::vector<int> m_aSavedPods;
    std::pair<int, int> m_listLayout{0, 0}; // characters per pod, first column
};

} // namespace varnel::test
