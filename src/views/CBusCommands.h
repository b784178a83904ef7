#pragma once
#include <span>

namespace varnel {

class CChannelTable;

// The commands that choose how a pod shows in the timing view, shared by
// the timing view's and the label bar's context menus and keys.
class CBusCommands {
public:
    enum {
        ID_BITS = 41010, // the pod's bits, one trace each
        ID_BUS = 41011,  // one bus row with the pod's value
        ID_BOTH = 41012, // the bus row above the bits
        ID_HEX = 41013,  // the bus row writes hexadecimal
        ID_DEC = 41014,  // the bus row writes decimal
    };

    struct Item {
        const char* text;
        int id;
    };
    // The menu items, in order.
    static std::span<const Item> Items();
    static bool IsBusCommand(int id);

    // Carries out command id for pod; false when nothing changed.
    static bool Apply(CChannelTable& table, int pod, int id);
    // Whether the item of command id shows a check mark for pod.
    static bool IsChecked(const CChannelTable& table, int pod, int id);
    // The next way of showing pod: bits, bus, bus and bits, bits again.
    static bool Cycle(CChannelTable& table, int pod);
    // Switches the bus row of pod between hexadecimal and decimal.
    static bool ToggleRadix(CChannelTable& table, int pod);
};

} // namespace varnel
