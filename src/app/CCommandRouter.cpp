/*
 * Keeps an ordered list of targets it does not own, and asks them in turn for a command's state
 * and then to carry it out.
 */
#include "app/CCommandRouter.h"

#include <algorithm>

namespace varnel {

void CCommandRouter::AddTarget(ICommandTarget* pTarget)
{
    if (pTarget != nullptr)
        m_targets.push_back(pTarget);
}

void CCommandRouter::RemoveTarget(ICommandTarget* pTarget)
{
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), pTarget), m_targets.end());
}

bool CCommandRouter::Route(int id)
{
    // A command no target reports, or one reported disabled, is never offered to OnCommand.
    if (!Update(id).bEnabled)
        return false;
    for (ICommandTarget* pTarget : m_targets) {
        if (pTarget->OnCommand(id))
            return true;
    }
    return false;
}

CCmdUI CCommandRouter::Update(int id) const
{
    for (ICommandTarget* pTarget : m_targets) {
        CCmdUI ui;
        if (pTarget->OnUpdateCommand(id, ui))
            return ui;
    }
    CCmdUI none;
    none.bEnabled = false;
    return none;
}

} // namespace varnel
