/*
 * Checks that CFileDescriptor keeps a descriptor open until its last owner goes. Moves leave the
 * source empty. Reset closes the old descriptor before holding the new one. Close succeeds again
 * when nothing is held.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/CFileDescriptor.h"

using namespace varnel;

namespace {

bool IsOpenDescriptor(int fd)
{
    // F_GETFD fails only for a number that is not open, so this tests openness without changing
    // the descriptor.
    return fcntl(fd, F_GETFD) != -1;
}

} // namespace

TEST(CFileDescriptor, ClosesWhatItHoldsOnceWhoeverHoldsItLast)
{
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        CFileDescriptor first(fd);
        CFileDescriptor second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), fd);
        CFileDescriptor third;
        third = std::move(second);
        EXPECT_FALSE(second.IsOpen());
        // Two moves later the descriptor is still open, because no holder has yet gone out of
        // scope.
        EXPECT_TRUE(IsOpenDescriptor(fd));
    }
    EXPECT_FALSE(IsOpenDescriptor(fd));

    CFileDescriptor held(open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int old = held.Get();
    held.Reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(IsOpenDescriptor(old));
    const int now = held.Get();
    EXPECT_TRUE(held.Close());
    EXPECT_FALSE(held.IsOpen());
    EXPECT_FALSE(IsOpenDescriptor(now));
    EXPECT_TRUE(held.Close()); // nothing left to close
}
