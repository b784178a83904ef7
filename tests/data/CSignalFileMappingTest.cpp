// Large files: mapped items, working copies and saving them back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/CFakePlatform.h"
#include "data/CPatternItem.h"
#include "data/CPodSummary.h"
#include "data/CSignalFile.h"
#include "data/SampleFormat.h"
#include "patterns/CPatternPods.h"
#include "resources/CStringTable.h"
#include "support/SignalFileFixtures.h"
#include "support/CVectorPods.h"
#include "support/TestPaths.h"
#include "views/CListText.h"
#include "views/CPodSearch.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// A platform whose temporary folder can be made full, or be a given folder.
class CTempFullPlatform : public CFakePlatform {
public:
    // With m_bTempFull set, any path containing "/BIT " reports no free space; every other path
    // gets the base answer.
    uint64_t FreeDiskSpace(const std::string& path) override
    {
        if (m_bTempFull && path.find("/BIT ") != std::string::npos)
            return 0;
        return CFakePlatform::FreeDiskSpace(path);
    }
    // With no m_strTempDir it defers to the base class; otherwise mkstemp makes a unique file in
    // that folder, the descriptor is closed at once, and the name, or an empty string on failure,
    // is returned and kept in m_strLastTemp.
    std::string CreateTempFile(const std::string& prefix) override
    {
        if (m_strTempDir.empty()) {
            m_strLastTemp = CFakePlatform::CreateTempFile(prefix);
        } else {
            // mkstemp rewrites the trailing XXXXXX in place, so it is handed the string's own
            // writable buffer.
            std::string name = m_strTempDir + "/" + prefix + "XXXXXX";
            const int fd = mkstemp(name.data());
            m_strLastTemp = fd < 0 ? std::string() : name;
            if (fd >= 0)
                close(fd);
        }
        return m_strLastTemp;
    }
    // Read on each FreeDiskSpace call, so a test can fill or free the volume in the middle of a
    // run.
    bool m_bTempFull = false;
    std::string m_strTempDir;
    // Lets a test check afterwards whether the last temporary file still exists.
    std::string m_strLastTemp;
};

// A 32-bit file of count samples whose sample i holds i * 3 + 1 (in the
// bits a 12-bit file keeps, for 12 bits).
void WriteCounterFile(const std::string& path, int count, int bits = 32, int16_t inverted = 0)
{
    // 12-bit samples take two bytes, so the mask clears the top four bits of the 16 stored; other
    // widths keep only as many low bytes as their storage size.
    const uint32_t keep = bits == 12 ? 0x0FFF : 0xFFFFFFFF;
    CSignalHeader h = MakeHeader(bits, count);
    h.bInverted = inverted;
    // Bytes per sample as the header stores them: 1 for 8 bits, 2 for 12 and 16, 4 for 24 and 32.
    const int size = h.StorageSize();
    std::vector<uint8_t> data(size_t(count) * size);
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < size; ++b)
            data[size_t(i) * size + b] = static_cast<uint8_t>(((uint32_t(i) * 3 + 1) & keep) >> (8 * b));
    WriteSignalFile(path, h, data);
}

// Writes value into the storage of sample index through GetSamples, low byte first, then sets
// m_bModified, because a raw write does not mark the item.
void PutSample(CPatternItem& item, int index, uint32_t value)
{
    int count = 1;
    // Asks for the bytes of the one sample at index; a null pointer fails the test and returns
    // early.
    uint8_t* p = item.GetSamples(index, &count);
    ASSERT_NE(p, nullptr);
    for (int b = 0; b < item.m_nBytes; ++b)
        p[b] = static_cast<uint8_t>(value >> (8 * b));
    item.m_bModified = 1;
}

bool IsEmptyFolder(const std::string& dir)
{
    return std::filesystem::is_empty(dir);
}

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    // Gives 0 when stat fails, so a missing file never matches a real inode.
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A large 32-bit counter file to open in place, and a temporary folder of
// its own to see what the platform leaves there.
struct CLargeFileInPlace {
    // dir is declared before path, so it is already built when path is formed from it in the
    // initializer list; 600000 samples of 4 bytes make 2,400,000 data bytes, above the mapping
    // size.
    explicit CLargeFileInPlace(const std::string& name) : path(dir.File(name))
    {
        // Sends the platform's temporary files into temp, where the tests check that nothing is
        // left.
        platform.m_strTempDir = temp.Path();
        WriteCounterFile(path, 600000);
        original = ReadBytes(path);
    }
    CTempFullPlatform platform;
    CTempDir dir;
    CTempDir temp;
    std::string path;
    std::vector<uint8_t> original;
};

// Maps files above bytes for the scope, so small files show large-file paths.
struct CMapThresholdScope {
    // The old threshold is read before the new one is set, and the destructor restores it, so
    // later tests map at the usual size.
    explicit CMapThresholdScope(int64_t bytes) : previous(CPatternItem::MapThreshold())
    {
        CPatternItem::SetMapThreshold(bytes);
    }
    ~CMapThresholdScope() { CPatternItem::SetMapThreshold(previous); }
    int64_t previous;
};

