// Sessions converted straight into signal files against the files the save
// of the read session writes, and sessions or targets that fail.
#include "data/CSigrokToSignal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/CPodFileBuilder.h"
#include "data/CPodFileIO.h"
#include "data/CSigrokReader.h"
#include "support/CFakePlatform.h"
#include "support/CScriptedWrites.h"
#include "support/TestPaths.h"
#include "support/ZipFixtures.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty string, because
// the stream reads nothing.
std::string Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file's bytes without the date and time its header was written at.
std::string Undated(const std::string& path)
{
    // Only the listed offsets that lie inside the file are zeroed. A file shorter than an offset
    // keeps all its bytes, so comparing two such files still compares everything they hold.
    std::string bytes = Load(path);
    for (size_t at : {327, 328, 351, 352, 353, 354})
        if (at < bytes.size())
            bytes[at] = 0;
    return bytes;
}

// Describes one sigrok session archive. nUnit is the byte count of each sample, written as
// unitsize. nMethod is the zip compression that every entry is stored with.
struct Session {
    int nProbes;
    int nUnit;
    std::vector<int> aEntries; // samples of each capture entry
    zip_int32_t nMethod;
    const char* szRate; // nullptr: none stated
};

// The session's archive; every byte of every sample differs from its
// neighbours' in a pattern deflate can still shorten.
void WriteSession(const std::string& path, const Session& s)
{
    // The metadata names a single capture file, logic-1, so the entries built below are named
    // logic-1-1, logic-1-2 and so on.
    std::string metadata = "[device 1]\ncapturefile=logic-1\ntotal probes=" + std::to_string(s.nProbes) +
                           "\nunitsize=" + std::to_string(s.nUnit) + "\n";
    if (s.szRate)
        metadata += std::string("samplerate=") + s.szRate + "\n";
    std::vector<std::pair<std::string, std::string>> entries = {{"version", "2"}, {"metadata", metadata}};
    // k counts samples across all entries, so the byte pattern continues from one entry into the
    // next instead of restarting.
    uint32_t k = 0;
    for (size_t e = 0; e < s.aEntries.size(); ++e) {
        std::string data;
        // Each sample holds nUnit bytes. For k = 0 and a unit of 2 the bytes are 0 and 29, because
        // only the b * 29 term is non-zero.
        for (int n = 0; n < s.aEntries[e]; ++n, ++k)
            for (int b = 0; b < s.nUnit; ++b)
                data.push_back(char((k >> (b % 4 * 3)) ^ (k / 1000 * 0x9Du) ^ uint32_t(b * 29)));
        entries.push_back({"logic-1-" + std::to_string(e + 1), data});
    }
    WriteZip(path, entries, s.nMethod);
}

// Builds one target for each pod the converter reports, each named by its index. Two pods give
// new-P0.sig and new-P1.sig in the temporary folder.
std::vector<CSigrokToSignal::Target> AllPods(const CSigrokToSignal& convert, const CTempDir& dir)
{
    std::vector<CSigrokToSignal::Target> targets;
    for (int pod = 0; pod < int(convert.PodBits().size()); ++pod)
        targets.push_back({pod, dir.File("new-P" + std::to_string(pod) + ".sig")});
    return targets;
}

} // namespace

TEST(CSigrokToSignal, WritesTheFilesTheSaveOfTheReadSessionWrites)
{
    CFakePlatform platform;
    CTempDir dir;
    // The sessions cover units from 1 to 32 bytes, both stored and deflated entries, and both
    // stated and missing rates. Several of them split the capture over more than one entry.
    const Session sessions[] = {
        {5, 1, {5000, 3}, ZIP_CM_DEFLATE, "1 MHz"},
        {12, 2, {4096, 9000}, ZIP_CM_STORE, "2.5 kHz"},
        {32, 4, {70000, 100, 4096}, ZIP_CM_DEFLATE, "100 MHz"}, // the entries' own words
        {40, 5, {9000, 1234}, ZIP_CM_DEFLATE, nullptr},
        {70, 16, {5000}, ZIP_CM_STORE, "1 GHz"},
        {256, 32, {4100, 7}, ZIP_CM_DEFLATE, "1 GHz"},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(std::to_string(s.nProbes) + " probes");
        const std::string path = dir.File("s.sr");
        WriteSession(path, s);
        std::string error, notice;
        // The session read by the reader is the reference. Its save is what each converted file
        // has to match.
        const auto source = CSigrokReader::Read(path, error, notice);
        ASSERT_TRUE(source) << error;
        // Both a zero period and 1 µs are tried, and the same period is given to the converter and
        // to the save options, so the header written with each period is compared too.
        for (const double period : {0.0, 1e-6}) {
            CSigrokToSignal convert;
            ASSERT_TRUE(convert.Open(path, error)) << error;
            const auto targets = AllPods(convert, dir);
            ASSERT_EQ(convert.Write(targets, period, error), CSigrokToSignal::Result::Written) << error;
            // The converted sample count has to equal the reader's length of pod 0.
            EXPECT_EQ(convert.Count(), source->GetLength(0));
            for (const auto& t : targets) {
                CPodSaveOptions options;
                options.nPod = t.nPod;
                options.dPeriod = period;
                const std::string saved = dir.File("saved.sig");
                ASSERT_TRUE(CPodFileIO::Save(*source, saved, options, error)) << error;
                // The comparison is byte for byte, apart from the header's date and time, which
                // differ between the two writes.
                EXPECT_EQ(Undated(t.strPath), Undated(saved)) << "pod " << t.nPod << ", period " << period;
            }
        }
        // One pod of several: only its file is written.
        CSigrokToSignal convert;
        ASSERT_TRUE(convert.Open(path, error)) << error;
        // Converting only the highest pod shows that a pod can be written without its lower pods
        // being written first.
        const int last = int(convert.PodBits().size()) - 1;
        const std::string one = dir.File("one.sig");
        ASSERT_EQ(convert.Write({{last, one}}, 0, error), CSigrokToSignal::Result::Written) << error;
        CPodSaveOptions options;
        options.nPod = last;
        ASSERT_TRUE(CPodFileIO::Save(*source, dir.File("saved.sig"), options, error)) << error;
        EXPECT_EQ(Undated(one), Undated(dir.File("saved.sig")));
        // Emptying the folder lets each session start with no files from the one before.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(entry.path());
    }
}

