#pragma once
#include <functional>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace varnel::test {

struct CProgramRun {
    int status = -1; // exit status, -1 when it did not start or did not exit
    std::string out, err;
};

// Runs a program with the arguments as given (no shell is involved, so paths
// need no quoting); standard output and error are collected through files in
// dir.
CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CTempDir& dir);

// How a program is started besides its arguments: variables added to (or
// replacing in) this process's environment ("NAME=value"), and the working
// folder (empty: this process's).
struct CProgramStart {
    std::vector<std::string> aEnvironment;
    std::string strWorkingDir;
};
CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CTempDir& dir,
                       const CProgramStart& start);

// Runs body in a forked child that is killed after the given seconds, so a
// call that blocks or eats memory fails the test instead of hanging the run;
// as user and group kOrdinaryId (OrdinaryUser.h) when asked and this process
// is the super-user, whom permissions do not bind. Returns what body returned
// (empty: all well), or what ended the child.
std::string RunInChild(const std::function<std::string()>& body, unsigned seconds, bool ordinaryUser = false);

} // namespace varnel::test
