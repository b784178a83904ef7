/*
 * Checks the byte format that hands file names to a running instance. Read feeds a request in
 * pieces of a chosen size, and the tests assert that every allowed name survives any split. They
 * also check that malformed, oversized or random input never reaches Complete with files.
 */
#include "app/CHandOverRequest.h"

#include <gtest/gtest.h>

#include <random>

namespace varnel {
namespace {

using namespace std::string_literals;
using Files = std::vector<std::string>;

// Feeding stops once the state leaves NeedMore, so bytes after a refusal or a completion are never
// passed in.
CHandOverRequest Read(const std::string& bytes, std::size_t piece)
{
    CHandOverRequest request;
    for (std::size_t at = 0; at < bytes.size() && request.State() == CHandOverRequest::NeedMore; at += piece)
        request.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    return request;
}

TEST(CHandOverRequest, AnyFileNameTheSystemAllowsArrivesAsItWasSent)
{
    // The cases cover an empty list, names holding newlines, carriage returns, blanks and
    // non-UTF-8 bytes, and exactly kMaxFiles names, the largest count that is still accepted.
    const Files cases[] = {
        {},
        {"/a.sig"},
        {"/tmp/two\nlines.vcd", "/tmp/\xff\xfe not utf-8.sr", "/tmp/ blank and \r return"},
        Files(CHandOverRequest::kMaxFiles, "/x"),
    };
    for (const Files& files : cases) {
        // Piece sizes of 1, 7 and 1 MiB split the message at every byte, at uneven boundaries, and
        // not at all.
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            const CHandOverRequest request = Read(CHandOverRequest::Encode(files), piece);
            EXPECT_EQ(request.State(), CHandOverRequest::Complete) << request.Error();
            EXPECT_EQ(request.Files(), files) << "pieces of " << piece;
        }
    }
}

TEST(CHandOverRequest, ARequestThatBreaksTheFormatOrTheLimitsIsRefusedWhole)
{
    // A request begins with the magic word and the version, each ended by NUL. Each absolute path
    // is ended by NUL, and one further NUL ends the list.
    const std::string header = "varnel-open\0"s
                               "1\0"s;
    struct {
        std::string bytes;
        CHandOverRequest::EState eState;
    } cases[] = {
        {"activate\n/tmp/a.sig\n", CHandOverRequest::NeedMore}, // the old line form: never a file
        {"activate\n\0/tmp/a.sig\0\0"s, CHandOverRequest::Refused},
        {"varnel-open\0"
         "2\0/a\0\0"s,
         CHandOverRequest::Refused}, // another version
        {header + "relative.sig\0\0"s, CHandOverRequest::Refused},
        {header + "/a\0\0/b\0"s, CHandOverRequest::Refused}, // bytes after the end
        {header + "/a\0"s, CHandOverRequest::NeedMore},      // not ended: nothing opens
        {CHandOverRequest::Encode(Files(CHandOverRequest::kMaxFiles + 1, "/x")), CHandOverRequest::Refused},
        {header + "/" + std::string(CHandOverRequest::kMaxBytes, 'n') + "\0\0"s, CHandOverRequest::Refused},
    };
    for (const auto& c : cases) {
        const CHandOverRequest request = Read(c.bytes, 4096);
        EXPECT_EQ(request.State(), c.eState) << ::testing::PrintToString(c.bytes.substr(0, 40));
        // A refused request exposes no files. Only a NeedMore request may hold the paths read so
        // far.
        EXPECT_TRUE(request.Files().empty() || c.eState == CHandOverRequest::NeedMore);
    }
}

TEST(CHandOverRequest, RandomBytesOpenNothing)
{
    // A fixed seed keeps the random bytes the same on every run.
    std::mt19937 random(19);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    const CHandOverRequest request = Read(bytes, 65536);
    EXPECT_NE(request.State(), CHandOverRequest::Complete);
    EXPECT_TRUE(request.Files().empty());
}

} // namespace
} // namespace varnel
