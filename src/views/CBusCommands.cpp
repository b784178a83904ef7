#include "views/CBusCommands.h"

#include "views/CChannelTable.h"

namespace varnel {

namespace {

constexpr CBusCommands::Item kItems[] = {
    {"Pod as Bi&ts", CBusCommands::ID_BITS},         {"Pod as B&us", CBusCommands::ID_BUS},
    {"Pod as Bus a&nd Bits", CBusCommands::ID_BOTH}, {"Bus in He&x", CBusCommands::ID_HEX},
    {"Bus in &Decimal", CBusCommands::ID_DEC},
};

// The display after command id.
PodDisplay After(PodDisplay display, int id)
{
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
        display.bHex = id == CBusCommands::ID_HEX;
        break;
    default:
        break;
    }
    return display;
}

bool Set(CChannelTable& table, int pod, const PodDisplay& display)
{
    if (pod < 0 || display == table.GetPodDisplay(pod))
        return false;
    table.SetPodDisplay(pod, display);
    return table.GetPodDisplay(pod) == display;
}

} // namespace

std::span<const CBusCommands::Item> CBusCommands::Items()
{
    return kItems;
}

bool CBusCommands::IsBusCommand(int id)
{
    return id >= ID_BITS && id <= ID_DEC;
}

bool CBusCommands::Apply(CChannelTable& table, int pod, int id)
{
    return IsBusCommand(id) && Set(table, pod, After(table.GetPodDisplay(pod), id));
}

bool CBusCommands::IsChecked(const CChannelTable& table, int pod, int id)
{
    return IsBusCommand(id) && After(table.GetPodDisplay(pod), id) == table.GetPodDisplay(pod);
}

bool CBusCommands::Cycle(CChannelTable& table, int pod)
{
    const BusMode mode = table.GetPodDisplay(pod).eMode;
    return Apply(table, pod, mode == BusMode::Bits ? ID_BUS : mode == BusMode::Bus ? ID_BOTH : ID_BITS);
}

bool CBusCommands::ToggleRadix(CChannelTable& table, int pod)
{
    return Apply(table, pod, table.GetPodDisplay(pod).bHex ? ID_DEC : ID_HEX);
}

} // namespace varnel
