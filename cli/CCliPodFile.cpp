#include "CCliPodFile.h"

#include <algorithm>

#include "data/CFilePods.h"
#include "data/CSignalFile.h"
#include "data/CSignalSaveInfo.h"
#include "data/SampleFormat.h"
#include "platform/IPlatform.h"
#include "resources/CStringTable.h"

namespace varnel {

namespace {

// A signal file opened whole (from its first stored sample) at its own width.
struct COpenSignalFile {
    explicit COpenSignalFile(const std::string& path)
    {
        m_nResult = m_signal.Open(path.c_str(), 32, false, true);
        if (m_nResult != CSignalFile::OpenOk)
            return;
        const int bits = m_signal.m_header.nSampleBits;
        if (!SampleFormat::IsSignalWidth(bits)) {
            m_nResult = -1;
            return;
        }
        m_signal.m_nDestBits = bits;
        CFileFormatChoice whole;
        whole.nStart = 0;
        whole.nEnd = m_signal.m_header.nSampleCount;
        whole.nWidth = bits;
        whole.nReadOption = m_signal.m_nReadOption;
        if (!m_signal.ApplyFormatChoice(whole))
            m_nResult = -1;
    }
    CSignalFile m_signal;
    int m_nResult = CSignalFile::OpenNotFound;
};

// The pods of a signal file that owns the file it reads.
class CSignalFilePods : private COpenSignalFile, public CFilePods {
public:
    explicit CSignalFilePods(const std::string& path) : COpenSignalFile(path), CFilePods(COpenSignalFile::m_signal) {}
    int Result() const { return m_nResult; }
};

bool SaveSignalFile(const std::string& path, const IPodSource& pods, std::string& error)
{
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".sig") != 0) {
        error = path + ": captures are saved as signal files (.sig)";
        return false;
    }
    const int bits = pods.GetBits(0);
    const int bytes = SampleFormat::BytesForBits(bits);
    if (pods.GetPodCount() < 1 || !SampleFormat::IsSignalWidth(bits)) {
        error = path + ": no data of 8, 12, 16, 24 or 32 bits to save";
        return false;
    }
    CSignalFile out;
    CSignalSaveInfo info;
    if (!out.OpenForSave(&info, path.c_str(), false)) {
        error = "could not create " + path;
        return false;
    }
    const int first = pods.GetFirstIndex(0);
    const int count = pods.GetLength(0);
    out.m_header.SetSampleFormat(bits);
    out.m_header.SetPatternAddresses(count);
    out.m_header.nTriggerAddress = std::max(-first, 0);
    bool ok = out.WriteHeader();
    for (int done = 0; ok && done < count;) {
        const std::span<uint8_t> run = pods.GetRun(0, first + done, count - done);
        if (run.empty()) {
            ok = false;
            break;
        }
        ok = out.WriteSamples(run.data(), -1, run.size());
        done += static_cast<int>(run.size() / size_t(bytes));
    }
    if (!out.FinishSave(ok)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<IPodSource> CCliPodFile::Open(const std::string& path, std::string& error)
{
    auto pods = std::make_unique<CSignalFilePods>(path);
    if (pods->Result() == CSignalFile::OpenOk && pods->GetPodCount() > 0)
        return pods;
    error = path + ": " +
            (pods->Result() > 0 ? CStringTable::Load(pods->Result()) : std::string("samples of a width Varnel cannot read"));
    return nullptr;
}

bool CCliPodFile::Save(const std::string& path, const IPodSource& pods, std::string& error)
{
    return SaveSignalFile(path, pods, error);
}

} // namespace varnel
