#pragma once
#include <string>

namespace varnel {

// What the save dialog decided, and the running state of a text save.
struct CSignalSaveInfo {
    // TypeInterchange: a VCD, sigrok session or CSV file, written through
    // CSignalFile::SaveInterchange.
    enum : int { TypeNone = 0, TypeBinary = 1, TypeText = 4, TypeInterchange = 8 };

    std::string m_strPath;
    int m_nType = TypeNone;     // from the file name's last extension
    bool m_bTimeColumn = false; // text files: write the time of each sample
    double m_dPeriod = 1.0;     // sample period in ns, set by the caller
    double m_dTime = 0.0;       // time of the next text line in seconds
};

} // namespace varnel
