#pragma once

#include "app/IBoardCounter.h"
#include "app/ICommandTarget.h"

namespace varnel {

// The controller as the main frame hosts it: the first target of the
// command chain, and the board counts the About box shows.
class IFrameController : public ICommandTarget, public IBoardCounter {};

} // namespace varnel
