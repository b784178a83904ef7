#pragma once
#include <map>
#include <set>
#include <vector>

#include "app/ICommandTarget.h"

namespace varnel::test {

// A controller for the shell's tests: owns the ids it is given, records
// every command it carries out and answers the enabled and checked states
// the test sets.
class CScriptedController : public ICommandTarget {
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

    std::set<int> m_ids;
    std::set<int> m_disabled;
    std::set<int> m_checked;
    std::vector<int> m_aDone;
};

} // namespace varnel::test
