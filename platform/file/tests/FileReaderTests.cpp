#include "platform/file/FileReader.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FolderWalk.h"
#include "tests/support/AsNobody.h"
#include "tests/support/OpenedFiles.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using platform::file::FileDescriptor;
using platform::file::HeldFolder;
using platform::file::HoldFolderPath;
using platform::file::OpenFileToRead;
using platform::file::OpenFileToReadIn;
using platform::file::ReadFileBytes;
using testsupport::TempDataFolder;

using testsupport::MakeLinkOwnedBy;
using testsupport::NobodyUid;

// The bytes left to read from the descriptor `fd`.
std::string ReadAll(int fd)
{
    std::string bytes;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// A link in a folder: read through it or refused by the rule for links of the file layer. The
// folder "place" holds the link "pick.png" to the user's private "private/holiday.png" (a folder
// of mode 0700), its mode and owner and the link's owner as the case gives them. Each case is read
// by the path and inside the held folder.
TEST(FileReader, ALinkIsReadThroughOnlyWhereTheRuleForLinksFollowsIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link or a folder to another user needs the superuser's rights";
    }
    const uid_t nobody = NobodyUid();
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;  // the team's (nogroup, holding nobody), or the user's own (root's)
        uid_t linkOwner;
        bool followed;
        const char* where = "";  // how the refusal names the folder
    };
    const gid_t team = testsupport::NobodyGid();
    constexpr const char* kShared = " in a shared folder; it is not followed";
    // Where nothing shows that others may write the folder, they may all the same (by an access list
    // the system does not show): another user's link is not followed there either.
    constexpr const char* kYours = " in a folder of yours; it is not followed";
    // The folder's owner, a member who made it, could have put his link there as well as anyone.
    constexpr const char* kHis = " in a folder of another user's; it is not followed";
    const Case cases[] = {
        {"the user's own link in a folder the group may write", 0775, 0, team, 0, true},
        {"another user's link in a folder the group may write", 0775, 0, team, nobody, false, kShared},
        {"another user's link in a folder anyone may write", 0777, 0, team, nobody, false, kShared},
        {"another user's link in a folder of the user's that only she may write", 0755, 0, team, nobody, false, kYours},
        {"the folder owner's link in a folder the group may write", 0775, nobody, team, nobody, false, kShared},
        {"another user's link in a folder of the user's whose group holds only her", 0775, 0, 0, nobody, false, kYours},
        {"the folder owner's link in a folder only he may write", 0755, nobody, team, nobody, false, kHis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string holiday = folder.WriteFile("private/holiday.png", "the beach");
        ASSERT_EQ(::chmod(holiday.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
        const std::string place = folder.MakeFolder("place");
        const std::string link = place + "/pick.png";
        ASSERT_TRUE(MakeLinkOwnedBy(holiday, link, c.linkOwner));
        ASSERT_EQ(::chown(place.c_str(), c.folderOwner, c.folderGroup), 0);
        ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);

        std::string bytes = "left over";
        const auto read = ReadFileBytes(link, 1024, bytes);
        HeldFolder held;
        ASSERT_TRUE(HoldFolderPath(place, held));
        int fd = -1;
        const auto opened = OpenFileToReadIn(held, "pick.png", fd);
        const FileDescriptor openedIn(fd);
        if (c.followed) {
            ASSERT_TRUE(read) << read.reason;
            EXPECT_EQ(bytes, "the beach");
            ASSERT_TRUE(opened) << opened.reason;
            EXPECT_EQ(ReadAll(openedIn.Get()), "the beach");
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(bytes, "");
            EXPECT_NE(read.reason.find(std::string("is a link that another user made") + c.where), std::string::npos)
                << read.reason;
            EXPECT_TRUE(read.reason.ends_with(", and the file was not read")) << read.reason;
            EXPECT_FALSE(opened);
            EXPECT_EQ(openedIn.Get(), -1);
            EXPECT_TRUE(opened.reason.ends_with(", and the file was not read")) << opened.reason;
        }
    }
}

// What is no regular file, or is larger than the bound, is not read, with the reason in plain words;
// a named pipe that no program writes, or a device that never ends, is refused at once instead of
// waiting for a writer or reading without end (also through the user's own link).
TEST(FileReader, OnlyARegularFileWithinTheBoundIsRead)
{
    TempDataFolder folder;
    folder.WriteFile("ten.bin", "0123456789");
    folder.MakeFolder("folder");
    ASSERT_EQ(::mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.PathOf("zero.png").c_str()), 0);
    const std::string notRegular = "Not a regular file";
    struct Case {
        const char* name;
        std::size_t maxBytes;
        const char* expected;  // the bytes read, or null when refused
        std::string reason;    // the reason of a refusal
    };
    const Case cases[] = {
        {"ten.bin", 10, "0123456789", ""},
        {"ten.bin", 9, nullptr, std::strerror(EFBIG)},
        {"ten.bin", 0, nullptr, std::strerror(EFBIG)},
        {"pipe", 1024, nullptr, notRegular},
        {"zero.png", 1U << 30, nullptr, notRegular},
        {"folder", 1024, nullptr, std::strerror(EISDIR)},
        {"missing", 1024, nullptr, std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.maxBytes));
        std::string bytes = "left over";
        const auto read = ReadFileBytes(folder.PathOf(c.name), c.maxBytes, bytes);
        if (c.expected != nullptr) {
            ASSERT_TRUE(read) << read.reason;
            EXPECT_EQ(bytes, c.expected);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(read.reason, c.reason);
            EXPECT_EQ(bytes, "");
        }
    }
    int fd = -1;
    const auto pipe = OpenFileToRead(folder.PathOf("pipe"), fd);
    EXPECT_FALSE(pipe);
    EXPECT_EQ(fd, -1);
}

// A named pipe, a socket or a device is refused before it is opened at all: opening a device may
// act on it (a tape rewinds, a serial line drops its other end), and opening a pipe tells its
// writer that a reader came. Only the regular file is opened.
TEST(FileReader, ANodeThatIsNoRegularFileIsNotEvenOpened)
{
    TempDataFolder folder;
    folder.WriteFile("plain.bin", "bytes");
    ASSERT_EQ(::mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", folder.PathOf("null.png").c_str()), 0);
    struct Case {
        const char* name;
        const char* reached;  // the name of what the path leads to
        bool opened;          // whether it may be opened at all
    };
    const Case cases[] = {
        {"plain.bin", "plain.bin", true},
        {"pipe", "pipe", false},
        {"null.png", "null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::OpenCount opens(c.reached);
        std::string bytes;
        const auto read = ReadFileBytes(folder.PathOf(c.name), 1024, bytes);
        if (c.opened) {
            EXPECT_TRUE(read) << read.reason;
            EXPECT_EQ(opens.Count(), 1);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(read.reason, "Not a regular file");
            EXPECT_EQ(opens.Count(), 0);
        }
    }
}

}  // namespace
