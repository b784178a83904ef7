#pragma once
// Everything the user can change on an input board: its pending record and
// the settings held in fields. Two states compare equal when no setting
// differs.
#include <cstdint>
#include <vector>

#include "boards/CInputBoard.h"

namespace varnel::test {

struct CInputState {
    std::vector<uint8_t> aPending;
    int nTransfer, nPretriggerSet, nClockSet, nClockEdge, nTriggerTimeout, nLoop;
    bool operator==(const CInputState&) const = default;
};

inline CInputState StateOf(const CInputBoard& in)
{
    const uint8_t* p = in.m_pInfoSet->Data();
    return {std::vector<uint8_t>(p, p + in.m_pInfoSet->Size()),
            in.m_nTransfer,
            in.m_nPretriggerSet,
            in.m_nClockSet,
            in.m_nClockEdge,
            in.m_nTriggerTimeout,
            in.m_nLoop};
}

} // namespace varnel::test
