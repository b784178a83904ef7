/*
 * Decides, without a window, which mode controls each draw mode shows and which help topic each
 * control id maps to.
 */
#include "views/CPanePanel.h"

namespace varnel {

CPanePanel::CModeControls CPanePanel::ForDrawMode(int nDrawMode, bool bTimeBase)
{
    CModeControls c;
    switch (nDrawMode) {
    case DRAW_DIGITAL:
        c.bTimeButtons = true;
        c.bTimeModeEnabled = bTimeBase;
        break;
    case DRAW_LIST:
        c.bListFormat = true;
        break;
    case DRAW_ANALOG:
        c.bTimeButtons = true;
        c.bVoltButtons = true;
        break;
    // Unknown draw modes show none of the mode controls.
    default:
        break;
    }
    return c;
}

int CPanePanel::HelpTopic(int id)
{
    if (id >= 1030 && id <= 1032)
        return 0x50406;
    // These controls each get a topic of their own, so 1050 gives 0x5041A; any id not listed falls
    // through to 0.
    if (id == 1035 || id == 1036 || id == 1050 || (id >= 1055 && id <= 1059) || id == 1061)
        return 0x50000 + id;
    if (id == 1037 || id == 1038 || id == 1044)
        return 0x5040D;
    if (id == 1040 || id == 1042)
        return 0x50410;
    if (id >= 1045 && id <= 1049)
        return 0x50416;
    return 0;
}

} // namespace varnel
