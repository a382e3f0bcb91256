/*
 * Asks the kernel whether a descriptor is still open after its FileDescriptor leaves scope or is
 * closed by hand.
 */
#include "platform/file/FileDescriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

using platform::file::FileDescriptor;

bool IsOpen(int fd)
{
    // F_GETFD only reads the descriptor's flags, so asking changes nothing; it fails for a closed
    // number.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesAtTheEndOfItsScopeOrOnceWhenClosedBefore)
{
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        const FileDescriptor held(fd);
        EXPECT_EQ(held.Get(), fd);
        EXPECT_TRUE(IsOpen(fd));
    }
    EXPECT_FALSE(IsOpen(fd));

    // This open may reuse the number just freed, so the check above must come first.
    fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileDescriptor closed(fd);
    EXPECT_EQ(closed.Close(), 0);
    EXPECT_EQ(closed.Get(), -1);
    EXPECT_FALSE(IsOpen(fd));

    // A failed open holds nothing; closing it gives the system's failure.
    FileDescriptor none(-1);
    EXPECT_EQ(none.Close(), -1);
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
