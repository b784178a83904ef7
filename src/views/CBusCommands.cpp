/*
 * Turns the pod and group menu commands into changes of a bus's PodDisplay in a CChannelTable.
 * After works out the display a command would produce, and Set writes it back. Apply, IsChecked,
 * Cycle and ToggleRadix are all built on that pair. Label and Describe turn the current display
 * into text.
 */
#include "views/CBusCommands.h"

#include "platform/Format.h"
#include "views/CChannelTable.h"

#include <algorithm>

namespace varnel {

namespace {

constexpr CBusCommands::Item kItems[] = {
    {"Pod as Bi&ts", CBusCommands::ID_BITS},         {"Pod as B&us", CBusCommands::ID_BUS},
    {"Pod as Bus a&nd Bits", CBusCommands::ID_BOTH}, {"Bus in He&x", CBusCommands::ID_HEX},
    {"Bus in &Decimal", CBusCommands::ID_DEC},
};

// In the group menu ID_BITS is labelled as removal and comes last, because Set treats Bits mode
// for a group as removing it.
constexpr CBusCommands::Item kGroupItems[] = {
    {"Group as B&us", CBusCommands::ID_BUS},  {"Group as Bus a&nd Bits", CBusCommands::ID_BOTH},
    {"Bus in He&x", CBusCommands::ID_HEX},    {"Bus in &Decimal", CBusCommands::ID_DEC},
    {"&Remove Group", CBusCommands::ID_BITS},
};

// The display after command id.
PodDisplay After(PodDisplay display, int id)
{
    // An unknown id leaves the display unchanged, so Set then reports no change.
    switch (id) {
    case CBusCommands::ID_BITS:
        display.eMode = BusMode::Bits;
        break;
    case CBusCommands::ID_BUS:
        display.eMode = BusMode::Bus;
        break;
    case CBusCommands::ID_BOTH:
        display.eMode = BusMode::Both;
        break;
    case CBusCommands::ID_HEX:
    case CBusCommands::ID_DEC:
        // HEX and DEC change only the radix and keep the mode.
        display.bHex = id == CBusCommands::ID_HEX;
        break;
    default:
        break;
    }
    return display;
}

bool Set(CChannelTable& table, BusRef bus, const PodDisplay& display)
{
    // Returning false when nothing would differ lets Apply report only real changes.
    if (!bus.IsValid() || display == table.GetBusDisplay(bus))
        return false;
    if (bus.nGroup >= 0 && display.eMode == BusMode::Bits) {
        // Showing a group's channels as bits alone is removing the group.
        const int before = table.GetGroupCount();
        table.RemoveGroup(bus.nGroup);
        return table.GetGroupCount() < before;
    }
    table.SetBusDisplay(bus, display);
    // The display is read back because the table may not take it as given; success means the
    // stored display now matches.
    return table.GetBusDisplay(bus) == display;
}

} // namespace

std::span<const CBusCommands::Item> CBusCommands::Items(bool group)
{
    if (group)
        return kGroupItems;
    return kItems;
}

bool CBusCommands::IsBusCommand(int id)
{
    // The range covers ID_BITS through ID_DEC only, so ID_GROUP falls outside it and is never
    // applied here.
    return id >= ID_BITS && id <= ID_DEC;
}

bool CBusCommands::Apply(CChannelTable& table, BusRef bus, int id)
{
    return IsBusCommand(id) && Set(table, bus, After(table.GetBusDisplay(bus), id));
}

bool CBusCommands::IsChecked(const CChannelTable& table, BusRef bus, int id)
{
    // For a group ID_BITS removes the group, so it never shows as checked.
    if (bus.nGroup >= 0 && id == ID_BITS)
        return false;
    // An item is checked when applying it would change nothing. For example, a pod in Bus mode
    // checks ID_BUS, and bHex set checks ID_HEX.
    return IsBusCommand(id) && After(table.GetBusDisplay(bus), id) == table.GetBusDisplay(bus);
}

bool CBusCommands::Cycle(CChannelTable& table, BusRef bus)
{
    const BusMode mode = table.GetBusDisplay(bus).eMode;
    // A group alternates between Bus and Both and never gets ID_BITS, which would remove it.
    if (bus.nGroup >= 0)
        return Apply(table, bus, mode == BusMode::Bus ? ID_BOTH : ID_BUS);
    return Apply(table, bus, mode == BusMode::Bits ? ID_BUS : mode == BusMode::Bus ? ID_BOTH : ID_BITS);
}

bool CBusCommands::ToggleRadix(CChannelTable& table, BusRef bus)
{
    return Apply(table, bus, table.GetBusDisplay(bus).bHex ? ID_DEC : ID_HEX);
}

int CBusCommands::NewGroup(CChannelTable& table, const std::string& name, const std::vector<int>& chosen,
                           bool highestFirst, bool beside, bool hex)
{
    std::vector<int> channels = chosen;
    // Reversing puts the dialog's first chosen channel last in the list AddGroup receives.
    if (highestFirst)
        std::reverse(channels.begin(), channels.end());
    const int group = table.AddGroup(name, channels, beside ? BusMode::Both : BusMode::Bus);
    // The radix is set only once the group exists; a failed add returns -1 untouched.
    if (group >= 0) {
        PodDisplay display = table.GetBusDisplay(BusRef::Group(group));
        display.bHex = hex;
        table.SetBusDisplay(BusRef::Group(group), display);
    }
    return group;
}

std::string CBusCommands::Label(const CChannelTable& table, BusRef bus)
{
    const char* radix = table.GetBusDisplay(bus).bHex ? "hex" : "dec";
    if (const ChannelGroup* g = table.GetGroup(bus.nGroup))
        return g->szName + " " + radix;
    return Format("Pod %d %s", bus.nPod, radix);
}

std::string CBusCommands::Describe(const CChannelTable& table, BusRef bus)
{
    const PodDisplay d = table.GetBusDisplay(bus);
    const char* radix = d.eMode == BusMode::Bits ? "" : d.bHex ? " in hexadecimal" : " in decimal";
    if (const ChannelGroup* g = table.GetGroup(bus.nGroup)) {
        const char* mode = d.eMode == BusMode::Both ? "beside its channels" : "as a bus";
        return Format("Bus %s shown %s%s", g->szName.c_str(), mode, radix);
    }
    // A bus that names neither a group nor a pod yields an empty text.
    if (bus.nPod < 0)
        return {};
    static const char* const kMode[] = {"its bits", "a bus", "a bus and its bits"};
    // kMode is indexed by BusMode's underlying value; a Bits display gets no radix suffix.
    return Format("Pod %d shown as %s%s", bus.nPod, kMode[static_cast<int>(d.eMode)], radix);
}

} // namespace varnel
