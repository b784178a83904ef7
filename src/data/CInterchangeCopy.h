#pragma once
#include <string>
#include <vector>

namespace varnel {

// The working copy the application opens for an interchange file (VCD, sigrok
// session, CSV): the file's first pod as a signal file at a temporary name,
// written through the atomic save, with the file's sample period. A sigrok
// session goes straight into the copy (CSigrokToSignal: its other pods are
// dropped as they are expanded); the other formats are read into temporary
// pod files and the first pod saved from them. A long read shows the load's
// window (CLoadProgress, titled with name) with Cancel: for a session over
// the whole copy, for the other formats over the read.
class CInterchangeCopy {
public:
    // Writes the copy of path; false with error set (naming path) when the
    // file is refused, the load was cancelled or the copy cannot be written.
    bool Write(const std::string& path, const std::string& name, std::string& error);

    // The copy's file; the caller opens it and removes the name.
    const std::string& CopyPath() const { return m_strCopy; }
    // The pods the file holds and the width of the first, the one copied.
    int PodCount() const { return m_nPods; }
    int FirstPodBits() const { return m_nBits; }
    // The names the file gives the first pod's channels (empty: none).
    const std::vector<std::string>& ChannelNames() const { return m_aNames; }
    // What the file holds that is not read; empty if nothing.
    const std::string& Notice() const { return m_strNotice; }

private:
    bool WriteSession(const std::string& path, const std::string& name, std::string& error);
    bool WriteThroughPods(const std::string& path, const std::string& name, std::string& error);

    std::string m_strCopy;
    int m_nPods = 0;
    int m_nBits = 0;
    std::vector<std::string> m_aNames;
    std::string m_strNotice;
};

} // namespace varnel
