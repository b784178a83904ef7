#pragma once
#include <algorithm>
#include <initializer_list>

namespace varnel {

// Range checks of the board settings a setup file hands over: a setting
// takes a value only when it lies inside the setting's range.
constexpr bool InRange(long long value, long long lo, long long hi)
{
    return value >= lo && value <= hi;
}

constexpr bool IsOneOf(int value, std::initializer_list<int> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

} // namespace varnel
