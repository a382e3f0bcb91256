// Paths that lead through a link whose text is longer than its stat says: a folder reached through
// its descriptor in /proc ("/proc/self/fd/N"), whose link /proc shows as 64 bytes long whatever its
// text is.

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"
#include "tests/support/FolderListing.h"
#include "tests/support/LongPath.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A folder whose path is 65, 120 or 400 characters long, reached as "/proc/self/fd/N": the writer
// writes a file there and keeps a backup, the reader reads it, and a held folder is made there, as
// through the folder's own path.
TEST(PathWalk, AFolderReachedThroughItsDescriptorIsWalkedWhateverItsPathsLength)
{
    for (const std::size_t length : {65u, 120u, 400u}) {
        SCOPED_TRACE(length);
        testsupport::TempDataFolder temp;
        const std::string folder = testsupport::MakeFolderOfPathLength(temp, length);
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(platform::file::WriteFileReplacing(folder + "/Room.QVZ", "version 1"));
        const platform::file::FileDescriptor held(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(held.Get(), 0) << std::strerror(errno);
        const std::string through = "/proc/self/fd/" + std::to_string(held.Get());

        platform::file::WriteOptions options;
        options.backupPath = through + "/Room.BAK";
        const auto written = platform::file::WriteFileReplacing(through + "/Room.QVZ", "version 2", options);
        ASSERT_TRUE(written) << written.reason;
        EXPECT_EQ(written.backupReason, "");
        std::string read;
        const auto readBack = platform::file::ReadFileBytes(through + "/Room.QVZ", 1024, read);
        ASSERT_TRUE(readBack) << readBack.reason;
        EXPECT_EQ(read, "version 2");
        {
            const platform::file::HeldTempFolder made(through + "/.staging-XXXXXX");
            ASSERT_FALSE(made.Path().empty()) << std::strerror(made.Error());
            EXPECT_EQ(testsupport::SortedNames(folder),
                      (std::vector<std::string>{made.Name(), "Room.BAK", "Room.QVZ"}));
        }
        EXPECT_EQ(temp.ReadFile(folder.substr(temp.Root().string().size() + 1) + "/Room.QVZ"), "version 2");
        EXPECT_EQ(temp.ReadFile(folder.substr(temp.Root().string().size() + 1) + "/Room.BAK"), "version 1");
        EXPECT_EQ(testsupport::SortedNames(folder), (std::vector<std::string>{"Room.BAK", "Room.QVZ"}));
    }
}

// A folder deeper than any path may name, reached through its descriptor in /proc: the system
// refuses to show that descriptor's link text, since the folder's path is longer than PATH_MAX.
// The reader, the writer and the folder walk say that the path is too long; they do not take the
// link for one that changed while it was read ("Too many levels of symbolic links").
TEST(PathWalk, AFolderWhosePathIsLongerThanAnyPathSaysSoThroughItsDescriptor)
{
    testsupport::TempDataFolder temp;
    const testsupport::DeepFolder deep(temp, PATH_MAX + 100);
    ASSERT_GE(deep.Fd(), 0);
    const std::string through = "/proc/self/fd/" + std::to_string(deep.Fd());
    const std::string tooLong = std::strerror(ENAMETOOLONG);

    std::string read;
    const platform::file::FileResult readThrough = platform::file::ReadFileBytes(through + "/Room.QVZ", 1024, read);
    EXPECT_FALSE(readThrough);
    EXPECT_EQ(readThrough.error, ENAMETOOLONG) << readThrough.reason;
    EXPECT_NE(readThrough.reason.find(tooLong), std::string::npos) << readThrough.reason;
    const auto written = platform::file::WriteFileReplacing(through + "/Room.QVZ", "version 1");
    EXPECT_FALSE(written);
    EXPECT_NE(written.reason.find(tooLong), std::string::npos) << written.reason;
    platform::file::HeldFolder held;
    const platform::file::FileResult walked = platform::file::HoldFolderPath(through + "/inner", held);
    EXPECT_FALSE(walked);
    EXPECT_EQ(walked.error, ENAMETOOLONG) << walked.reason;
    EXPECT_EQ(testsupport::SortedNames(through), std::vector<std::string>{});
}

}  // namespace
