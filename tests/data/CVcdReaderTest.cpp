// The value change dump reader against dumps built here with known values:
// value changes at every offset around a read-buffer refill, the four-state
// levels, and what does not fit a pod (wide vectors, reals, many scopes).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/CPodFileIO.h"
#include "data/CVcdReader.h"
#include "support/CFakePlatform.h"
#include "support/PodChannels.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

using Rows = std::vector<std::vector<int>>;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::unique_ptr<IPodSource> Read(const std::string& path, const CPodOpenOptions& options, std::string& notice)
{
    std::string error;
    auto pods = CPodFileIO::Open(path, options, error, notice);
    EXPECT_TRUE(pods) << error;
    return pods;
}

// "b" and the value's low `bits` bits, most significant first; leading
// zeros left out when `trim` (as some writers do).
std::string Vector(uint32_t value, int bits, bool trim)
{
    std::string s;
    for (int b = bits - 1; b >= 0; --b)
        s += (value >> b & 1) ? '1' : '0';
    if (trim)
        s.erase(0, std::min(s.find('1'), s.size() - 1));
    return "b" + s;
}

// A dump of a wire, a 4-bit and a 9-bit bus over 40 steps, its body shifted
// by `pad` bytes, and the channel rows it holds (wire, then bus bits 0 up).
std::pair<std::string, Rows> ShiftedDump(int pad)
{
    std::ostringstream out;
    out << "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! a $end\n$var wire 4 \" nib [3:0] $end\n"
        << "$var wire 9 #$ word [8:0] $end\n$upscope $end\n$comment " << std::string(size_t(pad), '.')
        << " $end\n$enddefinitions $end\n";
    Rows rows;
    uint32_t state = 12345;
    for (int t = 0; t < 40; ++t) {
        state = state * 1103515245u + 12345u;
        const uint32_t a = state >> 7 & 1, nib = state >> 9 & 0xF, word = state >> 13 & 0x1FF;
        out << "#" << t * 10 << "\n"
            << a << "!\n"
            << Vector(nib, 4, t % 3 == 0) << " \"\n"
            << Vector(word, 9, t % 2 == 0) << " #$\n";
        std::vector<int> row{int(a)};
        for (int b = 0; b < 4; ++b)
            row.push_back(int(nib >> b & 1));
        for (int b = 0; b < 9; ++b)
            row.push_back(int(word >> b & 1));
        rows.push_back(row);
    }
    return {out.str(), rows};
}

} // namespace

TEST(CVcdReader, ValueChangesAtEveryOffsetAroundABufferRefillReadExactly)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("shift.vcd");
    for (const size_t buffer : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(8), size_t(13), size_t(32)}) {
        for (int pad = 0; pad < 16; ++pad) {
            const auto [text, rows] = ShiftedDump(pad);
            WriteText(path, text);
            CPodOpenOptions options;
            options.nTextBufferBytes = buffer;
            std::string notice;
            auto pods = Read(path, options, notice);
            ASSERT_TRUE(pods) << "buffer " << buffer << ", pad " << pad;
            EXPECT_EQ(ChannelRows(*pods), rows) << "buffer " << buffer << ", pad " << pad;
            EXPECT_EQ(notice, "");
        }
    }
}

