#include "data/CAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/IPlatform.h"

namespace varnel {

namespace {

// The name every new file has while it is not yet the target: short and of
// fixed length, so it fits beside a target name of any allowed length.
constexpr const char* kTempPrefix = ".varnel-";
// Symbolic links followed in a row before giving up, as the system does.
constexpr int kMaxLinks = 40;
// Bytes written between two starts of the new file's writeback: the disk
// takes the data while more is written, so Commit's flush has little left.
constexpr int64_t kWritebackBytes = int64_t(8) << 20;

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

// The file path names: the symbolic links of its last part followed, a
// relative link from the folder that holds it. FALSE with errno set when the
// links go round in a circle.
bool ResolveLinks(const std::string& path, std::string* resolved)
{
    std::string p = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *resolved = p;
            return true;
        }
        std::vector<char> buf(PATH_MAX);
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n <= 0) {
            *resolved = p;
            return true;
        }
        std::string link(buf.data(), static_cast<size_t>(n));
        if (link[0] != '/') {
            std::string dir, name;
            SplitPath(p, &dir, &name);
            link = dir + "/" + link;
        }
        p = link;
    }
    errno = ELOOP;
    return false;
}

// Six random letters and digits for a new file's name.
std::string RandomPart()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string part;
    for (int i = 0; i < 6; ++i)
        part += kChars[random() % (sizeof kChars - 1)];
    return part;
}

// Gives the open file fd the owner and group in st where the process may:
// root always (a user's file stays the user's), others only a group they are
// in. Where it may not, the saver owns the new file, as any new file. TRUE
// when at least the group was kept.
bool KeepOwner(int fd, const struct stat& st)
{
    return fchown(fd, st.st_uid, st.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
}

// Permissions a newly created user file gets: 0666 less the umask.
mode_t DefaultMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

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
    if (!ResolveLinks(m_strTarget, &m_strPath)) {
        Fail(errno);
        return false;
    }
    std::string dir, name;
    SplitPath(m_strPath, &dir, &name);
    if (name.empty()) {
        Fail(EISDIR);
        return false;
    }
    // A write-protected target stays protected: renaming over it would
    // replace it although its folder is writable.
    if (::access(m_strPath.c_str(), F_OK) == 0 && ::access(m_strPath.c_str(), W_OK) != 0) {
        Fail(EACCES);
        return false;
    }
    int fd = Platform().CreateUnnamedFile(dir);
    if (fd >= 0) {
        m_fd.Reset(fd);
        m_nWay = Way::Unnamed;
        return true;
    }
    int error = errno;
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
        if (OpenNamed(dir))
            return true;
        error = errno;
    }
    if ((error == EACCES || error == EPERM) && WritableInPlace())
        return OpenStaged();
    Fail(error);
    return false;
}

bool CAtomicFile::OpenNamed(const std::string& dir)
{
    std::string pattern = dir + "/" + kTempPrefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    m_fd.Reset(fd);
    m_strTemp = buf.data();
    m_nWay = Way::Named;
    return true;
}

