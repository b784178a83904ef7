/*
 * Implements the scripted platform declared in its header. Message boxes and dialogs record each
 * request and answer from their queues, falling back to a counted unexpected answer. CFakeProgress
 * objects write into the platform's m_aProgress by index, so a test can read each window's log
 * after the window is gone. The clock, disk space and driver folder use the real base-class
 * behaviour unless overridden, and file writes follow the write script in force.
 */
#include "support/CFakePlatform.h"

#include <algorithm>

namespace varnel::test {

namespace {

class CFakeProgress : public IProgress {
public:
    // The log is reached by index, not by a stored reference, because later CreateProgress calls
    // push_back into the vector and may move its elements.
    CFakeProgress(std::vector<CFakePlatform::CProgressLog>& logs, size_t index) : m_logs(logs), m_index(index) {}
    void SetTitle(const std::string& text) override { Log().strTitle = text; }
    void SetMessage(const std::string& text, bool bAppend) override
    {
        // Appending joins with a line break, and every resulting message is also kept in
        // aMessages.
        Log().strMessage = bAppend ? Log().strMessage + "\n" + text : text;
        Log().aMessages.push_back(Log().strMessage);
    }
    void SetRange(int lo, int hi) override
    {
        Log().bRange = true;
        Log().nLo = lo;
        Log().nHi = hi;
        // Setting a range moves the position back to the range's low end.
        Log().nPos = lo;
    }
    void SetPos(int pos) override
    {
        Log().nPos = pos;
        Log().aPositions.push_back(pos);
    }
    void Close(int seconds) override { Log().nCloseSeconds = seconds; }
    void AllowCancel() override { Log().bCancel = true; }
    bool IsCancelled() override
    {
        // Cancel is pressed when the position reaches the log's mark.
        return Log().bCancel && Log().nCancelAt >= 0 && Log().nPos >= Log().nCancelAt;
    }

private:
    CFakePlatform::CProgressLog& Log() { return m_logs[m_index]; }
    std::vector<CFakePlatform::CProgressLog>& m_logs;
    size_t m_index;
};

} // namespace

// The scope is owned here and deleted in the destructor.
CFakePlatform::CFakePlatform() : m_pScope(new CPlatformScope(*this)) {}

CFakePlatform::~CFakePlatform()
{
    delete m_pScope;
}

int CFakePlatform::MessageBox(const std::string& text, unsigned style)
{
    m_aMessages.push_back({text, style});
    // Only the type bits of the style matter. A plain OK box is answered IDOK without using a
    // queued answer.
    const unsigned type = style & MB_TYPEMASK;
    if (type == MB_OK)
        return IDOK;
    if (!m_aAnswers.empty()) {
        int answer = m_aAnswers.front();
        m_aAnswers.pop_front();
        return answer;
    }
    // An empty queue counts as unexpected, and the answer is No for yes/no boxes and Cancel
    // otherwise.
    ++m_nUnexpected;
    return type == MB_YESNO ? IDNO : IDCANCEL;
}

std::optional<CFileDialogResult> CFakePlatform::AskFileName(const CFileDialogRequest& request)
{
    m_aFileRequests.push_back(request);
    // A queued cancel (nullopt) is a scripted answer, so it returns nullopt without counting as
    // unexpected.
    if (m_aFiles.empty()) {
        ++m_nUnexpected;
        return std::nullopt;
    }
    auto answer = m_aFiles.front();
    m_aFiles.pop_front();
    return answer;
}

std::optional<CFileFormatChoice> CFakePlatform::AskFileFormat(const CFileFormatRequest& request)
{
    m_aFormatRequests.push_back(request);
    if (m_aFormats.empty()) {
        ++m_nUnexpected;
        return std::nullopt;
    }
    auto answer = m_aFormats.front();
    m_aFormats.pop_front();
    return answer;
}

std::unique_ptr<IProgress> CFakePlatform::CreateProgress(bool bShowClose)
{
    CProgressLog log;
    log.bShowClose = bShowClose;
    // The mark is copied when the window is created, so CancelProgressAt only affects windows
    // opened after it.
    log.nCancelAt = m_nCancelProgressAt;
    m_aProgress.push_back(log);
    return std::make_unique<CFakeProgress>(m_aProgress, m_aProgress.size() - 1);
}

uint32_t CFakePlatform::GetTickCount()
{
    return m_bManualClock ? m_nTick : CPlatformBase::GetTickCount();
}

void CFakePlatform::Sleep(uint32_t ms)
{
    // With the manual clock, Sleep advances the tick count at once instead of waiting.
    if (m_bManualClock)
        m_nTick += ms;
    else
        CPlatformBase::Sleep(ms);
}

std::string CFakePlatform::DriverDirectory()
{
    return m_strDriverDir ? *m_strDriverDir : CPlatformBase::DriverDirectory();
}

uint64_t CFakePlatform::FreeDiskSpace(const std::string& path)
{
    return m_nFreeSpace ? *m_nFreeSpace : CPlatformBase::FreeDiskSpace(path);
}

int CFakePlatform::CreateUnnamedFile(const std::string& dir)
{
    if (m_WriteScript.bNoUnnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return CPlatformBase::CreateUnnamedFile(dir);
}

int64_t CFakePlatform::WriteFile(int fd, const void* data, size_t n, int64_t offset)
{
    // The hook runs before every write, even one that is about to fail.
    if (m_WriteScript.fnBeforeWrite)
        m_WriteScript.fnBeforeWrite();
    std::optional<int64_t>& left = m_WriteScript.nBytesLeft;
    // With 100 bytes left, a 150-byte write is cut to 100. The count then drops to 0, and the next
    // write fails with nError.
    if (left && *left <= 0) {
        errno = m_WriteScript.nError;
        return -1;
    }
    if (left)
        n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), *left));
    const int64_t done = CPlatformBase::WriteFile(fd, data, n, offset);
    if (left && done > 0)
        *left -= done;
    return done;
}

CFakePlatform::CWriteScript CFakePlatform::SetWriteScript(CWriteScript script)
{
    // The swap installs the new script and hands back the old one, so a caller can restore it
    // later.
    std::swap(script, m_WriteScript);
    return script;
}

std::vector<std::string> CFakePlatform::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& m : m_aMessages)
        texts.push_back(m.strText);
    return texts;
}

} // namespace varnel::test
