#include <gtest/gtest.h>

#include "views/CLabelOrder.h"

#include <cctype>
#include <string>
#include <vector>

using namespace varnel;

namespace {

// A table written as letters; a lower-case letter is a hidden channel.
struct Table {
    std::string s;
    bool Hidden(int i) const { return std::islower(static_cast<unsigned char>(s[i])) != 0; }
    std::string Drag(int index, int rows, int* moved = nullptr)
    {
        const auto m = CLabelOrder::Target(index, rows, int(s.size()), [this](int i) { return Hidden(i); });
        CLabelOrder::MoveEntry(std::span<char>(s.data(), s.size()), index, m.nTarget);
        if (moved)
            *moved = m.nRowsMoved;
        return s;
    }
};

} // namespace

TEST(CLabelOrder, DragPassesOverHiddenChannels)
{
    struct Case { const char* table; int index, rows; const char* want; int moved; };
    const Case cases[] = {
        {"ABCDE", 0, 2, "BCADE", 2},
        {"AbCDE", 0, 2, "bCDAE", 2},   // two rows down past one hidden: three entries
        {"ABCDE", 4, -1, "ABCED", -1},
        {"ABcdE", 4, -1, "AEBcd", -1}, // up past two hidden channels
        {"ABCDE", 4, 3, "ABCDE", 0},   // the last label stays last
        {"ABCDe", 3, 1, "ABCeD", 0},   // only hidden entries below: moves past them, no row
        {"ABCDE", 0, -2, "ABCDE", 0},
        {"ABCDE", 1, 0, "ABCDE", 0},
        {"ABCDE", 1, 100, "ACDEB", 3},
    };
    for (const Case& c : cases) {
        Table t{c.table};
        int moved = 99;
        EXPECT_EQ(t.Drag(c.index, c.rows, &moved), c.want) << c.table << " " << c.index << " by " << c.rows;
        EXPECT_EQ(moved, c.moved) << c.table << " " << c.index << " by " << c.rows;
    }
}

TEST(CLabelOrder, IndexOutsideTheTableMovesNothing)
{
    const auto never = [](int) { return false; };
    EXPECT_EQ(CLabelOrder::Target(-1, 2, 5, never).nTarget, -1);
    EXPECT_EQ(CLabelOrder::Target(5, -2, 5, never).nRowsMoved, 0);
    EXPECT_EQ(CLabelOrder::Target(0, 1, 0, never).nTarget, 0);
}
