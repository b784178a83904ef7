#include "platform/CFileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace varnel {

CFileDescriptor::~CFileDescriptor()
{
    Reset();
}

CFileDescriptor::CFileDescriptor(CFileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

CFileDescriptor& CFileDescriptor::operator=(CFileDescriptor&& other) noexcept
{
    if (this != &other)
        Reset(std::exchange(other.m_fd, -1));
    return *this;
}

void CFileDescriptor::Reset(int fd)
{
    if (m_fd >= 0 && m_fd != fd)
        ::close(m_fd);
    m_fd = fd;
}

bool CFileDescriptor::Close()
{
    if (m_fd < 0)
        return true;
    // The descriptor is released even when close reports an error: retrying
    // could close a descriptor another thread has just been given.
    return ::close(std::exchange(m_fd, -1)) == 0;
}

} // namespace varnel
