#include "data/CAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace varnel {

namespace {

// The folder part and the name part of a path.
void SplitPath(const std::string& path, std::string* dir, std::string* name)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        *dir = ".";
        *name = path;
    } else {
        *dir = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

// Permissions a newly created user file gets: 0666 less the umask.
mode_t DefaultMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::function<bool(int64_t)>& CAtomicFile::WriteHook()
{
    static std::function<bool(int64_t)> hook;
    return hook;
}

CAtomicFile::CAtomicFile(std::string target) : m_strTarget(std::move(target)) {}

CAtomicFile::~CAtomicFile()
{
    Discard();
}

void CAtomicFile::Fail(int error)
{
    if (m_nError == 0)
        m_nError = error ? error : EIO;
}

bool CAtomicFile::Open()
{
    Discard();
    m_nError = 0;
    m_nSize = 0;
    m_nWritten = 0;
    std::string dir, name;
    SplitPath(m_strTarget, &dir, &name);
    if (name.empty()) {
        Fail(EISDIR);
        return false;
    }
    // A write-protected target stays protected: renaming over it would
    // replace it although its folder is writable.
    if (::access(m_strTarget.c_str(), F_OK) == 0 && ::access(m_strTarget.c_str(), W_OK) != 0) {
        Fail(EACCES);
        return false;
    }
    std::string pattern = dir + "/." + name + ".XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return false;
    }
    m_fd = fd;
    m_strTemp = buf.data();
    return true;
}

bool CAtomicFile::WriteAll(int fd, const void* data, size_t n, int64_t offset)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t done = pwrite(fd, p, n, static_cast<off_t>(offset));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        p += done;
        n -= static_cast<size_t>(done);
        offset += done;
    }
    return true;
}

bool CAtomicFile::WriteAt(const void* data, size_t n, int64_t offset)
{
    if (m_fd < 0 || m_nError) {
        Fail(EBADF);
        return false;
    }
    if (WriteHook() && !WriteHook()(m_nWritten)) {
        Fail(ENOSPC);
        return false;
    }
    if (!WriteAll(m_fd, data, n, offset)) {
        Fail(errno);
        return false;
    }
    m_nWritten += static_cast<int64_t>(n);
    m_nSize = std::max(m_nSize, offset + static_cast<int64_t>(n));
    return true;
}

bool CAtomicFile::Append(const void* data, size_t n)
{
    return WriteAt(data, n, m_nSize);
}

bool CAtomicFile::Commit()
{
    if (m_fd < 0) {
        Fail(EBADF);
        return false;
    }
    if (m_nError == 0) {
        struct stat st {};
        mode_t mode = stat(m_strTarget.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultMode();
        if (fchmod(m_fd, mode) != 0 || fsync(m_fd) != 0)
            Fail(errno);
    }
    int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        Fail(errno);
    if (m_nError == 0 && rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        Fail(errno);
    if (m_nError != 0) {
        unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return false;
    }
    m_strTemp.clear();
    return true;
}

void CAtomicFile::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemp.empty()) {
        unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
}

bool CAtomicFile::CopyTo(int fd, const std::string& target, int* error)
{
    CAtomicFile out(target);
    if (!out.Open()) {
        *error = out.Error();
        return false;
    }
    std::vector<uint8_t> buf(1 << 16);
    int64_t offset = 0;
    for (;;) {
        ssize_t got = pread(fd, buf.data(), buf.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno;
            return false;
        }
        if (got == 0)
            break;
        if (!out.WriteAt(buf.data(), static_cast<size_t>(got), offset)) {
            *error = out.Error();
            return false;
        }
        offset += got;
    }
    if (!out.Commit()) {
        *error = out.Error();
        return false;
    }
    return true;
}

} // namespace varnel
