/*
 * Reads a file through one buffer that pread refills at the running offset m_nBase, so Seek only
 * resets the position and the next Peek reads from there. Peek returns the byte at m_nPos, or
 * falls back to PeekSlow, which refills the buffer at its end and treats a NUL byte as an error.
 * NextWord and NextLine scan inside the buffer and return views into it. When an item runs across
 * a refill, they gather it in m_item instead. The first error is kept and stops all further
 * reading.
 */
#include "data/CTextStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/IPlatform.h"

namespace varnel {

namespace {

// The bytes that end a word: white space, and NUL (which Peek refuses).
struct WordEnds {
    bool a[256];
    constexpr WordEnds() : a()
    {
        // The explicit length 7 keeps the trailing NUL, which a string_view built from the literal
        // alone would drop.
        for (unsigned char c : std::string_view(" \t\n\r\v\f\0", 7))
            a[c] = true;
    }
};
constexpr WordEnds kWordEnds;

bool IsSpace(int c)
{
    // NUL ends a word but is not a blank, so skipping blanks stops on it and Peek then reports it.
    return c != '\0' && kWordEnds.a[static_cast<unsigned char>(c)];
}

bool EndsWord(char c)
{
    return kWordEnds.a[static_cast<unsigned char>(c)];
}

} // namespace

bool CTextStream::Fail(const std::string& message)
{
    // Only the first message is kept, so later failures caused by it do not hide the cause.
    if (m_strError.empty())
        m_strError = message;
    return false;
}

bool CTextStream::Open(const std::string& path)
{
    // With O_NONBLOCK, opening a FIFO does not wait for a writer. The regular-file check then
    // refuses such a file.
    m_fd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!m_fd.IsOpen())
        return Fail("the file cannot be opened: " + Platform().ErrorText(errno));
    struct stat st {};
    if (fstat(m_fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail("this is not a regular file");
    m_nSize = st.st_size;
    m_aBuffer.resize(m_nBufferBytes);
    return Seek(0, 1);
}

bool CTextStream::Seek(int64_t offset, int64_t line)
{
    m_nBase = offset;
    m_nPos = m_nEnd = 0;
    m_nLine = line;
    m_item.clear();
    return !Failed();
}

bool CTextStream::Fill()
{
    // The base moves past the bytes already held. Because pread takes an explicit offset, the
    // descriptor's own position is never used.
    m_nBase += int64_t(m_nEnd);
    m_nPos = m_nEnd = 0;
    for (;;) {
        const ssize_t n = ::pread(m_fd.Get(), m_aBuffer.data(), m_aBuffer.size(), m_nBase);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail("the file cannot be read: " + Platform().ErrorText(errno));
        m_nEnd = size_t(n);
        // Reading zero bytes is the end of the file, which returns false without setting an error.
        return n > 0;
    }
}

int CTextStream::PeekSlow()
{
    // Once an error is set nothing more is read, so a failed stream reads as ended.
    if (m_nPos == m_nEnd && (Failed() || !Fill()))
        return -1;
    const char c = m_aBuffer[m_nPos];
    if (c == '\0') {
        Fail("line " + std::to_string(m_nLine) + ": the file holds a NUL byte; it is not a text file");
        return -1;
    }
    return static_cast<unsigned char>(c);
}

bool CTextStream::NextWord(std::string_view& word)
{
    int c;
    // A run of blanks is skipped within the buffer; Peek refills it and
    // stops at a NUL byte.
    while ((c = Peek()) >= 0 && IsSpace(c)) {
        do {
            // Line ends are counted while blanks are skipped, so later messages name the right
            // line.
            m_nLine += m_aBuffer[m_nPos] == '\n' ? 1 : 0;
            ++m_nPos;
        } while (m_nPos < m_nEnd && IsSpace(m_aBuffer[m_nPos]));
    }
    if (c < 0)
        return false;
    m_nItemLine = m_nLine;
    m_item.clear();
    const size_t start = m_nPos;
    while (m_nPos < m_nEnd && !EndsWord(m_aBuffer[m_nPos]))
        ++m_nPos;
    // The word ended inside the buffer, so the view points straight into it without copying.
    if (m_nPos < m_nEnd) {
        word = std::string_view(&m_aBuffer[start], m_nPos - start);
        return true;
    }
    // The word goes on in the next piece of the file.
    m_item.assign(&m_aBuffer[start], m_nPos - start);
    while ((c = Peek()) >= 0 && !IsSpace(c)) {
        // Checked before each byte is added, so a word stops at MaxItem bytes.
        if (m_item.size() >= MaxItem)
            return Fail("line " + std::to_string(m_nLine) + ": a word longer than " + std::to_string(MaxItem) +
                        " bytes");
        m_item.push_back(char(c));
        ++m_nPos;
    }
    // Peek may have stopped on a read error or a NUL byte rather than at the end of the file.
    if (Failed())
        return false;
    word = m_item;
    return true;
}

bool CTextStream::NextLine(std::string_view& line)
{
    if (Peek() < 0)
        return false;
    m_nItemLine = m_nLine;
    m_item.clear();
    bool whole = false;
    for (;;) {
        const size_t start = m_nPos;
        while (m_nPos < m_nEnd && m_aBuffer[m_nPos] != '\n' && m_aBuffer[m_nPos] != '\0')
            ++m_nPos;
        const bool ended = m_nPos < m_nEnd && m_aBuffer[m_nPos] == '\n';
        // A line that lies wholly inside one fill is returned as a view. Once part of it has been
        // copied into m_item, the rest is appended there.
        if (ended && m_item.empty()) {
            line = std::string_view(&m_aBuffer[start], m_nPos - start);
            whole = true;
        } else {
            m_item.append(&m_aBuffer[start], m_nPos - start);
            if (m_item.size() > MaxItem)
                return Fail("line " + std::to_string(m_nLine) + ": longer than " + std::to_string(MaxItem) + " bytes");
        }
        if (ended) {
            ++m_nPos;
            ++m_nLine;
            break;
        }
        // The buffer is used up mid-line, so it is refilled and the scan goes on from its start.
        if (Peek() < 0) {
            if (Failed())
                return false;
            break; // the last line has no line end
        }
    }
    if (!whole)
        line = m_item;
    // A "\r\n" line end leaves a '\r' before the '\n', and it is removed here.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

} // namespace varnel
