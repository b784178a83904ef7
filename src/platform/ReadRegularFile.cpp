/*
 * ReadRegularFile opens the file without blocking and checks its type and size with fstat on the
 * same descriptor. It then reads in 64 KiB chunks until end of file, and leaves the caller's text
 * empty on every failure.
 */
#include "platform/ReadRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace varnel {

namespace {

// Reads until the end of the file, failing with EFBIG past maxBytes (the file
// may have grown since it was measured).
bool ReadToEnd(int fd, size_t maxBytes, std::string* text)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried rather than reported as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // The limit counts every byte appended so far, so a file that grew past maxBytes after
        // fstat still fails.
        if (text->size() + static_cast<size_t>(n) > maxBytes) {
            errno = EFBIG;
            return false;
        }
        text->append(chunk, static_cast<size_t>(n));
    }
}

} // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text)
{
    text->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        ok = false;
    } else if (ok && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        errno = EFBIG;
        ok = false;
    }
    if (ok) {
        text->reserve(static_cast<size_t>(st.st_size));
        ok = ReadToEnd(fd, maxBytes, text);
    }
    // close may change errno, so the failure's error is saved first and restored after it.
    const int error = errno;
    ::close(fd);
    if (!ok) {
        text->clear();
        errno = error;
    }
    return ok;
}

} // namespace varnel
