#pragma once

namespace varnel {

// What the About box asks of the controller: how many boards of a kind
// the drivers reported (1 output, 2 input).
class IBoardCounter {
public:
    virtual ~IBoardCounter() = default;
    virtual int GetBoardCount(int nKind) const = 0;
};

} // namespace varnel