std::vector<uint32_t> SamplesOf(CPatternItem& item)
{
    // max with 0 keeps a negative length from turning into a huge size_t.
    std::vector<uint32_t> samples(size_t(std::max(item.m_nLength, 0)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = item.GetSample(int(i));
    return samples;
}

// The samples of a signal file's data area, words of bytes each.
std::vector<uint32_t> WordsOf(const std::vector<uint8_t>& file, int bytes)
{
    std::vector<uint32_t> words;
    // The data starts after the 512-byte header; the loop takes whole words only and drops a
    // partial one at the end.
    for (size_t at = 512; at + size_t(bytes) <= file.size(); at += size_t(bytes)) {
        uint32_t v = 0;
        for (int b = 0; b < bytes; ++b)
            v |= uint32_t(file[at + size_t(b)]) << (8 * b);
        words.push_back(v);
    }
    return words;
}

} // namespace

TEST(CSignalFileMapping, FilesNeedingMoreThanTwoMillionBytesAreMapped)
{
    CTempFullPlatform platform;
    CTempDir dir;
    struct Case {
        int count;
        bool mapped;
    };
    // At 4 bytes a sample, 499999 samples are 1,999,996 data bytes and stay in memory, while
    // 500000 are 2,000,000 and are mapped.
    for (const Case& c : {Case{499999, false}, Case{500000, true}}) {
        const std::string path = dir.File("n.sig");
        WriteCounterFile(path, c.count);
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(32, path.c_str())) << c.count;
        EXPECT_EQ(item.IsMapped(), c.mapped) << c.count;
        EXPECT_EQ(item.m_nLength, c.count);
        // The last sample holds (count - 1) × 3 + 1, read from the far end of the file.
        EXPECT_EQ(item.GetSample(c.count - 1), uint32_t(c.count - 1) * 3 + 1);
        // Sample 7 is 7 × 3 + 1 = 22.
        EXPECT_EQ(item.GetSample(7), 22u);
        if (c.mapped) {
            // The capacity expected is the window length times the 4 bytes of a 32-bit sample:
            // 3072 × 4 = 12288.
            EXPECT_EQ(item.m_nCapacity, 12288);
            EXPECT_EQ(item.m_nWindowLength, 3072);
            EXPECT_EQ(item.m_bWritable, 1);
            EXPECT_EQ(item.m_szName, path); // the user's file, not the working copy
            EXPECT_EQ(item.m_szTitle, "n.sig");
        }
    }
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CSignalFileMapping, WorkingCopyHasNoNameAndGoesWithItsItem)
{
    CTempFullPlatform platform;
    CTempDir dir;
    CTempDir temp;
    platform.m_strTempDir = temp.Path();
    const std::string path = dir.File("big.sig");
    // 1,100,000 samples of 2 bytes are 2.2 MB, over the mapping size, and the width mismatch
    // forces a converted copy.
    WriteCounterFile(path, 1100000, 16); // read as 32-bit data: converted into a copy
    {
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(32, path.c_str()));
        EXPECT_TRUE(item.m_pFile->IsWorkingCopy());
        // The copy keeps the user's path as its display name.
        EXPECT_EQ(item.m_pFile->GetDisplayName(), path);
        EXPECT_TRUE(IsEmptyFolder(temp.Path()));
        struct stat st {};
        ASSERT_EQ(fstat(item.m_pFile->GetHandle(), &st), 0);
        // Mode 0600 and no links: the copy has no name in any folder, so it is gone once the
        // descriptor closes.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_nlink, 0u);
    }
    // Destroying the item removes only its copy, never the user's file.
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(CSignalFileMapping, LargeFileOpensInPlaceAndSaveWritesItsChanges)
{
    CLargeFileInPlace f("edit.sig");
    // References to the fixture's members, so the test uses them under short names.
    auto& [platform, dir, temp, path, original] = f;
    // Recorded so the test can tell whether Save replaced the file with a new one.
    const ino_t inode = InodeOf(path);
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    EXPECT_FALSE(item.m_pFile->IsWorkingCopy());
    EXPECT_TRUE(item.m_pFile->IsEditedInPlace());
    EXPECT_TRUE(IsEmptyFolder(temp.Path())); // the page store has no name

    // Saving an unedited file writes nothing, not even the same bytes.
    ASSERT_TRUE(item.Save(false));
    // Same inode: the user's file was not replaced.
    EXPECT_EQ(InodeOf(path), inode);

    PutSample(item, 5, 0xDEADBEEF);
    // 400000 × 3 + 1 = 1200001; reading it moves the window away from the edit at 5.
    EXPECT_EQ(item.GetSample(400000), 1200001u); // the window moves, the change is kept
    PutSample(item, 400000, 0x12345678);
    EXPECT_EQ(item.GetSample(5), 0xDEADBEEFu);
    EXPECT_EQ(ReadBytes(path), original); // the user's file changes only on Save
    EXPECT_TRUE(IsEmptyFolder(temp.Path()));

    ASSERT_TRUE(item.Save(false));
    auto expected = original;
    // Each edit's four bytes sit at 512 + index × 4, low byte first; index 5 lands at byte 532.
    for (auto [index, value] : {std::pair{5, 0xDEADBEEFu}, std::pair{400000, 0x12345678u}})
        for (int b = 0; b < 4; ++b)
            expected[512 + size_t(index) * 4 + b] = uint8_t(value >> (8 * b));
    EXPECT_EQ(ReadBytes(path), expected);
    // Both saves so far, the unedited one included, reported success with this text.
    EXPECT_EQ(platform.Texts(),
              (std::vector<std::string>{"Mapped data saved successfully.", "Mapped data saved successfully."}));
    // The item reads on from the saved file and edits it again.
    EXPECT_EQ(item.GetSample(5), 0xDEADBEEFu);
    PutSample(item, 7, 1);
    ASSERT_TRUE(item.Save(false));
    // Index 7's word is now 01 00 00 00.
    expected[512 + 7 * 4] = 1;
    expected[512 + 7 * 4 + 1] = expected[512 + 7 * 4 + 2] = expected[512 + 7 * 4 + 3] = 0;
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(CSignalFileMapping, NarrowLargeFilesLoadIntoItemsOfTheirOwnWidth)
{
    CTempFullPlatform platform;
    CTempDir dir;
    struct Case {
        int bits;
        int count; // more than 2,000,000 bytes of samples
        int bytes;
    };
    // Every case is above 2,000,000 data bytes: 2100000 × 1, 1100000 × 2 for 12 and 16 bits, and
    // 600000 × 4 for 24.
    for (const Case& c : {Case{8, 2100000, 1}, Case{12, 1100000, 2}, Case{16, 1100000, 2}, Case{24, 600000, 4}}) {
        const std::string path = dir.File("n" + std::to_string(c.bits) + ".sig");
        WriteCounterFile(path, c.count, c.bits);
        const auto original = ReadBytes(path);
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(c.bits, path.c_str())) << c.bits;
        ASSERT_TRUE(item.IsMapped()) << c.bits;
        EXPECT_EQ(item.m_nBytes, c.bytes);
        EXPECT_EQ(item.m_nLength, c.count);
        // Each width's mask, 0xFFF for 12 bits and 0xFFFFFF for 24; this shift is not used at 32
        // bits.
        const uint32_t mask = (1u << c.bits) - 1;
        EXPECT_EQ(item.GetSample(c.count - 1), (uint32_t(c.count - 1) * 3 + 1) & mask) << c.bits;
        PutSample(item, c.count - 2, 0x5A);
        // 3 × 3 + 1 = 10 fits in every width, so the read is the same in all cases.
        EXPECT_EQ(item.GetSample(3), 10u);
        ASSERT_TRUE(item.Save(false)) << c.bits;
        auto expected = original;
        const size_t at = 512 + size_t(c.count - 2) * c.bytes;
        // All the sample's bytes are cleared, then the low one is set to 0x5A.
        std::fill_n(expected.begin() + at, c.bytes, 0);
        expected[at] = 0x5A;
        const auto saved = ReadBytes(path);
        ASSERT_EQ(saved.size(), expected.size()) << c.bits;
        // Finds the first differing byte, so a failure reports its offset.
        const auto diff = std::mismatch(saved.begin(), saved.end(), expected.begin());
        EXPECT_EQ(diff.first, saved.end()) << c.bits << " bits differ at byte " << (diff.first - saved.begin());
    }
}

