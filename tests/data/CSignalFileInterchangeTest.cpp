// The open and save dialogs of the panes and boards with the interchange
// formats: a VCD, sigrok session or CSV file opens as a pattern through a
// working copy, and saves go back in the file's own format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/CPatternItem.h"
#include "data/CPodFileIO.h"
#include "data/CSignalFile.h"
#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Reads the item's samples in order through GetSample, m_nLength of them; a length of zero or less
// leaves the vector empty because the loop never runs.
std::vector<uint32_t> Samples(CPatternItem& item)
{
    std::vector<uint32_t> v;
    for (int i = 0; i < item.m_nLength; ++i)
        v.push_back(item.GetSample(i));
    return v;
}

// Reads one pod from its own first index onward, so the result lines up with an item's samples
// whatever index the source starts its numbering at.
std::vector<uint32_t> Samples(const IPodSource& pods, int pod = 0)
{
    std::vector<uint32_t> v;
    for (int i = 0; i < pods.GetLength(pod); ++i)
        v.push_back(pods.GetSample(pod, pods.GetFirstIndex(pod) + i));
    return v;
}

// $TMPDIR is a folder of its own for the scope.
class CTempFolderScope {
public:
    // Any TMPDIR already set is kept before the variable is pointed at the scope's folder, so the
    // destructor can put it back; the overwrite flag 1 replaces an existing value.
    CTempFolderScope()
    {
        if (const char* old = std::getenv("TMPDIR"))
            m_strOld = old;
        setenv("TMPDIR", m_dir.Path().c_str(), 1);
    }
    // Puts TMPDIR back as it was: the saved value, or no variable at all when none was set, so
    // later tests see the environment unchanged.
    ~CTempFolderScope()
    {
        if (m_strOld)
            setenv("TMPDIR", m_strOld->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    const std::string& Path() const { return m_dir.Path(); }

private:
    // Declared first, so it exists with its path before the constructor body calls setenv, and
    // outlives the destructor body that restores TMPDIR.
    CTempDir m_dir;
    // Left empty when TMPDIR was unset, which the destructor tells apart from a variable that was
    // set to an empty value.
    std::optional<std::string> m_strOld;
};

} // namespace

// Each format goes around once: CPodFileIO::Save writes the file, the open dialog opens it, sample
// 2 is edited and saved, and reading it back must show 0xEE where 0x33 was.
TEST(CSignalFileInterchange, AFileOfEachFormatOpensFromTheDialogAndSavesBackInItsFormat)
{
    CFakePlatform platform;
    CTempDir dir;
    // For the whole test TMPDIR is an empty folder, so any named temporary file left by a load or
    // a save would break the is_empty checks.
    CTempFolderScope temp;
    const std::vector<uint32_t> values{0x11, 0x22, 0x33, 0x44, 0x55};
    CVectorPods source;
    source.AddPod(8, values);
    for (const char* name : {"p.vcd", "p.sr", "p.csv"}) {
        const std::string path = dir.File(name);
        std::string error;
        ASSERT_TRUE(CPodFileIO::Save(source, path, {}, error)) << error;
        // The fake platform hands this answer to the next file dialog, here the one LoadFile
        // opens.
        platform.QueueFile({path, 0, false});
        {
            CPatternItem item;
            // A null name makes LoadFile ask the platform for a file, which returns the path
            // queued above.
            ASSERT_TRUE(item.LoadFile(8, nullptr)) << name;
            EXPECT_EQ(Samples(item), values) << name;
            // The title is only the file name, while m_szName keeps the full path.
            EXPECT_EQ(item.m_szTitle, name);
            EXPECT_EQ(item.m_szName, path);
            // The working copy has no name: a killed process leaves nothing.
            EXPECT_TRUE(item.m_pFile->IsWorkingCopy());
            // Checked while the item is still open: its working copy exists but has no entry in
            // TMPDIR.
            EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << name;
            // Edited and saved: the user's file takes the change in its own
            // format.
            item.m_pData[2] = 0xEE;
            // Writing m_pData directly does not mark the item, so the flag is set by hand;
            // Save(false) keeps the current name, while Save(true) asks the dialog for one, as in
            // the Save As test.
            item.m_bModified = 1;
            ASSERT_TRUE(item.Save(false)) << name;
        }
        // The folder must still be empty once the item has been destroyed at the end of the block.
        EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << name;
        auto back = CPodFileIO::Open(path, error);
        ASSERT_TRUE(back) << name << ": " << error;
        EXPECT_EQ(Samples(*back), (std::vector<uint32_t>{0x11, 0x22, 0xEE, 0x44, 0x55})) << name;
    }
    // None of the three formats raised a message.
    EXPECT_TRUE(platform.m_aMessages.empty());
    // Only the first dialog's filters are checked; each extension is matched as a substring, so a
    // filter may carry more text than the pattern.
    const auto& filters = platform.m_aFileRequests.at(0).aFilters;
    for (const char* ext : {"*.vcd", "*.sr", "*.csv"})
        EXPECT_NE(std::find_if(filters.begin(), filters.end(),
                               [&](const std::string& f) { return f.find(ext) != std::string::npos; }),
                  filters.end())
            << ext;
}

// The platform that notes, at the format question, what the temporary
// folder holds.
class CLookAtQuestionPlatform : public CFakePlatform {
public:
    explicit CLookAtQuestionPlatform(const std::string& temp) : m_strTemp(temp) {}
    // Records whether the temporary folder is empty at the moment the question is asked, then
    // gives whatever answer the base class has queued.
    std::optional<CFileFormatChoice> AskFileFormat(const CFileFormatRequest& request) override
    {
        m_aEmptyAtQuestion.push_back(std::filesystem::is_empty(m_strTemp));
        return CFakePlatform::AskFileFormat(request);
    }
    std::string m_strTemp;
    // One entry per format question asked; the test expects exactly one per load.
    std::vector<bool> m_aEmptyAtQuestion;
};

// A dump whose width asks the format question: while the question waits,
// the working copy already has no name, so a process killed then leaves
// nothing in the temporary folder.
TEST(CSignalFileInterchange, TheWorkingCopyHasNoNameWhileTheFormatQuestionWaits)
{
    CTempDir dir;
    CTempFolderScope temp;
    CLookAtQuestionPlatform platform(temp.Path());
    CVectorPods source;
    source.AddPod(8, {1, 2, 3});
    for (const char* name : {"q.vcd", "q.sr"}) {
        std::string error;
        ASSERT_TRUE(CPodFileIO::Save(source, dir.File(name), {}, error)) << error;
        // Cleared on each pass, so the check below sees only this file's questions.
        platform.m_aEmptyAtQuestion.clear();
        platform.QueueFileFormat(CFileFormatChoice{0, 3, 0, 8, CSignalFile::ReadZeroFilled});
        CPatternItem item;
        // Eight-channel data opened as a 32-bit item is what raises the format question, which the
        // queued choice answers.
        ASSERT_TRUE(item.LoadFile(32, dir.File(name).c_str())) << name;
        EXPECT_EQ(Samples(item), (std::vector<uint32_t>{1, 2, 3})) << name;
        // The question was asked exactly once, and the folder was empty while it waited.
        EXPECT_EQ(platform.m_aEmptyAtQuestion, std::vector<bool>{true}) << name;
    }
}

// Save(true) to a name ending in .sr must write a session that CPodFileIO reads back with the
// item's samples, and the item takes on the new name.
TEST(CSignalFileInterchange, SaveAsToAnInterchangeNameWritesThatFormat)
{
    CFakePlatform platform;
    CTempDir dir;
    CPatternItem item;
    ASSERT_TRUE(item.Create(4, 16, CPatternItem::KindCounter));
    platform.QueueFile({dir.File("out.sr"), 3, false});
    ASSERT_TRUE(item.Save(true));
    std::string error;
    auto back = CPodFileIO::Open(dir.File("out.sr"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(Samples(*back), Samples(item));
    EXPECT_EQ(item.m_szName, dir.File("out.sr"));
    const auto& filters = platform.m_aFileRequests.at(0).aFilters;
    // The save dialog offers exactly as many filters as CPodFileIO::SaveFilters lists.
    EXPECT_EQ(filters.size(), CPodFileIO::SaveFilters().size());
}

TEST(CSignalFileInterchange, AFileThatCannotBeReadIsReportedOnceAndAManyPodFileOpensItsFirstPod)
{
    CFakePlatform platform;
    CTempDir dir;
    std::ofstream(dir.File("bad.csv")) << "sample,P0[B3:B0]\n0,0x1\n1\n";
    CPatternItem item;
    EXPECT_FALSE(item.LoadFile(8, dir.File("bad.csv").c_str()));
    // Only one message: the failure is not reported a second time by the caller.
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_NE(platform.m_aMessages[0].strText.find("bad.csv: line 3: 1 values"), std::string::npos)
        << platform.m_aMessages[0].strText;

    // Any .sr file that does not open as a zip archive fails with that reason.
    std::ofstream(dir.File("bad.sr")) << "not a zip";
    platform.m_aMessages.clear();
    EXPECT_FALSE(item.LoadFile(8, dir.File("bad.sr").c_str()));
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_NE(platform.m_aMessages[0].strText.find("bad.sr: this is not a zip archive"), std::string::npos)
        << platform.m_aMessages[0].strText;

    // A session of 36 probes fills a pod of 32 and one of 4, as the dump of
    // two pods does.
    CVectorPods two;
    // A 32-channel pod and a 4-channel pod, 36 channels in all.
    two.AddPod(32, {1, 2, 3});
    two.AddPod(4, {4, 5, 6});
    for (const char* name : {"two.vcd", "two.sr"}) {
        std::string error;
        ASSERT_TRUE(CPodFileIO::Save(two, dir.File(name), {}, error)) << error;
        // Cleared on each pass so that the count below covers this load alone.
        platform.m_aMessages.clear();
        CPatternItem first;
        // A 32-bit item takes only the first pod, and a single message gives the pod count and the
        // width that was opened.
        ASSERT_TRUE(first.LoadFile(32, dir.File(name).c_str())) << name;
        EXPECT_EQ(Samples(first), (std::vector<uint32_t>{1, 2, 3})) << name;
        ASSERT_EQ(platform.m_aMessages.size(), 1u) << name;
        EXPECT_EQ(platform.m_aMessages[0].strText,
                  std::string(name) + " holds 2 pods; its first pod (32 channels) is opened.");
    }
}

TEST(CSignalFileInterchange, WhatADumpHeldThatWasNotReadExactlyIsShownWhenItOpens)
{
    CFakePlatform platform;
    CTempDir dir;
    // A 2-bit wire whose first value has an x bit, and a real variable. #0 gives bx1 read as 01 =
    // 1, #1 gives b10 = 2, and #2 with no change ends the dump, so there are two samples.
    std::ofstream(dir.File("x.vcd")) << "$var wire 2 ! b $end\n$var real 64 % r $end\n$enddefinitions $end\n"
                                        "#0\nbx1 !\nr1.5 %\n#1\nb10 !\n#2\n";
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(8, dir.File("x.vcd").c_str()));
    EXPECT_EQ(Samples(item), (std::vector<uint32_t>{1, 2}));
    // Both findings, the unknown level and the skipped real, arrive in one message on two lines.
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_EQ(platform.m_aMessages[0].strText,
              "x.vcd: 1 channel held an unknown level (x, z, u, w or -) in 1 sample; read as 0.\n"
              "Skipped the variables that are not bits: r (real).");
}

TEST(CSignalFileInterchange, ALongReadShowsProgressWithCancelAndACancelledOneLeavesNothing)
{
    CFakePlatform platform;
    CTempDir dir;
    CTempFolderScope temp;
    // Under a hundred bytes that expand to 2^21 samples, and a file of three.
    const char* kHead = "$timescale 1ns $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n#1\n0!\n";
    const std::string big = dir.File("big.vcd");
    std::ofstream(big) << kHead << "#2097151\n1!\n";
    const std::string small = dir.File("small.vcd");
    std::ofstream(small) << kHead << "#2\n1!\n";
    // A session of 2^21 samples of 7 channels: it goes straight into the
    // working copy.
    const std::string session = dir.File("big.sr");
    CVectorPods counter;
    // 2^21 samples of 0x5A in a 7-channel pod, written as a session the load reads without a
    // dump's expansion.
    counter.AddPod(7, std::vector<uint32_t>(size_t(1) << 21, 0x5A));
    std::string error;
    ASSERT_TRUE(CPodFileIO::Save(counter, session, {}, error)) << error;
    // cancelAt is the progress position at which the fake platform presses Cancel; window says
    // whether a progress window is expected.
    struct Case {
        const std::string& path;
        int cancelAt; // position Cancel is pressed at; -1: never
        bool loads;
        bool window;
    };
    // The small file reads with no progress window, so its cancel at 0 is never reached; the big
    // dump and the session are each read once in full and once cancelled at 25.
    for (const Case& c : {Case{small, 0, true, false}, Case{big, -1, true, true}, Case{big, 25, false, true},
                          Case{session, -1, true, true}, Case{session, 25, false, true}}) {
        const std::string name = std::filesystem::path(c.path).filename().string();
        platform.m_aProgress.clear();
        platform.m_aMessages.clear();
        // Set on each pass, so one case's cancel cannot carry into the next.
        platform.CancelProgressAt(c.cancelAt);
        {
            CPatternItem item;
            EXPECT_EQ(item.LoadFile(8, c.path.c_str()), c.loads) << c.path << " " << c.cancelAt;
            // 2^21 or 3 samples after a load, and 0 after a cancel: nothing is kept from a partial
            // read.
            EXPECT_EQ(item.m_nLength, c.loads ? (c.window ? 1 << 21 : 3) : 0);
            ASSERT_EQ(platform.m_aProgress.size(), c.window ? 1u : 0u);
            if (c.window) {
                const auto& log = platform.m_aProgress[0];
                EXPECT_TRUE(log.bCancel);
                EXPECT_EQ(log.strTitle, "Reading " + name + ".  Please wait...");
                EXPECT_EQ(log.nCloseSeconds, -1);
                // A full read finishes at 100; a cancelled one stops at the position where Cancel
                // was pressed.
                EXPECT_EQ(log.nPos, c.loads ? 100 : 25);
            }
            if (!c.loads) {
                ASSERT_EQ(platform.m_aMessages.size(), 1u);
                EXPECT_NE(platform.m_aMessages[0].strText.find(name + ": the load was cancelled; nothing was loaded"),
                          std::string::npos)
                    << platform.m_aMessages[0].strText;
                // Checked while the item still exists: the cancelled load has already left nothing
                // in TMPDIR.
                EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
            }
        }
        EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << c.path;
    }
}
