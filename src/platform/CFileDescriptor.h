#pragma once

namespace varnel {

// Owns one open file descriptor and closes it when it goes, so no path of
// the code that opened it can leak it or close it twice. Moving hands the
// descriptor on; the moved-from owner holds none.
class CFileDescriptor {
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor();
    CFileDescriptor(CFileDescriptor&& other) noexcept;
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept;
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes the held descriptor (if any) and takes fd.
    void Reset(int fd = -1);
    // Closes the held descriptor now. FALSE with errno set when the system
    // reports a failure (for a written file: data that did not reach the
    // disk); the descriptor is gone either way.
    bool Close();

private:
    int m_fd = -1;
};

} // namespace varnel
