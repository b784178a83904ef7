// Makes a copy of the simulated boards' bench a planted library: built under
// the bench's name (libvarnel_simbench.so.1) into a folder of its own, it
// leaves a mark when the dynamic loader runs it - it creates the file named
// by VARNEL_PLANTED_MARK.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

__attribute__((constructor)) static void LeaveMark()
{
    if (const char* mark = std::getenv("VARNEL_PLANTED_MARK")) {
        const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
}