bool CAtomicFile::WritableInPlace() const
{
    struct stat st {};
    return ::stat(m_strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(m_strPath.c_str(), W_OK) == 0;
}

bool CAtomicFile::OpenStaged()
{
    // The new contents wait in the temporary folder, in a file that loses
    // its name at once, so nothing of the target is overwritten before
    // Commit and nothing is left behind.
    const std::string staged = Platform().CreateTempFile("varnel-save-");
    if (staged.empty()) {
        Fail(errno);
        return false;
    }
    m_fd.Reset(::open(staged.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    const int error = errno;
    ::unlink(staged.c_str());
    if (!m_fd.IsOpen()) {
        Fail(error);
        return false;
    }
    m_nWay = Way::InPlace;
    // Copying over the file cannot be undone halfway: the user hears of it
    // before its first byte is overwritten.
    Platform().MessageBox("The folder of " + m_strPath +
                              " takes no new files, so this save cannot be atomic there: the file is overwritten "
                              "in place, and a crash or power loss while it is written can leave it damaged.",
                          MB_OK | MB_ICONWARNING);
    return true;
}

bool CAtomicFile::WriteAll(int fd, const void* data, size_t n, int64_t offset)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        int64_t done = Platform().WriteFile(fd, p, n, offset);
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
    if (!m_fd.IsOpen() || m_nError) {
        Fail(EBADF);
        return false;
    }
    if (!WriteAll(m_fd.Get(), data, n, offset)) {
        Fail(errno);
        return false;
    }
    m_nSize = std::max(m_nSize, offset + static_cast<int64_t>(n));
    m_nUnsynced += static_cast<int64_t>(n);
    if (m_nUnsynced >= kWritebackBytes)
        StartWriteback();
    return true;
}

void CAtomicFile::StartWriteback()
{
    m_nUnsynced = 0;
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a hint: a failure shows in Commit's flush.
    if (m_fd.IsOpen())
        sync_file_range(m_fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool CAtomicFile::Append(const void* data, size_t n)
{
    return WriteAt(data, n, m_nSize);
}

bool CAtomicFile::KeepAttributes()
{
    struct stat st {};
    if (::stat(m_strPath.c_str(), &st) != 0)
        return fchmod(m_fd.Get(), DefaultMode()) == 0;
    // Giving an owner clears the set-id bits, so the mode comes last.
    KeepOwner(m_fd.Get(), st);
    return fchmod(m_fd.Get(), st.st_mode & 07777) == 0;
}

void CAtomicFile::LinkIntoPlace(const std::string& dir)
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd.Get());
    // A new target takes the file's name at once.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_strPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        if (!m_fd.Close()) {
            Fail(errno);
            ::unlink(m_strPath.c_str());
        }
        return;
    }
    if (errno != EEXIST) {
        Fail(errno);
        return;
    }
    // An existing target is replaced by a rename, for which the new file
    // needs a name of its own first.
    for (int i = 0; i < 100 && m_strTemp.empty(); ++i) {
        const std::string temp = dir + "/" + kTempPrefix + RandomPart();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            m_strTemp = temp;
        else if (errno != EEXIST)
            break;
    }
    if (m_strTemp.empty()) {
        Fail(errno);
        return;
    }
    RenameIntoPlace();
}

void CAtomicFile::RenameIntoPlace()
{
    if (!m_fd.Close())
        Fail(errno);
    else if (::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0)
        Fail(errno);
    else
        m_strTemp.clear();
}

void CAtomicFile::CopyInPlace()
{
    // The room the file grows by must be there before its first byte is
    // overwritten.
    struct stat st {};
    if (::stat(m_strPath.c_str(), &st) != 0) {
        Fail(errno);
        return;
    }
    const int64_t growth = m_nSize - st.st_size;
    if (growth > 0 && Platform().FreeDiskSpace(m_strPath) < static_cast<uint64_t>(growth)) {
        Fail(ENOSPC);
        return;
    }
    CFileDescriptor out(::open(m_strPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!out.IsOpen() || CopyFile(m_fd.Get(), out.Get()) < 0 || ftruncate(out.Get(), m_nSize) != 0 ||
        fsync(out.Get()) != 0 || !out.Close())
        Fail(errno);
}

bool CAtomicFile::Commit()
{
    if (!m_fd.IsOpen()) {
        Fail(EBADF);
        return false;
    }
    if (m_nError == 0 && m_nWay == Way::InPlace) {
        CopyInPlace();
    } else if (m_nError == 0) {
        if (!KeepAttributes() || fsync(m_fd.Get()) != 0)
            Fail(errno);
        std::string dir, name;
        SplitPath(m_strPath, &dir, &name);
        if (m_nError == 0 && m_nWay == Way::Unnamed)
            LinkIntoPlace(dir);
        else if (m_nError == 0)
            RenameIntoPlace();
    }
    Discard();
    return m_nError == 0;
}

void CAtomicFile::Discard()
{
    m_fd.Reset();
    if (!m_strTemp.empty()) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
}

int64_t CAtomicFile::CopyFile(int from, int to)
{
    std::vector<uint8_t> buf(1 << 16);
    int64_t offset = 0;
    for (;;) {
        ssize_t got = pread(from, buf.data(), buf.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            return offset;
        if (!WriteAll(to, buf.data(), static_cast<size_t>(got), offset))
            return -1;
        offset += got;
    }
}

bool CAtomicFile::CopyTo(int fd, const std::string& target, int* error)
{
    CAtomicFile out(target);
    if (!out.Open()) {
        *error = out.Error();
        return false;
    }
    const int64_t copied = CopyFile(fd, out.m_fd.Get());
    if (copied < 0) {
        *error = errno;
        return false;
    }
    out.m_nSize = copied;
    if (!out.Commit()) {
        *error = out.Error();
        return false;
    }
    return true;
}

} // namespace varnel
