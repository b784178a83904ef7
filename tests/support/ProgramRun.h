#pragma once
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace varnel::test {

struct CProgramRun {
    int status = -1;  // exit status, -1 when it did not start or did not exit
    std::string out, err;
};

// Runs a program with the arguments as given (no shell is involved, so paths
// need no quoting); standard output and error are collected through files in
// dir.
CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CTempDir& dir);

} // namespace varnel::test