TEST(CSigrokToSignal, ARefusedSessionOrATargetWithoutRoomReplacesNothing)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("s.sr");
    WriteSession(path, {40, 5, {30000, 30000}, ZIP_CM_DEFLATE, "1 MHz"});
    // The second entry's stored data with one byte changed in its middle.
    std::string file = Load(path);
    // The local file header of the second entry comes just before its name.
    const size_t name = file.find("logic-1-2");
    ASSERT_NE(name, std::string::npos);
    // These fields follow the zip local header layout, little-endian. The two bytes before the
    // name are the extra-field length, and name - 12 begins the compressed size, of which three
    // bytes are read here.
    const size_t extra = uint8_t(file[name - 2]) | uint8_t(file[name - 1]) << 8;
    const size_t size = uint8_t(file[name - 12]) | uint8_t(file[name - 11]) << 8 | uint8_t(file[name - 10]) << 16;
    std::string damaged = file;
    // The data starts after the 9-character name and the extra field. Adding half the stored size
    // flips a bit in the middle of the deflated data.
    damaged[name + 9 + extra + size / 2] ^= 0x10;

    struct Case {
        const char* what;
        const std::string* archive;
        int64_t nLimit;
        uint64_t nFree;
        CSigrokToSignal::Result eResult;
        const char* message;
    };
    // The two entries hold 30000 samples each, 60000 in all, so a limit of 50000 refuses the
    // session. The 200000 free bytes are less than the two files' 60000 × 5 bytes of samples.
    const Case cases[] = {
        {"damaged entry", &damaged, CPodFileBuilder::DefaultSampleLimit, uint64_t(1) << 40,
         CSigrokToSignal::Result::ReadFailed, "entry 'logic-1-2' cannot be read: its "},
        {"over the limit", &file, 50000, uint64_t(1) << 40, CSigrokToSignal::Result::ReadFailed,
         "the data expands to 60000 samples; the limit is 50000"},
        {"no room", &file, CPodFileBuilder::DefaultSampleLimit, 200000, CSigrokToSignal::Result::WriteFailed,
         "new-P0.sig: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the archive, because an earlier case may have left the damaged copy
        // in place.
        std::ofstream(path, std::ios::binary) << *c.archive;
        for (const char* old : {"new-P0.sig", "new-P1.sig"})
            std::ofstream(dir.File(old)) << "the user's file";
        // The sample limit is a setting of CPodFileBuilder itself rather than of one converter. It
        // is restored right after the write so that later cases and tests see the default.
        CPodFileBuilder::SetSampleLimit(c.nLimit);
        platform.SetFreeDiskSpace(c.nFree);
        CSigrokToSignal convert;
        std::string error;
        ASSERT_TRUE(convert.Open(path, error)) << error;
        EXPECT_EQ(convert.Write(AllPods(convert, dir), 0, error), c.eResult);
        CPodFileBuilder::SetSampleLimit(CPodFileBuilder::DefaultSampleLimit);
        platform.SetFreeDiskSpace(std::nullopt);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        for (const char* old : {"new-P0.sig", "new-P1.sig"})
            EXPECT_EQ(Load(dir.File(old)), "the user's file") << old;
        // The three files are the archive and the two user files. Any partly written output would
        // raise the count.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3) << "no file is left behind";
    }
}

TEST(CSigrokToSignal, AFullDiskAtTheLastHeaderReplacesNoTarget)
{
    // Every sample of both pods is written (4 + 1 bytes a sample), then the
    // disk fills while the second file's header is written: the first file,
    // complete by then, must not replace its target either.
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("s.sr");
    WriteSession(path, {40, 5, {30000, 30000}, ZIP_CM_DEFLATE, "1 MHz"});
    for (const char* old : {"new-P0.sig", "new-P1.sig"})
        std::ofstream(dir.File(old)) << "the user's file";
    CSigrokToSignal convert;
    std::string error;
    ASSERT_TRUE(convert.Open(path, error)) << error;
    {
        // The scope ends the lifetime of the scripted writes before the results are checked.
        CScriptedWrites full(platform, CScriptedWrites::DiskFullAfter(60000 * 5 + 512 + 511));
        EXPECT_EQ(convert.Write(AllPods(convert, dir), 0, error), CSigrokToSignal::Result::WriteFailed);
    }
    // The error names the second file, whose header is the write that ran out of room.
    EXPECT_NE(error.find("new-P1.sig"), std::string::npos) << error;
    for (const char* old : {"new-P0.sig", "new-P1.sig"})
        EXPECT_TRUE(Load(dir.File(old)) == "the user's file") << old << " was replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3) << "no file is left behind";
}