TEST(CVcdReader, FourStateLevelsReadAsTheOptionSaysAndAreCounted)
{
    CFakePlatform platform;
    CTempDir dir;
    const std::string path = dir.File("levels.vcd");
    // a is bit 0, the 4-bit bus b bits 1 to 4. A short value extends with
    // 0, or with x or z when it starts with one.
    WriteText(path, "$var wire 1 ! a $end\n$var wire 4 # b $end\n$enddefinitions $end\n"
                    "#0\nx!\nbzz01 #\n#1\n1!\nb1 #\n#2\nU!\nbx #\n#3\nL!\nbH1W- #\n#4\nH!\nb0 #\n");
    using U = CPodOpenOptions::Unknown;
    struct Case {
        U unknown;
        std::vector<uint32_t> values;
        const char* as;
    };
    for (const Case& c : {Case{U::Zero, {2, 3, 0, 24, 1}, "read as 0."}, Case{U::One, {27, 3, 31, 30, 1}, "read as 1."},
                          Case{U::Previous, {2, 3, 3, 26, 1}, "read as the value before."}}) {
        CPodOpenOptions options;
        options.eUnknown = c.unknown;
        std::string notice;
        auto pods = Read(path, options, notice);
        ASSERT_TRUE(pods);
        std::vector<uint32_t> got;
        for (int i = 0; i < pods->GetLength(0); ++i)
            got.push_back(pods->GetSample(0, i));
        EXPECT_EQ(got, c.values) << c.as;
        EXPECT_EQ(notice, std::string("5 channels held an unknown level (x, z, u, w or -) in 3 samples; ") + c.as);
    }
}

TEST(CVcdReader, WideVectorsSpanPodsRealsAreSkippedAndManyScopesArePacked)
{
    CFakePlatform platform;
    CTempDir dir;
    // A 40-bit vector goes on into a second pod; the real and the string
    // are skipped by name.
    WriteText(dir.File("wide.vcd"), "$scope module t $end\n$var wire 40 ! w $end\n$var real 64 % r $end\n"
                                    "$var wire 1 & c $end\n$var string 1 ^ s $end\n$upscope $end\n"
                                    "$enddefinitions $end\n#0\nb1000000000000000000000000000000000000001 !\n"
                                    "r1.5 %\n1&\nshello ^\n#1\nb10 !\nr2 %\n0&\n#2\n");
    std::string notice;
    auto pods = Read(dir.File("wide.vcd"), {}, notice);
    ASSERT_TRUE(pods);
    ASSERT_EQ(pods->GetPodCount(), 2);
    EXPECT_EQ(pods->GetBits(0), 32);
    EXPECT_EQ(pods->GetBits(1), 9);
    std::vector<int> first(41, 0), second(41, 0);
    first[0] = first[39] = first[40] = 1;
    second[1] = 1;
    EXPECT_EQ(ChannelRows(*pods), (Rows{first, second}));
    EXPECT_EQ(notice, "Skipped the variables that are not bits: r (real), s (string).");

    // More scopes than pods: the channels are packed in dump order.
    std::string many;
    for (int s = 0; s < 70; ++s)
        many += "$scope module m" + std::to_string(s) + " $end\n$var wire 1 c" + std::to_string(s) +
                " x $end\n$upscope $end\n";
    many += "$enddefinitions $end\n#0\n1c69\n1c0\n#1\n";
    WriteText(dir.File("scopes.vcd"), many);
    pods = Read(dir.File("scopes.vcd"), {}, notice);
    ASSERT_TRUE(pods);
    EXPECT_EQ(pods->GetPodCount(), 3);
    EXPECT_EQ(TotalChannels(*pods), 70);
    EXPECT_EQ(ChannelAt(*pods, 0, 0), 1);
    EXPECT_EQ(ChannelAt(*pods, 69, 0), 1);
    EXPECT_EQ(ChannelAt(*pods, 68, 0), 0);
}

TEST(CVcdReader, EachBitOfAWireIsNamedByTheRangeItsWriterDeclared)
{
    const struct {
        const char* reference;
        int bits;
        int bit; // 0: the value's last digit
        const char* name;
    } cases[] = {
        {"clk", 1, 0, "clk"},       {"bus [7:0]", 8, 0, "bus[0]"}, {"bus[7:0]", 8, 7, "bus[7]"},
        {"w [15:8]", 8, 0, "w[8]"}, {"d [0:3]", 4, 0, "d[3]"},     {"d [0:3]", 4, 3, "d[0]"},
        {"q [5]", 1, 0, "q[5]"},    {"v", 3, 2, "v[2]"},           {"odd [x:y]", 2, 1, "odd[x:y][1]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVcdReader::BitName(c.reference, c.bits, c.bit), c.name) << c.reference << " bit " << c.bit;
}
