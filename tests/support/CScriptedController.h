#pragma once
#include <map>
#include <set>
#include <vector>

#include "app/IFrameController.h"

namespace varnel::test {

// A controller for the shell's tests: owns the ids it is given, records
// every command it carries out and answers the enabled and checked states
// the test sets, and the board counts it is given.
class CScriptedController : public IFrameController {
public:
    explicit CScriptedController(std::set<int> ids) : m_ids(std::move(ids)) {}

    bool OnCommand(int id) override
    {
        if (!m_ids.count(id))
            return false;
        m_aDone.push_back(id);
        return true;
    }
    bool OnUpdateCommand(int id, CCmdUI& ui) override
    {
        if (!m_ids.count(id))
            return false;
        ui.bEnabled = !m_disabled.count(id);
        ui.bChecked = m_checked.count(id) != 0;
        return true;
    }

    int GetBoardCount(int nKind) const override
    {
        return nKind == 1 ? m_nOutputBoards : nKind == 2 ? m_nInputBoards : 0;
    }

    std::set<int> m_ids;
    int m_nOutputBoards = 0;
    int m_nInputBoards = 0;
    std::set<int> m_disabled;
    std::set<int> m_checked;
    std::vector<int> m_aDone;
};

} // namespace varnel::test
