/*
 * Produces the working copy. Write reserves a temporary name, then either converts a sigrok
 * session straight into a signal file there, or opens the file as pods and saves them as a signal
 * file. It records the pod count, the first pod's width, its channel names and any notice for the
 * caller.
 */
#include "data/CInterchangeCopy.h"

#include <unistd.h>

#include "data/CLoadProgress.h"
#include "data/CPodFileIO.h"
#include "data/CSigrokToSignal.h"
#include "data/IPodSource.h"
#include "platform/IPlatform.h"

namespace varnel {

bool CInterchangeCopy::Write(const std::string& path, const std::string& name, std::string& error)
{
    error.clear();
    // Only the copy's name is taken here: the save writes the file without
    // a name and gives it this one when complete.
    m_strCopy = Platform().CreateTempFile("BIT ");
    if (m_strCopy.empty()) {
        error = "Failed to get temporary name for new file.";
        return false;
    }
    ::unlink(m_strCopy.c_str());
    const bool written = CPodFileIO::FormatOf(path) == CPodFileIO::Format::Sigrok ? WriteSession(path, name, error)
                                                                                  : WriteThroughPods(path, name, error);
    if (!written)
        ::unlink(m_strCopy.c_str());
    return written;
}

bool CInterchangeCopy::WriteSession(const std::string& path, const std::string& name, std::string& error)
{
    CLoadProgress progress(name);
    CSigrokToSignal session;
    // Pod 0 of the session is written to the copy's path.
    if (!session.Open(path, error) || session.Write({{0, m_strCopy}}, 0, error) != CSigrokToSignal::Result::Written) {
        // The error is prefixed with the path unless it already starts with it.
        if (error.find(path) != 0)
            error = path + ": " + error;
        return false;
    }
    m_nPods = static_cast<int>(session.PodBits().size());
    m_nBits = session.PodBits()[0];
    m_aNames = session.ChannelNames()[0];
    m_strNotice = session.Notice();
    return true;
}

bool CInterchangeCopy::WriteThroughPods(const std::string& path, const std::string& name, std::string& error)
{
    std::unique_ptr<IPodSource> pods;
    {
        // The progress window covers only the read and closes before the save.
        CLoadProgress progress(name);
        pods = CPodFileIO::Open(path, CPodOpenOptions{}, error, m_strNotice);
    }
    if (!pods || !CPodFileIO::Save(*pods, m_strCopy, CPodFileIO::Format::Signal, CPodSaveOptions{}, error))
        return false;
    m_nPods = pods->GetPodCount();
    m_nBits = pods->GetBits(0);
    m_aNames.clear();
    for (int bit = 0; bit < m_nBits; ++bit)
        m_aNames.push_back(pods->GetChannelName(0, bit));
    return true;
}

} // namespace varnel