TEST(CSignalFileMapping, KilledEditingSessionLeavesNoTemporaryFile)
{
    CLargeFileInPlace f("kill.sig");
    auto& [platform, dir, temp, path, original] = f;
    // The parent waits on the pipe until the child has made its edits, then kills it mid-session.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CPatternItem item;
        if (item.LoadFile(32, path.c_str())) {
            PutSample(item, 1, 99);
            item.GetSample(500000);    // the edited window goes to the page store
            item.DeleteSamples(0, 10); // and a working copy is made
            (void)!write(ready[1], "x", 1);
        }
        // The child waits here; SIGKILL comes before _exit, so no destructor or cleanup runs.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // A killed process gets no cleanup at all, so anything left in temp is what a crash would
    // leave.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    // The page store and the working copy both had no name, so the folder is empty, and the user's
    // file is untouched.
    EXPECT_TRUE(IsEmptyFolder(temp.Path()));
    EXPECT_EQ(ReadBytes(path), original);
}

TEST(CSignalFileMapping, SaveAsToANewNameKeepsTheUsersFile)
{
    CTempFullPlatform platform;
    CTempDir dir;
    const std::string path = dir.File("user.sig");
    const std::string other = dir.File("other.sig");
    WriteCounterFile(path, 600000);
    const auto original = ReadBytes(path);
    {
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(32, path.c_str()));
        PutSample(item, 0, 77);
        platform.QueueFile({other, 0, false});
        ASSERT_TRUE(item.Save(true));
        EXPECT_EQ(item.m_pFile->GetDisplayName(), other);
        // The test expects the Save As dialog to start at "New SIG File".
        EXPECT_EQ(platform.m_aFileRequests.back().strInitialPath, "New SIG File");
    }
    // The edit went into the new file only; the one that was opened keeps its bytes.
    EXPECT_EQ(ReadBytes(path), original);
    CPatternItem back;
    ASSERT_TRUE(back.LoadFile(32, other.c_str()));
    EXPECT_EQ(back.GetSample(0), 77u);
    EXPECT_EQ(back.m_nLength, 600000);
}

