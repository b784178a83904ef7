#pragma once
#include <string>
#include <vector>

namespace varnel {

// One entry of a menu: a command item, a separator (id 0, no text) or a
// popup with its own items (id 0, a text and children). A tab in an item's
// text separates the accelerator text shown at the right of the menu.
struct CMenuItem {
    int nId = 0;
    std::string strText;
    std::vector<CMenuItem> aItems;

    bool IsSeparator() const { return nId == 0 && strText.empty(); }
    bool IsPopup() const { return nId == 0 && !strText.empty(); }
};

// One key of an accelerator table: the key in portable key-sequence text
// ("Ctrl+O", "Shift+F1", "Right") and the command it sends.
struct CAccelerator {
    std::string strKey;
    int nCommand = 0;
};

// The application's menus and accelerator tables, by resource number: the
// main menu and accelerators of the main window (128), the controller's
// context menu (132) and the Generate and Capture order popup (142).
class CMenuTemplates {
public:
    enum : int {
        IDR_MAINFRAME = 128,
        IDR_PANE_POPUP = 132,
        IDR_GENCAP_POPUP = 142,
    };

    // The top-level entries of a menu resource (for the main menu its
    // popups; for a popup resource the one popup), or nullptr.
    static const std::vector<CMenuItem>* Find(int id);
    // The keys of an accelerator table, or nullptr.
    static const std::vector<CAccelerator>* FindAccelerators(int id);
};

} // namespace varnel
