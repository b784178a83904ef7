#pragma once

#include "app/ICommandTarget.h"

#include <vector>

namespace varnel {

// Offers a command to a chain of targets in order until one handles it, and
// asks the same chain for a command's enabled/checked state, so every route
// (menu, accelerator, action bar, context menu) reaches one handler and one
// place computes the state.
class CCommandRouter {
public:
    // Appends a target to the end of the chain; the router does not own it.
    void AddTarget(ICommandTarget* pTarget);
    void RemoveTarget(ICommandTarget* pTarget);

    // True when a target handled the command. A disabled command is not
    // carried out, whichever route sent it.
    bool Route(int id);
    // The state of the command; a command nobody handles is disabled.
    CCmdUI Update(int id) const;

private:
    std::vector<ICommandTarget*> m_targets;
};

} // namespace varnel
