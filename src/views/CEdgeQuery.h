#pragma once
#include "data/CPodSummary.h"

#include <cstdint>
#include <vector>

namespace varnel {

class IPodSource;

// A level change of one channel.
struct CEdge {
    int nSample = 0; // the first sample at the new level
    bool bHigh = false;
    long long nPixel = 0; // the pixel of nSample, counted from the query's first sample
};

// The spans of one pod's summary that a walk answers from at its coarsest
// level, grouped by pixel; they do not depend on the channel, so the rows of
// one pod's channels share them. Valid for one state of the data and the
// summary: keep one per paint.
class CEdgeSpanCache {
public:
    struct Group {
        PodSpan span;
        long long nS0 = 0; // samples nS0 .. nS1 - 1
        long long nS1 = 0;
        long long nPx0 = 0; // the pixels of the first and the last sample
        long long nPx1 = 0;
        long long nBorder = 0; // where pixel nPx0 + 1 begins, when nPx1 > nPx0
    };
    struct Key {
        int nPod = -1;
        long long i = 0, j = 0;
        int nLevel = -1;
        int nA = 0, nSamples = 0, nPixels = 0;
        const CPodSummary* pSummary = nullptr;
        bool operator==(const Key&) const = default;
    };
    Key key;
    long long nBegin = 0; // where the groups begin: the samples before them are read
    long long nEnd = 0;   // where the groups end: the samples after them are read
    std::vector<Group> aGroups;
};

// Answers which edges of one channel lie between two samples at a given
// zoom, so that a view draws a line only where the level or the pixel
// changes. Samples are read in contiguous runs; runs without data hold the
// previous level.
class CEdgeQuery {
public:
    // The level changes of bit `bit` of pod between samples a (inclusive)
    // and b (exclusive), starting from the low level at a. Where several
    // changes fall into one pixel (samplesPerPixel samples each, pixels
    // counted from a) at most two are kept: the first, and a change back when
    // the pixel ends at the level it began with, so a glitch stays visible.
    // Returns one past the last sample of the pod inside [a, b) (a when there
    // is none): the line ends there.
    //
    // With a summary that matches the pods, spans are answered from it: a
    // span where the bit toggles gives its pixel both levels (drawn as a
    // band), a steady span its level; a toggling span across a pixel border
    // is looked at one level finer, and at the finest level gives both of
    // its pixels both levels. The samples are read only where a span is
    // unknown. Every pixel with a change then shows one, a band is at most
    // one pixel wider than the samples make it, and levels and the line's
    // end are those of the samples.
    static int GetEdges(const IPodSource& pods, int pod, int bit, int a, int b, double samplesPerPixel,
                        std::vector<CEdge>& edges, const CPodSummary* summary = nullptr);

    // nSamples samples on nPixels pixels.
    struct Scale {
        int nSamples = 1;
        int nPixels = 1;
    };
    // The same with pixels counted in integers: the pixel of a sample moves
    // by exactly nPixels for every nSamples that a moves, so a page drawn
    // from another first sample draws the same columns.
    // cache (may be nullptr) keeps the pod's spans for the next channel of
    // the same pod over the same samples and scale.
    static int GetEdges(const IPodSource& pods, int pod, int bit, int a, int b, Scale scale, std::vector<CEdge>& edges,
                        const CPodSummary* summary = nullptr, CEdgeSpanCache* cache = nullptr);
    // Fills cache with the groups of whole summary spans that GetEdges with
    // the same arguments answers from (key.i .. nBegin and nEnd .. key.j are
    // read from the samples), and returns their level; -1 when GetEdges
    // would read the samples only (no summary level fits, no samples).
    static int GetGroups(const IPodSource& pods, int pod, int a, int b, Scale scale, const CPodSummary& summary,
                         CEdgeSpanCache& cache);
};

} // namespace varnel
