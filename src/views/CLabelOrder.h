#pragma once

#include <algorithm>
#include <functional>
#include <span>

namespace varnel {

// Moving a channel of the channel table by a number of visible rows, as a
// label drag in the label bar does. Hidden channels are passed over without
// counting, so a drag of two rows past one hidden channel moves the entry
// past three table entries.
class CLabelOrder {
public:
    struct Move {
        int nTarget;      // table index the entry ends at
        int nRowsMoved;   // visible rows actually passed (negative: upwards)
    };
    // Where the entry at index goes when moved by rows visible positions in a
    // table of count entries; isHidden tells whether the entry at a table
    // index (before the move) is hidden. Stops at either end of the table.
    static Move Target(int index, int rows, int count, const std::function<bool(int)>& isHidden);

    // Takes the entry at from out and puts it in at to, the entries between
    // closing up; both indices must lie inside the table.
    template <class T>
    static void MoveEntry(std::span<T> table, int from, int to)
    {
        if (from < to)
            std::rotate(table.begin() + from, table.begin() + from + 1, table.begin() + to + 1);
        else if (to < from)
            std::rotate(table.begin() + to, table.begin() + from, table.begin() + from + 1);
    }
};

} // namespace varnel
