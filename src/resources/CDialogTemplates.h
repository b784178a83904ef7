#pragma once
#include <string>
#include <vector>

namespace varnel {

// The kinds of control a dialog template can hold.
enum class EControlKind {
    Static,   // text label
    Button,   // push button
    GroupBox, // framed caption around other controls
    Radio,    // radio button; radios between two group starts exclude each other
    Check,    // check box
    Edit,     // single-line edit
    Spin,     // up-down arrows attached to the edit just before it
    Combo,    // drop-down list; its text holds the items, one per line
    Progress, // progress bar
    Icon,     // an icon resource; the text holds the resource number
};

// Style flags of a control in a template.
enum : unsigned {
    CS_HIDDEN = 0x01,   // created invisible
    CS_DISABLED = 0x02, // created disabled
    CS_CHECKED = 0x04,  // check box or radio starts checked
    CS_GROUP = 0x08,    // starts a new group (radio exclusion, keyboard group)
    CS_DEFAULT = 0x10,  // the default push button (Enter presses it)
    CS_CENTER = 0x20,   // static text centred
    CS_RIGHT = 0x40,    // static text right-aligned
    CS_SUNKEN = 0x80,   // static text with a sunken frame (a read-only value)
};

// The identifier of controls that no code refers to (labels, frames).
constexpr int kStaticId = -1;

// One control of a dialog template; geometry in dialog units.
struct CControlTemplate {
    int nId = kStaticId;
    EControlKind kind = EControlKind::Static;
    std::string strText;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned nStyle = 0;
};

// A dialog's layout: caption, client size in dialog units, the font whose
// metrics define the dialog unit, and the controls in tab order.
struct CDialogTemplate {
    int nId = 0;
    std::string strCaption;
    int cx = 0;
    int cy = 0;
    std::string strFont;
    int nPointSize = 8;
    std::vector<CControlTemplate> aControls;
};

// The application's dialog templates, by resource number. The layouts are
// data; the dialog classes add only the behaviour.
class CDialogTemplates {
public:
    enum : int {
        IDD_PANE = 172,
        IDD_FILE_FORMAT = 178,
        IDD_PROGRESS = 250,
        IDD_POD_SELECT = 252,
        IDD_SIGNAL_FILE_SAVE = 257,
        IDD_INPUT_SETUP = 174,
        IDD_DELETE_SEL = 179,
        IDD_OUTPUT_SETUP = 173,
        IDD_PATTERN_ROW = 176,
        IDD_PATTERN_EDIT = 253,
        IDD_ABOUT = 170,
        IDD_ACTION_BAR = 171,
    };

    // The template with that number, or nullptr when there is none.
    static const CDialogTemplate* Find(int id);
    // Every template, in ascending order of number.
    static const std::vector<CDialogTemplate>& All();
};

} // namespace varnel