TEST(CSignalFileMapping, FullTemporaryVolumeGivesReadOnlyMapping)
{
    CTempFullPlatform platform;
    // With temp space reported as zero, no working copy or page store can be made.
    platform.m_bTempFull = true;
    CTempDir dir;
    const std::string path = dir.File("ro.sig");
    WriteCounterFile(path, 600000);
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    EXPECT_TRUE(item.IsMapped());
    EXPECT_EQ(item.m_bWritable, 0);
    // The mapping reads the user's file itself.
    EXPECT_EQ(item.m_pFile->m_szPath, path);
    // Exactly one message, the one the string table holds under this id.
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{CStringTable::Load(61284)});
    // Any temporary file the platform made for this load is gone again.
    EXPECT_FALSE(std::filesystem::exists(platform.m_strLastTemp));

    // Scrolling away discards the change.
    PutSample(item, 10, 5);
    // 300000 × 3 + 1 = 900001; moving the window there drops the unsaved edit at 10.
    EXPECT_EQ(item.GetSample(300000), 900001u);
    // 10 × 3 + 1 = 31: the original value, not the 5 written.
    EXPECT_EQ(item.GetSample(10), 31u);
    // Save writes the current window into the user's file.
    PutSample(item, 300001, 9);
    // The current window holds 300001, so its edit reaches the file.
    ASSERT_TRUE(item.Save(false));
    CPatternItem back;
    CTempFullPlatform quiet;
    ASSERT_TRUE(back.LoadFile(32, path.c_str()));
    EXPECT_EQ(back.GetSample(300001), 9u);
    EXPECT_EQ(back.GetSample(10), 31u);
    // 512 + 600000 × 4 bytes, the same size as before.
    EXPECT_EQ(ReadBytes(path).size(), 512u + 600000u * 4); // nothing written past the data
}

TEST(CSignalFileMapping, ExpandingAnInvertedNarrowFileKeepsTheValues)
{
    CTempFullPlatform platform;
    CTempDir dir;
    const std::string path = dir.File("inv.sig");
    // A 16-bit file with the inverted flag set to 1.
    WriteCounterFile(path, 5000, 16, 1);
    CSignalFile plain;
    // The reference values come from the file read directly with the same queued choice, with no
    // copy.
    platform.QueueFileFormat(CFileFormatChoice{0, 5000, 0, 16, CSignalFile::ReadSignExtended});
    ASSERT_EQ(plain.Open(path.c_str(), 32, false, false), CSignalFile::OpenOk);
    std::vector<uint32_t> direct(5000);
    ASSERT_TRUE(plain.ReadSamples(direct.data(), 0, 5000));

    platform.QueueFileFormat(CFileFormatChoice{0, 5000, 0, 16, CSignalFile::ReadSignExtended});
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    ASSERT_TRUE(item.m_pFile->IsWorkingCopy());
    // The copy is marked neither inverted nor 16-bit, so the values must already be converted, yet
    // each one must equal the direct read.
    EXPECT_EQ(item.m_pFile->m_header.bInverted, 0);
    EXPECT_EQ(item.m_pFile->m_header.nSampleBits, 32);
    ASSERT_EQ(item.m_nLength, 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(item.GetSample(i), direct[i]) << i;
    // The copy is rounded up to whole blocks of 4096 samples.
    EXPECT_EQ(item.m_pFile->m_nFileLength, 512 + 8192 * 4);
}

TEST(CSignalFileMapping, WorkingCopyOfARangeEndingBeforeTheTriggerIsConsistent)
{
    CTempFullPlatform platform;
    CTempDir dir;
    const std::string path = dir.File("pre.sig");
    // 5000 samples, the trigger at 4900, and 100 samples after it.
    CSignalHeader h = MakeHeader(8, 5000);
    h.nPostTrigger = 100;
    h.nTriggerAddress = 4900;
    WriteSignalFile(path, h, std::vector<uint8_t>(5000, 0x11));
    struct Case {
        int start, end, length, trigger;
    };
    // The trigger moves into each range: 0..50 ends before it and puts it at the end, 50, with 0
    // after; 4890..5000 puts it at 4900 - 4890 = 10, with 100 after; 4950..5000 starts after it
    // and puts it at 0.
    for (const Case& c : {Case{0, 50, 50, 50}, Case{4890, 5000, 110, 10}, Case{4950, 5000, 50, 0}}) {
        platform.QueueFileFormat(CFileFormatChoice{c.start, c.end, 0, 8, CSignalFile::ReadZeroFilled});
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(32, path.c_str())) << c.start;
        ASSERT_TRUE(item.m_pFile->IsWorkingCopy());
        EXPECT_EQ(item.m_nLength, c.length);
        EXPECT_EQ(item.m_pFile->m_header.nTriggerAddress, c.trigger) << c.start;
        EXPECT_EQ(item.m_pFile->m_header.nPostTrigger, c.length - c.trigger) << c.start;
        EXPECT_EQ(item.GetSample(c.length - 1), 0x11u);
    }
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CSignalFileMapping, CommitToKeepsTheTargetWhenTheCopyFails)
{
    CTempFullPlatform platform;
    CTempDir dir;
    const std::string path = dir.File("c.sig");
    WriteCounterFile(path, 10);
    CSignalFile f;
    ASSERT_EQ(f.Open(path.c_str(), 32, false, false), CSignalFile::OpenOk);
    EXPECT_TRUE(f.CommitTo(nullptr)); // no working copy: nothing to do
    // A target in a folder that does not exist fails, and the one message carries the system's
    // error text.
    EXPECT_FALSE(f.CommitTo(dir.File("missing/folder/x.sig").c_str()));
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_EQ(platform.m_aMessages[0].strText,
              "An error happened while saving Sorel signal file.\n\nError = No such file or directory");
    // After the failure, a valid target still receives a byte-for-byte copy.
    ASSERT_TRUE(f.CommitTo(dir.File("copy.sig").c_str()));
    EXPECT_EQ(ReadBytes(dir.File("copy.sig")), ReadBytes(path));
}

