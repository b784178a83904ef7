#pragma once
#include <string>

namespace varnel {

class IPodSource;
struct CPodSaveOptions;

// Writes pods as comma-separated values: a header row, then one row per
// sample. The first column is "time" (seconds; the trigger sample at 0) when
// the data has a sample period, else "sample" (the sample index). Then one
// column per pod, or per group of options.nBitsPerColumn channels of a pod
// (a column never spans two pods), named by its pod and channels as the label
// bar numbers them: "P0[B7:B0]", "P1[B8]"; a column of named channels adds
// "=" and their names from the highest, '|' between ("P0[B1:B0]=sda|scl").
// Values are hexadecimal with a 0x
// prefix, or decimal with options.bDecimal; CCsvReader reads both back.
class CCsvWriter {
public:
    static bool Write(const IPodSource& source, const std::string& path, const CPodSaveOptions& options,
                      std::string& error);
};

} // namespace varnel
