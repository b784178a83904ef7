#pragma once
#include <cstdint>

namespace varnel {

class CSignalFile;
class IPodSource;
struct CSignalSaveInfo;

// Saves one pod as a text file, one line per sample, behind a progress
// window, after checking that the volume has room for it.
class CTextSaver {
public:
    // Bytes of samples between two progress steps.
    static constexpr int64_t StepBytes = 131072;

    // file has been opened for saving (OpenForSave) with a text name; info
    // carries the time-column choice and the sample period (ns). The pod's
    // samples are read run by run; the first line is at the pod's first
    // index times the period (the trigger sample at time 0). TRUE when the
    // whole text file was written and replaced the target; a run with no
    // data ends the save unfinished.
    static bool Save(CSignalFile& file, CSignalSaveInfo& info, const IPodSource& pods, int pod);
};

} // namespace varnel
