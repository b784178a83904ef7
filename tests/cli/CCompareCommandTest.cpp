// varnel-cli compare, run as the built program on real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Puts the compare command first, so each case lists only its files and options.
CProgramRun Compare(const CTempDir& dir, std::vector<std::string> args)
{
    args.insert(args.begin(), "compare");
    return RunProgram(VARNEL_CLI_PATH, args, dir);
}

// An 8-bit signal file holding the given samples, trigger at sample 0.
std::string Write8(const CTempDir& dir, const std::string& name, const std::vector<uint8_t>& samples)
{
    const std::string path = dir.File(name);
    WriteSignalFile(path, MakeHeader(8, int(samples.size())), samples);
    return path;
}

// Sample i holds i cut to 8 bits, so positions past 255 wrap: position 299 holds 0x2B.
std::vector<uint8_t> Counting(int n)
{
    std::vector<uint8_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = uint8_t(i);
    return v;
}

} // namespace

TEST(CCompareCommand, ExitStatusAndReportFollowTheDifferences)
{
    CTempDir dir;
    const std::string a = Write8(dir, "a.sig", Counting(300));
    std::vector<uint8_t> changed = Counting(300);
    // Three changed positions, 7 (0x07 to 0x17), 250 (0xfa to 0xfb) and 251 (0xfb to 0x7b), the
    // very values the report rows show.
    changed[7] ^= 0x10;
    changed[250] ^= 0x01;
    changed[251] ^= 0x80;
    const std::string b = Write8(dir, "b.sig", changed);
    // B holds the same first 100 samples as A; the comparison stops at the shorter length, so the
    // result is no differences and status 0.
    const std::string shortB = Write8(dir, "short.sig", Counting(100));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> says; // on standard output
    };
    // Status 0 means equal and 1 means differences; --max 1 lists position 7 and counts the other
    // 2; --width 4 keeps only the low nibble, where position 7 (bit 4) and 251 (bit 7) agree and
    // only 250 (bit 0) differs; with offsets 200,200 the reported positions are relative, 250 -
    // 200 = 50.
    const Case cases[] = {
        {{a, a}, 0, {"Compared 300 positions (1 pod, low 8 bits, offsets 0,0): no differences.\n"}},
        {{a, b},
         1,
         {"3 differing positions, first 7, last 251.\n", "         7    0  0x07        0x17\n",
          "       250    0  0xfa        0xfb\n", "       251    0  0xfb        0x7b\n"}},
        {{a, b, "--max", "1"}, 1, {"         7    0  0x07        0x17\n", "... 2 more differing positions\n"}},
        {{a, b, "--width", "4"}, 1, {"low 4 bits", "1 differing position, first 250, last 250.\n"}},
        {{a, b, "--length", "200"}, 1, {"Compared 200 positions", "1 differing position, first 7, last 7.\n"}},
        // Output sample 200 + k against Input sample 200 + k: only 250 and 251.
        {{a, b, "--offsets", "200,200"}, 1, {"Compared 100 positions", "offsets 200,200", "first 50, last 51."}},
        {{a, shortB}, 0, {"Compared 100 positions"}},
    };
    for (const Case& c : cases) {
        const CProgramRun run = Compare(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.err;
        for (const std::string& s : c.says)
            EXPECT_NE(run.out.find(s), std::string::npos) << s << "\n---\n" << run.out;
    }
}

TEST(CCompareCommand, JsonGivesTheSameResultAsOneObject)
{
    CTempDir dir;
    // The quotes in A's name must come out escaped inside the JSON string, and the path appears as
    // the program was given it.
    const std::string a = Write8(dir, "a \"quoted\".sig", Counting(50));
    std::vector<uint8_t> changed = Counting(50);
    changed[3] = 0;
    const std::string b = Write8(dir, "b.sig", changed);
    CProgramRun run = Compare(dir, {a, b, "--json"});
    ASSERT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "{\"a\":\"" + dir.Path() + "/a \\\"quoted\\\".sig\",\"b\":\"" + b +
                           "\",\"pods\":1,\"width\":8,\"offsets\":[0,0],\"compared\":50,\"differences\":1,"
                           "\"first\":3,\"last\":3,\"listed\":[{\"position\":3,\"pods\":[{\"pod\":0,\"a\":\"0x03\","
                           "\"b\":\"0x00\"}]}],\"more\":0,\"notes\":[]}\n");
    run = Compare(dir, {a, a, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With no differences, first and last are JSON null and the listed array is empty.
    EXPECT_NE(run.out.find("\"differences\":0,\"first\":null,\"last\":null,\"listed\":[]"), std::string::npos)
        << run.out;
}

TEST(CCompareCommand, DifferentWidthsCompareTheLowBitsAndSaySo)
{
    CTempDir dir;
    const std::string a = Write8(dir, "a.sig", Counting(40));
    std::vector<uint8_t> wide;
    for (int i = 0; i < 40; ++i) {
        wide.push_back(uint8_t(i));
        // Every B sample carries 0xAB in its high byte; only the low 8 bits are compared, so the
        // files are equal, status 0, with the note on standard error.
        wide.push_back(0xAB); // the high byte A does not have
    }
    const std::string b = dir.File("wide.sig");
    WriteSignalFile(b, MakeHeader(16, 40), wide);
    const CProgramRun run = Compare(dir, {a, b});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("pod 0 has 8 bits in A and 16 in B: the low 8 bits compared"), std::string::npos) << run.err;
}

TEST(CCompareCommand, TroubleExitsWithTwo)
{
    CTempDir dir;
    const std::string a = Write8(dir, "a.sig", Counting(10));
    const std::string b = Write8(dir, "b.sig", std::vector<uint8_t>(10, 0xAA));
    WriteBytes(dir.File("empty.sig"), {});
    WriteBytes(dir.File("junk.sig"), std::vector<uint8_t>(600, 0));
    struct Case {
        std::vector<std::string> args;
        const char* says; // on standard error
    };
    // Each case is trouble: status 2 and nothing on standard output. Offsets 10,0 on 10 samples
    // start Output at its end, so no pair remains; the extreme offsets must report the same and
    // not a comparison of nothing.
    const Case cases[] = {
        {{a}, "give two files to compare"},
        {{a, dir.File("missing.sig")}, "missing.sig"},
        {{a, dir.File("empty.sig")}, "empty.sig"},
        {{dir.File("junk.sig"), a}, "junk.sig"},
        {{a, a, "--width", "0"}, "--width must be a whole number from 1 to 32"},
        {{a, a, "--offsets", "3"}, "--offsets must be two whole numbers OUT,IN"},
        {{a, a, "--frobnicate"}, "unknown option --frobnicate"},
        // Offsets that leave no sample to pair are no "no differences".
        {{a, b, "--offsets", "2147483647,-2147483648"}, "nothing to compare: the offsets 2147483647,-2147483648"},
        {{a, b, "--offsets", "10,0"}, "nothing to compare"},
        {{a, b, "--offsets", "-2147483648,2147483647"}, "nothing to compare"},
    };
    for (const Case& c : cases) {
        const CProgramRun run = Compare(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.says << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run.err;
        // A report must never be printed alongside a failure, so standard output stays empty.
        EXPECT_EQ(run.out, "") << c.says;
    }
}
