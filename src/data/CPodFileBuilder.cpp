#include "data/CPodFileBuilder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/CAtomicFile.h"
#include "data/CFileSetPods.h"
#include "data/CSignalFile.h"
#include "data/CSignalHeader.h"
#include "data/SampleFormat.h"
#include "platform/IPlatform.h"

namespace varnel {

CPodFileBuilder::~CPodFileBuilder()
{
    RemoveFiles();
}

void CPodFileBuilder::RemoveFiles()
{
    for (Pod& pod : m_aPods) {
        pod.fd.Reset();
        if (!pod.strPath.empty())
            ::unlink(pod.strPath.c_str());
        pod.strPath.clear();
    }
}

bool CPodFileBuilder::Fail(const std::string& message)
{
    if (m_strError.empty())
        m_strError = message;
    return false;
}

bool CPodFileBuilder::Start(const std::vector<int>& bits)
{
    RemoveFiles();
    m_aPods.clear();
    m_nCount = 0;
    m_strError.clear();
    if (bits.empty() || bits.size() > size_t(MaxPods))
        return Fail("the data has " + std::to_string(bits.size()) + " pods; 1 to " + std::to_string(MaxPods) +
                    " can be read");
    m_aPods.resize(bits.size());
    for (size_t i = 0; i < bits.size(); ++i) {
        Pod& pod = m_aPods[i];
        if (!SampleFormat::IsValidWidth(bits[i]))
            return Fail("a pod of " + std::to_string(bits[i]) + " bits cannot be held (1 to 32 bits)");
        pod.nBits = bits[i];
        pod.nBytes = SampleFormat::BytesForBits(bits[i]);
        pod.strPath = Platform().CreateTempFile("BIT ");
        if (pod.strPath.empty())
            return Fail("no temporary file could be made for the data");
        pod.fd.Reset(::open(pod.strPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        if (!pod.fd.IsOpen())
            return Fail("the temporary file " + pod.strPath + " could not be opened: " + Platform().ErrorText(errno));
        pod.aBuffer.resize(BufferBytes);
        pod.nOffset = CSignalHeader::Size;
    }
    return true;
}

bool CPodFileBuilder::Flush(Pod& pod)
{
    if (pod.nUsed == 0)
        return true;
    if (!CAtomicFile::WriteAll(pod.fd.Get(), pod.aBuffer.data(), pod.nUsed, pod.nOffset))
        return Fail("the temporary file " + pod.strPath + " could not be written: " + Platform().ErrorText(errno));
    pod.nOffset += int64_t(pod.nUsed);
    pod.nUsed = 0;
    return true;
}

bool CPodFileBuilder::Append(const uint32_t* values)
{
    if (m_aPods.empty() || !m_strError.empty())
        return false;
    if (m_nCount >= MaxSamples)
        return Fail("the data holds more than " + std::to_string(MaxSamples) + " samples");
    for (size_t i = 0; i < m_aPods.size(); ++i) {
        Pod& pod = m_aPods[i];
        if (pod.nUsed + size_t(pod.nBytes) > pod.aBuffer.size() && !Flush(pod))
            return false;
        SampleFormat::Store(&pod.aBuffer[pod.nUsed], pod.nBytes, values[i] & SampleFormat::Mask(pod.nBits));
        pod.nUsed += size_t(pod.nBytes);
    }
    ++m_nCount;
    return true;
}

bool CPodFileBuilder::WriteHeader(Pod& pod, int first)
{
    // The first sample is index first: the samples before index 0 are the
    // pretrigger. Data that starts after index 0 starts at the trigger.
    CSignalHeader h;
    h.SetSampleFormat(8 * pod.nBytes);
    h.SetCaptureAddresses(static_cast<int>(m_nCount),
                          static_cast<int>(std::clamp<int64_t>(-int64_t(first), 0, m_nCount)));
    uint8_t raw[CSignalHeader::Size];
    h.Encode(raw);
    if (!CAtomicFile::WriteAll(pod.fd.Get(), raw, sizeof raw, 0))
        return Fail("the temporary file " + pod.strPath + " could not be written: " + Platform().ErrorText(errno));
    return true;
}

std::unique_ptr<IPodSource> CPodFileBuilder::Finish(int first, double period)
{
    if (!m_strError.empty())
        return nullptr;
    if (m_aPods.empty() || m_nCount == 0) {
        Fail("the file holds no samples");
        return nullptr;
    }
    auto source = std::make_unique<CFileSetPods>(period);
    for (Pod& pod : m_aPods) {
        if (!Flush(pod) || !WriteHeader(pod, first))
            return nullptr;
        pod.fd.Reset();
        auto file = std::make_unique<CSignalFile>();
        const int result = file->Open(pod.strPath.c_str(), 8 * pod.nBytes, false, true);
        ::unlink(pod.strPath.c_str());
        pod.strPath.clear();
        if (result != CSignalFile::OpenOk || !source->AddFile(std::move(file), pod.nBits)) {
            Fail("the temporary signal file of the data could not be read back");
            return nullptr;
        }
    }
    return source;
}

} // namespace varnel
