#pragma once
#include "views/ViewColor.h"

#include <optional>

class QWidget;

namespace varnel {

// The platform colour chooser of the views and bars: any colour, preset to
// the current one.
class CColorChooser {
public:
    // The chosen colour; nullopt when cancelled.
    static std::optional<ViewColor> Ask(QWidget* parent, ViewColor initial);
};

} // namespace varnel
