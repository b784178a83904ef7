#pragma once

#include <string>

namespace varnel {

// What a target says about a command before a menu opens or after every
// command and timer step: enabled, checked, and an optional new text.
struct CCmdUI {
    bool bEnabled = true;
    bool bChecked = false;
    std::string text; // empty: keep the current text
};

// One link of the command chain (controller first, then the main frame).
// Each answers only the ids it owns and returns false for the others, so
// the router offers them to the next target.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // Carries out the command; false when this target does not handle it.
    virtual bool OnCommand(int id) = 0;
    // Fills the state of the command; false when this target does not handle
    // it (the state is then left to the next target).
    virtual bool OnUpdateCommand(int id, CCmdUI& ui) = 0;
};

} // namespace varnel
