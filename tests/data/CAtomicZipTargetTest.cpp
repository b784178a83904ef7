// Session files (.sr) are saved as every other format is: through links,
// keeping the mode, and leaving nothing beside the target when killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/CPodFileIO.h"
#include "data/IPodSource.h"
#include "support/CFakePlatform.h"
#include "support/CScriptedWrites.h"
#include "support/CVectorPods.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// The values are i * 2654435761 wrapped to 32 bits. The pod reads them back as their low 16 bits,
// as the first test checks.
CVectorPods Counting(uint32_t n)
{
    std::vector<uint32_t> values(n);
    for (uint32_t i = 0; i < n; ++i)
        values[i] = i * 2654435761u;
    CVectorPods pods;
    pods.AddPod(16, values, 0, false);
    pods.SetSamplePeriod(1e-6);
    return pods;
}

size_t FileCount(const std::string& dir)
{
    return size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

} // namespace

// The save is run through a link both ways: unnamed writing and a hidden file beside the target.
TEST(CAtomicZipTarget, ASessionSavedThroughALinkReplacesTheFileItLeadsToAndKeepsItsMode)
{
    CFakePlatform platform;
    const CVectorPods pods = Counting(5000);
    for (bool bUnnamed : {true, false}) {
        CScriptedWrites ways(platform, bUnnamed ? CFakePlatform::CWriteScript{} : CScriptedWrites::NoUnnamedFiles());
        CTempDir dir;
        const std::string file = dir.File("real.sr"), link = dir.File("link.sr");
        std::ofstream(file) << "old";
        ::chmod(file.c_str(), 0640);
        std::filesystem::create_symlink("real.sr", link);
        std::string error;
        ASSERT_TRUE(CPodFileIO::Save(pods, link, {}, error)) << error;
        // The link must still be a link afterwards, leading to the file that now holds the
        // session.
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "unnamed " << bUnnamed;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        // The folder holds only the real file and the link, so nothing was left beside them.
        EXPECT_EQ(FileCount(dir.Path()), 2u);
        auto back = CPodFileIO::Open(link, error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->GetLength(0), 5000);
        // For the last sample, (4999 × 2654435761) & 0xFFFF is the expected value.
        EXPECT_EQ(back->GetSample(0, 4999), (4999u * 2654435761u) & 0xFFFF);
    }
}

TEST(CAtomicZipTarget, KilledSessionSavesLeaveNothingBesideTheTarget)
{
    CTempDir dir;
    const std::string path = dir.File("capture.sr");
    // 1 << 21 samples make a save long enough to be caught partway through.
    const CVectorPods pods = Counting(1 << 21);
    for (int i = 0; i < 20; ++i) {
        std::ofstream(path) << "old";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CFakePlatform platform;
            std::string error;
            _exit(CPodFileIO::Save(pods, path, {}, error) ? 0 : 1);
        }
        // Kill times step by 2.5 ms from 1 ms, up to 48.5 ms at i = 19.
        usleep(useconds_t(1000 + i * 2500));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Only the entry count is checked, because a save that finished before the kill leaves new
        // contents, not "old".
        EXPECT_EQ(FileCount(dir.Path()), 1u) << "killed after " << 1 + i * 2.5 << " ms";
    }
}
