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
    // The same where a summary level 0 span fits into a pixel: the groups
    // of spans in cache (CEdgeQuery::GetGroups with the same arguments)
    // stand for their samples as CEdgeQuery::GetEdges takes them, bit by
    // bit: a steady bit gives its level, a toggling one a change in each
    // pixel the group touches. The samples before and after the groups are
    // read. Returns false (and no columns) where that is not what the edges
    // give: a coarser level (toggling spans across a border are looked at
    // more finely there), a span that is not known, or a first sample a
    // not a whole number of cells from origin.
    bool GatherGroups(const IPodSource& pods, int pod, long long origin, CEdgeQuery::Scale scale,
                      const CEdgeSpanCache& cache, int& end);
    const std::vector<Column>& GetColumns() const { return m_aColumns; }

private:
    void Reset(long long a, long long origin, CEdgeQuery::Scale scale);
    void GatherSamples(const IPodSource& pods, int pod, int bytes, long long from, long long to);
    // Adds changed to column x (the open one or a new one after it).
    void AddTo(long long x, uint32_t changed, uint32_t last);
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