TEST(CSignalFileMapping, NarrowItemsRefuseFilesTooLargeForMemory)
{
    CTempFullPlatform platform;
    CTempDir dir;
    const std::string path = dir.File("wide.sig");
    // 2100000 × 4 = 8.4 MB, refused by an 8-bit item.
    WriteCounterFile(path, 2100000, 32); // wider than the item: it would need a copy
    CPatternItem item;
    EXPECT_FALSE(item.LoadFile(8, path.c_str()));
    EXPECT_EQ(
        platform.Texts(),
        std::vector<std::string>{"This signal file is too large to be loaded as 8-bit data.\nOpen it as 32-bit data."});
    // The refused load leaves no file attached to the item.
    EXPECT_EQ(item.m_pFile, nullptr);
}

TEST(CSignalFileMapping, FilesBeyondTwoGigabytesUseWideOffsets)
{
    CTempFullPlatform platform;
    platform.m_bTempFull = true; // read-only mapping: no 3 GB copy
    CTempDir dir;
    const std::string path = dir.File("huge.sig");
    // 750,000,000 × 4 = 3,000,000,000 data bytes, past 2^31 - 1, so offsets need 64 bits.
    const int count = 750'000'000; // 3 GB of data
    WriteSignalFile(path, MakeHeader(32, count), {});
    {
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        // Stored low byte first, so the sample reads 0x11223344.
        const uint8_t last[4] = {0x44, 0x33, 0x22, 0x11};
        // 512 + 749,999,999 × 4 = 3,000,000,508, a position that only a 64-bit off_t can hold.
        ASSERT_EQ(fseeko(f, 512 + off_t(count - 1) * 4, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(last, 1, 4, f), 4u);
        std::fclose(f);
    }
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    ASSERT_TRUE(item.IsMapped());
    EXPECT_EQ(item.m_nLength, count);
    EXPECT_EQ(item.GetSample(count - 1), 0x11223344u);
    // The sample before the written one reads 0.
    EXPECT_EQ(item.GetSample(count - 2), 0u);
    // With the temp volume full the length change is refused and the length stays the same.
    EXPECT_FALSE(item.SetLength(10));
    EXPECT_EQ(item.m_nLength, count);
}

TEST(CSignalFileMapping, DeletingRowsFromALargeItemMakesAnUnnamedWorkingCopy)
{
    // A 4096-byte threshold maps files of 12000 samples, so windowing is tested on small files.
    CMapThresholdScope small(4096);
    CTempDir dir;
    CTempDir temp;
    struct Case {
        int fileBits;
        int itemBits; // another width reads through a 32-bit copy made at load
        int savedBytes;
    };
    // 16 bits read as 32 go through a copy made at load and are saved at 4 bytes a sample; the
    // other cases are saved at the file's width.
    for (const Case& c : {Case{32, 32, 4}, Case{16, 16, 2}, Case{16, 32, 4}}) {
        SCOPED_TRACE(std::to_string(c.fileBits) + " as " + std::to_string(c.itemBits));
        CTempFullPlatform platform;
        platform.m_strTempDir = temp.Path();
        const std::string path = dir.File("d.sig");
        WriteCounterFile(path, 12000, c.fileBits);
        const auto original = ReadBytes(path);
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(c.itemBits, path.c_str()));
        ASSERT_TRUE(item.IsMapped());
        PutSample(item, 9000, 0x4321); // an edit not yet saved goes along
        auto expected = SamplesOf(item);

        // 12000 - 5000 = 7000 samples remain, and the new length is returned.
        EXPECT_EQ(item.DeleteSamples(100, 5000), 7000); // across windows
        // The expected vector loses indices 100 to 5099, the edit at 9000 included in what stays.
        expected.erase(expected.begin() + 100, expected.begin() + 5100);
        EXPECT_EQ(SamplesOf(item), expected);
        EXPECT_TRUE(IsEmptyFolder(temp.Path())); // every copy is unnamed
        EXPECT_EQ(ReadBytes(path), original);
        // One progress window with Cancel, which ran to 100 and was never cancelled.
        ASSERT_EQ(platform.m_aProgress.size(), 1u);
        EXPECT_TRUE(platform.m_aProgress[0].bCancel);
        EXPECT_EQ(platform.m_aProgress[0].nPos, 100);
        EXPECT_EQ(platform.m_aProgress[0].nCloseSeconds, -1);

        ASSERT_TRUE(item.Save(false));
        const auto saved = ReadBytes(path);
        // 512 + 7000 × savedBytes: the saved file is exactly the shortened data.
        ASSERT_EQ(saved.size(), 512u + 7000u * c.savedBytes);
        CSignalHeader h;
        h.Decode(saved.data());
        EXPECT_EQ(h.nSampleBits, c.itemBits);
        EXPECT_EQ(h.nSampleCount, 7000);
        // The end address is the last index, 7000 - 1.
        EXPECT_EQ(h.nEndAddress, 6999);
        EXPECT_EQ(h.nStartAddress, 0);
        EXPECT_EQ(WordsOf(saved, c.savedBytes), expected);
        EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Mapped data saved successfully."});

        // Later deletes and edits work on the copy.
        EXPECT_EQ(item.DeleteSamples(6990, 10), 6990);
        PutSample(item, 0, 7);
        ASSERT_TRUE(item.Save(false));
        expected.resize(6990);
        expected[0] = 7;
        EXPECT_EQ(WordsOf(ReadBytes(path), c.savedBytes), expected);
    }
}

