// Reading and writing pods in every format by file extension: what each
// format keeps of the pods, and how readers refuse bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/CPodFileIO.h"
#include "support/CFakePlatform.h"
#include "support/CVectorPods.h"
#include "support/PodChannels.h"
#include "support/TestPaths.h"
#include "support/ZipFixtures.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Three pods of 5, 12 and 32 bits, 40 samples from index -3 (a capture with
// three pretrigger samples), every channel changing at its own pace.
CVectorPods CapturePods()
{
    // Each value mixes the sample number with the pod's width so the three pods differ; every pod
    // starts at index -3.
    CVectorPods pods;
    for (int bits : {5, 12, 32}) {
        std::vector<uint32_t> values;
        for (uint32_t i = 0; i < 40; ++i)
            values.push_back((i * 0x9E3779B9u + uint32_t(bits) * 77u) ^ (i << 3));
        pods.AddPod(bits, values, -3, false);
    }
    // 10 ns; each format must bring the period back within 1e-15.
    pods.SetSamplePeriod(1e-8);
    return pods;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A zip archive of the given entries.
const char* kMetadata8 = "[device 1]\ncapturefile=logic-1\ntotal probes=8\nsamplerate=1 MHz\nunitsize=1\n";

} // namespace

TEST(CPodFileIO, EachFormatKeepsTheChannelsAndWhatItCanOfPodsTriggerAndPeriod)
{
    CFakePlatform platform;
    CTempDir dir;
    const CVectorPods source = CapturePods();
    struct Case {
        const char* name;
        CPodSaveOptions options;
        bool bKeepsPods;    // the pods come back as they were cut
        bool bKeepsTrigger; // index 0 stays the trigger sample
    };
    // perChannel writes one channel per CSV column; decimal writes 5-bit columns in decimal.
    CPodSaveOptions perChannel, decimal;
    perChannel.nBitsPerColumn = 1;
    decimal.nBitsPerColumn = 5;
    decimal.bDecimal = true;
    // The .sr case keeps neither pods nor trigger: its data comes back regrouped, starting at
    // index 0.
    for (const Case& c : {Case{"a.vcd", {}, true, true}, Case{"a.sr", {}, false, false}, Case{"a.csv", {}, true, true},
                          Case{"b.csv", perChannel, true, true}, Case{"c.csv", decimal, true, true}}) {
        std::string error;
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(CPodFileIO::Save(source, path, c.options, error)) << c.name << ": " << error;
        auto back = CPodFileIO::Open(path, error);
        ASSERT_TRUE(back) << c.name << ": " << error;
        // The channel rows match even for .sr, whose pods differ, so the channel data survives the
        // regrouping.
        EXPECT_EQ(ChannelRows(*back), ChannelRows(source)) << c.name;
        EXPECT_NEAR(back->GetSamplePeriod(), 1e-8, 1e-15) << c.name;
        EXPECT_EQ(back->GetFirstIndex(0), c.bKeepsTrigger ? -3 : 0) << c.name;
        if (c.bKeepsPods) {
            ASSERT_EQ(back->GetPodCount(), 3) << c.name;
            EXPECT_EQ(back->GetBits(0), 5) << c.name;
            EXPECT_EQ(back->GetBits(1), 12) << c.name;
            EXPECT_EQ(back->GetBits(2), 32) << c.name;
        } else {
            // 5 + 12 + 32 = 49 channels come back as a 32-bit pod and a 17-bit pod.
            ASSERT_EQ(back->GetPodCount(), 2) << c.name; // 49 channels: 32 + 17
            EXPECT_EQ(back->GetBits(1), 17) << c.name;
        }
    }
}

// The names of a pod's channels, bit 0 first.
std::vector<std::string> Names(const IPodSource& pods, int pod)
{
    std::vector<std::string> names;
    for (int bit = 0; bit < pods.GetBits(pod); ++bit)
        names.push_back(pods.GetChannelName(pod, bit));
    return names;
}

