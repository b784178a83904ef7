#pragma once
#include "data/IPodSource.h"

namespace varnel {

// A pod source whose pods only read (a file, an import): writes, length
// changes and deletions are refused.
class CReadOnlyPods : public IPodSource {
public:
    bool IsWritable(int /*pod*/) const override { return false; }
    bool SetLength(int /*pod*/, int /*n*/) override { return false; }
    int DeleteSamples(int pod, int /*index*/, int /*count*/) override { return GetLength(pod); }
    void MarkModified() override {}
};

} // namespace varnel
