#pragma once
// The input of one fuzz run as a file without a disk: an in-memory file
// (memfd) that readers open by its /proc/self/fd path like any other file.
// Rewriting it for each input costs a truncate and a write.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace varnel {

class CMemoryFile {
public:
    explicit CMemoryFile(const char* name)
        : m_fd(memfd_create(name, MFD_CLOEXEC)), m_strPath("/proc/self/fd/" + std::to_string(m_fd))
    {
    }
    ~CMemoryFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // Replaces the content by size bytes of data; FALSE when it cannot.
    bool Write(const uint8_t* data, size_t size)
    {
        if (m_fd < 0 || ftruncate(m_fd, 0) != 0)
            return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    const std::string& Path() const { return m_strPath; }

private:
    int m_fd;
    std::string m_strPath;
};

} // namespace varnel
