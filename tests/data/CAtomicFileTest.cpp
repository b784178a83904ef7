#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "data/CAtomicFile.h"
#include "support/CFakePlatform.h"
#include "data/CPatternItem.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Files in a folder other than the given one.
size_t FileCount(const std::string& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

struct CWriteHookScope {
    explicit CWriteHookScope(std::function<bool(int64_t)> hook) { CAtomicFile::WriteHook() = std::move(hook); }
    ~CWriteHookScope() { CAtomicFile::WriteHook() = nullptr; }
};

} // namespace

TEST(CAtomicFile, ReplacesTheTargetOnlyOnCommitAndKeepsItsPermissions)
{
    CTempDir dir;
    const std::string path = dir.File("t.txt");
    WriteBytes(path, {'o', 'l', 'd'});
    chmod(path.c_str(), 0640);
    {
        CAtomicFile f(path);
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Append("new!", 4));
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_EQ(FileCount(dir.Path()), 2u);
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadText(path), "new!");
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    {
        CAtomicFile dropped(path);
        ASSERT_TRUE(dropped.Open());
        ASSERT_TRUE(dropped.Append("x", 1));
    }
    EXPECT_EQ(ReadText(path), "new!");
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    CAtomicFile nowhere(dir.File("no/such/folder/f"));
    EXPECT_FALSE(nowhere.Open());
    EXPECT_EQ(nowhere.Error(), ENOENT);
}

TEST(CAtomicFile, SaveThatFailsMidwayLeavesTheOldFileIntact)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("keep.sig");
    CPatternItem old;
    ASSERT_TRUE(old.Create(100, 32, CPatternItem::KindCounter));
    ASSERT_TRUE(old.Save(false, path.c_str()));
    const auto before = ReadBytes(path);

    CPatternItem big;
    ASSERT_TRUE(big.Create(100000, 32, CPatternItem::KindSine));
    {
        // The disk fills up after the header.
        CWriteHookScope full([](int64_t written) { return written < 512; });
        EXPECT_FALSE(big.Save(false, path.c_str()));
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    ASSERT_FALSE(platform.m_aMessages.empty());
    EXPECT_NE(platform.m_aMessages.back().strText.find("An error happened while saving Sorel signal file."),
              std::string::npos);
}

TEST(CAtomicFile, SaveCutShortByTheFileSizeLimitLeavesTheOldFileIntact)
{
    CTempDir dir;
    const std::string path = dir.File("limit.sig");
    {
        CFakePlatform platform;
        CPatternItem old;
        ASSERT_TRUE(old.Create(10, 32, CPatternItem::KindCounter));
        ASSERT_TRUE(old.Save(false, path.c_str()));
    }
    const auto before = ReadBytes(path);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child may write only 4 KB per file; the save needs 400 KB.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &lim);
        CFakePlatform platform;
        CPatternItem big;
        bool saved = big.Create(100000, 32, CPatternItem::KindCounter) && big.Save(false, path.c_str());
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}
