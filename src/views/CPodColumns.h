#pragma once
#include "views/CEdgeQuery.h"

#include <cstdint>
#include <vector>

namespace varnel {

class IPodSource;

// One pod's samples between two samples gathered by pixel column, for all
// its channels at once: per column that holds samples with data, the bits
// that change in it (against the sample with data before, the first one
// against the low level) and the value it ends with. A channel's trace
// follows from the columns where its bit changes, so the rows of one pod
// read the samples once between them instead of once each. Columns without
// data are left out: there every level holds.
class CPodColumns {
public:
    struct Column {
        int nX = 0;            // the column: floor((sample - origin) * pixels / samples)
        uint32_t nChanged = 0; // bits that change in it
        uint32_t nLast = 0;    // the value of its last sample with data
    };

    // Gathers samples a .. b - 1 of pod, column x holding the samples whose
    // left edge lies in it at the scale, x 0 beginning at sample origin.
    // Returns one past the last sample of the pod inside [a, b) (a when
    // there is none): the line ends there, as CEdgeQuery::GetEdges says.
    int Gather(const IPodSource& pods, int pod, int a, int b, long long origin, CEdgeQuery::Scale scale);
    const std::vector<Column>& GetColumns() const { return m_aColumns; }

private:
    template <int Bytes> void GatherRun(const uint8_t* p, long long i, long long n);
    // Closes the open column and opens the one holding sample i.
    void Open(long long i);

    long long m_nOrigin = 0;
    CEdgeQuery::Scale m_scale;
    std::vector<Column> m_aColumns;
    long long m_nNextStart = 0; // the first sample of the column after the open one
    uint32_t m_nPrev = 0;       // the last value with data
    uint32_t m_nChanged = 0;    // the open column's changes
    bool m_bOpen = false;
};

} // namespace varnel