TEST(CSignalFileMapping, ALargeItemTakesANewLengthThroughAWorkingCopy)
{
    CMapThresholdScope small(4096);
    CTempDir dir;
    CTempDir temp;
    // 5000 shortens the 12000 samples, 15000 lengthens them.
    for (const int length : {5000, 15000}) {
        SCOPED_TRACE(length);
        CTempFullPlatform platform;
        platform.m_strTempDir = temp.Path();
        const std::string path = dir.File("len.sig");
        WriteCounterFile(path, 12000, 16);
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(16, path.c_str()));
        auto expected = SamplesOf(item);
        ASSERT_TRUE(item.SetLength(length));
        expected.resize(size_t(length)); // new samples read 0
        EXPECT_EQ(SamplesOf(item), expected);
        EXPECT_TRUE(IsEmptyFolder(temp.Path()));
        ASSERT_TRUE(item.Save(false));
        EXPECT_EQ(WordsOf(ReadBytes(path), 2), expected);
        // One progress window per length change.
        EXPECT_EQ(platform.m_aProgress.size(), 1u);
    }
}

TEST(CSignalFileMapping, CancelledOrFailedDeleteLeavesALargeItemAsItWas)
{
    CMapThresholdScope small(4096);
    CTempDir dir;
    CTempDir temp;
    const std::string path = dir.File("keep.sig");
    WriteCounterFile(path, 600000); // more than one block of the copy
    const auto original = ReadBytes(path);
    enum How { Cancel, FullVolume, WriteFails };
    struct Case {
        How how;
        const char* message; // the start of what the user is told
    };
    // Each way of failing has to leave the item as it was; only the cancel case tells the user
    // nothing.
    for (const Case& c : {Case{Cancel, nullptr}, Case{FullVolume, "There is not enough space in "},
                          Case{WriteFails, "The working copy could not be written:\nNo space left on device"}}) {
        SCOPED_TRACE(int(c.how));
        CTempFullPlatform platform;
        platform.m_strTempDir = temp.Path();
        CPatternItem item;
        ASSERT_TRUE(item.LoadFile(32, path.c_str()));
        PutSample(item, 5, 0xFEED);
        const auto before = SamplesOf(item);
        if (c.how == Cancel)
            platform.CancelProgressAt(0);
        platform.m_bTempFull = c.how == FullVolume;
        CFakePlatform::CWriteScript script;
        if (c.how == WriteFails)
            script.nBytesLeft = 100000;
        platform.SetWriteScript(script);

        // The returned length is still 600000: nothing was deleted.
        EXPECT_EQ(item.DeleteSamples(10, 20), 600000);
        EXPECT_EQ(item.m_nLength, 600000);
        EXPECT_EQ(SamplesOf(item), before);
        EXPECT_TRUE(IsEmptyFolder(temp.Path()));
        const auto texts = platform.Texts();
        if (c.message) {
            ASSERT_EQ(texts.size(), 1u);
            // rfind at position 0 is a prefix check on the message.
            EXPECT_EQ(texts[0].rfind(c.message, 0), 0u) << texts[0];
        } else {
            EXPECT_TRUE(texts.empty());
            ASSERT_EQ(platform.m_aProgress.size(), 1u);
            EXPECT_LT(platform.m_aProgress[0].nPos, 100); // stopped part way
        }
        // The failure is removed again so that Save can write.
        platform.SetWriteScript({});
        platform.m_bTempFull = false;
        ASSERT_TRUE(item.Save(false));
        auto expected = original;
        // 0xFEED low byte first: ED FE 00 00.
        expected[512 + 5 * 4] = 0xED;
        expected[512 + 5 * 4 + 1] = 0xFE;
        expected[512 + 5 * 4 + 2] = expected[512 + 5 * 4 + 3] = 0;
        EXPECT_EQ(ReadBytes(path), expected); // only the edit, in every case
    }
}

