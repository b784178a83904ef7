#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CFileDescriptor.h"

namespace varnel {

// Reads a text file of any size in pieces, as words (separated by white
// space) or as lines, counting lines for messages. Outside input: a word or
// a line longer than MaxItem bytes, a NUL byte or a file that cannot be read
// ends the reading with Error() set.
//
// A word or line returned is a view into the stream's own memory: it stays
// valid only until the next call that reads (NextWord, NextLine, Seek).
// Callers that need a word after reading the next one copy it first.
class CTextStream {
public:
    static constexpr size_t MaxItem = 1 << 20;
    static constexpr size_t DefaultBufferBytes = 1 << 16;

    // bufferBytes: the size of one piece read from the file (at least 1).
    explicit CTextStream(size_t bufferBytes = DefaultBufferBytes) : m_nBufferBytes(bufferBytes ? bufferBytes : 1) {}

    // False with Error() set when the file cannot be opened or is not a
    // regular file.
    bool Open(const std::string& path);
    // Goes back to the given byte offset (one that Offset() returned) and
    // line.
    bool Seek(int64_t offset, int64_t line);

    // The next word; false at the end of the file or on an error.
    bool NextWord(std::string_view& word);
    // The next line without its line end ("\n" or "\r\n"); false at the end
    // of the file or on an error.
    bool NextLine(std::string_view& line);

    // The line of the last word or line returned (1 for the first).
    int64_t Line() const { return m_nItemLine; }
    // Byte offset just after the last word or line returned.
    int64_t Offset() const { return m_nBase + int64_t(m_nPos); }
    int64_t Size() const { return m_nSize; }
    bool Failed() const { return !m_strError.empty(); }
    const std::string& Error() const { return m_strError; }

private:
    bool Fill();
    bool Fail(const std::string& message);
    // The byte at the read position, filling the buffer as needed; -1 at
    // the end.
    int Peek()
    {
        if (m_nPos < m_nEnd && m_aBuffer[m_nPos] != '\0')
            return static_cast<unsigned char>(m_aBuffer[m_nPos]);
        return PeekSlow();
    }
    // Peek at the end of the buffer or at a NUL byte.
    int PeekSlow();

    size_t m_nBufferBytes;
    CFileDescriptor m_fd;
    std::vector<char> m_aBuffer;
    std::string m_item; // a word or line that spans two buffer fills
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    int64_t m_nBase = 0; // file offset of m_aBuffer[0]
    int64_t m_nSize = 0;
    int64_t m_nLine = 1;
    int64_t m_nItemLine = 0;
    std::string m_strError;
};

} // namespace varnel
