/*
 * Runs programs and checks in separate processes for tests. RunProgram spawns a program with its
 * standard output and error sent to files in the test's folder, waits for it, and returns its exit
 * status and both texts. RunInChild forks, runs a function in the child under a time limit and an
 * address-space limit, and reads the function's result back through a pipe, turning a signal or a
 * failed exit into a message.
 */
#include "support/ProgramRun.h"

#include "platform/CFileDescriptor.h"
#include "support/OrdinaryUser.h"
#include "support/SignalFileFixtures.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace varnel::test {

namespace {

// This process's environment with the given variables added or replaced.
std::vector<std::string> Environment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name keeps its '=', so an entry named HOME is replaced only by a change starting
        // with "HOME=", and not by one starting with "HOMEDIR=".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& c : changes)
            replaced = replaced || c.compare(0, name.size(), name) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    // The changes come after the kept entries.
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

} // namespace

CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CTempDir& dir)
{
    return RunProgram(program, args, dir, CProgramStart{});
}

CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CTempDir& dir,
                       const CProgramStart& start)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // Output goes to files that are read only after waitpid, so nothing has to drain the output
    // while the program runs.
    const std::string outPath = dir.File(".stdout"), errPath = dir.File(".stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!start.strWorkingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, start.strWorkingDir.c_str());
    std::vector<std::string> env = Environment(start.aEnvironment);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    CProgramRun run;
    pid_t pid = 0;
    // argv[0] is used as a path, with no PATH search. If the spawn fails, status keeps its
    // CProgramRun default; an end by signal gives -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

std::string RunInChild(const std::function<std::string()>& body, unsigned seconds, bool ordinaryUser)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    CFileDescriptor readEnd(ends[0]), writeEnd(ends[1]);
    const pid_t pid = fork();
    if (pid < 0)
        return "no child";
    if (pid == 0) {
        readEnd.Reset();
        // A child that runs longer than seconds is ended by SIGALRM, which the parent reports as
        // the time limit.
        alarm(seconds);
#ifndef __SANITIZE_ADDRESS__
        // A reader that grows without bound stops at 2 GB (the sanitizers
        // reserve far more address space, so they run without the limit).
        const rlimit limit{rlim_t(2) << 30, rlim_t(2) << 30};
        setrlimit(RLIMIT_AS, &limit);
#endif
        // setgid must come before setuid, because once root is dropped the group can no longer be
        // changed. If either call fails, body is skipped and the failure is reported instead.
        const bool asked = !ordinaryUser || geteuid() != 0 || (setgid(kOrdinaryId) == 0 && setuid(kOrdinaryId) == 0);
        const std::string problem = asked ? body() : "not an ordinary user";
        // _exit skips the exit handlers and static destructors of this forked copy of the test.
        // The exit code tells the parent whether the whole message was written.
        const bool sent = write(writeEnd.Get(), problem.data(), problem.size()) == ssize_t(problem.size());
        _exit(sent ? 0 : 1);
    }
    // The parent drops its write end so that the read loop sees end of file once the child's end
    // is gone.
    writeEnd.Reset();
    std::string problem;
    char buf[512];
    // Reads until end of file, since the message may arrive in several pieces.
    for (ssize_t n; (n = read(readEnd.Get(), buf, sizeof buf)) > 0;)
        problem.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    // The part of the message that arrived comes before the note about the signal, and SIGALRM is
    // marked as the time limit.
    if (WIFSIGNALED(status))
        return problem + "ended by signal " + std::to_string(WTERMSIG(status)) +
               (WTERMSIG(status) == SIGALRM ? " (time limit)" : "");
    // A nonzero exit means the message was cut short.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return problem + " (the check did not finish)";
    return problem;
}

} // namespace varnel::test