TEST(CSignalFileMapping, MovingCellsThroughALargeItemKeepsEveryRow)
{
    CMapThresholdScope small(4096);
    CTempFullPlatform platform;
    CTempDir dir;
    const std::string path = dir.File("move.sig");
    const int count = 12000; // four windows
    WriteCounterFile(path, count);
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    ASSERT_TRUE(item.IsMapped());
    CPatternPods pods(item);
    // Formats the list as 32-bit words, the format ColumnsToBits maps columns to bits from.
    const CListText list(CListText::FORMAT_DWORD);
    // The low 16 bits of every row move up by two rows.
    const auto block = CListSelection::Block(0, 1, 4, 8);
    const auto range = list.ColumnsToBits(block.FirstCol(), block.LastCol(), pods);
    ASSERT_TRUE(range);
    ASSERT_TRUE(list.ApplyCellOperation(pods, CListText::CELLS_MOVE_UP, block, *range));
    for (int i = 0; i < count; ++i) {
        // Row i takes row i + 2's low 16 bits; every value stays under 65536, and the last two
        // rows read 0. For example, row 0 reads 2 × 3 + 1 = 7.
        const uint32_t want = i + 2 < count ? (uint32_t(i + 2) * 3 + 1) & 0xFFFF : 0;
        ASSERT_EQ(item.GetSample(i), want) << i;
    }
}

namespace {

// A large item edited two ways: samples edited in earlier windows (written
// back into the page overlay or working copy as the window moved on) and
// samples edited in the current window, not yet written anywhere; expected
// holds every sample as it now reads.
struct CEditedLargeItem {
    // scope is the first member, so the 4096-byte threshold is set before the body loads the file.
    CEditedLargeItem(int bits, int itemBits, int count) : scope(4096), path(dir.File("wide.sig"))
    {
        WriteCounterFile(path, count, bits);
        EXPECT_TRUE(item.LoadFile(itemBits, path.c_str()));
        EXPECT_TRUE(item.IsMapped());
        expected = SamplesOf(item);
        // Values are cut to the item's width, so expected holds what a read returns.
        const uint32_t keep = itemBits == 32 ? 0xFFFFFFFF : (1u << itemBits) - 1;
        // Both ends, both sides of window borders, then a few in one window.
        const int last = count - 1, w = CPatternItem::WindowSamples;
        // Each value is 0xA5000000 plus its index, cut to the width, so every edit is distinct and
        // easy to find; edits in earlier windows go out as the window moves on, and the last ones
        // stay in the window holding 3w to 4w - 1.
        for (int i : {0, last, w - 1, w, 2 * w + 7, 5 * w - 1, 3 * w, 3 * w + 1, 3 * w + 100, 4 * w - 1})
            Edit(i, (0xA5000000u + uint32_t(i)) & keep);
    }
    // Writes through PutSample and keeps expected in step with the item.
    void Edit(int index, uint32_t value)
    {
        PutSample(item, index, value);
        expected[size_t(index)] = value;
    }
    CMapThresholdScope scope;
    CTempFullPlatform platform;
    CTempDir dir;
    std::string path;
    CPatternItem item;
    std::vector<uint32_t> expected;
};

} // namespace

