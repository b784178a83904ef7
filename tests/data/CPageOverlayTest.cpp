#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "data/CAtomicFile.h"
#include "data/CPageOverlay.h"
#include "platform/CFileDescriptor.h"
#include "support/CFakePlatform.h"
#include "support/SignalFileFixtures.h"
#include "support/TestPaths.h"

using namespace varnel;
using namespace varnel::test;

TEST(CPageOverlay, ReadsSeeWritesOverTheBaseWhichStaysUntouched)
{
    CFakePlatform platform;
    CTempDir dir;
    CTempDir temp;
    const std::string path = dir.File("base.bin");
    std::vector<uint8_t> expected(3 * CPageOverlay::PageBytes + 100);
    std::iota(expected.begin(), expected.end(), uint8_t(1));
    WriteBytes(path, expected);
    const auto original = expected;
    CFileDescriptor base(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    CPageOverlay overlay(base.Get(), int64_t(expected.size()));
    ASSERT_TRUE(overlay.Create(temp.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path())); // the page store has no name
    EXPECT_FALSE(overlay.IsModified());

    struct Case {
        int64_t offset;
        size_t n;
        uint8_t value;
    };
    // Within a page, across two pages, again into a changed page, and past
    // the end (the data grows; the gap reads 0).
    for (const Case& c : {Case{10, 5, 0xA1}, Case{4090, 20, 0xB2}, Case{4095, 3, 0xC3}, Case{12500, 1, 0xD4},
                          Case{int64_t(expected.size()) + 50, 10, 0xE5}}) {
        const std::vector<uint8_t> data(c.n, c.value);
        ASSERT_TRUE(overlay.Write(data.data(), c.n, c.offset)) << c.offset;
        if (size_t(c.offset) + c.n > expected.size())
            expected.resize(size_t(c.offset) + c.n, 0);
        std::fill_n(expected.begin() + c.offset, c.n, c.value);
    }
    EXPECT_TRUE(overlay.IsModified());
    ASSERT_EQ(overlay.Size(), int64_t(expected.size()));
    // Reads of any alignment, and one reaching past the end.
    for (int64_t at : {0, 4000, 4095, 8191, 12400}) {
        std::vector<uint8_t> got(6000, 0xFF);
        size_t n = 0;
        ASSERT_TRUE(overlay.Read(got.data(), got.size(), at, &n));
        ASSERT_EQ(n, std::min<size_t>(got.size(), expected.size() - size_t(at))) << at;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + ptrdiff_t(n), expected.begin() + at)) << at;
    }
    EXPECT_EQ(ReadBytes(path), original);

    // The merged data goes out whole, through a save.
    CAtomicFile out(dir.File("merged.bin"));
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(overlay.CopyTo(out));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadBytes(dir.File("merged.bin")), expected);

    // After a rebase the changes are the base's own: none are left.
    overlay.Rebase(base.Get(), int64_t(original.size()));
    EXPECT_FALSE(overlay.IsModified());
    std::vector<uint8_t> got(20);
    size_t n = 0;
    ASSERT_TRUE(overlay.Read(got.data(), got.size(), 4090, &n));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), original.begin() + 4090));
}