TEST(CPodFileIO, ChannelNamesTravelThroughEveryFormatThatHoldsThemAndTheStartTimeThroughADump)
{
    CFakePlatform platform;
    CTempDir dir;
    // A dump from 1000 ns: a clock, a vector declared high to low and one
    // declared low to high, each keeping the writer's numbering.
    WriteText(dir.File("in.vcd"), "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! clk $end\n"
                                  "$var wire 3 \" bus [2:0] $end\n$var wire 2 # d [0:1] $end\n$upscope $end\n"
                                  "$enddefinitions $end\n#1000\n0!\nb101 \"\nb01 #\n#1010\n1!\n#1020\n");
    // bus [2:0] puts bus[0] at bit 0. d [0:1] is declared low to high, so its bit 0 is d[1]. All
    // six channels end up in pod 0.
    const std::vector<std::string> names = {"clk", "bus[0]", "bus[1]", "bus[2]", "d[1]", "d[0]"};
    std::string error;
    auto in = CPodFileIO::Open(dir.File("in.vcd"), error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(Names(*in, 0), names);
    // #1000 at a 1 ns time scale is a start of 1 us.
    EXPECT_NEAR(in->GetStartTime(), 1e-6, 1e-15);
    const auto rows = ChannelRows(*in);

    // Each step reads the file the step before wrote.
    const struct {
        const char* from;
        const char* to;
        bool bKeepsStart;
    } steps[] = {
        {"in.vcd", "a.vcd", true}, {"a.vcd", "b.sr", false}, {"b.sr", "c.csv", false}, {"c.csv", "d.vcd", false}};
    for (const auto& step : steps) {
        auto from = CPodFileIO::Open(dir.File(step.from), error);
        ASSERT_TRUE(from) << step.from << ": " << error;
        ASSERT_TRUE(CPodFileIO::Save(*from, dir.File(step.to), {}, error)) << step.to << ": " << error;
        auto back = CPodFileIO::Open(dir.File(step.to), error);
        ASSERT_TRUE(back) << step.to << ": " << error;
        EXPECT_EQ(Names(*back, 0), names) << step.to;
        EXPECT_EQ(ChannelRows(*back), rows) << step.to;
        EXPECT_NEAR(back->GetStartTime(), step.bKeepsStart ? 1e-6 : 0, 1e-15) << step.to;
        // Losing the start time is said; keeping it is not.
        const std::string notice = CPodFileIO::SaveNotice(*from, CPodFileIO::FormatOf(step.to));
        // A notice is given only when the target format drops a start time that is not 0. The b.sr
        // to c.csv step has nothing left to lose, so it stays silent.
        EXPECT_EQ(notice.empty(), step.bKeepsStart || from->GetStartTime() == 0) << step.to << ": " << notice;
    }
    EXPECT_EQ(CPodFileIO::SaveNotice(*in, CPodFileIO::Format::Sigrok),
              "the data starts at 1 us; this format starts every file at 0: the start time is not kept");

    // Names a format would take for separators are made '_'; a channel
    // without a name stays without; sigrok-cli's CSV header names channels.
    CVectorPods pods;
    pods.AddPod(2, std::vector<uint32_t>{1, 2}, 0, false);
    pods.SetChannelName(0, 1, "a b,c");
    ASSERT_TRUE(CPodFileIO::Save(pods, dir.File("e.csv"), {}, error)) << error;
    std::ifstream csv(dir.File("e.csv"));
    std::string header;
    std::getline(csv, header);
    // The names follow '=' from the high bit down, each ended by '|': bit 1 is "a_b_c", with the
    // space and comma made '_', and bit 0 is empty.
    EXPECT_EQ(header, "sample,P0[B1:B0]=a_b_c|");
    auto named = CPodFileIO::Open(dir.File("e.csv"), error);
    ASSERT_TRUE(named) << error;
    EXPECT_EQ(Names(*named, 0), (std::vector<std::string>{"", "a_b_c"}));
    // A header of "Time" and plain column names is read as sigrok-cli CSV, one channel per column,
    // named by its header.
    WriteText(dir.File("f.csv"), "Time,D0,clk\n0,1,0\n1,0,1\n");
    auto sigrokCsv = CPodFileIO::Open(dir.File("f.csv"), error);
    ASSERT_TRUE(sigrokCsv) << error;
    EXPECT_EQ(Names(*sigrokCsv, 0), (std::vector<std::string>{"D0", "clk"}));
}

TEST(CPodFileIO, ASignalFileKeepsItsPodPretriggerAndPeriod)
{
    CFakePlatform platform;
    CTempDir dir;
    const CVectorPods source = CapturePods();
    CPodSaveOptions options;
    // Only pod 1, the 12-bit one, goes to the signal file, which then holds a single pod.
    options.nPod = 1;
    std::string error;
    ASSERT_TRUE(CPodFileIO::Save(source, dir.File("p.sig"), options, error)) << error;
    auto back = CPodFileIO::Open(dir.File("p.sig"), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->GetPodCount(), 1);
    EXPECT_EQ(back->GetBits(0), 12);
    EXPECT_EQ(back->GetFirstIndex(0), -3);
    // The period goes through the header's external clock fields.
    EXPECT_NEAR(back->GetSamplePeriod(), 1e-8, 1e-15);
    ASSERT_EQ(back->GetLength(0), 40);
    for (int i = -3; i < 37; ++i)
        EXPECT_EQ(back->GetSample(0, i), source.GetSample(1, i)) << i;
}

TEST(CPodFileIO, PodsOfDifferentRangesAreWrittenOverAllTheirIndicesWithZeroOutside)
{
    CFakePlatform platform;
    CTempDir dir;
    CVectorPods source;
    // Pod 0 spans -2..0 and pod 1 spans 0..3, so the file covers -2..3, with 0 where a pod has no
    // sample. Pod 1's channels are numbered on from pod 0's four, B7:B4.
    source.AddPod(4, {1, 2, 3}, -2);
    source.AddPod(4, {5, 6, 7, 8}, 0);
    std::string error;
    ASSERT_TRUE(CPodFileIO::Save(source, dir.File("r.csv"), {}, error)) << error;
    std::ifstream in(dir.File("r.csv"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "sample,P0[B3:B0],P1[B7:B4]\n-2,0x1,0x0\n-1,0x2,0x0\n0,0x3,0x5\n1,0x0,0x6\n2,0x0,0x7\n3,0x0,0x8\n");
}

TEST(CPodFileIO, AVcdIsSampledAtItsSmallestStepOrAtTheGivenPeriod)
{
    CFakePlatform platform;
    CTempDir dir;
    // A 2-bit vector and a wire; x and z read as 0; the bare last time stamp
    // ends the last sample.
    WriteText(dir.File("v.vcd"), "$timescale 10 ns $end\n$scope module top $end\n$var wire 2 # bus [1:0] $end\n"
                                 "$var reg 1 ! clk $end\n$upscope $end\n$enddefinitions $end\n"
                                 "#0\n$dumpvars\nb10 #\n1!\n$end\n#2\n0!\nbx1 #\n#3\nz!\nb1 #\n#6\n");
    struct Case {
        double period;
        std::vector<uint32_t> values;
    };
    // A period of 0 means the smallest step; 2e-8 samples every 2 units, at times 0, 2 and 4.
    for (const Case& c : {Case{0, {6, 6, 1, 1, 1, 1}}, Case{2e-8, {6, 1, 1}}}) {
        CPodOpenOptions options;
        options.dPeriod = c.period;
        std::string error;
        auto pods = CPodFileIO::Open(dir.File("v.vcd"), options, error);
        ASSERT_TRUE(pods) << error;
        ASSERT_EQ(pods->GetPodCount(), 1);
        EXPECT_EQ(pods->GetBits(0), 3);
        EXPECT_NEAR(pods->GetSamplePeriod(), c.period > 0 ? c.period : 1e-8, 1e-15);
        std::vector<uint32_t> got;
        for (int i = 0; i < pods->GetLength(0); ++i)
            got.push_back(pods->GetSample(0, i));
        EXPECT_EQ(got, c.values) << c.period;
    }
}

TEST(CPodFileIO, BadFilesAreRefusedWithAMessageNamingTheLineOrEntry)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string head = "$timescale 1 ns $end\n$var wire 1 ! a $end\n$enddefinitions $end\n";
    struct Case {
        const char* name;
        std::string text; // empty with zip set: a zip archive
        std::vector<std::pair<std::string, std::string>> zip;
        const char* message;
    };
    // many.vcd declares 2048 channels and one more wire, past the 64 pods of 32. binary.vcd gives
    // the length 21 so the string keeps its NUL. data.asc is a format that is written but not
    // read.
    const Case cases[] = {
        {"empty.vcd", "", {}, "the file is empty"},
        {"unknown.vcd", head + "#0\n1!\n#5\n1?\n", {}, "line 7: value change of the unknown wire '?'"},
        {"back.vcd", head + "#5\n1!\n#3\n0!\n", {}, "line 6: time 3 comes after time 5"},
        {"many.vcd",
         "$var wire 2048 ! a $end\n$var wire 1 % w $end\n$enddefinitions $end\n",
         {},
         "line 2: more than 2048 channels; at most 2048 (64 pods of 32) can be read"},
        {"realbit.vcd", head + "#0\nr1.5 !\n", {}, "line 5: a real or string value for the wire of bits '!'"},
        {"level.vcd", head + "#0\nb1Q !\n", {}, "line 5: 'b1Q' is not a vector value"},
        {"nodefs.vcd", "$var wire 1 ! a $end\n#0\n", {}, "'#0' outside a section"},
        {"binary.vcd", std::string("$var wire 1 ! a $end\0", 21), {}, "NUL byte"},
        {"empty.csv", "", {}, "the file is empty"},
        {"ragged.csv", "sample,P0[B3:B0],P1[B4]\n0,0x1,1\n1,0x2\n", {}, "line 3: 2 values, but the header has 3"},
        {"value.csv", "sample,P0[B3:B0]\n0,0x1\n1,0x1F\n", {}, "line 3: column 2: '0x1F' does not fit in 4 bits"},
        {"nan.csv", "time,P0[B3:B0]\n0,zz\n", {}, "line 2: column 2: 'zz' is not a value"},
        {"header.csv", "sample,clock\n0,1\n", {}, "line 1: column 2: 'clock' does not name a pod"},
        {"gap.csv", "sample,P0[B3:B0],P1[B9:B5]\n", {}, "do not name channel B4 exactly once"},
        {"skip.csv", "sample,P0[B0]\n0,1\n2,1\n", {}, "line 3: sample 2 where sample 1 should be"},
        {"names.csv", "sample,P0[B1:B0]=sda\n0,0x1\n", {}, "line 1: column 2: 1 names for 2 channels"},
        {"nozip.sr", "not a zip", {}, "not a zip archive"},
        {"other.sr", "", {{"readme", "x"}}, "no 'version' entry; it is not a sigrok session"},
        {"v3.sr", "", {{"version", "3"}, {"metadata", kMetadata8}}, "entry 'version': session version '3'"},
        {"probes.sr",
         "",
         {{"version", "2"}, {"metadata", "[device 1]\ncapturefile=logic-1\ntotal probes=0\n"}},
         "entry 'metadata': 'total probes' is '0'"},
        {"unit.sr",
         "",
         {{"version", "2"}, {"metadata", std::string(kMetadata8) + "unitsize=99\n"}},
         "entry 'metadata': unit size '99'"},
        {"rate.sr",
         "",
         {{"version", "2"}, {"metadata", "[device 1]\ncapturefile=logic-1\ntotal probes=9\nsamplerate=fast\n"}},
         "entry 'metadata': the sample rate 'fast'"},
        {"chunk.sr",
         "",
         {{"version", "2"},
          {"metadata", "[device 1]\ncapturefile=logic-1\ntotal probes=9\nunitsize=2\n"},
          {"logic-1-1", "abc"}},
         "entry 'logic-1-1' does not hold whole samples of 2 bytes"},
        {"nodata.sr", "", {{"version", "2"}, {"metadata", kMetadata8}}, "holds no logic samples"},
        {"data.asc", "0000000001\n", {}, "are written only"},
        {"data.bin", "x", {}, "unknown file type"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        // An empty zip list means a plain text file; otherwise WriteZip builds an archive of the
        // entries.
        if (c.zip.empty())
            WriteText(path, c.text);
        else
            WriteZip(path, c.zip);
        std::string error;
        EXPECT_EQ(CPodFileIO::Open(path, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // Each message begins with the file's path.
        EXPECT_EQ(error.find(path), 0u) << c.name << ": the message names the file: " << error;
    }
}

TEST(CPodFileIO, ASaveThatCannotReadAllTheDataLeavesTheTargetAsItWas)
{
    CFakePlatform platform;
    CTempDir dir;
    CVectorPods source = CapturePods();
    // Pod 1 now lacks data at sample 20, so every save of that pod must fail partway through
    // reading it.
    source.AddHole(1, 20, 5);
    for (const char* name : {"t.vcd", "t.sr", "t.csv", "t.sig"}) {
        const std::string path = dir.File(name);
        WriteText(path, "old");
        CPodSaveOptions options;
        options.nPod = 1;
        std::string error;
        EXPECT_FALSE(CPodFileIO::Save(source, path, options, error)) << name;
        EXPECT_NE(error.find("pod 1 has no data at sample 20"), std::string::npos) << name << ": " << error;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "old") << name;
        // The folder holds only the target, so the failed save left no temporary file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << name;
        // Removed so that the next format's check again finds only its own file.
        std::filesystem::remove(path);
    }
}

TEST(CPodFileIO, TheFormatIsChosenByTheLastExtensionInAnyCase)
{
    using F = CPodFileIO::Format;
    struct Case {
        const char* path;
        F format;
    };
    // Only the last extension counts, in any letter case, and a directory's extension is ignored.
    // A name without a dot, or ending in .bak, is Unknown.
    for (const Case& c :
         {Case{"a.VCD", F::Vcd}, Case{"dir.csv/a.sr", F::Sigrok}, Case{"a.sig.csv", F::Csv}, Case{"a.Sig", F::Signal},
          Case{"a.asc", F::Text}, Case{"vcd", F::Unknown}, Case{"a.vcd.bak", F::Unknown}})
        EXPECT_EQ(CPodFileIO::FormatOf(c.path), c.format) << c.path;
}

TEST(CPodFileIO, AVcdAtTheLargestTimeKeepsItsLastSampleAndALongSectionKeepsAShortText)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string head = "$var wire 1 ! a $end\n$enddefinitions $end\n";
    // The two time stamps are 2^62 apart, so the smallest step is the whole gap. The dump becomes
    // two samples, and the change at the far time must still be kept.
    WriteText(dir.File("far.vcd"), head + "#0\n1!\n#4611686018427387904\n0!\n");
    std::string error;
    auto pods = CPodFileIO::Open(dir.File("far.vcd"), error);
    ASSERT_TRUE(pods) << error;
    ASSERT_EQ(pods->GetLength(0), 2);
    EXPECT_EQ(pods->GetSample(0, 0), 1u);
    EXPECT_EQ(pods->GetSample(0, 1), 0u);

    // A section of many words is quoted in the message with its text capped,
    // the blanks between the words included.
    std::string words;
    // 20000 words make a 40000-character section; the quote in the message is cut to keep it under
    // 5000 characters.
    for (int i = 0; i < 20000; ++i)
        words += "w ";
    WriteText(dir.File("scale.vcd"), "$timescale " + words + "$end\n" + head + "#0\n1!\n");
    EXPECT_EQ(CPodFileIO::Open(dir.File("scale.vcd"), error), nullptr);
    EXPECT_NE(error.find("the time scale 'w w w"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 5000u);
}

TEST(CPodFileIO, ASaveLargerThanTheTargetVolumesFreeSpaceWritesNothingAndSaysSo)
{
    CFakePlatform platform;
    CTempDir dir;
    const CVectorPods source = CapturePods();
    struct Case {
        const char* name;
        uint64_t least; // bytes the file takes at the least
    };
    // 40 samples: a .sig of 32-bit pod 2 holds its header and 4 bytes each,
    // a CSV line at least an index, a comma and a digit a pod and its end.
    for (const Case& c : {Case{"t.sig", 512 + 40 * 4}, Case{"t.csv", 40 * (2 + 2 * 3)}, Case{"t.asc", 40 * 2}}) {
        CPodSaveOptions options;
        options.nPod = 2;
        EXPECT_EQ(CPodFileIO::LeastBytes(source, CPodFileIO::FormatOf(c.name), options), c.least) << c.name;
        const std::string path = dir.File(c.name);
        WriteText(path, "old");
        std::string error;
        // One byte short of the least size: the save is refused and "old" stays. Clearing the
        // limit afterwards lets the same save succeed.
        platform.SetFreeDiskSpace(c.least - 1);
        EXPECT_FALSE(CPodFileIO::Save(source, path, options, error)) << c.name;
        EXPECT_NE(error.find("takes at least " + std::to_string(c.least) + " bytes, more than the " +
                             std::to_string(c.least - 1) + " bytes free"),
                  std::string::npos)
            << error;
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << c.name;
        platform.SetFreeDiskSpace(std::nullopt);
        EXPECT_TRUE(CPodFileIO::Save(source, path, options, error)) << c.name << ": " << error;
    }
}
