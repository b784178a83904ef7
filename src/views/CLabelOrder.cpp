/*
 * Walks from an entry past a given number of visible channels to find its new table index.
 */
#include "views/CLabelOrder.h"

namespace varnel {

CLabelOrder::Move CLabelOrder::Target(int index, int rows, int count, const std::function<bool(int)>& isHidden)
{
    if (index < 0 || index >= count)
        return {index, 0};
    int pos = index;
    int left = rows;
    while (left < 0 && pos > 0) {
        --pos;
        if (!isHidden(pos))
            ++left;
    }
    while (left > 0 && pos < count - 1) {
        ++pos;
        if (!isHidden(pos))
            --left;
    }
    // left is not zero only when an end of the table stopped the walk early.
    return {pos, rows - left};
}

} // namespace varnel
