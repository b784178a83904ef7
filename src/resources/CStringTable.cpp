#include "resources/CStringTable.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>

#include "platform/Format.h"

namespace varnel {

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Sorted by id, without duplicates: Find relies on it.
constexpr StringEntry kStrings[] = {
    // The main window's default title
    {128, "Varnel"},

    // Command strings: status-bar prompt, line break, tooltip
    {40002, "Open an existing setup file\nOpen Setup"},
    {40003, "Save the setup file\nSave Setup"},
    {40004, "Save the setup file with a new file name\nSave Setup As"},
    {40020, "Start to generate digital output\nGenerate"},
    {40021, "Capture the digital input signal\nCapture"},
    {40022, "Press to manually trigger the board\nTrigger manually"},
    {40023, "Generate and capture simultaneously\nGenerate and Capture"},
    {40024, "Compare the digital output and digital input\nCompare"},
    {40025, "Move data from Input to output\nMove Input to Output"},
    {40027, "Go to next difference\nNext difference"},
    {40028, "Go to Previous difference\nPrevious difference"},
    {40029, "Synchronised scroll of Input and Output\nSync Scroll"},
    {40040, "Setup digital output parameters\nSetup Output"},
    {40041, "Setup digital input parameters\nSetup Input"},
    {40043, "Setup compare operation parameters\nSetup compare"},
    {40065, "Show or hide the digital Output pane window\nOutput"},
    {40066, "Show or hide the digital Input pane window\nInput"},
    {40080, "Delete the selection\nDelete"},
    {40081, "Select the entire data\nSelect all"},
    {40091, "Zoom the selected area to its maximum size\nZoom In"},
    {40092, "Zoom the window to its previous size\nZoom Out"},
    {40093, "Show the whole data in the window\nZoom to Fit"},
    {40120, "Find a pod's value or a channel's edge in the timing view\nFind"},
    {40121, "Find the next match of the last search\nFind Next"},
    {40122, "Find the previous match of the last search\nFind Previous"},

    // Status bar message pane when idle
    {57345, "For Help, press F1"},

    // Main window titles (also searched for by the single-instance check)
    {57500, "Varnel - Output/Input"},
    {57501, "Varnel - Output"},
    {57502, "Varnel - Input"},
    {57503, "Varnel - Demo"},

    // Demonstration notice: message and title line
    {57504, "None of Sorel Digital Output/Input board found,\nVarnel will run in DEMO mode!"},
    {57505, "Initialization"},

    // Command strings of the file, edit, help and view commands
    {57601, "Open an existing signal file\nOpen"},
    {57603, "Save the signal file\nSave"},
    {57604, "Save the signal file with a new name\nSave As"},
    {57632, "Clear the selection\nClear"},
    {57634, "Copy the selection and put it on the Clipboard\nCopy"},
    {57635, "Cut the selection and put it on the Clipboard\nCut"},
    {57637, "Insert Clipboard contents\nPaste"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {57667, "List Help topics\nHelp Topics"},
    {57669, "Display help for clicked on buttons, menus and windows\nHelp"},
    {57670, "Display help for current task or command\nHelp"},

    // Status bar key indicators
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},

    // Saving progress: KB written, KB total, minutes, seconds
    {59147, "%u K of %u K saved,\nTime used = %u minute %u second"},

    // Compare and Move Input to Output progress texts
    {59150, "Please wait ..."},
    {59151, "Please wait ... Done !"},
    {59152, "Move data from Digital Input to Digital Output"},
    {59153, "Compare the data between Digital input and Digital output"},
    {59154, "No differences found."},
    {59155, "Differences found."},
    {59156, "No more differences found."},

    // Status bar toggle command string
    {59393, "Show or hide the status bar\nToggle StatusBar"},

    // Pane captions
    {61204, "Digital Output"},
    {61205, "Digital Input"},

    // Pane control panel: draw modes, time modes, record caption
    {61207, "Digital"},
    {61208, "List"},
    {61209, "Timing"},
    {61210, "State"},
    {61211, "Records"},
    {61212, "Analog"},

    // Action bar labels
    {61215, "Stop"},
    {61216, "Generate"},
    {61217, "Capture"},
    {61218, "Compare"},
    {61219, "Generate and Capture"},
    {61220, "Clear"},

    // List view top bar captions
    {61221, "Location(H)"},
    {61222, "Location"},
    {61223, "Pod"},

    // Setup Digital Input: board role, board modes, signal type, time-out
    {61224, "Master Board"},
    {61225, "Slave Board"},
    {61226, "8 bit mode"},
    {61227, "16 bit mode"},
    {61228, "32 bit mode"},
    {61231, "Single ended"},
    {61232, "Differential"},
    {61233, "No Timeout"},

    // Input board status texts
    {61236, "Ready"},
    {61237, "Triggered"},
    {61238, "Auto"},
    {61239, "Waiting"},
    {61240, "Busy"},
    {61242, "Saving..."},

    // Trigger sources
    {61243, "Manual Trigger"},
    {61244, "Software Trigger"},
    {61245, "External Trigger"},

    // Results of opening a signal file (61252, a cancelled dialog, has no text)
    {61250, "File opened OK!"},
    {61251, "File could not be opened!"},
    {61253, "File could not be found!"},
    {61254, "This file does not comply with Sorel signal format.\nVarnel can not open this document!"},

    // Result of opening a setup file that is not one
    {61257, "This file does not comply with Sorel Setup file format.\nVarnel can not open this document!"},

    // Input board refusals
    {61258, "Can not open signal file for digital input pod."},

    // Data transfer methods of the input board
    {61270, "Memory read (sample by sample)"},
    {61271, "Block transfer (Slave mode)"},
    {61272, "Block transfer (bus mastering)"},
    {61273, "Trigger view transfer (Slave mode)"},
    {61274, "Trigger view transfer (Bus mastering)"},
    {61275, "Real time transfer"},

    {61276, "Memory allocation error !"},
    {61277, "This kind of operation is not supported by Digital Input Board!"},

    // Logic families of the input range
    {61278, "TTL"},
    {61279, "CMOS"},
    {61280, "ECL"},
    {61281, "PECL"},
    {61283, "User"},

    // Notice before opening a large signal file read-only in mapped mode
    {61284, "The selected signal file will be opened in read-only file mapping mode.\n"
            "A small portion of the file will be mapped to the view window.\n"
            "\n"
            "Modifications can only be made to the data currently in the view window \n"
            "and will be lost if you scroll a new portion of the file into view."},

    // Saving to disk: progress title, and the free-space refusal (drive root, KB)
    {61285, "Saving file to disk.  Please wait..."},
    {61286, "Drive <%s> does not have enough free space for a %dKB file. "},

    // Text file line formats: value only, and time plus value
    {61294, "%.10u\n"},
    {61295, "%.9f\t%.10u\n"},

    // The manual beside the application, and the message when it cannot be opened
    {61296, "Varnel.pdf"},
    {61297, "Sorry, you need to install a program that opens PDF files."},
};

constexpr bool IsStrictlyAscending()
{
    return std::adjacent_find(std::begin(kStrings), std::end(kStrings), [](const StringEntry& a, const StringEntry& b) {
               return a.id >= b.id;
           }) == std::end(kStrings);
}
static_assert(IsStrictlyAscending(), "string ids must be ascending and unique");

} // namespace

const char* CStringTable::Find(int id)
{
    const auto* end = std::end(kStrings);
    const auto* it =
        std::lower_bound(std::begin(kStrings), end, id, [](const StringEntry& e, int key) { return e.id < key; });
    return (it != end && it->id == id) ? it->text : nullptr;
}

std::string CStringTable::Load(int id)
{
    const char* text = Find(id);
    return text ? std::string(text) : std::string();
}

const char* CStringTable::Text(int id)
{
    const char* text = Find(id);
    return text ? text : "";
}

std::string CStringTable::Format(int id, ...)
{
    va_list args;
    va_start(args, id);
    std::string text = FormatV(Text(id), args);
    va_end(args);
    return text;
}

std::size_t CStringTable::Count()
{
    return std::size(kStrings);
}

int CStringTable::IdAt(std::size_t i)
{
    return i < std::size(kStrings) ? kStrings[i].id : 0;
}

} // namespace varnel
