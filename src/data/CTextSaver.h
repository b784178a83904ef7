#pragma once

namespace varnel {

class CPatternItem;
class CSignalFile;
struct CSignalSaveInfo;

// Saves the samples of an item as a text file, one line per sample, behind a
// progress window, after checking that the volume has room for it.
class CTextSaver {
public:
    // file has been opened for saving (OpenForSave) with a text name; info
    // carries the time-column choice and the sample period (ns). TRUE when
    // the whole text file was written and replaced the target.
    static bool Save(CPatternItem& item, CSignalFile& file, CSignalSaveInfo& info);
};

} // namespace varnel
