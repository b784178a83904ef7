/*
 * Holds every dialog layout as a hand-written table and serves it by id. Each template gives its
 * id, caption, width and height, font name and size, then one entry per control: id, kind, text,
 * x, y, width and height in dialog units, and CS_ style flags. MakeTemplates gathers them once, on
 * the first call of All, sorted by id, and Find scans that list. The GUI classes fetch their
 * controls by the numbers used here, so a changed id must change in both places, as with
 * CFileFormatDlg's IDC_ values and CSignalFileDlg's IDC_TIME_COLUMN.
 */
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

// Control ids 1200 to 1214 are CFileFormatDlg's IDC_ values, which that dialog looks up by number.
// Its start state comes from here: Trigger point is checked, End is checked, and the end edit and
// its spin are disabled until UpdateEndField enables the edit once End is unchecked. Each run of
// radio buttons in this file starts with a CS_GROUP entry.
CDialogTemplate FileFormatTemplate()
{
    // The Width combo lists its items separated by '\n' in the order 32, 16, 12, 8, the order of
    // kWidths and WidthItem in CFileFormatDlg, so item 1 yields a width of 16. Entries with
    // kStaticId all share one id and cannot be fetched one by one, so a control the code must
    // reach needs its own id.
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

// The progress bar 1262 starts hidden. The two empty statics 1260 and 1261 sit one above the
// other, the second 17 units high against the first's 9. Wherever id 1 appears in this file it
// carries CS_DEFAULT, whether it is labelled OK or Close, and id 2 is always Cancel.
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
    // Check box 1310 is the strip's only control, and it must stay equal to
    // CSignalFileDlg::IDC_TIME_COLUMN, since TimeColumnBox fetches it by that number. The strip is
    // 120 by 14 units, with the box inset by 4 and 2.
    return {CDialogTemplates::IDD_SIGNAL_FILE_SAVE, "", 120, 14, kDialogFont, 8, {
        {1310, K::Check, "Time Column", 4, 2, 110, 10, CS_GROUP},
    }};
}

