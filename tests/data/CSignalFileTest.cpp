/*
 * Tests reading and writing signal files through CSignalFile and CPatternItem, with a fake
 * platform that hands out queued dialog answers and records dialog requests and message texts.
 * Each test builds a file in a temporary directory with the fixture helpers, then opens, loads or
 * saves it and checks the status, header fields, file bytes or samples. Where a file is read at a
 * width other than its own, the test queues a File Format answer before the Open that asks for it.
 * The fake platform's recorded requests, messages and unexpected-call count are checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/CFakePlatform.h"
#include "data/CPatternItem.h"
#include "data/CSignalFile.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// An item of the given width holding the given sample words.
std::unique_ptr<CPatternItem> ItemWith(int bits, const std::vector<uint32_t>& words)
{
    auto item = std::make_unique<CPatternItem>();
    // The item is created empty with one sample per word, so m_nBytes and m_pData are sized by
    // Create before the loop fills them.
    EXPECT_TRUE(item->Create(static_cast<int>(words.size()), bits, CPatternItem::KindEmpty));
    // Each word is stored little-endian in m_nBytes bytes. For example, 0x1234 with m_nBytes 2
    // becomes the bytes 0x34, 0x12, and higher bytes of the word are dropped.
    for (size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < item->m_nBytes; ++b)
            item->m_pData[i * item->m_nBytes + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    return item;
}

// Opens an 8-bit file of the samples 1, 2, 3, 4 for an item of destBits,
// the user answering the format question with choice.
int OpenFourBytes(CFakePlatform& platform, const CTempDir& dir, const CFileFormatChoice& choice, int destBits,
                  CSignalFile& f)
{
    const std::string path = dir.File("four.sig");
    // Eight-bit samples 1 to 4 make four stored samples of one byte each.
    WriteSignalFile(path, MakeHeader(8, 4), {1, 2, 3, 4});
    // Queued before Open, because Open asks the format question while the file is being opened.
    platform.QueueFileFormat(choice);
    return f.Open(path.c_str(), destBits, false, false);
}

// Reads count samples starting at first into 32-bit words and fails the test if ReadSamples
// reports failure.
std::vector<uint32_t> Read32(CSignalFile& f, int first, int count)
{
    std::vector<uint32_t> out(static_cast<size_t>(count));
    EXPECT_TRUE(f.ReadSamples(out.data(), first, count));
    return out;
}

} // namespace

TEST(CSignalFile, EightBitItemSavesAndReadsBackInEveryReadOption)
{
    CFakePlatform platform;
    CTempDir dir;
    std::vector<uint32_t> words;
    for (int i = 0; i < 100; ++i)
        words.push_back(static_cast<uint32_t>(i + 0x50)); // reaches 0x80 and beyond
    auto item = ItemWith(8, words);
    const std::string path = dir.File("eight.sig");
    ASSERT_TRUE(item->Save(false, path.c_str()));
    // 612 bytes are the 512-byte header plus one byte for each of the 100 eight-bit samples.
    EXPECT_EQ(ReadBytes(path).size(), 612u);

    CPatternItem back;
    ASSERT_TRUE(back.LoadFile(8, path.c_str()));
    ASSERT_EQ(back.m_nLength, 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(back.GetSample(i), words[i]) << i;
    // Loading records the full path as the name and the last path component as the title.
    EXPECT_EQ(back.m_szName, path);
    EXPECT_EQ(back.m_szTitle, "eight.sig");

    // Read as 32 bits: the File Format dialog decides how.
    struct Case {
        int option;
        uint32_t expected;
    };
    // Sample 0x30 holds 0x80: sign extension gives 0xFFFFFF80, and zero filling gives 0x80.
    for (const Case& c : {Case{CSignalFile::ReadSignExtended, 0xFFFFFF80u}, Case{CSignalFile::ReadZeroFilled, 0x80u}}) {
        // The choice reads samples 0 to 100 from start bit 0 with width 8, using the read option
        // under test.
        platform.QueueFileFormat(CFileFormatChoice{0, 100, 0, 8, c.option});
        CSignalFile f;
        ASSERT_EQ(f.Open(path.c_str(), 32, false, false), CSignalFile::OpenOk);
        EXPECT_EQ(Read32(f, 0x30, 1)[0], c.expected) << c.option;
    }
    // One format request per Open, each titled with the file name and reporting the file's width
    // and sample count.
    ASSERT_EQ(platform.m_aFormatRequests.size(), 2u);
    EXPECT_EQ(platform.m_aFormatRequests[0].strTitle, "eight.sig");
    EXPECT_EQ(platform.m_aFormatRequests[0].nSampleBits, 8);
    EXPECT_EQ(platform.m_aFormatRequests[0].nSampleCount, 100);
    EXPECT_EQ(platform.m_nUnexpected, 0);
}

TEST(CSignalFile, WrittenHeadersAndDataByWidth)
{
    CFakePlatform platform;
    CTempDir dir;
    {
        auto item = ItemWith(32, {1, 2, 3});
        const std::string path = dir.File("three.sig");
        ASSERT_TRUE(item->Save(false, path.c_str()));
        auto bytes = ReadBytes(path);
        // 524 bytes are the header plus three 4-byte samples. The end address is the last index
        // (2), and the third sample sits at byte 520.
        ASSERT_EQ(bytes.size(), 524u);
        CSignalHeader h;
        h.Decode(bytes.data());
        EXPECT_EQ(h.nFormatCode, 3);
        EXPECT_EQ(static_cast<uint32_t>(h.nSampleResolution32), 0x80000000u);
        EXPECT_EQ(h.nEndAddress, 2);
        EXPECT_EQ(h.nSampleCount, 3);
        EXPECT_EQ(h.nPostTrigger, 3);
        EXPECT_EQ(h.szComment, "Varnel signal file. This file is in 32 bit format.");
        EXPECT_NE(h.wDate, 0);
        EXPECT_EQ(Le32(bytes, 512 + 8), 3u);
        // Saving to a file turns the empty item into a file item.
        EXPECT_EQ(item->m_nKind, CPatternItem::KindFile);
    }
    {
        auto item = ItemWith(12, {0xF800});
        const std::string path = dir.File("twelve.sig");
        ASSERT_TRUE(item->Save(false, path.c_str()));
        auto bytes = ReadBytes(path);
        // A 12-bit sample takes two bytes. 0xF800 comes out as 0x0800, so only its low 12 bits are
        // written.
        ASSERT_EQ(bytes.size(), 514u);
        EXPECT_EQ(bytes[512], 0x00);
        EXPECT_EQ(bytes[513], 0x08);
    }
}

TEST(CSignalFile, OpenResultsForBadFilesAndHeaders)
{
    CFakePlatform platform;
    CTempDir dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    };
    // Builds a 32-bit, 2-sample header with one field spoiled and appends 8 zero bytes, enough for
    // both samples, so only the spoiled field can cause a refusal.
    auto header = [](void (*spoil)(CSignalHeader&)) {
        CSignalHeader h = MakeHeader(32, 2);
        spoil(h);
        auto b = HeaderBytes(h);
        b.resize(b.size() + 8, 0);
        return b;
    };
    std::vector<Case> cases = {
        {"short header", std::vector<uint8_t>(511, 0), CSignalFile::OpenFailed},
        {"eof mark", header([](CSignalHeader& h) { h.wEofMark = 27; }), CSignalFile::OpenNotSignalFile},
        {"other version text", header([](CSignalHeader& h) { h.szVersion = "XYZ 9"; }), CSignalFile::OpenOk},
        {"negative count", header([](CSignalHeader& h) { h.nSampleCount = -5; }), CSignalFile::OpenNotSignalFile},
        {"trigger past count", header([](CSignalHeader& h) { h.nTriggerAddress = 3; }), CSignalFile::OpenNotSignalFile},
        {"negative start", header([](CSignalHeader& h) { h.nStartAddress = -1; }), CSignalFile::OpenNotSignalFile},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("case.sig");
        WriteBytes(path, c.bytes);
        CSignalFile f;
        EXPECT_EQ(f.Open(path.c_str(), 32, false, false), c.result) << c.what;
    }
    CSignalFile f;
    EXPECT_EQ(f.Open(dir.File("missing.sig").c_str(), 32, false, false), CSignalFile::OpenNotFound);
    // A directory exists, so it fails to open rather than being reported as not found.
    EXPECT_EQ(f.Open(dir.Path().c_str(), 32, false, false), CSignalFile::OpenFailed);
    platform.QueueFileCancel();
    // A null path makes Open ask for a file through the dialog. The queued cancel turns into
    // OpenCancelled.
    EXPECT_EQ(f.Open(nullptr, 32, false, false), CSignalFile::OpenCancelled);
    ASSERT_EQ(platform.m_aFileRequests.size(), 1u);
    EXPECT_EQ(platform.m_aFileRequests[0].strTitle, "Open Signal File");
    // The signal file first; the interchange formats follow.
    EXPECT_EQ(platform.m_aFileRequests[0].aFilters.at(0), "Sorelscope (*.sig)|*.sig");
    // None of these outcomes shows a message from Open itself.
    EXPECT_TRUE(platform.m_aMessages.empty());
}

TEST(CSignalFile, LoadFileShowsTheOutcomeTextExceptForCancel)
{
    CFakePlatform platform;
    CTempDir dir;
    CPatternItem item;
    // A missing path shows the not-found text. In the next step, Create with length 0 and KindFile
    // asks for a file, and the cancel there adds no text, so exactly one text is recorded.
    EXPECT_FALSE(item.LoadFile(32, dir.File("nothing.sig").c_str()));
    platform.QueueFileCancel();
    EXPECT_FALSE(item.Create(0, 32, CPatternItem::KindFile));
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"File could not be found!"});
    // A failed or cancelled load leaves no file attached to the item.
    EXPECT_EQ(item.m_pFile, nullptr);
}

TEST(CSignalFile, ShortDataAreaIsReadAsFarAsItGoesWithANotice)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("short.sig");
    // The header claims a million 32-bit samples but only 8 data bytes follow, so 2 samples are
    // loaded and one notice names both counts.
    WriteSignalFile(path, MakeHeader(32, 1000000), {1, 0, 0, 0, 2, 0, 0, 0});
    CPatternItem item;
    ASSERT_TRUE(item.LoadFile(32, path.c_str()));
    EXPECT_EQ(item.m_nLength, 2);
    EXPECT_EQ(item.GetSample(1), 2u);
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_NE(platform.m_aMessages[0].strText.find("holds 2 of 1000000 samples"), std::string::npos);
}

TEST(CSignalFile, InvertedNarrowSamplesAreSignExtendedThenInverted)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("inv.sig");
    CSignalHeader h = MakeHeader(8, 2);
    h.bInverted = 1;
    // An inverted 8-bit file. 0x00 sign-extends to 0 and inverts to 0xFFFFFFFF; 0x80 sign-extends
    // to 0xFFFFFF80 and inverts to 0x7F.
    WriteSignalFile(path, h, {0x00, 0x80});
    CSignalFile f;
    ASSERT_EQ(f.Open(path.c_str(), 8, false, false), CSignalFile::OpenOk);
    EXPECT_EQ(f.RawSample(0), 0xFFFFFFFFu);
    EXPECT_EQ(f.RawSample(1), 0x7Fu);
    EXPECT_EQ(f.RawSample(5), 0xFFFFFFFFu); // past the end: 0, inverted
}

TEST(CSignalFile, MultiplexedReadsCombineStoredPieces)
{
    CFakePlatform platform;
    CTempDir dir;
    struct Case {
        int fileBits;
        std::vector<uint8_t> data;
        int destBits, startBit, width;
        uint32_t first;
        int count;
    };
    // Each destination sample takes destBits/width stored pieces, so the sample count divides
    // accordingly. For example, 8 bytes with 32/8 = 4 pieces each give 2 samples, and 4 bytes of
    // 16-bit data with 32/16 = 2 pieces give 1 sample.
    const Case cases[] = {
        {8, {0x01, 0x82, 0x03, 0x84, 0x05, 0x06, 0x07, 0x08}, 32, 0, 8, 0x84038201u, 2},
        {8, {0x01, 0x82, 0x03, 0x84}, 16, 0, 8, 0x8201u, 2},
        {16, {0x34, 0x12, 0x78, 0x56}, 32, 0, 16, 0x56781234u, 1},
        // Start bit 24 of sign-extended 8-bit pieces: shifts that would go
        // negative move right instead of being undefined.
        {8, {0x01, 0x82, 0x03, 0x84}, 32, 24, 8, 0xFF00FF00u, 1},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("mux.sig");
        // The header's sample count is the data bytes times 8 divided by the file width, e.g. 4
        // bytes of 16-bit data give 2 samples.
        WriteSignalFile(path, MakeHeader(c.fileBits, static_cast<int>(c.data.size()) * 8 / c.fileBits), c.data);
        platform.QueueFileFormat(CFileFormatChoice{0, static_cast<int>(c.data.size()) * 8 / c.fileBits, c.startBit,
                                                   c.width, CSignalFile::ReadMultiplexed});
        CSignalFile f;
        ASSERT_EQ(f.Open(path.c_str(), c.destBits, false, false), CSignalFile::OpenOk);
        EXPECT_EQ(f.GetSampleCount(), c.count) << c.destBits;
        uint32_t v = 0;
        ASSERT_TRUE(f.ReadSamples(&v, 0, 1));
        EXPECT_EQ(v, c.first) << c.destBits << " " << c.startBit;
    }
}

TEST(CSignalFile, ADeliveredWidthNoItemHasReadsNothingAndSaysSo)
{
    CFakePlatform platform;
    CTempDir dir;
    CSignalFile f;
    ASSERT_EQ(OpenFourBytes(platform, dir, {0, 4, 0, 8, CSignalFile::ReadZeroFilled}, 14, f), CSignalFile::OpenOk);
    // A failed read must leave the destination untouched, which the sentinel value shows. A read
    // of zero samples still succeeds.
    uint32_t v = 0xDEADBEEF;
    EXPECT_FALSE(f.ReadSamples(&v, 0, 1));
    EXPECT_EQ(v, 0xDEADBEEFu);
    EXPECT_TRUE(f.ReadSamples(&v, 0, 0));
}

TEST(CSignalFile, TwoChannelFilesInterleaveTheHalves)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("two.sig");
    CSignalHeader h = MakeHeader(8, 1024);
    h.nChannelMode = 1;
    // Channel A fills the first 512 data bytes and channel B the next 512. Reading interleaves
    // them: even indices come from A and odd ones from B, both at index k/2.
    std::vector<uint8_t> data(1024);
    for (int i = 0; i < 512; ++i) {
        data[i] = static_cast<uint8_t>(i & 0x7F);              // channel A
        data[512 + i] = static_cast<uint8_t>((i + 50) & 0x7F); // channel B
    }
    WriteSignalFile(path, h, data);
    CSignalFile f;
    ASSERT_EQ(f.Open(path.c_str(), 8, false, false), CSignalFile::OpenOk);
    EXPECT_EQ(f.m_nChannelBOffset, 1024);
    for (int k = 0; k < 1024; ++k) {
        const int i = k / 2;
        const uint32_t want = k % 2 ? uint32_t((i + 50) & 0x7F) : uint32_t(i & 0x7F);
        ASSERT_EQ(f.RawSample(k), want) << k;
    }
    // Writing a two-channel file is not supported.
    EXPECT_FALSE(f.WriteSamples(data.data(), 0, 4));
}

TEST(CSignalFile, FormatChoiceBeyondThirtyTwoBitsIsRefused)
{
    CFakePlatform platform;
    CTempDir dir;
    CSignalFile f;
    // Start bit 28 plus width 8 reaches bit 36, past 32. The choice is replaced by start 0, width
    // 8 and sign extension, and one message quotes the refused values.
    ASSERT_EQ(OpenFourBytes(platform, dir, {0, 4, 28, 8, CSignalFile::ReadZeroFilled}, 32, f), CSignalFile::OpenOk);
    EXPECT_EQ(f.m_nStartBit, 0);
    EXPECT_EQ(f.m_nWidth, 8);
    EXPECT_EQ(f.m_nReadOption, CSignalFile::ReadSignExtended);
    ASSERT_EQ(platform.m_aMessages.size(), 1u);
    EXPECT_NE(platform.m_aMessages[0].strText.find("Start bit 28 and width 8"), std::string::npos);
}

TEST(CSignalFile, ReadRangeFromTriggerOrFromStartAndToValue)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("range.sig");
    CSignalHeader h = MakeHeader(32, 6);
    // Six samples 10 to 15 with the trigger at 2. By default reading starts at the trigger, giving
    // 4 samples with 12 first.
    h.nTriggerAddress = 2;
    std::vector<uint8_t> data;
    for (uint8_t i = 0; i < 6; ++i)
        data.insert(data.end(), {uint8_t(10 + i), 0, 0, 0});
    WriteSignalFile(path, h, data);
    CSignalFile f;
    ASSERT_EQ(f.Open(path.c_str(), 32, false, false), CSignalFile::OpenOk);
    EXPECT_EQ(f.GetSampleCount(), 4);
    EXPECT_EQ(Read32(f, 0, 1)[0], 12u);
    // The last Open argument true reads from the start instead, so all 6 samples are counted.
    ASSERT_EQ(f.Open(path.c_str(), 32, false, true), CSignalFile::OpenOk);
    EXPECT_EQ(f.GetSampleCount(), 6);
    // A "To" beyond the samples is kept inside them.
    platform.QueueFileFormat(CFileFormatChoice{2, 99, 0, 32, CSignalFile::ReadZeroFilled});
    // From 2 to 99 is cut to the last sample, 5, leaving the 4 samples 2 to 5.
    ASSERT_EQ(f.Open(path.c_str(), 16, false, false), CSignalFile::OpenOk);
    EXPECT_EQ(f.GetSampleCount(), 4);
}

TEST(CSignalFile, TypeFromTheFileNamesLastExtension)
{
    struct Case {
        const char* path;
        int type;
    };
    // Only the extension after the last dot of the last path component counts. .asc in any case
    // gives 4, any other extension gives 1, and no extension gives 0, even under a directory whose
    // name has a dot.
    const Case cases[] = {
        {"/x/run.sig", 1}, {"/x/run.SIG", 1},          {"/x/run.glf", 1},      {"/x/run.txt", 1},
        {"/x/run.tmp", 1}, {"/x/run.asc", 4},          {"/x/run.ASC", 4},      {"/x/run.dat", 1},
        {"/x/run", 0},     {"/x/data.old/run.asc", 4}, {"/x/data.old/run", 0}, {"run.sig.asc", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSignalFile::TypeFromName(c.path), c.type) << c.path;
}

TEST(CSignalFile, SaveDialogOffersBothTypesAndTheTimeColumn)
{
    CFakePlatform platform;
    CTempDir dir;
    // The first answer picks filter 1 (ASCII) with the time column ticked; the second picks filter
    // 0 with the box still ticked.
    platform.QueueFile({dir.File("out.asc"), 1, true});
    platform.QueueFile({dir.File("out.sig"), 0, true});
    CSignalSaveInfo info;
    CSignalFile f;
    ASSERT_TRUE(f.OpenForSave(&info, "Pattern1", true));
    EXPECT_EQ(info.m_nType, CSignalSaveInfo::TypeText);
    EXPECT_TRUE(info.m_bTimeColumn);
    ASSERT_TRUE(f.OpenForSave(&info, "Pattern1", true));
    EXPECT_EQ(info.m_nType, CSignalSaveInfo::TypeBinary);
    // The time column is kept only for the filter that nTimeColumnFilter names (1), so the binary
    // choice drops it.
    EXPECT_FALSE(info.m_bTimeColumn); // another filter: no time column
    const auto& r = platform.m_aFileRequests[0];
    EXPECT_TRUE(r.bSave);
    EXPECT_EQ(r.strTitle, "Save Signal File");
    // The signal file and text first; the interchange formats follow.
    ASSERT_GE(r.aFilters.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(r.aFilters.begin(), r.aFilters.begin() + 2),
              (std::vector<std::string>{"Sorelscope (*.sig)|*.sig", "ASCII (*.asc)|*.asc"}));
    EXPECT_EQ(r.strDefaultExt, "sig");
    EXPECT_EQ(r.nTimeColumnFilter, 1);
    EXPECT_TRUE(r.bTimeColumn);
    // The name passed to OpenForSave is offered as the dialog's initial path.
    EXPECT_EQ(r.strInitialPath, "Pattern1");
    platform.QueueFileCancel();
    EXPECT_FALSE(f.OpenForSave(&info, "Pattern1", true));
    // Nothing was finished: no file appeared.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.sig")));
}

namespace {

// Opens a write-protected file and tries to write it; returns what went
// wrong, or an empty string.
std::string ReadOnlyProblems(const std::string& path)
{
    CFakePlatform platform;
    CSignalFile f;
    // Open on a write-protected file succeeds but shows one message warning that later saves are
    // impossible.
    if (f.Open(path.c_str(), 32, false, false) != CSignalFile::OpenOk)
        return "not opened";
    if (!f.m_bReadOnly)
        return "not read-only";
    if (f.WriteHeader())
        return "header written";
    CSignalFile save;
    CSignalSaveInfo info;
    // Saving over the protected path is refused too. This and the header write each add the same
    // "cannot be written to" text.
    if (save.OpenForSave(&info, path.c_str(), false))
        return "replaced by a save";
    const std::vector<std::string> expected{"This file is read only and cannot be saved to later.",
                                            "This file is read-only and cannot be written to.",
                                            "This file is read-only and cannot be written to."};
    // All three texts must appear, in order, and nothing else.
    return platform.Texts() == expected ? "" : "messages differ";
}

} // namespace

TEST(CSignalFile, ReadOnlyFilesOpenForReadingAndRefuseWrites)
{
    CTempDir dir;
    const std::string path = dir.File("ro.sig");
    WriteSignalFile(path, MakeHeader(32, 1), {7, 0, 0, 0});
    // Read-only for everyone, so writes fail only because of the file's mode.
    chmod(path.c_str(), 0444);
    // Permissions do not bind the super-user: then the check runs as an
    // ordinary user, who must reach the file.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(RunAsOrdinaryUser([&] { return ReadOnlyProblems(path); }), "");
}

TEST(CSignalFile, BoardWriterSequencePadsTheDataToWholePages)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("board.sig");
    std::vector<uint16_t> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint16_t>(i);
    CSignalFile out;
    CSignalSaveInfo info;
    ASSERT_TRUE(out.OpenForSave(&info, path.c_str(), false));
    // The header is set up for 16-bit samples and 3000 addresses before it is written, and the
    // samples follow it in the order they are written.
    out.m_header.SetSampleFormat(16);
    out.m_header.SetPatternAddresses(3000);
    ASSERT_TRUE(out.WriteHeader());
    // With first -1 the samples are appended and the count is in bytes: 1000 samples are 2000
    // bytes, then 2000 more are 4000.
    ASSERT_TRUE(out.WriteSamples(samples.data(), -1, 1000 * 2));
    ASSERT_TRUE(out.WriteSamples(samples.data() + 1000, -1, 2000 * 2));
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing replaces the target before FinishSave
    // 3000 samples are 6000 bytes, and 4096 - 6000 % 4096 = 2192 pads them to 8192, two whole
    // pages.
    ASSERT_TRUE(out.WritePadding(4096 - 6000 % 4096));
    ASSERT_TRUE(out.FinishSave());
    // Only FinishSave puts the file in place, and its size includes the padding.
    EXPECT_EQ(ReadBytes(path).size(), 512u + 8192u);

    CPatternItem back;
    // The header's 3000 addresses, not the padded data size, limit what is loaded back.
    ASSERT_TRUE(back.LoadFile(16, path.c_str()));
    ASSERT_EQ(back.m_nLength, 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(back.GetSample(i), uint32_t(i)) << i;
}

TEST(CSignalFile, LoadFileWithoutAPathAsksForTheFile)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("asked.sig");
    WriteSignalFile(path, MakeHeader(32, 2), {5, 0, 0, 0, 6, 0, 0, 0});
    platform.QueueFile({path, 0, false});
    CPatternItem item;
    // Create with length 0 and KindFile loads the file picked in the queued dialog answer, taking
    // its length from the file.
    ASSERT_TRUE(item.Create(0, 32, CPatternItem::KindFile));
    EXPECT_EQ(item.m_nKind, CPatternItem::KindFile);
    EXPECT_EQ(item.m_nLength, 2);
    EXPECT_EQ(item.GetSample(1), 6u);
    EXPECT_EQ(item.m_szName, path);
    EXPECT_EQ(item.m_szTitle, "asked.sig");

    // Save As to a new name moves the item there: the next Save goes to the
    // new file and the loaded one stays as it was.
    const auto loaded = ReadBytes(path);
    const std::string other = dir.File("other.sig");
    platform.QueueFile({other, 0, false});
    // Save As asks for a name and moves the item's name and title to it.
    ASSERT_TRUE(item.Save(true));
    EXPECT_EQ(item.m_szName, other);
    EXPECT_EQ(item.m_szTitle, "other.sig");
    item.m_pData[0] = 9;
    ASSERT_TRUE(item.Save(false));
    // The later plain Save writes only to the new file, whose first data byte at 512 now holds 9.
    EXPECT_EQ(ReadBytes(path), loaded);
    EXPECT_EQ(ReadBytes(other)[512], 9);
    // One dialog for the load and one for Save As; the plain Save asks nothing.
    EXPECT_EQ(platform.m_aFileRequests.size(), 2u);
}

TEST(CSignalFile, OpenRefusesWhatIsNotARegularFileWithoutWaiting)
{
    CTempDir dir;
    // Lets the child process reach the entries inside the temporary directory.
    chmod(dir.Path().c_str(), 0755);
    // A FIFO the user may only read: opening it for reading would wait for a
    // writer forever. Devices and links to them are judged by what they open.
    const std::string fifo = dir.File("fifo.sig"), link = dir.File("zero.sig");
    // Only readable, so no writer would ever open it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0444), 0);
    // A link to a device, which must be judged by the device it opens, not by the link.
    std::filesystem::create_symlink("/dev/zero", link);
    for (const std::string& path : {fifo, link, std::string("/dev/zero"), std::string("/dev/null")}) {
        // Each open runs in RunInChild, and the returned string is empty only when Open returned
        // OpenFailed; any other result is named in it.
        const std::string problem = RunInChild(
            [&] {
                CFakePlatform platform;
                CSignalFile f;
                const int result = f.Open(path.c_str(), 32, false, false);
                return result == CSignalFile::OpenFailed ? std::string() : "result " + std::to_string(result);
            },
            5, true);
        EXPECT_EQ(problem, "") << path;
    }
}
