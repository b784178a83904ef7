#include "support/OrdinaryUser.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/CFileDescriptor.h"

namespace varnel::test {

namespace {

// Everything the other end of a pipe writes until it closes it.
std::string ReadToEnd(int fd)
{
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    return text;
}

} // namespace

std::string RunAsOrdinaryUser(const std::function<std::string()>& check)
{
    if (geteuid() != 0)
        return check();
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    CFileDescriptor readEnd(ends[0]), writeEnd(ends[1]);
    pid_t pid = fork();
    if (pid < 0)
        return "no child";
    if (pid == 0) {
        readEnd.Reset();
        std::string problem = setgid(kOrdinaryId) == 0 && setuid(kOrdinaryId) == 0 ? check() : "not an ordinary user";
        const bool sent = write(writeEnd.Get(), problem.data(), problem.size()) == ssize_t(problem.size());
        _exit(sent ? 0 : 1);
    }
    writeEnd.Reset();
    std::string problem = ReadToEnd(readEnd.Get());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return problem + " (the check did not finish)";
    return problem;
}

} // namespace varnel::test
