// The driver libraries' companion library (the simulated boards' bench) comes
// from the driver folder only: a library planted under its name where the
// dynamic loader's search path (LD_LIBRARY_PATH) points is never loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProgramRun.h"
#include "support/TestPaths.h"

using namespace varnel::test;

namespace {

// Runs the driver-loading program with LD_LIBRARY_PATH set to path, from
// the planted library's folder; TRUE when the planted library left its mark.
bool PlantedLibraryRan(const CTempDir& dir, const std::vector<std::string>& args, const std::string& path,
                       std::string* out)
{
    const std::string mark = dir.File("planted-library-ran");
    std::filesystem::remove(mark);
    CProgramStart start;
    start.aEnvironment = {"LD_LIBRARY_PATH=" + path, "VARNEL_PLANTED_MARK=" + mark};
    start.strWorkingDir = VARNEL_PLANTED_DIR;
    const CProgramRun run = RunProgram(VARNEL_LOAD_DRIVERS_PATH, args, dir, start);
    *out = "status " + std::to_string(run.status) + ": " + run.out + run.err;
    return std::filesystem::exists(mark);
}

} // namespace

TEST(CDriverLibrary, APlantedCompanionLibraryIsNeverLoaded)
{
    CTempDir dir;
    std::string out;
    // The planted library is where the loader's own search looks.
    ASSERT_TRUE(PlantedLibraryRan(dir, {"--bare", "libvarnel_simbench.so.1"}, ".", &out)) << out;

    // "." and an empty element both mean the working folder.
    for (const std::string& path :
         {std::string("."), std::string(":"), std::string("/nonexistent::"), std::string(VARNEL_PLANTED_DIR)}) {
        EXPECT_FALSE(PlantedLibraryRan(dir, {DriverDir()}, path, &out)) << path;
        // The drivers themselves load, with their bench shared by both.
        EXPECT_EQ(out, "status 0: outputs 1 inputs 1\n") << path;
    }
}
