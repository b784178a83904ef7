#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/CSigrokReader.h"

namespace varnel {

// Converts a sigrok session into signal files, one a pod, without temporary
// files: the session's entries are expanded in order and every pod's words
// go straight into its signal file (a 32-channel session's expanded entries
// are written as they are). The files are the ones CPodFileIO::Save writes
// from the session read as a source. No target is replaced when the session
// is refused or a write fails: the files are put in place once all samples
// are written. Memory holds one expanded entry and a buffer a pod.
class CSigrokToSignal {
public:
    enum class Result { Written, ReadFailed, WriteFailed };
    struct Target {
        int nPod = 0;
        std::string strPath;
    };

    // Opens the session and reads its metadata; false with error set.
    bool Open(const std::string& path, std::string& error);
    const std::vector<int>& PodBits() const { return m_reader.PodBits(); }
    // Writes the targets' pods (each pod at most once), stating period (0:
    // the session's own). ReadFailed: the session is refused (error names
    // the entry); WriteFailed: a file could not be made or written, or has
    // no room. Nothing is replaced unless the result is Written.
    Result Write(const std::vector<Target>& targets, double period, std::string& error);
    // The samples written a pod.
    int64_t Count() const { return m_nCount; }
    // What the session holds that is not read (analog channels).
    std::string Notice() const { return m_reader.Notice(); }
    // The probes' names, pod by pod.
    std::vector<std::vector<std::string>> ChannelNames() const { return m_reader.ChannelNames(); }

private:
    CSigrokReader m_reader;
    int64_t m_nCount = 0;
};

} // namespace varnel