// A pane: its title strip with the size and close buttons, the control
// panel, and the place of the view frame below it.
CDialogTemplate PaneTemplate()
{
    // Controls are listed by on-screen row: the two title buttons at y 0, the three combos and
    // Apply at y 11, the selection edits at y 25, the mask at y 38, and the pattern, time and volt
    // controls at y 51. The last entry, 1060, is the hidden, disabled placeholder for the rest: it
    // starts at y 67 and is 108 high, so it ends at 175, the template's height, and it spans the
    // full width of 180.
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
    // OK and Cancel stand in a right-hand column at x 113, beside the count label and the pod
    // combo; the combo's text is empty, so the template gives it no items.
    return {CDialogTemplates::IDD_POD_SELECT, "Pod Selection", 170, 62, kDialogFont, 8, {
        {1282, K::Static, "Total pods in", 7, 8, 104, 8, 0},
        {1281, K::Static, "", 113, 7, 20, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Select the pod:", 7, 25, 104, 8, 0},
        {1280, K::Combo, "", 7, 36, 80, 60, CS_GROUP},
        {1, K::Button, "OK", 113, 24, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 113, 42, 50, 14, 0},
    }};
}

// Compare setting: where the comparison starts, its length and width, and
// the two panes' widths and (unused) start bits.
CDialogTemplate CompareTemplate()
{
    // Both start-bit edits, 1248 and 1250, start disabled along with their spins 1249 and 1251.
    // The two data widths, 1253 and 1254, are sunken statics that only display values. Each spin
    // starts at its edit's right edge, for example 115 + 89 = 204 for the length.
    return {CDialogTemplates::IDD_COMPARE, "Compare setting", 222, 134, kDialogFont, 8, {
        {kStaticId, K::GroupBox, "Compare", 7, 7, 100, 42, 0},
        {1240, K::Radio, "From zero", 14, 19, 86, 10, CS_GROUP},
        {1241, K::Radio, "From present", 14, 33, 86, 10, 0},
        {kStaticId, K::Static, "Compare Length", 115, 9, 100, 8, CS_GROUP},
        {1244, K::Edit, "", 115, 19, 89, 12, CS_GROUP},
        {1245, K::Spin, "", 204, 19, 11, 12, 0},
        {kStaticId, K::Static, "Compare data width", 115, 35, 100, 8, CS_GROUP},
        {1246, K::Edit, "", 115, 45, 40, 12, CS_GROUP},
        {1247, K::Spin, "", 155, 45, 11, 12, 0},
        {kStaticId, K::GroupBox, "Output data", 7, 64, 100, 44, CS_GROUP},
        {kStaticId, K::Static, "Data width", 14, 77, 44, 8, 0},
        {1253, K::Static, "", 60, 76, 40, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Start bit", 14, 92, 44, 8, 0},
        {1248, K::Edit, "", 60, 90, 29, 12, CS_DISABLED | CS_GROUP},
        {1249, K::Spin, "", 89, 90, 11, 12, CS_DISABLED},
        {kStaticId, K::GroupBox, "Input data", 115, 64, 100, 44, CS_GROUP},
        {kStaticId, K::Static, "Data width", 122, 77, 44, 8, 0},
        {1254, K::Static, "", 168, 76, 40, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Start bit", 122, 92, 44, 8, 0},
        {1250, K::Edit, "", 168, 90, 29, 12, CS_DISABLED | CS_GROUP},
        {1251, K::Spin, "", 197, 90, 11, 12, CS_DISABLED},
        {1, K::Button, "OK", 57, 114, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 115, 114, 50, 14, 0},
    }};
}

// Setup Digital Input: the settings of each board of the input chain. The
// multiple-record controls show only for a board that can take several
// records; the external clock delay stays hidden.
CDialogTemplate InputSetupTemplate()
{
    // The layout has two columns. The Board, Data Transfer, mode, range and Acquisition groups
    // fill x 7 to 165, and the Trigger and Clock groups fill x 171 to 333. Each spin is placed at
    // its edit's x plus its width, for example 226 + 52 = 278 for Pre Trigger, and 248 + 36 = 284
    // for the multiple-record count.
    return {CDialogTemplates::IDD_INPUT_SETUP, "Setup Digital Input", 340, 220, kDialogFont, 8, {
        // The board shown and its figures.
        {kStaticId, K::GroupBox, "Board", 7, 4, 158, 112, 0},
        {1151, K::Combo, "", 14, 15, 66, 60, CS_GROUP},
        {1150, K::Static, "", 86, 16, 72, 10, CS_SUNKEN},
        {1152, K::Static, "", 14, 32, 144, 8, 0},
        {kStaticId, K::Static, "Index:", 14, 47, 48, 8, 0},
        {1153, K::Static, "", 66, 46, 56, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Segment:", 14, 61, 48, 8, 0},
        {1154, K::Static, "", 66, 60, 56, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Memory:", 14, 75, 48, 8, 0},
        {1155, K::Static, "", 66, 74, 56, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Samples", 126, 75, 32, 8, 0},
        {kStaticId, K::Static, "Data width:", 14, 89, 48, 8, 0},
        {1156, K::Static, "", 66, 88, 56, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Bits", 126, 89, 32, 8, 0},
        {kStaticId, K::Static, "Signal type:", 14, 103, 48, 8, 0},
        {1157, K::Static, "", 66, 102, 56, 10, CS_SUNKEN},
        // How the board reads.
        {kStaticId, K::GroupBox, "Data Transfer", 7, 120, 158, 28, 0},
        {1160, K::Combo, "", 14, 131, 144, 60, CS_GROUP},
        {kStaticId, K::GroupBox, "Board Mode", 7, 152, 76, 28, 0},
        {1161, K::Combo, "", 14, 163, 62, 60, CS_GROUP},
        {kStaticId, K::GroupBox, "Input Range", 89, 152, 76, 28, 0},
        {1309, K::Combo, "", 96, 163, 62, 60, CS_GROUP},
        // Acquisitions per Capture command.
        {kStaticId, K::GroupBox, "Acquisition", 7, 184, 158, 28, 0},
        {1166, K::Radio, "Continuous", 14, 196, 60, 10, CS_GROUP},
        {1167, K::Radio, "One shot", 86, 196, 60, 10, 0},
        // The trigger.
        {kStaticId, K::GroupBox, "Trigger", 171, 4, 162, 96, 0},
        {kStaticId, K::Static, "Source", 178, 17, 46, 8, 0},
        {1171, K::Combo, "", 226, 15, 96, 60, CS_GROUP},
        {kStaticId, K::Static, "Slope", 178, 33, 46, 8, 0},
        {1172, K::Radio, "Positive", 226, 32, 46, 10, CS_GROUP},
        {1173, K::Radio, "Negative", 274, 32, 48, 10, 0},
        {kStaticId, K::Static, "Pre Trigger", 178, 50, 46, 8, CS_GROUP},
        {1178, K::Edit, "", 226, 48, 52, 12, 0},
        {1179, K::Spin, "", 278, 48, 10, 12, 0},
        {1184, K::Static, "Samples", 292, 50, 38, 8, 0},
        {kStaticId, K::Static, "Post Trigger", 178, 66, 46, 8, 0},
        {1180, K::Edit, "", 226, 64, 52, 12, 0},
        {1181, K::Spin, "", 278, 64, 10, 12, 0},
        {kStaticId, K::Static, "Samples", 292, 66, 38, 8, 0},
        {kStaticId, K::Static, "Timeout", 178, 82, 46, 8, 0},
        {1182, K::Edit, "", 226, 80, 52, 12, 0},
        {1183, K::Spin, "", 278, 80, 10, 12, 0},
        {kStaticId, K::Static, "ms", 292, 82, 38, 8, 0},
        // The sample clock.
        {kStaticId, K::GroupBox, "Clock", 171, 104, 162, 76, 0},
        {kStaticId, K::Static, "Clock source", 178, 117, 46, 8, 0},
        {1190, K::Combo, "", 226, 115, 96, 60, CS_GROUP},
        {kStaticId, K::Static, "Edge", 178, 133, 46, 8, 0},
        {1191, K::Radio, "Rising", 226, 132, 46, 10, CS_GROUP},
        {1192, K::Radio, "Falling", 274, 132, 48, 10, 0},
        {kStaticId, K::Static, "Ext Rate", 178, 150, 46, 8, CS_GROUP},
        {1195, K::Edit, "", 226, 148, 62, 12, 0},
        {kStaticId, K::Static, "Hz", 292, 150, 38, 8, 0},
        {kStaticId, K::Static, "Ext Delay", 178, 166, 46, 8, CS_HIDDEN},
        {1196, K::Edit, "", 226, 164, 62, 12, CS_HIDDEN},
        // Several records per capture, on boards that can take them.
        {1162, K::Check, "Multiple record", 178, 184, 68, 10, CS_GROUP | CS_HIDDEN | CS_DISABLED},
        {1163, K::Edit, "", 248, 183, 36, 12, CS_HIDDEN | CS_DISABLED},
        {1164, K::Spin, "", 284, 183, 10, 12, CS_HIDDEN | CS_DISABLED},
        {1165, K::Static, "", 298, 184, 35, 10, CS_SUNKEN | CS_HIDDEN},
        {1, K::Button, "OK", 229, 200, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 283, 200, 50, 14, 0},
    }};
}

// One row of the pattern editors' list: enable, position, name, length and
// the hidden iteration. Rows are 14 units high inside the list.
CDialogTemplate PatternRowTemplate()
{
    // Row x positions are inside the list, which both editors place at x 7. So the check at 8,
    // index at 30, name at 56 and length edit at 156 land at 15, 37, 63 and 163, under the
    // captions at 7, 37, 64 and 164. The iteration edit 1121 and its spin 1122 start hidden.
    return {CDialogTemplates::IDD_PATTERN_ROW, "", 246, 16, kDialogFont, 8, {
        {1116, K::Check, "", 8, 2, 10, 10, CS_GROUP},
        {1117, K::Static, "", 30, 3, 20, 8, CS_CENTER},
        {1118, K::Static, "", 56, 3, 96, 8, 0},
        {1119, K::Edit, "", 156, 1, 54, 12, CS_GROUP},
        {1120, K::Spin, "", 210, 1, 10, 12, 0},
        {1121, K::Edit, "", 224, 1, 12, 12, CS_HIDDEN | CS_DISABLED},
        {1122, K::Spin, "", 236, 1, 8, 12, CS_HIDDEN},
    }};
}

// The column captions above a pattern list placed at (7, y + 10).
std::vector<CControlTemplate> PatternListCaptions(int y)
{
    // The captions sit 10 units above the list: PatternEditTemplate passes 6 for a list at y 16,
    // and OutputSetupTemplate passes 7 for a list at y 17.
    return {
        {kStaticId, K::Static, "Enable", 7, y, 28, 8, CS_CENTER},
        {kStaticId, K::Static, "Index", 37, y, 22, 8, CS_CENTER},
        {kStaticId, K::Static, "Pattern", 64, y, 90, 8, 0},
        {kStaticId, K::Static, "Length", 164, y, 60, 8, 0},
    };
}

CDialogTemplate PatternEditTemplate()
{
    // The captions come first in the control list, and the other controls are appended after them
    // with insert.
    CDialogTemplate t{CDialogTemplates::IDD_PATTERN_EDIT, "Pattern edit", 336, 135, kDialogFont, 8,
                      PatternListCaptions(6)};
    t.aControls.insert(t.aControls.end(), {
        {1110, K::Static, "", 7, 16, 262, 112, CS_GROUP},
        {1111, K::Button, "Insert", 275, 16, 54, 14, CS_GROUP},
        {1112, K::Button, "Delete", 275, 34, 54, 14, CS_DISABLED},
        {1114, K::Button, "", 275, 52, 54, 14, CS_DISABLED},
        {1115, K::Button, "", 275, 70, 54, 14, CS_DISABLED},
        {1139, K::Button, "Properties...", 275, 88, 54, 14, CS_DISABLED},
        {1, K::Button, "Close", 275, 114, 54, 14, CS_DEFAULT | CS_GROUP},
    });
    return t;
}

// The output board chain: the pattern list of the board shown, its place in
// the chain, and the trigger, clock and output settings.
CDialogTemplate OutputSetupTemplate()
{
    // Ids are shared with PatternEditTemplate, but not always their meaning. Here 1113 is Insert
    // and 1111 is Replace, while in the pattern editor 1111 is Insert. Delete, 1114 and 1115 start
    // enabled here and disabled there, and Properties 1139 is hidden here but only disabled there.
    // The list 1110 has the same size in both, 262 by 112.
    CDialogTemplate t{CDialogTemplates::IDD_OUTPUT_SETUP, "Setup Digital Output", 456, 262, kDialogFont, 8,
                      PatternListCaptions(7)};
    t.aControls.insert(t.aControls.end(), {
        {1110, K::Static, "", 7, 17, 262, 112, CS_GROUP},
        {1113, K::Button, "Insert", 275, 17, 54, 14, CS_GROUP},
        {1111, K::Button, "Replace", 275, 35, 54, 14, 0},
        {1112, K::Button, "Delete", 275, 53, 54, 14, 0},
        {1114, K::Button, "", 275, 75, 54, 14, 0},
        {1115, K::Button, "", 275, 93, 54, 14, 0},
        {1139, K::Button, "Properties...", 275, 115, 54, 14, CS_HIDDEN},
        // The board shown.
        {kStaticId, K::GroupBox, "Board", 336, 7, 113, 122, 0},
        {1101, K::Combo, "", 342, 18, 101, 60, CS_GROUP},
        {1100, K::Static, "", 342, 36, 101, 10, CS_SUNKEN},
        {1102, K::Static, "", 342, 50, 101, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Index:", 342, 66, 38, 8, 0},
        {1103, K::Static, "", 382, 65, 42, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Segment:", 342, 80, 38, 8, 0},
        {1104, K::Static, "", 382, 79, 42, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Memory:", 342, 94, 38, 8, 0},
        {1105, K::Static, "", 382, 93, 26, 10, CS_SUNKEN},
        {kStaticId, K::Static, "Samples", 411, 94, 32, 8, 0},
        // Trigger.
        {kStaticId, K::GroupBox, "Trigger", 7, 135, 160, 90, 0},
        {kStaticId, K::Static, "Source:", 13, 149, 42, 8, 0},
        {1138, K::Combo, "", 57, 147, 103, 60, CS_GROUP},
        {kStaticId, K::Static, "Slope:", 13, 166, 42, 8, 0},
        {1126, K::Radio, "Positive", 57, 165, 48, 10, CS_GROUP},
        {1127, K::Radio, "Negative", 107, 165, 53, 10, 0},
        {kStaticId, K::Static, "Impedance:", 13, 183, 42, 8, 0},
        {1129, K::Radio, "1 MOhm", 57, 182, 48, 10, CS_GROUP},
        {1128, K::Radio, "50 Ohm", 107, 182, 53, 10, 0},
        {kStaticId, K::Static, "Level:", 13, 203, 42, 8, 0},
        {1130, K::Edit, "", 57, 201, 40, 12, CS_GROUP},
        {1131, K::Spin, "", 97, 201, 10, 12, 0},
        {kStaticId, K::Static, "V", 110, 203, 10, 8, 0},
        // Clock.
        {kStaticId, K::GroupBox, "Clock", 172, 135, 150, 90, 0},
        {kStaticId, K::Static, "Source:", 178, 149, 42, 8, 0},
        {1132, K::Combo, "", 222, 147, 94, 60, CS_GROUP},
        {kStaticId, K::Static, "Impedance:", 178, 166, 42, 8, 0},
        {1133, K::Radio, "1 MOhm", 222, 165, 46, 10, CS_GROUP},
        {1134, K::Radio, "50 Ohm", 270, 165, 46, 10, 0},
        {kStaticId, K::Static, "Level:", 178, 186, 42, 8, 0},
        {1135, K::Edit, "", 222, 184, 40, 12, CS_GROUP},
        {1136, K::Spin, "", 262, 184, 10, 12, 0},
        {kStaticId, K::Static, "V", 275, 186, 10, 8, 0},
        // Output.
        {kStaticId, K::GroupBox, "Output", 327, 135, 122, 90, 0},
        {kStaticId, K::Static, "Outer loop:", 333, 149, 46, 8, 0},
        {1106, K::Edit, "", 381, 147, 52, 12, CS_GROUP},
        {1137, K::Spin, "", 433, 147, 10, 12, 0},
        {kStaticId, K::Static, "Sync out:", 333, 166, 46, 8, 0},
        {1107, K::Combo, "", 381, 164, 62, 60, CS_GROUP},
        {1, K::Button, "OK", 345, 236, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 399, 236, 50, 14, 0},
    });
    return t;
}

// The About box: the version, the maker's lines, the system summary and
// the boards with their driver versions.
CDialogTemplate AboutTemplate()
{
    // The numbered statics 1270 to 1278 carry initial texts; the other labels use kStaticId. The
    // driver lines are indented to x 25 and 27 under their board lines at 13, and every value is
    // aligned at x 85.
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
    // Two rows of buttons 13 units high, at y 1 and y 16, in a bar 30 units high. Both rows end at
    // x 357, 3 units inside the bar's width of 360, since Capture and Setup Input each start at
    // 301 and are 56 wide.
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

// "Delete selection": how the cells of a block that covers only part of the
// pods' bits are removed.
CDialogTemplate DeleteSelTemplate()
{
    // OK and Cancel come first in the list although they stand at the bottom right. Clear
    // selection, 1224, is checked at start. The unnamed statics 1220 to 1223 hold the start and
    // end pod and bit, placed at x 54 and 81 beside the Pod and Bit labels.
    return {CDialogTemplates::IDD_DELETE_SEL, "Delete selection", 162, 110, kDialogFont, 8, {
        {1, K::Button, "OK", 105, 70, 50, 14, CS_DEFAULT | CS_GROUP},
        {2, K::Button, "Cancel", 105, 89, 50, 14, 0},
        {kStaticId, K::Static, "Start:", 6, 7, 18, 8, 0},
        {kStaticId, K::Static, "Pod", 35, 7, 16, 8, 0},
        {1220, K::Static, "", 54, 7, 9, 8, 0},
        {kStaticId, K::Static, "Bit", 68, 7, 12, 8, 0},
        {1221, K::Static, "", 81, 7, 11, 8, 0},
        {kStaticId, K::Static, "End:", 6, 19, 16, 8, 0},
        {kStaticId, K::Static, "Pod", 35, 19, 16, 8, 0},
        {1222, K::Static, "", 54, 19, 9, 8, 0},
        {kStaticId, K::Static, "Bit", 68, 19, 12, 8, 0},
        {1223, K::Static, "", 81, 19, 11, 8, 0},
        {1224, K::Radio, "Clear selection", 6, 37, 62, 10, CS_GROUP | CS_CHECKED},
        {1225, K::Radio, "Shift cell left", 6, 51, 65, 10, 0},
        {1226, K::Radio, "Shift cell right", 6, 65, 69, 10, 0},
        {1227, K::Radio, "Move cell up", 6, 79, 65, 10, 0},
        {1228, K::Radio, "Move cell down", 6, 93, 76, 10, 0},
    }};
}

// Each template function builds a fresh value; the order here does not matter, since the list is
// sorted next.
std::vector<CDialogTemplate> MakeTemplates()
{
    std::vector<CDialogTemplate> all{
        FileFormatTemplate(),
        ProgressTemplate(),
        SignalFileSaveTemplate(),
        PaneTemplate(),
        PodSelectTemplate(),
        CompareTemplate(),
        InputSetupTemplate(),
        PatternRowTemplate(),
        PatternEditTemplate(),
        OutputSetupTemplate(),
        AboutTemplate(),
        ActionBarTemplate(),
        DeleteSelTemplate(),
    };
    // Sorting by id makes All return the templates in ascending id order. Ids must be unique:
    // std::sort does not keep the order of equal ids, so Find would return whichever of them comes
    // first.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.nId < b.nId; });
    return all;
}

} // namespace

const std::vector<CDialogTemplate>& CDialogTemplates::All()
{
    // The function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe. The vector lives until the program exits, so the pointers Find returns stay
    // valid.
    static const std::vector<CDialogTemplate> templates = MakeTemplates();
    return templates;
}

const CDialogTemplate* CDialogTemplates::Find(int id)
{
    // A linear scan over the sorted list, returning nullptr when no template has the id.
    for (const auto& t : All())
        if (t.nId == id)
            return &t;
    return nullptr;
}

// clang-format on

} // namespace varnel