TEST(CSignalFileMapping, LongReadsOfAnEditedLargeItemHoldEveryEdit)
{
    // In place at 32 and 16 bits (edits in the page overlay), and a 12-bit
    // file read as 32 bits (edits in the working copy).
    for (const auto& [bits, itemBits] : {std::pair{32, 32}, std::pair{16, 16}, std::pair{12, 32}}) {
        // Six full windows and 50 samples more, so the last window is a short one.
        const int count = 6 * CPatternItem::WindowSamples + 50;
        CEditedLargeItem f(bits, itemBits, count);
        ASSERT_TRUE(f.item.m_bModified) << bits; // the last edits wait in the window
        const CPatternPods pods(f.item);
        std::vector<uint8_t> buffer;
        const int w = CPatternItem::WindowSamples;
        // Whole, across the current window (3w .. 4w - 1) and its edges, up
        // to it, at the ends, and short runs.
        for (const auto& [start, want] :
             {std::pair{0, count}, std::pair{1, count}, std::pair{w - 1, w + 2}, std::pair{2 * w + 5, 3 * w},
              std::pair{3 * w + 500, w + 1}, std::pair{2 * w, w + 600}, std::pair{w, 2 * w},
              std::pair{count - w - 2, w + 2}, std::pair{count - 1, 5000}, std::pair{3 * w + 1, 10}}) {
            // Recorded so a long read can be checked for leaving the window where it was.
            const int window = f.item.m_nWindowStart;
            const auto run = pods.ReadRun(0, start, want, buffer);
            // ReadRun returns bytes, so the sample count divides by the item's width.
            const int n = static_cast<int>(run.size()) / f.item.m_nBytes;
            ASSERT_GT(n, 0) << bits << " at " << start;
            EXPECT_LE(n, want);
            // Only runs longer than a window must come back whole; a shorter one may stop early
            // but still returns at least one sample.
            if (std::min(want, count - start) > w) {
                // A long read is whole and leaves the window and its edits be.
                EXPECT_EQ(n, std::min(want, count - start)) << bits << " at " << start;
                EXPECT_EQ(f.item.m_nWindowStart, window) << bits << " at " << start;
            }
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(SampleFormat::Load(run.data() + size_t(k) * f.item.m_nBytes, f.item.m_nBytes),
                          f.expected[size_t(start + k)])
                    << bits << " bits, run at " << start << ", sample " << start + k;
        }
        // A start at the end or before 0 yields no run.
        EXPECT_TRUE(pods.ReadRun(0, count, 10, buffer).empty());
        EXPECT_TRUE(pods.ReadRun(0, -1, 10, buffer).empty());
        // After all the reads, every sample, unsaved edits included, still reads as expected.
        EXPECT_EQ(SamplesOf(f.item), f.expected) << bits;
    }
}

TEST(CSignalFileMapping, SummaryAndFindOnAnEditedLargeItemSeeTheEdits)
{
    const int count = 40000;
    CEditedLargeItem f(32, 32, count);
    // An unsaved value is added to the current window on top of the fixture's edits.
    f.Edit(3 * CPatternItem::WindowSamples + 50, 0xDEADBEEF); // in the current window, unsaved
    const CPatternPods pods(f.item);
    CVectorPods memory;
    memory.AddPod(32, f.expected);
    // The same summary is built from the item and from a plain vector of the expected values;
    // matching spans at every level show the edits were seen.
    CPodSummary fromItem, fromMemory;
    ASSERT_TRUE(fromItem.Build(pods));
    ASSERT_TRUE(fromMemory.Build(memory));
    ASSERT_EQ(fromItem.GetLevels(0), fromMemory.GetLevels(0));
    for (int level = 0; level < fromItem.GetLevels(0); ++level) {
        ASSERT_EQ(fromItem.GetSpanCount(0, level), fromMemory.GetSpanCount(0, level));
        for (long long k = 0; k < fromItem.GetSpanCount(0, level); ++k) {
            const PodSpan &a = fromItem.GetSpan(0, level, k), &b = fromMemory.GetSpan(0, level, k);
            ASSERT_TRUE(a.nOr == b.nOr && a.nAnd == b.nAnd && a.nLast == b.nLast) << "level " << level << " span " << k;
        }
    }
    // The edited values are found with and without the summary, both ways.
    const int w = CPatternItem::WindowSamples;
    struct Case {
        uint32_t value;
        long long from;
        bool forward;
        int at;
    };
    // Each case runs with the summary and with nullptr, so both search paths are checked.
    for (const CPodSummary* summary :
         {static_cast<const CPodSummary*>(&fromItem), static_cast<const CPodSummary*>(nullptr)})
        for (const Case& c : {Case{0xDEADBEEF, 0, true, 3 * w + 50}, Case{0xDEADBEEF, count - 1, false, 3 * w + 50},
                              Case{0xA5000000u + uint32_t(5 * w - 1), 0, true, 5 * w - 1},
                              Case{0xA5000000u + uint32_t(w), count - 1, false, w},
                              Case{0xA5000000u + uint32_t(count - 1), 1, true, count - 1}}) {
            // Mask 0xFFFFFFFF compares every bit; the search starts at from and runs forward or
            // backward.
            const auto found = CPodSearch::FindValue(pods, summary, {0, 0xFFFFFFFF, c.value}, c.from, c.forward);
            ASSERT_TRUE(found) << std::hex << c.value;
            EXPECT_EQ(*found, c.at) << std::hex << c.value << (summary ? " with" : " without") << " the summary";
        }
    // A value that is nowhere in the item is not found.
    EXPECT_FALSE(CPodSearch::FindValue(pods, &fromItem, {0, 0xFFFFFFFF, 0xFEEDF00D}, 0, true));
}
