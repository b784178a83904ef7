#pragma once

namespace varnel {

// The end of the run of indices from index on (below limit) for which
// isSame(i) answers as it does for index, with same set to that answer:
// the per-index way of asking for a compare run.
template <class IsSame> int SameRunByIndex(IsSame isSame, int index, int limit, bool& same)
{
    same = isSame(index);
    int end = index + 1;
    while (end < limit && isSame(end) == same)
        ++end;
    return end;
}

} // namespace varnel
