/*
 * Implements the POSIX side of IPlatform: a steady clock, a profile and clipboard held in maps for
 * the process's life, driver loading through dlopen, and file helpers built on stat, statvfs,
 * posix_spawnp and O_TMPFILE. DriverDirectory combines the environment, the install layout and the
 * profile choice.
 */
#include "platform/CPlatformBase.h"

#include "platform/CDriverFolders.h"
#include "platform/CInstallLayout.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/CFileDescriptor.h"

// posix_spawnp is given the process's own environment through this.
extern char** environ;

namespace varnel {
uint32_t CPlatformBase::GetTickCount()
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Truncation to 32 bits wraps every 2^32 ms, about 49.7 days; differences taken in uint32_t
    // arithmetic stay right across a wrap.
    return static_cast<uint32_t>(ms);
}

void CPlatformBase::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int CPlatformBase::GetProfileInt(const std::string& section, const std::string& key, int nDefault)
{
    // Section and key are joined with a newline, so (a, bc) and (ab, c) stay distinct keys.
    auto it = m_profile.find(section + '\n' + key);
    return it == m_profile.end() ? nDefault : it->second;
}

void CPlatformBase::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    m_profile[section + '\n' + key] = value;
}

std::string CPlatformBase::GetProfileString(const std::string& section, const std::string& key)
{
    auto it = m_profileText.find(section + '\n' + key);
    return it == m_profileText.end() ? std::string() : it->second;
}

void CPlatformBase::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    m_profileText[section + '\n' + key] = value;
}

void CPlatformBase::SetClipboardBlock(const std::string& format, const std::vector<uint8_t>& data,
                                      const std::string& text)
{
    // Clearing first drops every format of the previous copy.
    m_clipboard.clear();
    m_clipboard[format] = data;
    // The text copy is stored only when it is non-empty; without it, GetClipboardText returns
    // nullopt.
    if (!text.empty())
        m_clipboard[kClipboardText].assign(text.begin(), text.end());
}

void CPlatformBase::SetClipboardText(const std::string& text)
{
    m_clipboard.clear();
    m_clipboard[kClipboardText].assign(text.begin(), text.end());
}

std::optional<std::string> CPlatformBase::GetClipboardText()
{
    const auto bytes = GetClipboardBlock(kClipboardText);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool CPlatformBase::HasClipboardData(const std::string& format)
{
    return m_clipboard.count(format) != 0;
}

std::optional<std::vector<uint8_t>> CPlatformBase::GetClipboardBlock(const std::string& format)
{
    auto it = m_clipboard.find(format);
    if (it == m_clipboard.end())
        return std::nullopt;
    return it->second;
}

std::string CPlatformBase::DriverDirectory()
{
    return CDriverFolders::Resolve(std::getenv("VARNEL_DRIVER_DIR"),
                                   CInstallLayout::DriverDirectory(ApplicationDirectory()),
                                   GetProfileString(CDriverFolders::kSection, CDriverFolders::kKey));
}

void* CPlatformBase::LoadLibrary(const std::string& path)
{
    // Only absolute paths: a bare name would make the loader search the
    // system's library path, which is never where our drivers come from.
    if (path.empty() || path[0] != '/')
        return nullptr;
    // RTLD_NOW fails the load at once when a symbol is missing, and RTLD_LOCAL keeps one driver's
    // symbols from resolving another's.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* CPlatformBase::GetProcAddress(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

void CPlatformBase::FreeLibrary(void* library)
{
    if (library)
        dlclose(library);
}

std::string CPlatformBase::CreateTempFile(const std::string& prefix)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    // mkstemp replaces the trailing XXXXXX in a writable buffer; for example, /tmp/logXXXXXX
    // becomes /tmp/log followed by six generated characters.
    std::string pattern = (dir / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file exclusively with mode 0600.
    CFileDescriptor fd(mkstemp(name.data()));
    // The descriptor is closed on return and only the name goes back, so the file stays on disk. A
    // failure gives an empty string.
    if (!fd.IsOpen())
        return {};
    return name.data();
}

uint64_t CPlatformBase::FreeDiskSpace(const std::string& path)
{
    std::filesystem::path p(path);
    std::error_code ec;
    // A file, or a path not yet created, is measured by its folder. A bare name like out.csv has
    // an empty parent and becomes the current folder.
    if (!std::filesystem::is_directory(p, ec))
        p = p.parent_path();
    if (p.empty())
        p = ".";
    struct statvfs st {};
    if (statvfs(p.c_str(), &st) != 0)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

std::string CPlatformBase::VolumeRoot(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec).lexically_normal();
    if (ec)
        return path;
    // A file about to be created is on the volume of its nearest existing folder.
    struct stat st {};
    // Example: for /home/u/new/a.txt with new missing, stat climbs to /home/u. Reaching the root
    // with nothing found returns path unchanged.
    while (::stat(p.c_str(), &st) != 0) {
        if (!p.has_relative_path())
            return path;
        p = p.parent_path();
    }
    // Up the folders while they stay on the same device.
    while (p.has_relative_path()) {
        struct stat up {};
        // Climbing stops at the first parent on another device, so with /home mounted separately
        // the answer is /home.
        if (::stat(p.parent_path().c_str(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        p = p.parent_path();
    }
    return p.string();
}

bool CPlatformBase::OpenDocument(const std::string& path)
{
    // The document is passed as one argument to the desktop's opener, never
    // through a shell.
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", path.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    int status = 0;
    // Waits for the opener to finish, so success means it exited with status 0.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string CPlatformBase::ErrorText(int error)
{
    return std::strerror(error);
}

int CPlatformBase::CreateUnnamedFile(const std::string& dir)
{
    // An unnamed file is put into place by linking it through
    // /proc/self/fd; without that view of the descriptors it could never
    // be given a name, so it is not offered.
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // O_TMPFILE creates a file with no name in dir, and O_CLOEXEC keeps it out of programs started
    // by exec.
    return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

int64_t CPlatformBase::WriteFile(int fd, const void* data, size_t n, int64_t offset)
{
    // pwrite writes at offset without moving the file position and may write fewer than n bytes;
    // it returns -1 on error.
    return ::pwrite(fd, data, n, static_cast<off_t>(offset));
}

std::string CPlatformBase::ApplicationDirectory()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /proc/self/exe links to the running executable; without it, "." is returned.
    if (ec)
        return ".";
    return exe.parent_path().string();
}

} // namespace varnel
