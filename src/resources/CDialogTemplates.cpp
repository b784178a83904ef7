#include "resources/CDialogTemplates.h"

#include <algorithm>

namespace varnel {

// The templates are tables laid out by hand, one control a line.
// clang-format off

namespace {

using K = EControlKind;

// The dialog font of every template; the builder substitutes the desktop's
// user-interface font, whose metrics then define the dialog unit.
const char* const kDialogFont = "MS Sans Serif";

CDialogTemplate FileFormatTemplate()
{
    return {CDialogTemplates::IDD_FILE_FORMAT, "File Format", 262, 184, kDialogFont, 8, {
        // What the file holds.
        {kStaticId, K::Static, "File Name: ", 7, 8, 78, 8, 0},
        {1211, K::Static, "", 87, 7, 168, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Sample bits", 7, 21, 78, 8, 0},
        {1212, K::Static, "", 87, 20, 50, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Post Trigger samples:", 7, 34, 78, 8, 0},
        {1213, K::Static, "", 87, 33, 50, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Pre Trigger samples:", 7, 47, 78, 8, 0},
        {1214, K::Static, "", 87, 46, 50, 10, CS_SUNKEN},
        // Which samples are read.
        {kStaticId, K::GroupBox, "Length option", 7, 62, 122, 68, 0},
        {kStaticId, K::Static, "From", 14, 76, 22, 8, 0},
        {1200, K::Radio, "Beginning", 40, 75, 84, 10, CS_GROUP},
        {1201, K::Radio, "Trigger point", 40, 88, 84, 10, CS_CHECKED},
        {kStaticId, K::Static, "To", 14, 105, 22, 8, CS_GROUP},
        {1205, K::Check, "End", 40, 104, 84, 10, CS_CHECKED | CS_GROUP},
        {1206, K::Edit, "", 40, 115, 72, 12, CS_DISABLED},
        {1207, K::Spin, "", 112, 115, 11, 12, CS_DISABLED},
        // How stored words become samples.
        {kStaticId, K::GroupBox, "Read option", 135, 62, 120, 68, 0},
        {1204, K::Radio, "Multiplexed data", 142, 77, 108, 10, CS_GROUP},
        {1202, K::Radio, "Straight sign extended", 142, 93, 108, 10, 0},
        {1203, K::Radio, "Straight zero filled", 142, 109, 108, 10, 0},
        // Which bits of each stored word are taken.
        {kStaticId, K::GroupBox, "Bits option", 7, 134, 248, 28, CS_GROUP},
        {kStaticId, K::Static, "Start bit", 14, 147, 36, 8, 0},
        {1208, K::Edit, "0", 52, 145, 38, 12, 0},
        {1209, K::Spin, "", 90, 145, 11, 12, 0},
        {kStaticId, K::Static, "Width", 124, 147, 26, 8, 0},
        {1210, K::Combo, "32 bits\n16 bits\n12 bits\n8   bits", 152, 145, 60, 60, 0},
        {1, K::Button, "OK", 151, 166, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 205, 166, 50, 14, 0},
    }};
}

CDialogTemplate ProgressTemplate()
{
    return {CDialogTemplates::IDD_PROGRESS, "Varnel", 246, 71, kDialogFont, 8, {
        {kStaticId, K::Icon, "128", 7, 3, 21, 20, 0},
        {1260, K::Static, "", 38, 3, 201, 9, 0},
        {1261, K::Static, "", 38, 14, 201, 17, 0},
        {1262, K::Progress, "", 7, 36, 232, 10, CS_HIDDEN},
        {1, K::Button, "Close", 86, 50, 50, 14, CS_DEFAULT},
    }};
}

// The extension of the save dialog for signal files: a strip under the
// file dialog's own controls.
CDialogTemplate SignalFileSaveTemplate()
{
    return {CDialogTemplates::IDD_SIGNAL_FILE_SAVE, "", 120, 14, kDialogFont, 8, {
        {1310, K::Check, "Time Column", 4, 2, 110, 10, CS_GROUP},
    }};
}

// A pane: its title strip with the size and close buttons, the control
// panel, and the place of the view frame below it.
CDialogTemplate PaneTemplate()
{
    return {CDialogTemplates::IDD_PANE, "", 180, 175, kDialogFont, 8, {
        {1030, K::Button, "SIZE_INC", 158, 0, 9, 9, 0},
        {1031, K::Button, "CLOSE", 169, 0, 9, 9, 0},
        {1035, K::Combo, "", 5, 11, 41, 60, CS_GROUP},
        {1036, K::Combo, "", 49, 11, 41, 40, 0},
        {1037, K::Combo, "AND\nOR\nNOT\nXOR\nFILL\nSHL\nSHR\nCounter", 93, 11, 41, 91, 0},
        {1038, K::Button, "Apply", 137, 11, 41, 12, CS_DEFAULT},
        {1039, K::Static, "Selection from", 7, 25, 46, 12, 0},
        {1040, K::Edit, "", 55, 25, 53, 12, 0},
        {1041, K::Static, "To", 111, 25, 10, 12, 0},
        {1042, K::Edit, "", 125, 25, 53, 12, 0},
        {1043, K::Static, "Mask:", 7, 38, 31, 12, 0},
        {1044, K::Edit, "", 39, 38, 139, 12, 0},
        {1045, K::Static, "Pattern ", 7, 51, 31, 12, CS_HIDDEN},
        {1046, K::Edit, "", 39, 51, 31, 12, CS_HIDDEN},
        {1047, K::Spin, "", 54, 51, 10, 12, CS_HIDDEN},
        {1048, K::Static, "of", 71, 51, 8, 12, CS_HIDDEN},
        {1049, K::Static, "12", 81, 51, 12, 12, CS_HIDDEN},
        {1050, K::Combo, "DWORD\nWORD\nBYTE\nBINARY\nDECIMAL", 129, 51, 49, 60, 0},
        {1051, K::Button, "TIME_DEC", 97, 51, 17, 14, 0},
        {1052, K::Button, "TIME_INC", 117, 51, 17, 14, 0},
        {1053, K::Button, "VOLT_DEC", 143, 51, 17, 14, 0},
        {1054, K::Button, "VOLT_INC", 161, 51, 17, 14, 0},
        {1060, K::Static, "", 0, 67, 180, 108, CS_HIDDEN | CS_DISABLED},
    }};
}

// Asks which pod of a pane a file is opened into or saved from.
CDialogTemplate PodSelectTemplate()
{
    return {CDialogTemplates::IDD_POD_SELECT, "Pod Selection", 170, 62, kDialogFont, 8, {
        {1282, K::Static, "Total pods in", 7, 8, 104, 8, 0},
        {1281, K::Static, "", 113, 7, 20, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Select the pod:", 7, 25, 104, 8, 0},
        {1280, K::Combo, "", 7, 36, 80, 60, CS_GROUP},
        {1, K::Button, "OK", 113, 24, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 113, 42, 50, 14, 0},
    }};
}

// The About box: the version, the maker's lines, the system summary and
// the boards with their driver versions.
CDialogTemplate AboutTemplate()
{
    return {CDialogTemplates::IDD_ABOUT, "About Varnel", 191, 207, kDialogFont, 8, {
        {kStaticId, K::Icon, "128", 11, 17, 21, 20, 0},
        {kStaticId, K::Static, "Varnel Software, Ver. ", 40, 10, 84, 8, 0},
        {1270, K::Static, "version", 125, 10, 60, 8, 0},
        {kStaticId, K::Static, "Sorel Labs Inc.", 40, 20, 145, 8, 0},
        {kStaticId, K::Static, "Digital output and input test software", 40, 30, 145, 8, 0},
        {kStaticId, K::Static, "for Pattrix and Sorel boards", 40, 40, 145, 8, 0},
        {kStaticId, K::Static, "Copyright (C) Sorel Labs Inc.", 40, 50, 145, 8, 0},
        {kStaticId, K::GroupBox, "System Information", 6, 67, 177, 109, 0},
        {kStaticId, K::Static, "Platform", 12, 81, 70, 8, 0},
        {1271, K::Static, "Windows", 85, 81, 95, 8, 0},
        {kStaticId, K::Static, "Processor", 12, 92, 70, 8, 0},
        {1272, K::Static, "80486", 85, 92, 95, 8, 0},
        {kStaticId, K::Static, "Total memory", 12, 102, 70, 8, 0},
        {1273, K::Static, "0 KB", 85, 102, 95, 8, 0},
        {kStaticId, K::Static, "Memory resource", 12, 113, 70, 8, 0},
        {1274, K::Static, "50% Free", 85, 113, 95, 8, 0},
        {kStaticId, K::Static, "Digital Output:", 13, 127, 70, 8, 0},
        {1276, K::Static, "0 pod", 85, 127, 95, 8, 0},
        {kStaticId, K::Static, "Driver version:", 25, 137, 58, 8, 0},
        {1275, K::Static, "n/a", 85, 137, 95, 8, 0},
        {kStaticId, K::Static, "Digital Input:", 13, 150, 70, 8, 0},
        {1278, K::Static, "0 pod", 85, 150, 95, 8, 0},
        {kStaticId, K::Static, "Driver version:", 27, 160, 56, 8, 0},
        {1277, K::Static, "n/a", 85, 160, 95, 8, 0},
        {1, K::Button, "OK", 70, 186, 50, 14, CS_DEFAULT | CS_GROUP},
    }};
}

// The action bar under the panes: the run buttons above, setup and compare
// below. 40029 is a check box drawn as a push button, 40027 and 40028 are
// picture buttons whose text names their pictures.
CDialogTemplate ActionBarTemplate()
{
    return {CDialogTemplates::IDD_ACTION_BAR, "", 360, 30, kDialogFont, 8, {
        {40020, K::Button, "Generate", 3, 1, 56, 13, 0},
        {40029, K::Check, "Sync Scroll", 66, 1, 56, 13, 0},
        {40023, K::Button, "Generate and Capture", 131, 1, 98, 13, 0},
        {40022, K::Button, "Manual Trigger", 237, 1, 56, 13, 0},
        {40021, K::Button, "Capture", 301, 1, 56, 13, 0},
        {40040, K::Button, "Setup Output", 3, 16, 56, 13, 0},
        {40027, K::Button, "COMP_NEXT", 66, 16, 37, 13, 0},
        {40028, K::Button, "COMP_PRE", 108, 16, 37, 13, 0},
        {40024, K::Button, "Compare", 157, 16, 56, 13, 0},
        {40025, K::Button, "Move Input to Output", 221, 16, 72, 13, 0},
        {40041, K::Button, "Setup Input", 301, 16, 56, 13, 0},
    }};
}

std::vector<CDialogTemplate> MakeTemplates()
{
    std::vector<CDialogTemplate> all{FileFormatTemplate(), ProgressTemplate(), SignalFileSaveTemplate(),
                                     PaneTemplate(), PodSelectTemplate(), AboutTemplate(), ActionBarTemplate()};
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.nId < b.nId; });
    return all;
}

} // namespace

const std::vector<CDialogTemplate>& CDialogTemplates::All()
{
    static const std::vector<CDialogTemplate> templates = MakeTemplates();
    return templates;
}

const CDialogTemplate* CDialogTemplates::Find(int id)
{
    for (const auto& t : All())
        if (t.nId == id)
            return &t;
    return nullptr;
}

// clang-format on

} // namespace varnel
