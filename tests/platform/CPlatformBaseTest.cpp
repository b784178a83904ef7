/*
 * Exercises the shared platform services through CConsolePlatform: private temporary files,
 * loading libraries only from absolute paths, the driver folder environment variable, and volume
 * roots found by device number. CFakePlatform plays back queued answers and runs a manual clock.
 * CHelpPlatform overrides the program folder, the document opener and the message box, so Help's
 * choice between opening the manual and showing a note can be watched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/CConsolePlatform.h"
#include "support/CFakePlatform.h"

using namespace varnel;

TEST(CPlatformBase, TempFilesAreNewPrivateAndNeverReused)
{
    CConsolePlatform platform;
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::string path = platform.CreateTempFile("BIT ");
        ASSERT_FALSE(path.empty());
        // The prefix, including its trailing space, starts the file's own name right after a "/".
        EXPECT_NE(path.find("/BIT "), std::string::npos) << path;
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // Mode 0600: only the owner may read and write.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        names.insert(path);
    }
    // Three distinct paths from three calls show no name is handed out twice.
    EXPECT_EQ(names.size(), 3u);
    // The files stay on disk after the test, so they are removed here.
    for (const auto& n : names)
        unlink(n.c_str());
}

TEST(CPlatformBase, LibrariesLoadOnlyFromAbsolutePaths)
{
    CConsolePlatform platform;
    // A bare name would be searched for on the system's library path.
    EXPECT_EQ(platform.LoadLibrary("libc.so.6"), nullptr);
    EXPECT_EQ(platform.LoadLibrary(""), nullptr);
    EXPECT_EQ(platform.LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    // A null handle gives null rather than a search of the whole process.
    EXPECT_EQ(platform.GetProcAddress(nullptr, "main"), nullptr);
}

TEST(CPlatformBase, DriverDirectoryFollowsTheEnvironment)
{
    CConsolePlatform platform;
    const char* saved = std::getenv("VARNEL_DRIVER_DIR");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    std::string keep = saved ? saved : "";
    setenv("VARNEL_DRIVER_DIR", "/opt/drivers", 1);
    EXPECT_EQ(platform.DriverDirectory(), "/opt/drivers");
    setenv("VARNEL_DRIVER_DIR", "", 1);
    EXPECT_EQ(platform.DriverDirectory(), ""); // demonstration mode
    unsetenv("VARNEL_DRIVER_DIR");
    // When the variable is unset, the folder beside the program is used.
    EXPECT_EQ(platform.DriverDirectory(), platform.ApplicationDirectory() + "/drivers");
    if (saved)
        setenv("VARNEL_DRIVER_DIR", keep.c_str(), 1);
}

TEST(CPlatformBase, VolumeRootIsTheMountPointOfThePath)
{
    CConsolePlatform platform;
    EXPECT_EQ(platform.VolumeRoot("/"), "/");
    struct stat proc {
    }, root{};
    ASSERT_EQ(stat("/", &root), 0);
    // /proc is checked only where it is a separate mount, so that the test still holds where it is
    // not.
    if (stat("/proc/self", &proc) == 0 && proc.st_dev != root.st_dev) {
        EXPECT_EQ(platform.VolumeRoot("/proc/self/status"), "/proc");
    }
    // A file not yet created is on its folder's volume; relative paths count from the working folder.
    const std::string tmp = std::filesystem::temp_directory_path().string();
    const std::string volume = platform.VolumeRoot(tmp);
    // Two missing levels still resolve to the volume of the nearest existing folder.
    EXPECT_EQ(platform.VolumeRoot(tmp + "/no such folder/new.sig"), volume);
    // A prefix test at a component boundary; the root is special-cased so the prefix is not "//".
    EXPECT_EQ(tmp.rfind(volume == "/" ? "/" : volume + "/", 0), 0u) << volume;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(platform.VolumeRoot("new.sig"), platform.VolumeRoot(cwd));
}

TEST(CFakePlatform, RecordsMessagesAndAnswersFromItsQueue)
{
    test::CFakePlatform fake;
    // Constructing the fake makes it the global Platform() for as long as it lives.
    EXPECT_EQ(&Platform(), &fake);
    fake.QueueAnswer(IDYES);
    EXPECT_EQ(Platform().MessageBox("Save?", MB_YESNOCANCEL), IDYES);
    // With the queue empty, a question gets IDNO and is counted as unexpected.
    EXPECT_EQ(Platform().MessageBox("Again?", MB_YESNO), IDNO); // nothing scripted
    EXPECT_EQ(Platform().MessageBox("Done."), IDOK);
    EXPECT_EQ(fake.Texts(), (std::vector<std::string>{"Save?", "Again?", "Done."}));
    EXPECT_EQ(fake.m_nUnexpected, 1);

    // The manual clock starts at 100 ms, and Sleep advances it by 250 without waiting, giving 350.
    fake.UseManualClock(100);
    Platform().Sleep(250);
    EXPECT_EQ(Platform().GetTickCount(), 350u);
}

TEST(CConsolePlatform, QuestionsTakeTheCautiousDefault)
{
    CConsolePlatform console;
    testing::internal::CaptureStderr();
    // The console asks no one: Yes/No answers No, OK/Cancel answers Cancel, and each text goes to
    // stderr on its own line.
    EXPECT_EQ(console.MessageBox("Overwrite?", MB_YESNO), IDNO);
    EXPECT_EQ(console.MessageBox("Continue?", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(console.MessageBox("Note.", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Overwrite?\nContinue?\nNote.\n");
    EXPECT_FALSE(console.AskFileName({}).has_value());
}

namespace {

// A console platform whose program lives in a test folder and whose desktop
// opener is scripted, so Help can be watched without starting a viewer.
class CHelpPlatform : public CConsolePlatform {
public:
    explicit CHelpPlatform(std::string dir, bool bViewer) : m_dir(std::move(dir)), m_bViewer(bViewer) {}
    std::string ApplicationDirectory() override { return m_dir; }
    bool OpenDocument(const std::string& path) override
    {
        opened.push_back(path);
        // Stands for whether a desktop viewer accepted the document.
        return m_bViewer;
    }
    int MessageBox(const std::string& text, unsigned) override
    {
        messages.push_back(text);
        return IDOK;
    }
    std::vector<std::string> opened, messages;

private:
    std::string m_dir;
    bool m_bViewer;
};

} // namespace

TEST(CPlatformBase, HelpOpensTheManualBesideTheProgramOrSaysWhyNot)
{
    const std::string noViewer = "Sorry, you need to install a program that opens PDF files.";
    char dirTemplate[] = "/tmp/varnel-help-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, which is why the template is a writable array.
    const std::string dir = mkdtemp(dirTemplate);

    CHelpPlatform withoutManual(dir, true);
    withoutManual.ShowHelpTopic(0x50410);
    EXPECT_TRUE(withoutManual.opened.empty());
    // A missing manual gives the same note as a missing viewer, and nothing is opened.
    EXPECT_EQ(withoutManual.messages, std::vector<std::string>{noViewer});

    std::ofstream(dir + "/Varnel.pdf") << "%PDF-1.4";
    CHelpPlatform withViewer(dir, true);
    withViewer.ShowHelpTopic(0);
    EXPECT_EQ(withViewer.opened, std::vector<std::string>{dir + "/Varnel.pdf"});
    EXPECT_TRUE(withViewer.messages.empty());

    CHelpPlatform withoutViewer(dir, false);
    withoutViewer.ShowHelpTopic(0);
    // A failed open reports the missing viewer.
    EXPECT_EQ(withoutViewer.messages, std::vector<std::string>{noViewer});
    std::filesystem::remove_all(dir);
}
