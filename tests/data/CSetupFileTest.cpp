/*
 * Tests reading and writing of setup files: the exact layout that Compose writes, a save and load
 * round trip through the fake platform's file dialog, tolerant parsing that keeps settings when an
 * entry is missing or refused, key lookup limited to one section, and refusal of files that are
 * not setup files, not regular files or too large. The two fake boards expose each setting as a
 * public field that the tests set and read directly. CSystem groups the options, both panes and
 * both boards into the participant set handed to CSetupFile, either with the boards or with null
 * in their place.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "support/CFakePlatform.h"
#include "data/CSetupFile.h"
#include "data/CSetupReader.h"
#include "data/ISetupInputBoard.h"
#include "data/ISetupOutputBoard.h"
#include "support/ProgramRun.h"
#include "support/SetupFileFixtures.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Each getter returns a field's value and each setter returns that field's Set, so a test can seed
// a setting before Save and inspect it after Load or Apply without going through the interface.
class CTestOutputBoard : public ISetupOutputBoard {
public:
    // The tolerant-reading test expects a value that lies outside a field's last two constructor
    // numbers to be refused: clock index 99 is outside 0..15, so the earlier value stays.
    CRanged source{0, 0, 3}, slope{0, 0, 1}, imped{0, 0, 1}, level{0, -32768, 32767}, clock{0, 0, 15},
        clockImped{0, 0, 1}, clockLevel{0, -32768, 32767}, loop{1, 0, 65535}, syncOut{0, 0, 3};
    int GetTriggerSource() const override { return source.value; }
    bool SetTriggerSource(int v) override { return source.Set(v); }
    int GetTriggerSlope() const override { return slope.value; }
    bool SetTriggerSlope(int v) override { return slope.Set(v); }
    int GetTriggerImpedance() const override { return imped.value; }
    bool SetTriggerImpedance(int v) override { return imped.Set(v); }
    int GetTriggerLevel() const override { return level.value; }
    bool SetTriggerLevel(int v) override { return level.Set(v); }
    int GetClockIndex() const override { return clock.value; }
    // Compose writes this name as a trailing comment after the clock index line, as in "clock
    // index = 0 ; 40 MHz".
    std::string GetClockName() const override { return "40 MHz"; }
    bool SetClockIndex(int v) override { return clock.Set(v); }
    int GetClockImpedance() const override { return clockImped.value; }
    bool SetClockImpedance(int v) override { return clockImped.Set(v); }
    int GetClockLevel() const override { return clockLevel.value; }
    bool SetClockLevel(int v) override { return clockLevel.Set(v); }
    int GetLoop() const override { return loop.value; }
    bool SetLoop(int v) override { return loop.Set(v); }
    int GetSyncOut() const override { return syncOut.value; }
    bool SetSyncOut(int v) override { return syncOut.Set(v); }
};

// Fifteen settings, each forwarded to its own field in the same way as on the output board.
class CTestInputBoard : public ISetupInputBoard {
public:
    CRanged transfer{0, 0, 3}, mode{0, 0, 2}, records{1, 1, 64}, range{0, 0, 4}, source{0, 0, 2}, slope{0, 0, 1},
        level{0, -32768, 32767}, depth{1024, 0, 1 << 24}, timeout{0, 0, 60000}, pretrigger{0, 0, 1 << 24},
        clock{0, 0, 20}, edge{0, 0, 128}, delay{0, 0, 255}, rate{0, 0, 100000000}, loop{0, 0, 65535};
    int GetTransfer() const override { return transfer.value; }
    bool SetTransfer(int v) override { return transfer.Set(v); }
    int GetBoardMode() const override { return mode.value; }
    bool SetBoardMode(int v) override { return mode.Set(v); }
    int GetMultipleRecord() const override { return records.value; }
    bool SetMultipleRecord(int v) override { return records.Set(v); }
    int GetInputRange() const override { return range.value; }
    bool SetInputRange(int v) override { return range.Set(v); }
    int GetTriggerSource() const override { return source.value; }
    bool SetTriggerSource(int v) override { return source.Set(v); }
    int GetTriggerSlope() const override { return slope.value; }
    bool SetTriggerSlope(int v) override { return slope.Set(v); }
    int GetTriggerLevel() const override { return level.value; }
    bool SetTriggerLevel(int v) override { return level.Set(v); }
    int GetTriggerDepth() const override { return depth.value; }
    bool SetTriggerDepth(int v) override { return depth.Set(v); }
    int GetTriggerTimeout() const override { return timeout.value; }
    bool SetTriggerTimeout(int v) override { return timeout.Set(v); }
    int GetPretrigger() const override { return pretrigger.value; }
    bool SetPretrigger(int v) override { return pretrigger.Set(v); }
    int GetClockIndex() const override { return clock.value; }
    // Compose places this name after the input board's clock index line.
    std::string GetClockName() const override { return "Internal 100 MHz"; }
    bool SetClockIndex(int v) override { return clock.Set(v); }
    int GetClockEdge() const override { return edge.value; }
    bool SetClockEdge(int v) override { return edge.Set(v); }
    int GetExtClockDelay() const override { return delay.value; }
    bool SetExtClockDelay(int v) override { return delay.Set(v); }
    int GetExtClockRate() const override { return rate.value; }
    bool SetExtClockRate(int v) override { return rate.Set(v); }
    int GetLoop() const override { return loop.value; }
    bool SetLoop(int v) override { return loop.Set(v); }
};

// All hands over every participant. NoBoards passes null for both boards, which makes Compose
// write the board sections with no keys and makes reading skip them.
struct CSystem {
    CTestOptions options;
    CTestPane output, input;
    CTestOutputBoard outBoard;
    CTestInputBoard inBoard;
    CSetupParticipants All() { return {&options, &output, &input, &outBoard, &inBoard}; }
    CSetupParticipants NoBoards() { return {&options, &output, &input, nullptr, nullptr}; }
};

// The sample mixes ";" and "#" comment lines, upper- and mixed-case keys, a tab before "=" with
// trailing blanks after the value, an unknown key, an inline comment, values the boards refuse, a
// non-numeric value and a padded number. It has no [output] or [input] section.
const char* kSample = "; Save the configuration setting for Varnel\r\n"
                      "# another comment\r\n"
                      "[Option]\r\n"
                      "compare mode = 3\r\n"
                      "SYNC SCROLL\t= 1   \r\n"
                      "unknown key = 44\r\n"
                      "[output board]\r\n"
                      "; a comment inside\r\n"
                      "TRIGGER SOURCE = 2\r\n"
                      "clock index = 99 ; outside the clock table\r\n"
                      "[input board]\r\n"
                      "trigger source = 1\r\n"
                      "data transfer = 9\r\n"
                      "clock edge = 5\r\n"
                      "trigger level = twelve\r\n"
                      "trigger depth =    2048\r\n";

} // namespace

TEST(CSetupFile, WrittenLayoutIsExact)
{
    CSystem s;
    s.output.board = true;
    // The newline inside the path would split the comment line, so the expected header shows it as
    // "?".
    std::string text = CSetupFile::Compose("/data/My\nSetup.set", s.All());
    // Lines end in CR LF, and the path stays on its comment line.
    EXPECT_EQ(text.rfind("; Save the configuration setting for Varnel\r\n"
                         "; Please read the Readme.txt for detail\r\n\r\n"
                         "; File : /data/My?Setup.set\r\n"
                         "; Date : ",
                         0),
              0u);
    // Each fragment must appear somewhere in the text, which pins the tab and space padding that
    // aligns the keys inside every section.
    for (const char* part :
         {"\r\n\r\n[option]\r\n\r\nsync scroll\t= 0\r\ncompare mode\t= 1\r\n",
          "[output]\r\n\r\ndraw mode  \t= 0\r\nlist mode  \t= 0\r\ntiming mode\t= 0\r\nopcode     \t= 0\r\n"
          "board type  \t= 65\t; PX-16\r\nboard number\t= 2\r\n",
          "clock index\t= 0\t; 40 MHz\r\nclock imped  \t= 0\r\n",
          "[input]\r\n\r\ndraw mode\t= 0\r\nlist mode\t= 0\r\ntiming mode\t= 0\r\nopcode    \t= 0\r\n\r\n\r\n",
          "clock index\t= 0\t; Internal 100 MHz\r\nclock edge\t= 0\r\next clock imped\t= 0\r\n"
          "ext clock delay\t= 0\r\next clock rate\t= 0\r\nloop       \t= 0\r\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The first newline after "Time : " must sit directly before the blank lines ahead of
    // [option], so the header ends with the time line.
    EXPECT_EQ(text.find('\n', text.find("Time : ")) + 1, text.find("\r\n\r\n[option]"));
    // Without boards their sections are empty.
    std::string bare = CSetupFile::Compose("x", s.NoBoards());
    // With no boards, the section header is still written, followed only by blank lines before
    // [input].
    EXPECT_NE(bare.find("[output board]\r\n\r\n\r\n\r\n[input]"), std::string::npos);
    // 17 is the length of "[input board]" (13) plus the final CR LF CR LF (4), so the text ends
    // with that empty section.
    EXPECT_TRUE(bare.size() > 10 && bare.compare(bare.size() - 17, 17, "[input board]\r\n\r\n") == 0);
}

TEST(CSetupFile, SavedFileLoadsBackToTheSameSettings)
{
    CFakePlatform platform;
    CTempDir dir;
    CSystem a;
    a.options.sync.value = 1;
    a.options.compare.value = 2;
    a.output.draw.value = 2;
    a.output.opcode.value = 7;
    a.input.list.value = 4;
    a.outBoard.source.value = 3;
    a.outBoard.clock.value = 12;
    a.outBoard.loop.value = 500;
    a.outBoard.level.value = -200;
    a.inBoard.source.value = 2;
    a.inBoard.transfer.value = 3;
    a.inBoard.edge.value = 128;
    a.inBoard.rate.value = 2500000;
    a.inBoard.pretrigger.value = 77;
    std::string path;
    // The fake dialog answers with the queued file. Save starts with an empty path, so it asks
    // once and stores the chosen path.
    platform.QueueFile({dir.File("Varnel.set"), 0, false});
    ASSERT_TRUE(CSetupFile::Save(path, false, a.All()));
    EXPECT_EQ(path, dir.File("Varnel.set"));
    ASSERT_EQ(platform.m_aFileRequests.size(), 1u);
    // The dialog is opened with the default name, the two filters and "set" as the default
    // extension.
    EXPECT_EQ(platform.m_aFileRequests[0].strInitialPath, "Varnel.set");
    EXPECT_EQ(platform.m_aFileRequests[0].aFilters,
              (std::vector<std::string>{"Varnel Setup (*.set)|*.set", "All Files (*.*)|*"}));
    EXPECT_EQ(platform.m_aFileRequests[0].strDefaultExt, "set");

    // Save with a known path asks nothing.
    ASSERT_TRUE(CSetupFile::Save(path, false, a.All()));
    // The second Save already has a path, so the request count stays at one.
    EXPECT_EQ(platform.m_aFileRequests.size(), 1u);

    CSystem b;
    platform.QueueFile({path, 0, false});
    std::string loadPath = path;
    ASSERT_EQ(CSetupFile::Load(loadPath, b.All()), CSetupFile::LoadOk);
    // Load starts the dialog at the path it was given.
    EXPECT_EQ(platform.m_aFileRequests.back().strInitialPath, path);
    auto same = [](const CRanged& x, const CRanged& y) { return x.value == y.value; };
    EXPECT_TRUE(same(a.options.sync, b.options.sync) && same(a.options.compare, b.options.compare));
    EXPECT_TRUE(same(a.output.draw, b.output.draw) && same(a.output.opcode, b.output.opcode));
    EXPECT_TRUE(same(a.input.list, b.input.list));
    EXPECT_EQ(b.outBoard.source.value, 3);
    EXPECT_EQ(b.outBoard.clock.value, 12);
    EXPECT_EQ(b.outBoard.loop.value, 500);
    EXPECT_EQ(b.outBoard.level.value, -200);
    // Both board sections hold a "trigger source" key. 3 and 2 come back apart only because each
    // lookup stays within its own section.
    EXPECT_EQ(b.inBoard.source.value, 2); // each section's own "trigger source"
    EXPECT_EQ(b.inBoard.transfer.value, 3);
    EXPECT_EQ(b.inBoard.edge.value, 128);
    EXPECT_EQ(b.inBoard.rate.value, 2500000);
    EXPECT_EQ(b.inBoard.pretrigger.value, 77);
    EXPECT_EQ(platform.m_nUnexpected, 0);
}

TEST(CSetupFile, TolerantReadingKeepsSettingsThatAreMissingOrOutOfRange)
{
    CSystem s;
    // These start values differ from both the defaults and the sample, so a refused entry shows up
    // as an unchanged value.
    s.outBoard.clock.value = 4;
    s.inBoard.transfer.value = 2;
    s.inBoard.level.value = 100;
    // Apply parses text in memory, without a dialog or a file.
    ASSERT_EQ(CSetupFile::Apply(kSample, s.All()), CSetupFile::LoadOk);
    EXPECT_EQ(s.options.compare.value, 3);
    EXPECT_EQ(s.options.sync.value, 1);
    EXPECT_EQ(s.outBoard.source.value, 2);
    EXPECT_EQ(s.outBoard.clock.value, 4); // 99 is outside the clock table
    EXPECT_EQ(s.inBoard.source.value, 1);
    EXPECT_EQ(s.inBoard.transfer.value, 2); // 9 is no transfer mode
    // The sample gives clock edge 5, yet 128 is read back.
    EXPECT_EQ(s.inBoard.edge.value, 128);   // any non-zero edge is 128
    EXPECT_EQ(s.inBoard.level.value, 100);  // not a number
    EXPECT_EQ(s.inBoard.depth.value, 2048);
    // Draw stays at its default because the sample has no [output] section.
    EXPECT_EQ(s.output.draw.value, 0); // no [output] section at all

    // Without an input board its section is ignored.
    CSystem bare;
    // The board sections are skipped, yet the option keys still apply and the result is LoadOk.
    ASSERT_EQ(CSetupFile::Apply(kSample, bare.NoBoards()), CSetupFile::LoadOk);
    EXPECT_EQ(bare.options.compare.value, 3);
}

TEST(CSetupFile, FindLooksOnlyInItsOwnSection)
{
    CSetupReader r(kSample);
    struct Case {
        const char* section;
        const char* key;
        bool found;
        int value;
    };
    // Section and key names match without regard to case, and trailing blanks in the key are
    // ignored. A key from another section, a non-numeric value, an unknown section and an empty
    // key all give false.
    const Case cases[] = {
        {"output board", "trigger source", true, 2},
        {"INPUT BOARD", "Trigger Source", true, 1},
        {"option", "sync scroll   ", true, 1},
        {"option", "trigger source", false, 0},
        {"input board", "trigger level", false, 0},
        {"nosuch", "loop", false, 0},
        {"option", "", false, 0},
    };
    for (const auto& c : cases) {
        // The -7 start value shows that a failed Find leaves the output untouched.
        int v = -7;
        EXPECT_EQ(r.Find(c.section, c.key, &v), c.found) << c.section << "/" << c.key;
        EXPECT_EQ(v, c.found ? c.value : -7) << c.key;
    }
}

TEST(CSetupFile, LoadRefusesWhatIsNotASetupFile)
{
    CFakePlatform platform;
    CTempDir dir;
    struct Case {
        const char* text;
        int result;
    };
    // Empty text and text without a section header are refused. The bracketed line is a comment,
    // not a header. A single empty section is enough for LoadOk.
    const Case cases[] = {
        {"", CSetupFile::LoadNotSetupFile},
        {"sync scroll = 1\r\n; [not a section]\r\n", CSetupFile::LoadNotSetupFile},
        {"\r\n[x]\r\n", CSetupFile::LoadOk},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("c.set");
        WriteBytes(path, std::vector<uint8_t>(c.text, c.text + std::strlen(c.text)));
        CSystem s;
        std::string p;
        platform.QueueFile({path, 0, false});
        EXPECT_EQ(CSetupFile::Load(p, s.All()), c.result) << c.text;
    }
    CSystem s;
    std::string p;
    platform.QueueFile({dir.File("missing.set"), 0, false});
    // A chosen file that does not exist gives LoadFailed, and a cancelled dialog gives
    // LoadCancelled.
    EXPECT_EQ(CSetupFile::Load(p, s.All()), CSetupFile::LoadFailed);
    platform.QueueFileCancel();
    EXPECT_EQ(CSetupFile::Load(p, s.All()), CSetupFile::LoadCancelled);
    platform.QueueFileCancel();
    // With true as the second argument and a cancelled dialog, Save fails and shows no message.
    EXPECT_FALSE(CSetupFile::Save(p, true, s.All()));
    EXPECT_TRUE(platform.m_aMessages.empty());
    std::string nowhere = dir.File("no/folder/x.set");
    // A path in a folder that does not exist fails at open, and exactly one message is shown.
    EXPECT_FALSE(CSetupFile::Save(nowhere, false, s.All()));
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"File could not be opened for save!"});
}

TEST(CSetupFile, LoadReadsRegularFilesOfASetupFileSizeOnly)
{
    CTempDir dir;
    // A FIFO would block Open Setup for good, /dev/zero never ends; a name
    // that links to a device is judged by what it opens.
    const std::string fifo = dir.File("fifo.set"), zero = dir.File("zero.set"), large = dir.File("large.set");
    // A FIFO, a link to /dev/zero, a file one byte over MaxFileBytes and /dev/zero itself must
    // each give LoadFailed.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    WriteSetupText(large, kSample);
    // The file is one byte over MaxFileBytes, so only its size stops it from loading.
    std::filesystem::resize_file(large, CSetupFile::MaxFileBytes + 1);
    for (const std::string& path : {fifo, zero, large, std::string("/dev/zero")}) {
        const std::string problem = RunInChild(
            [&] {
                CFakePlatform platform;
                CSystem s;
                std::string p;
                platform.QueueFile({path, 0, false});
                const int result = CSetupFile::Load(p, s.All());
                // An empty string marks the expected LoadFailed. Any other result comes back as
                // text, which the check below prints along with the path.
                return result == CSetupFile::LoadFailed ? std::string() : "result " + std::to_string(result);
            },
            5);
        EXPECT_EQ(problem, "") << path;
    }
}
