#pragma once
#include <cstdint>
#include <functional>

namespace varnel {

class CPatternItem;
class CSignalFile;
struct CSignalSaveInfo;

// Saves samples as a text file, one line per sample, behind a progress
// window, after checking that the volume has room for it.
class CTextSaver {
public:
    // Hands out the samples from index first on: count in: wanted, out: how
    // many the returned pointer holds. nullptr (or a count of 0) ends the save.
    using CSampleSource = std::function<const uint8_t*(int64_t first, int* count)>;

    // file has been opened for saving (OpenForSave) with a text name; info
    // carries the time-column choice and the sample period (ns). TRUE when
    // the whole text file was written and replaced the target.
    static bool Save(CPatternItem& item, CSignalFile& file, CSignalSaveInfo& info);
    // The same for count samples of the given width taken from source; the
    // first line is at startTime seconds.
    static bool Save(CSignalFile& file, CSignalSaveInfo& info, int bits, int bytesPerSample, int64_t count,
                     double startTime, const CSampleSource& source);
};

} // namespace varnel
