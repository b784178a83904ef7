/*
 * Tests that CAtomicFile shows new contents at its target only when Commit succeeds, and that
 * dropping it, a failed write, a file-size limit or SIGKILL leaves the old file with nothing
 * beside it. The usual order is Open, then Append or WriteAt, then Commit, with Error giving the
 * errno of the last failure. CScriptedWrites chooses between the two ways of writing: an unnamed
 * file, or a hidden file beside the target. Further tests cover symbolic links, kept owner and
 * mode, and a file written in place inside a folder that refuses new entries. Some tests fork
 * children so that a limit or a kill cannot reach the test process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "data/CAtomicFile.h"
#include "support/CFakePlatform.h"
#include "data/CPatternItem.h"
#include "support/CScriptedWrites.h"
#include "support/OrdinaryUser.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Files in a folder other than the given one.
size_t FileCount(const std::string& dir)
{
    // Every directory entry is counted, links and subfolders included. The link test relies on
    // this when it counts its links plus the data folder.
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

// On the hidden-file way the target keeps its old text until Commit, and afterwards keeps mode
// 0640. A writer dropped without Commit changes nothing and leaves no file behind.
TEST(CAtomicFile, ReplacesTheTargetOnlyOnCommitAndKeepsItsPermissions)
{
    // The hidden file of a file system without unnamed files.
    CFakePlatform platform;
    CScriptedWrites named(platform, CScriptedWrites::NoUnnamedFiles());
    CTempDir dir;
    const std::string path = dir.File("t.txt");
    WriteBytes(path, {'o', 'l', 'd'});
    chmod(path.c_str(), 0640);
    {
        CAtomicFile f(path);
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Append("new!", 4));
        EXPECT_EQ(ReadText(path), "old");
        // While writing there are two entries: the old target and the hidden new file.
        EXPECT_EQ(FileCount(dir.Path()), 2u);
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadText(path), "new!");
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    {
        // This writer is destroyed at the end of the scope without Commit, so its one byte must
        // never reach the target.
        CAtomicFile dropped(path);
        ASSERT_TRUE(dropped.Open());
        ASSERT_TRUE(dropped.Append("x", 1));
    }
    EXPECT_EQ(ReadText(path), "new!");
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    // The folder does not exist, so Open fails before anything is written and reports ENOENT.
    CAtomicFile nowhere(dir.File("no/such/folder/f"));
    EXPECT_FALSE(nowhere.Open());
    EXPECT_EQ(nowhere.Error(), ENOENT);
}

TEST(CAtomicFile, DataSentToTheDiskEarlyReplacesTheTargetOnlyOnCommit)
{
    // More than two of the steps after which WriteAt starts the writeback,
    // a piece rewritten after that, and a writeback started by hand.
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("t.bin");
    WriteBytes(path, {'o', 'l', 'd'});
    // 17 << 20 is 17,825,792 bytes, written below as 17 WriteAt calls of 1 MiB each.
    std::vector<uint8_t> expected(size_t(17) << 20);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = uint8_t(i * 131 >> 7);
    CAtomicFile f(path);
    ASSERT_TRUE(f.Open());
    for (size_t at = 0; at < expected.size(); at += size_t(1) << 20)
        ASSERT_TRUE(f.WriteAt(expected.data() + at, size_t(1) << 20, int64_t(at)));
    // The 4096 bytes from offset 5 are rewritten with 0xA5 after the chunks that follow them have
    // gone out. The final contents must hold the newer bytes.
    std::fill_n(expected.begin() + 5, 4096, uint8_t(0xA5));
    ASSERT_TRUE(f.WriteAt(expected.data() + 5, 4096, 5));
    f.StartWriteback();
    EXPECT_EQ(ReadText(path), "old");
    // With no write script this is the unnamed way, so only the target is visible in the folder,
    // even after the writeback.
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    ASSERT_TRUE(f.Commit());
    const std::string written = ReadText(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(std::memcmp(written.data(), expected.data(), expected.size()), 0);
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
    // 100000 sine samples make a file far beyond the 512 bytes the script lets through, so the
    // save fails partway.
    ASSERT_TRUE(big.Create(100000, 32, CPatternItem::KindSine));
    {
        // The disk fills up after the header.
        CScriptedWrites full(platform, CScriptedWrites::DiskFullAfter(512));
        EXPECT_FALSE(big.Save(false, path.c_str()));
    }
    // The target's bytes are unchanged and no leftover file remains. The failure is also reported
    // to the user through the platform's messages.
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
    // The save runs in a child process, so the file-size limit set there cannot affect the test
    // process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child may write only 4 KB per file; the save needs 400 KB.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {
            4096, 4096
        };
        setrlimit(RLIMIT_FSIZE, &lim);
        CFakePlatform platform;
        CPatternItem big;
        bool saved = big.Create(100000, 32, CPatternItem::KindCounter) && big.Save(false, path.c_str());
        // The exit code is inverted: 0 means the save failed, which is what the test requires.
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

TEST(CAtomicFile, KilledSavesLeaveNothingBesideTheTarget)
{
    CTempDir dir;
    const std::string path = dir.File("capture.sig");
    WriteBytes(path, {'o', 'l', 'd'});
    // The seed is printed on failure, so a failing kill moment can be reproduced.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // The child sleeps at least 64 ms in total, so a kill at up to 50 ms usually lands mid-save.
    // The WIFEXITED branch covers a save that still finished first.
    std::uniform_int_distribution<int> moment(0, 50000); // µs after the save starts
    const std::vector<uint8_t> block(1 << 16, 0x5A);
    for (int i = 0; i < 100; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A save that streams 4 MB as a capture arrives: at least 64 ms.
            CAtomicFile f(path);
            bool ok = f.Open();
            for (int b = 0; ok && b < 64; ++b) {
                ok = f.Append(block.data(), block.size());
                usleep(1000);
            }
            _exit(ok && f.Commit() ? 0 : 1);
        }
        const int at = moment(random);
        usleep(static_cast<useconds_t>(at));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Exactly one entry must remain whether the kill landed before, during or after the
        // writing.
        ASSERT_EQ(FileCount(dir.Path()), 1u) << "killed at " << at << " µs (seed " << seed << ")";
        if (WIFEXITED(status)) // the save was complete before the kill
            WriteBytes(path, {'o', 'l', 'd'});
        ASSERT_EQ(ReadText(path), "old") << "killed at " << at << " µs (seed " << seed << ")";
    }
}

namespace {

// The status of the file at path, links not followed; st_mode 0 when there
// is none.
struct stat LinkStat(const std::string& path)
{
    // lstat describes a link itself rather than the file it leads to. An st_mode of 0 marks that
    // nothing is there.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// Saves text to path in one go; what went wrong, or an empty string.
std::string Save(const std::string& path, const std::string& text)
{
    CAtomicFile f(path);
    if (!f.Open())
        return "not opened: " + std::string(strerror(f.Error()));
    if (!f.Append(text.data(), text.size()))
        return "not written: " + std::string(strerror(f.Error()));
    if (!f.Commit())
        return "not committed: " + std::string(strerror(f.Error()));
    // Even when every step succeeds, the target is read back, so an empty result means the new
    // text really arrived.
    return ReadText(path) == text ? "" : "other contents";
}

// The two ways a save can write its new file: unnamed, where the file system
// has unnamed files, or hidden beside the target.
struct CWayCase {
    std::string strName;
    bool bNoUnnamedFiles;
    // Unnamed writing adds no visible entry while an existing target is written. Hidden writing
    // adds one, which gives the counts 1 and 2 in the instantiation below.
    size_t nFilesWhileWriting; // in the folder of an existing target
    friend void PrintTo(const CWayCase& c, std::ostream* os) { *os << c.strName; }
};

class CAtomicFileWays : public ::testing::TestWithParam<CWayCase> {
protected:
    CFakePlatform m_platform;
    // m_platform is declared before m_writes, so it is constructed first, as m_writes needs. The
    // default CWriteScript leaves unnamed files available.
    CScriptedWrites m_writes{m_platform, GetParam().bNoUnnamedFiles ? CScriptedWrites::NoUnnamedFiles()
                                                                    : CFakePlatform::CWriteScript()};
    CTempDir m_dir;
};

} // namespace

TEST_P(CAtomicFileWays, NewContentsAppearOnlyOnCommit)
{
    const std::string path = m_dir.File("t.sig");
    {
        CAtomicFile f(path);
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Append("new", 3));
        // A new target does not exist yet, so the folder holds one entry fewer: 0 for unnamed
        // writing and 1 for a hidden file.
        EXPECT_EQ(FileCount(m_dir.Path()), GetParam().nFilesWhileWriting - 1);
        ASSERT_TRUE(f.Commit());
    }
    struct stat st = LinkStat(path);
    // umask can only be read by setting it, so 022 is set and the old mask restored at once.
    const mode_t mask = umask(022);
    umask(mask);
    // With a mask of 022, for example, a new file must get mode 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask); // a new file gets the user's default permissions
    EXPECT_EQ(ReadText(path), "new");
    {
        CAtomicFile f(path);
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Append("newer", 5));
        EXPECT_EQ(FileCount(m_dir.Path()), GetParam().nFilesWhileWriting);
        EXPECT_EQ(ReadText(path), "new");
        ASSERT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadText(path), "newer");
    EXPECT_EQ(FileCount(m_dir.Path()), 1u);
}

TEST_P(CAtomicFileWays, NamesOfTheLongestAllowedLengthCanBeSaved)
{
    // 251 'n' characters plus ".sig" make 255 bytes. In the hidden-file way the writer must still
    // fit its own file beside a name this long.
    const std::string path = m_dir.File(std::string(251, 'n') + ".sig"); // 255 bytes
    EXPECT_EQ(Save(path, "first"), "");                                  // a new file
    EXPECT_EQ(Save(path, "second"), "");                                 // replacing it
    EXPECT_EQ(FileCount(m_dir.Path()), 1u);
}

TEST_P(CAtomicFileWays, SavingThroughALinkReplacesTheFileItLeadsTo)
{
    const std::string data = m_dir.File("data");
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    const std::string real = data + "/real.sig";
    WriteBytes(real, {'o', 'l', 'd'});
    chmod(real.c_str(), 0640);
    struct CLink {
        std::string strName, strTo;
    };
    // The link "chain" leads through "relative" to data/real.sig. "dangling" names a file that
    // does not exist yet. loop1 and loop2 lead to each other, so opening either resolves nothing.
    const std::vector<CLink> links{{"absolute", real},    {"relative", "data/real.sig"},
                                   {"chain", "relative"}, {"dangling", "data/new.sig"},
                                   {"loop1", "loop2"},    {"loop2", "loop1"}};
    for (const CLink& l : links)
        ASSERT_EQ(symlink(l.strTo.c_str(), m_dir.File(l.strName).c_str()), 0);
    EXPECT_EQ(Save(m_dir.File("absolute"), "via absolute"), "");
    EXPECT_EQ(ReadText(real), "via absolute");
    EXPECT_EQ(Save(m_dir.File("chain"), "via chain"), "");
    EXPECT_EQ(ReadText(real), "via chain");
    EXPECT_EQ(LinkStat(real).st_mode & 07777, 0640u);
    // A link to nothing yet makes the file it names.
    EXPECT_EQ(Save(m_dir.File("dangling"), "made"), "");
    EXPECT_EQ(ReadText(data + "/new.sig"), "made");
    CAtomicFile loop(m_dir.File("loop1"));
    EXPECT_FALSE(loop.Open());
    // Following the loop fails in Open with ELOOP, before anything is written.
    EXPECT_EQ(loop.Error(), ELOOP);
    // Every link is still the same link, and nothing was left beside them.
    for (const CLink& l : links) {
        EXPECT_TRUE(S_ISLNK(LinkStat(m_dir.File(l.strName)).st_mode)) << l.strName;
        EXPECT_EQ(std::filesystem::read_symlink(m_dir.File(l.strName)).string(), l.strTo) << l.strName;
    }
    // The six links plus the data folder make 7 entries. data holds real.sig and the new.sig made
    // through the dangling link.
    EXPECT_EQ(FileCount(m_dir.Path()), links.size() + 1);
    EXPECT_EQ(FileCount(data), 2u);
}

TEST_P(CAtomicFileWays, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    // Only root can give a file to another user; other users skip this test.
    if (geteuid() != 0)
        GTEST_SKIP() << "only the super-user can give a file to another user";
    const std::string path = m_dir.File("users.sig");
    WriteBytes(path, {'o', 'l', 'd'});
    ASSERT_EQ(chown(path.c_str(), kOrdinaryId, kOrdinaryId), 0);
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    EXPECT_EQ(Save(path, "saved by root"), "");
    struct stat st = LinkStat(path);
    EXPECT_EQ(st.st_uid, kOrdinaryId);
    EXPECT_EQ(st.st_gid, kOrdinaryId);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// Each case is named after its strName, so test names end in /Unnamed and /Named.
INSTANTIATE_TEST_SUITE_P(AllWays, CAtomicFileWays,
                         ::testing::Values(CWayCase{"Unnamed", false, 1}, CWayCase{"Named", true, 2}),
                         [](const ::testing::TestParamInfo<CWayCase>& info) { return info.param.strName; });

namespace {

// Saves into a writable file in a folder the user may not add files to;
// what went wrong, or an empty string.
std::string InPlaceProblems(const std::string& path, const std::string& locked)
{
    CFakePlatform platform;
    struct stat before = LinkStat(path);
    // Two saves, one longer and one shorter than the old text, must both succeed. They must keep
    // the same inode, which shows the file was written in place.
    if (std::string problem = Save(path, "new, and longer than before"); !problem.empty())
        return "longer: " + problem;
    if (std::string problem = Save(path, "short"); !problem.empty())
        return "shorter: " + problem;
    if (LinkStat(path).st_ino != before.st_ino)
        return "another file";
    // Exactly two messages must follow the two saves, the first warning that the save cannot be
    // atomic.
    if (platform.m_aMessages.size() != 2 ||
        platform.m_aMessages[0].strText.find("this save cannot be atomic there") == std::string::npos)
        return "no warning that the save is not atomic";
    // The growth needs room on the volume, checked before anything is
    // overwritten; a file that shrinks needs none.
    platform.SetFreeDiskSpace(4);
    CAtomicFile tooBig(path);
    if (!tooBig.Open() || !tooBig.Append("0123456789", 10) || tooBig.Commit() || tooBig.Error() != ENOSPC)
        return "grew without room";
    if (std::string problem = Save(path, "tiny"); !problem.empty())
        return "shrinking without room: " + problem;
    platform.SetFreeDiskSpace(std::nullopt);
    // A write that fails midway leaves the file as it was.
    {
        CScriptedWrites full(platform, CScriptedWrites::DiskFullAfter(2));
        CAtomicFile broken(path);
        // Both the 6-byte Append and the Commit that follows it must fail once the script stops
        // writes after 2 bytes.
        if (!broken.Open() || broken.Append("partly", 6) || broken.Commit())
            return "a failed write was committed";
    }
    if (ReadText(path) != "tiny")
        return "damaged by a failed save";
    if (FileCount(locked) != 1)
        return "files left beside it";
    // A write-protected file stays protected.
    chmod(path.c_str(), 0444);
    CAtomicFile refused(path);
    if (refused.Open() || refused.Error() != EACCES)
        return "write-protected file opened";
    return "";
}

} // namespace

TEST(CAtomicFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    CTempDir dir;
    // Mode 0755 lets the ordinary user reach the locked folder inside it.
    chmod(dir.Path().c_str(), 0755);
    const std::string locked = dir.File("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    const std::string path = locked + "/f.sig";
    WriteBytes(path, {'o', 'l', 'd'});
    // As root, the file is handed to the ordinary user, so that user can write it in place.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kOrdinaryId, kOrdinaryId), 0);
    }
    chmod(locked.c_str(), 0555);
    // InPlaceProblems returns an empty string when every check passed, or the first problem it
    // met.
    EXPECT_EQ(RunAsOrdinaryUser([&] { return InPlaceProblems(path, locked); }), "");
    chmod(locked.c_str(), 0755);
}
