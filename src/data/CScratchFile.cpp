/*
 * Creates a nameless read-write scratch file in the platform's temporary folder, after a
 * free-space check. A temporary name from the platform locates the folder and also serves as the
 * fallback file. That name is unlinked on every path before the function returns, and error is set
 * only when no descriptor results.
 */
#include "data/CScratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Format.h"
#include "platform/IPlatform.h"

namespace varnel {

CFileDescriptor CScratchFile::Create(uint64_t bytes, std::string& error, bool* noRoom)
{
    // The folder is found through a name the platform hands out; that name
    // is also the fallback file and goes before this returns.
    const std::string probe = Platform().CreateTempFile("BIT ");
    if (probe.empty()) {
        error = "Failed to get temporary name for new file.";
        return CFileDescriptor();
    }
    const size_t slash = probe.rfind('/');
    // The folder keeps a leading slash on its own: "/x" gives "/", and a name without any slash
    // gives ".".
    const std::string folder = slash == std::string::npos ? "." : probe.substr(0, std::max<size_t>(slash, 1));
    CFileDescriptor fd;
    int failure = 0;
    const bool full = Platform().FreeDiskSpace(probe) <= bytes;
    if (noRoom)
        *noRoom = full;
    if (full) {
        // The size is rounded up, so 1025 bytes are reported as 2 KB.
        error = Format("There is not enough space in %s for %llu KB of working data.", folder.c_str(),
                       static_cast<unsigned long long>((bytes + 1023) / 1024));
    } else {
        fd.Reset(Platform().CreateUnnamedFile(folder));
        if (!fd.IsOpen())
            fd.Reset(::open(probe.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        failure = errno;
    }
    ::unlink(probe.c_str());
    if (!fd.IsOpen() && error.empty())
        error = "No temporary file could be made in " + folder + ":\n" + Platform().ErrorText(failure);
    return fd;
}

} // namespace varnel
