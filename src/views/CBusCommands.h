#pragma once
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CChannelTable;
struct BusRef;

// The commands that choose how a pod or a group of channels shows in the
// timing view, shared by the timing view's and the label bar's context
// menus and keys.
class CBusCommands {
public:
    enum {
        ID_BITS = 41010,  // the pod's bits, one trace each; a group is removed
        ID_BUS = 41011,   // one bus row with the value
        ID_BOTH = 41012,  // the bus row above the bits
        ID_HEX = 41013,   // the bus row writes hexadecimal
        ID_DEC = 41014,   // the bus row writes decimal
        ID_GROUP = 41017, // a new bus row from channels the user chooses
    };

    struct Item {
        const char* text;
        int id;
    };
    // The menu items for a pod or for a group, in order.
    static std::span<const Item> Items(bool group = false);
    static bool IsBusCommand(int id);

    // Carries out command id for bus; false when nothing changed.
    static bool Apply(CChannelTable& table, BusRef bus, int id);
    // Whether the item of command id shows a check mark for bus.
    static bool IsChecked(const CChannelTable& table, BusRef bus, int id);
    // The next way of showing bus: for a pod bits, bus, bus and bits, bits
    // again; a group switches between bus and bus and bits (it is removed
    // only on purpose).
    static bool Cycle(CChannelTable& table, BusRef bus);
    // Switches the bus row between hexadecimal and decimal.
    static bool ToggleRadix(CChannelTable& table, BusRef bus);

    // Adds a group of the channel numbers chosen (in the order of the
    // dialog's list; the first is the value's lowest bit unless
    // highestFirst), shown instead of its channels or, with beside, above
    // them, in hexadecimal or decimal. The group's number, or -1 when the
    // channels cannot make one.
    static int NewGroup(CChannelTable& table, const std::string& name, const std::vector<int>& chosen,
                        bool highestFirst, bool beside, bool hex);

    // The label bar's text for a bus row: "Pod 1 hex", "ADDR dec".
    static std::string Label(const CChannelTable& table, BusRef bus);
    // How bus shows, for the status bar: "Pod 0 shown as a bus in
    // hexadecimal", "Bus ADDR shown beside its channels in decimal".
    static std::string Describe(const CChannelTable& table, BusRef bus);
};

} // namespace varnel
