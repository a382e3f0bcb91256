#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"

#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FolderModeNotKept.h"
#include "tests/support/FuseMount.h"
#include "tests/support/MemberWatchingFolder.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/StandingIn.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UmaskWhileAlive.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// While set, a lock of a folder fails as on a file system that cannot lock folders: this test
// program is linked with "--wrap=flock". Each lock so refused is counted.
std::atomic<bool> g_folderLocksFail{false};
std::atomic<int> g_folderLocksRefused{0};
// While set, called with each file (not folder) about to be locked: a write locks the leftovers
// of its target when it cleans them up, right after its new file took the target's place.
std::function<void(const struct stat& file)> g_beforeLockingAFile;

}  // namespace

extern "C" int __real_flock(int fd, int operation);
extern "C" int __wrap_flock(int fd, int operation)
{
    struct stat status {};
    if (g_folderLocksFail && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ++g_folderLocksRefused;
        errno = ENOLCK;
        return -1;
    }
    if (g_beforeLockingAFile && ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode)) {
        g_beforeLockingAFile(status);
    }
    return __real_flock(fd, operation);
}

namespace {

using platform::file::CopyFileReplacing;
using platform::file::IsTemporaryFileNameOf;
using platform::file::WriteFileReplacing;
using platform::file::WriteOptions;
using testsupport::RunWithoutRootRights;
using testsupport::TempDataFolder;

using testsupport::NobodyUid;

// A test folder laid out as a machine's shared folder and a user's private one: "shared", which
// anyone may write and which has the sticky bit (mode 1777, as /tmp), and "private" (0700).
struct SharedAndPrivate {
    explicit SharedAndPrivate(mode_t sharedMode = 01777, uid_t sharedOwner = 0)
    {
        ::chmod(folder.Root().c_str(), 0755);
        // The team's group, which holds another user (nobody).
        EXPECT_EQ(::chown(shared.c_str(), sharedOwner, testsupport::NobodyGid()), 0);
        EXPECT_EQ(::chmod(shared.c_str(), sharedMode), 0);
        ::chmod(secret.c_str(), 0700);
    }
    ~SharedAndPrivate() { ::chmod(shared.c_str(), 0755); }
    SharedAndPrivate(const SharedAndPrivate&) = delete;
    SharedAndPrivate& operator=(const SharedAndPrivate&) = delete;

    // Makes the link `link` to `target`, owned by `owner` (another user's when handed to nobody).
    static void Plant(const std::string& target, const std::string& link, uid_t owner)
    {
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(target, link, owner));
    }

    // Makes "shared/<name>", a real folder of another user's (nobody's) that anyone may write.
    std::string OthersFolder(const std::string& name)
    {
        const std::string made = folder.MakeFolder("shared/" + name);
        EXPECT_EQ(::chown(made.c_str(), NobodyUid(), 0), 0);
        EXPECT_EQ(::chmod(made.c_str(), 0777), 0);
        return made;
    }

    // What that other user does while a write runs: renames the folder `inShared` to `movedTo`
    // and puts in its place a link of theirs to the private folder. True when done.
    bool SwapForPlantedLink(const std::string& inShared, const std::string& movedTo) const
    {
        return ::rename(inShared.c_str(), movedTo.c_str()) == 0 && ::symlink(secret.c_str(), inShared.c_str()) == 0 &&
               ::lchown(inShared.c_str(), NobodyUid(), 0) == 0;
    }

    TempDataFolder folder;
    const std::string shared = folder.MakeFolder("shared");
    const std::string secret = folder.MakeFolder("private");
};

// The writer's refusal of the link `link` that another user planted in a shared folder.
std::string PlantedLinkReason(const std::string& link)
{
    return link + " is a link that another user made in a shared folder; it is not followed, and nothing was written";
}

// The same refusal met on the way to the backup: it stops the backup only, the write goes on.
std::string BackupPlantedLinkReason(const std::string& link)
{
    return link +
           " is a link that another user made in a shared folder; it is not followed, and no backup was made there";
}

TEST(AtomicWriter, WritesNewFileAndReplacesOldOneLeavingNoTemporaryFile)
{
    TempDataFolder folder;
    const std::string path = folder.PathOf("Hall.QVZ");
    ASSERT_TRUE(WriteFileReplacing(path, "first"));
    EXPECT_EQ(folder.ReadFile("Hall.QVZ"), "first");
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    EXPECT_EQ(folder.ReadFile("Hall.QVZ"), bytes);
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")), std::vector<std::string>{"Hall.QVZ"});
}

// A write asked to stamp its new file stamps the file it filled and put in place, through its own
// descriptor: another user who renames a file of his choice (her notes, only she may read them) to
// the target's name right after the rename does not make that file the one stamped. So for bytes
// and for a maker that writes by path; in a folder of the user's own and in a team's folder (from
// a private folder of the write's, or beside the target where no folder can be private). A write
// not asked to stamp stamps nothing.
TEST(AtomicWriter, AStampedWriteStampsTheFileItPutInPlaceWhateverTakesTheNameRightAfter)
{
    const struct {
        const char* name;
        bool team;
        bool noPrivateFolder;
        bool byMaker;
    } cases[] = {
        {"bytes, a folder of the user's own", false, false, false},
        {"maker, a folder of the user's own", false, false, true},
        {"bytes, a team's folder", true, false, false},
        {"maker, a team's folder", true, false, true},
        {"bytes, a team's folder that keeps no folder private", true, true, false},
        {"maker, a team's folder that keeps no folder private", true, true, true},
    };
    const std::string bytes = "the compiled program";
    std::string skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.team && ::geteuid() != 0) {
            skipped += std::string(skipped.empty() ? "" : "; ") + c.name;
            continue;
        }
        TempDataFolder folder;
        const std::string place = folder.MakeFolder("place");
        if (c.team) {
            ASSERT_TRUE(testsupport::MakeTeamFolder(place, 02775));
        }
        std::optional<testsupport::FolderModeNotKept> fileSystem;
        if (c.noPrivateFolder) {
            fileSystem.emplace(place);
        }
        const std::string target = folder.WriteFile("place/Demo.pgu", "the program before");
        const std::string notes = folder.WriteFile("place/notes.txt", "her private notes: the salaries");
        ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
        // A temporary file a killed write left: the clean-up locks it once the new file is in place.
        const std::string leftover =
            folder.WriteFile("place/" + platform::file::NewTemporaryFileNameOf("Demo.pgu"), "left behind");
        struct stat left {};
        ASSERT_EQ(::stat(leftover.c_str(), &left), 0);
        struct stat placed {};
        std::string renamed = "the clean-up did not come";
        bool came = false;
        g_beforeLockingAFile = [&](const struct stat& file) {
            if (came || file.st_dev != left.st_dev || file.st_ino != left.st_ino) {
                return;
            }
            came = true;
            renamed = ::stat(target.c_str(), &placed) == 0 && ::rename(notes.c_str(), target.c_str()) == 0
                          ? ""
                          : std::strerror(errno);
        };
        WriteOptions options;
        options.stampWritten = true;
        const platform::file::WriteResult written =
            c.byMaker
                ? platform::file::WriteFileReplacingWith(
                      target,
                      [&](const std::string& tempPath) { return platform::file::WriteWholeFile(tempPath, bytes); },
                      options)
                : WriteFileReplacing(target, bytes, options);
        g_beforeLockingAFile = nullptr;
        ASSERT_TRUE(written) << written.reason;
        ASSERT_EQ(renamed, "");
        EXPECT_EQ(folder.ReadFile("place/Demo.pgu"), "her private notes: the salaries");
        EXPECT_TRUE(written.written.exists);
        EXPECT_EQ(written.written.device, static_cast<unsigned long long>(placed.st_dev));
        EXPECT_EQ(written.written.inode, static_cast<unsigned long long>(placed.st_ino));
        EXPECT_EQ(written.written.size, static_cast<long long>(bytes.size()));
        EXPECT_TRUE(written.written.digested);
        EXPECT_EQ(written.written.digest, platform::file::DigestOfBytes(bytes.data(), bytes.size()));
    }
    TempDataFolder folder;
    const auto unstamped = WriteFileReplacing(folder.PathOf("Demo.pgu"), bytes);
    ASSERT_TRUE(unstamped);
    EXPECT_FALSE(unstamped.written.exists);
    if (!skipped.empty()) {
        GTEST_SKIP() << "not tried, since a team's group needs the superuser's rights: " << skipped;
    }
}

// Her file that only she may read (her project, 0600), in a folder of hers that a member may enter:
// her home of mode 0755, or a folder of hers that lets him in by an access list and whose default
// access list shares each new file with him (then the umask does not narrow a new file). He watches
// the folder and opens each new file the moment it appears (before the save goes on), to write
// where he may, else to read, and keeps what he gets. Saved again and again, by bytes and by a
// maker that writes by path: he never holds a descriptor of the file a save makes, so none of his
// reads what she saved. The saved file keeps her mode; a new file gets the mode any new file there
// gets.
TEST(AtomicWriter, TheFileASaveMakesIsHersAloneUntilItTakesTheTargetsPlace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a member who watches her folder is another user: acting as him needs the superuser's rights";
    }
    struct Case {
        const char* name;
        bool accessList;  // else her home of mode 0755
        mode_t umask;
        bool existing;  // her private file (0600) is there before the saves; else the first save makes it
        bool byMaker;
    };
    const Case cases[] = {
        {"her private file in her home (0755), umask 022", false, 022, true, false},
        {"her private file in her home (0755), umask 022, by a maker", false, 022, true, true},
        {"her private file in a folder she shares by a default access list, umask 077", true, 077, true, false},
        {"her private file in a folder she shares by a default access list, umask 077, by a maker", true, 077, true,
         true},
        {"a new file in her home (0755), umask 002", false, 002, false, false},
        {"a new file in a folder she shares by a default access list, umask 077", true, 077, false, true},
    };
    const std::string herBytes = "her thesis, chapter ";
    std::string notTried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string hers = folder.MakeFolder("hers");
        if (c.accessList) {
            ASSERT_EQ(::chmod(hers.c_str(), 0700), 0);
            if (!testsupport::GrantByAccessList(hers, NobodyUid(), 05) ||
                !testsupport::ShareNewEntriesByDefaultAccessList(hers, NobodyUid(), 06)) {
                // The other rows are still tried; this one is said skipped at the end.
                notTried += std::string(c.name) + " (the file system of " + hers +
                            " keeps no access lists: " + std::strerror(errno) + "); ";
                continue;
            }
        } else {
            ASSERT_EQ(::chmod(hers.c_str(), 0755), 0);
        }
        const std::string target = hers + "/Thesis.QVZ";
        if (c.existing) {
            folder.WriteFile("hers/Thesis.QVZ", "her thesis, the outline");
            ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        }
        testsupport::MemberWatchingFolder member(hers);
        ASSERT_TRUE(member.Watching()) << member.Reason();
        // He comes at the very moment the save's new file is made: the save locks it right after.
        std::string madeNames;
        g_beforeLockingAFile = [&](const struct stat& file) {
            for (const std::string& name : testsupport::SortedNames(hers)) {
                struct stat entry {};
                if (IsTemporaryFileNameOf("Thesis.QVZ", name) && ::lstat((hers + "/" + name).c_str(), &entry) == 0 &&
                    entry.st_ino == file.st_ino && entry.st_dev == file.st_dev) {
                    madeNames += name + " ";
                    member.WaitUntilTried(name);
                }
            }
        };
        constexpr int kSaves = 5;
        {
            const testsupport::UmaskWhileAlive umask(c.umask);
            for (int i = 0; i < kSaves; ++i) {
                const std::string bytes = herBytes + std::to_string(i);
                const auto saved =
                    c.byMaker
                        ? platform::file::WriteFileReplacingWith(
                              target,
                              [&bytes](const std::string& temp) { return platform::file::WriteWholeFile(temp, bytes); })
                        : WriteFileReplacing(target, bytes);
                EXPECT_TRUE(saved) << saved.reason;
            }
        }
        g_beforeLockingAFile = nullptr;
        const std::vector<testsupport::MemberWatchingFolder::Held> held = member.Stop();
        // He was there for each file a save made, and got none of them.
        EXPECT_EQ(std::count(madeNames.begin(), madeNames.end(), ' '), kSaves) << madeNames;
        EXPECT_GE(member.Tried().size(), static_cast<std::size_t>(kSaves));
        for (const auto& h : held) {
            ADD_FAILURE() << "the member holds " << h.name << (h.mayWrite ? " to write" : " to read")
                          << ", which reads \"" << h.bytes << "\"";
        }
        EXPECT_EQ(folder.ReadFile("hers/Thesis.QVZ"), herBytes + std::to_string(kSaves - 1));
        struct stat saved {};
        ASSERT_EQ(::stat(target.c_str(), &saved), 0);
        if (c.existing) {
            EXPECT_EQ(saved.st_mode & 07777, 0600u);
        } else {
            // The mode of any new file of hers there, made as an editor makes one.
            const testsupport::UmaskWhileAlive umask(c.umask);
            const int made = ::open((hers + "/plain").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ASSERT_GE(made, 0) << std::strerror(errno);
            ::close(made);
            struct stat plain {};
            ASSERT_EQ(::stat((hers + "/plain").c_str(), &plain), 0);
            EXPECT_EQ(saved.st_mode & 07777, plain.st_mode & 07777);
        }
    }
    if (!notTried.empty()) {
        GTEST_SKIP() << "not tried: " << notTried;
    }
}

TEST(AtomicWriter, KeepsThePermissionBitsOfTheTarget)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("Hall.QVZ", "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A team's folder that anyone may write holds the file at the project's name. The user's own file
// lends its mode to the new one, as before; a file that another member put there (his, 0777 or
// set-user-ID) lends nothing, nor does the superuser's to an everyday user: the new file gets the
// mode a new file of hers gets, 0666 less her umask, not one that lets every user write it. Another
// user's file may only keep it narrower than that.
TEST(AtomicWriter, OnlyTheUsersOwnFileLendsItsModeToTheFileThatReplacesIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a file to another user needs the superuser's rights";
    }
    enum class Owner { Her, Member, Superuser };
    struct Case {
        const char* name;
        Owner owner;  // of the file at the project's name; the user is the superuser but for Superuser
        mode_t oldMode;
        mode_t umask;
        bool throughMaker;  // WriteFileReplacingWith, as the programs' savers write
        mode_t newMode;
    };
    const Case cases[] = {
        {"her own file of mode 0640", Owner::Her, 0640, 002, false, 0640},
        {"her own file of mode 0755, by a maker", Owner::Her, 0755, 022, true, 0755},
        {"his file of mode 0777, umask 002", Owner::Member, 0777, 002, false, 0664},
        {"his set-user-ID file of mode 06777, by a maker", Owner::Member, 06777, 002, true, 0664},
        // The superuser saving an everyday user's private file keeps it private.
        {"his file of mode 0600, umask 022", Owner::Member, 0600, 022, false, 0600},
        {"his file of mode 0640, umask 002", Owner::Member, 0640, 002, true, 0640},
        {"the superuser's file of mode 0666 to an everyday user, umask 022", Owner::Superuser, 0666, 022, false, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string team = folder.MakeFolder("team");
        ASSERT_EQ(::chmod(team.c_str(), 0777), 0);
        const std::string path = folder.WriteFile("team/Demo.QVZ", "old");
        if (c.owner == Owner::Member) {
            ASSERT_EQ(::chown(path.c_str(), NobodyUid(), testsupport::NobodyGid()), 0);
        }
        ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);

        const mode_t before = ::umask(c.umask);
        bool written = false;
        {
            std::optional<testsupport::EffectivelyNobody> everyday;
            if (c.owner == Owner::Superuser) {
                everyday.emplace();
            }
            written =
                c.throughMaker
                    ? static_cast<bool>(platform::file::WriteFileReplacingWith(
                          path, [](const std::string& temp) { return platform::file::WriteWholeFile(temp, "new"); }))
                    : static_cast<bool>(WriteFileReplacing(path, "new"));
        }
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "new");
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.newMode);
    }
}

// A file for the user alone (0600) is written with exactly those bits: not widened by the umask
// of a team (002), nor by a wider file of the same name it replaces, nor by a link's target.
TEST(AtomicWriter, GivenPermissionsAreTheNewFilesWhateverTheUmaskAndTheOldFile)
{
    struct Case {
        const char* name;
        mode_t umask;
        std::optional<mode_t> oldMode;  // the target before the write; none: no file yet
        bool throughOptionsWith;        // WriteFileReplacingWith instead of WriteFileReplacing
    };
    const Case cases[] = {
        {"new file, umask 002", 002, std::nullopt, false},
        {"over a file of mode 0666, umask 002", 002, 0666, false},
        {"over a file of mode 0664, umask 0", 0, 0664, false},
        {"new file, umask 077", 077, std::nullopt, false},
        {"a maker's file over a file of mode 0666", 002, 0666, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        const std::string path = folder.PathOf("Init.ini");
        if (c.oldMode) {
            folder.WriteFile("Init.ini", "old");
            ASSERT_EQ(::chmod(path.c_str(), *c.oldMode), 0);
        }
        WriteOptions options;
        options.permissions = 0600;
        const mode_t before = ::umask(c.umask);
        const bool written =
            c.throughOptionsWith
                ? static_cast<bool>(platform::file::WriteFileReplacingWith(
                      path, [](const std::string& temp) { return platform::file::WriteWholeFile(temp, "new"); },
                      options))
                : static_cast<bool>(WriteFileReplacing(path, "new", options));
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(folder.ReadFile("Init.ini"), "new");
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
}

TEST(AtomicWriter, BackupGetsTheOldFileBeforeItIsReplaced)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("Hall.QVZ", "version 1");
    const std::string backup = folder.PathOf("Hall.BAK");
    WriteOptions options;
    options.backupPath = backup;

    const auto first = WriteFileReplacing(path, "version 2", options);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.backupReason, "");
    EXPECT_EQ(folder.ReadFile("Hall.BAK"), "version 1");
    ASSERT_TRUE(WriteFileReplacing(path, "version 3", options));
    EXPECT_EQ(folder.ReadFile("Hall.BAK"), "version 2");
    EXPECT_EQ(folder.ReadFile("Hall.QVZ"), "version 3");
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")), (std::vector<std::string>{"Hall.BAK", "Hall.QVZ"}));
}

TEST(AtomicWriter, NoBackupWithoutAnOldFileAndAFailedBackupDoesNotStopTheWrite)
{
    TempDataFolder folder;
    const std::string path = folder.PathOf("Hall.QVZ");
    WriteOptions options;
    options.backupPath = folder.PathOf("Hall.BAK");
    ASSERT_TRUE(WriteFileReplacing(path, "v1", options));
    EXPECT_FALSE(folder.Exists("Hall.BAK"));

    options.backupPath = folder.PathOf("missing/Hall.BAK");
    const auto result = WriteFileReplacing(path, "v2", options);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.backupReason, std::strerror(ENOENT));
    EXPECT_EQ(folder.ReadFile("Hall.QVZ"), "v2");
}

TEST(AtomicWriter, FailureGivesTheSystemsReasonAndLeavesTheTargetAlone)
{
    TempDataFolder folder;
    // A missing folder.
    const auto missing = WriteFileReplacing(folder.PathOf("none/Hall.QVZ"), "x");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.reason, std::strerror(ENOENT));
    // A folder in the target's place: the rename is refused, the temporary file goes again.
    folder.MakeFolder("Hall.QVZ");
    const auto onFolder = WriteFileReplacing(folder.PathOf("Hall.QVZ"), "x");
    EXPECT_FALSE(onFolder);
    EXPECT_EQ(onFolder.reason, std::strerror(EISDIR));
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")), std::vector<std::string>{"Hall.QVZ"});
}

TEST(AtomicWriter, ReadOnlyFolderRefusesWithPermissionDeniedAndKeepsFileAndBackup)
{
    TempDataFolder folder;
    const std::string dir = folder.MakeFolder("ro");
    const std::string path = folder.WriteFile("ro/Hall.QVZ", "old");
    const std::string backup = folder.WriteFile("ro/Hall.BAK", "older");
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(dir.c_str(), 0555);

    const std::string failure = RunWithoutRootRights([&]() -> std::string {
        WriteOptions options;
        options.backupPath = backup;
        const auto result = WriteFileReplacing(path, "new", options);
        if (result) {
            return "write succeeded in a read-only folder";
        }
        if (result.reason != std::strerror(EACCES)) {
            return "reason: " + result.reason;
        }
        const auto copied = CopyFileReplacing(path, folder.PathOf("ro/Copy"));
        return copied ? "copy succeeded in a read-only folder" : "";
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(folder.ReadFile("ro/Hall.QVZ"), "old");
    EXPECT_EQ(folder.ReadFile("ro/Hall.BAK"), "older");
    EXPECT_EQ(testsupport::SortedNames(dir), (std::vector<std::string>{"Hall.BAK", "Hall.QVZ"}));
}

TEST(AtomicWriter, CopyReplacesTargetAndRefusesItselfAndMissingSources)
{
    TempDataFolder folder;
    const std::string source = folder.WriteFile("a.cir", std::string("x\0y", 3));
    const std::string target = folder.WriteFile("b.irc", "old");
    ASSERT_TRUE(CopyFileReplacing(source, target));
    EXPECT_EQ(folder.ReadFile("b.irc"), std::string("x\0y", 3));

    const auto self = CopyFileReplacing(source, source);
    EXPECT_FALSE(self);
    EXPECT_FALSE(self.reason.empty());
    EXPECT_EQ(folder.ReadFile("a.cir"), std::string("x\0y", 3));

    const auto missing = CopyFileReplacing(folder.PathOf("none.cir"), target);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.reason, std::strerror(ENOENT));
    EXPECT_EQ(folder.ReadFile("b.irc"), std::string("x\0y", 3));

    // A named pipe as the source is refused at once instead of waiting for a writer for good.
    ASSERT_EQ(::mkfifo(folder.PathOf("pipe.cir").c_str(), 0600), 0);
    testsupport::PipeWatch watch(folder.PathOf("pipe.cir"));
    const auto pipe = CopyFileReplacing(folder.PathOf("pipe.cir"), target);
    EXPECT_FALSE(watch.Stop()) << "the pipe was opened to be read";
    EXPECT_FALSE(pipe);
    EXPECT_EQ(pipe.reason, "Not a regular file");
    EXPECT_EQ(folder.ReadFile("b.irc"), std::string("x\0y", 3));
}

// A copy reads its source by the rule for links: another member's link in a team's folder (0775) to
// a private file of the user's is not read, so its bytes never reach the copy.
TEST(AtomicWriter, ACopyDoesNotReadItsSourceThroughAnotherMembersLink)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    SharedAndPrivate place(0775);
    const std::string thesis = place.folder.WriteFile("private/thesis.txt", "the user's own text");
    SharedAndPrivate::Plant(thesis, place.shared + "/Remote.cir", NobodyUid());
    const std::string target = place.folder.WriteFile("Remote.irc", "old");
    const auto copied = CopyFileReplacing(place.shared + "/Remote.cir", target);
    EXPECT_FALSE(copied);
    EXPECT_EQ(copied.reason,
              "It is a link that another user made in a shared folder; it is not followed, and the file was not read");
    EXPECT_EQ(place.folder.ReadFile("Remote.irc"), "old");
}

TEST(AtomicWriter, TemporaryFileNamePattern)
{
    struct Case {
        const char* target;
        const char* file;
        bool matches;
    };
    const Case cases[] = {
        {"Hall.QVZ", ".Hall.QVZ~0123abcd.tmp", true},
        {"x", ".x~00000000.tmp", true},
        {"a.b.c", ".a.b.c~ffffffff.tmp", true},
        // The usual pattern of other programs' temporary files, and files named like them.
        {"Hall.QVZ", ".Hall.QVZ.0123abcd.tmp", false},
        {"draft", ".draft.c0ffee00.tmp", false},
        {"notes", ".notes.20261215.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ~0123ABCD.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ~0123abc.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ~0123abcde.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ~0123abcg.tmp", false},
        {"Hall.QVZ", "Hall.QVZ~0123abcd.tmp", false},
        {"Hall.QVZ", ".Hall.QVZx0123abcd.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ~0123abcd.bak", false},
        {"Hall.QVZ", ".Hall.QVZ~0123abcd.tmp2", false},
        {"Hall.QVZ", ".Hall.QVZ~keep.tmp", false},
        {"Hall", ".Hall.QVZ~0123abcd.tmp", false},
        {"QVZ", ".Hall.QVZ~0123abcd.tmp", false},
        {"Hall.QVZ~0123abcd", ".Hall.QVZ~0123abcd.tmp", false},
        {"", ".~0123abcd.tmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryFileNameOf(c.target, c.file), c.matches) << c.target << " / " << c.file;
    }
}

namespace {

// Runs a write of `target` in a child process that is killed (SIGKILL) once its temporary file
// holds `bytes`, as a save killed before its rename. Gives the name of the temporary file left
// behind, or "" when none was.
std::string LeaveTemporaryFileOfAKilledWrite(const std::string& target, const std::string& bytes)
{
    const std::string folder = target.substr(0, target.rfind('/'));
    const std::vector<std::string> before = testsupport::SortedNames(folder);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        platform::file::WriteFileReplacingWith(target, [&](const std::string& tempPath) {
            (void)platform::file::WriteWholeFile(tempPath, bytes);
            ::raise(SIGKILL);
            return platform::file::FileResult::Success();
        });
        ::_exit(1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) {
        return "";
    }
    for (const std::string& name : testsupport::SortedNames(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return name;
        }
    }
    return "";
}

}  // namespace

// A kill -9 between making a temporary file and renaming it leaves the file behind: the next
// write of that target removes it. Never one that a write still running holds, nor one of
// another target (that goes with the next write of its own target), nor anything not of the
// pattern.
TEST(AtomicWriter, SuccessfulWriteRemovesItsTargetsLeftoversButNoneStillInUse)
{
    TempDataFolder folder;
    const std::string path = folder.PathOf("Hall.QVZ");
    const std::string killed = LeaveTemporaryFileOfAKilledWrite(path, "killed run");
    const std::string killedAgain = LeaveTemporaryFileOfAKilledWrite(path, "killed run");
    const std::string busy = LeaveTemporaryFileOfAKilledWrite(path, "still being written");
    const std::string otherTargets = LeaveTemporaryFileOfAKilledWrite(folder.PathOf("TV.cir"), "a module's, killed");
    for (const std::string& left : {killed, killedAgain, busy}) {
        ASSERT_TRUE(IsTemporaryFileNameOf("Hall.QVZ", left)) << left;
    }
    ASSERT_TRUE(IsTemporaryFileNameOf("TV.cir", otherTargets)) << otherTargets;
    folder.MakeFolder(".Hall.QVZ~0000abcd.tmp");
    // A write in another window holds its file.
    testsupport::HeldLock held(folder.PathOf(busy));

    // A failed write removes nothing.
    ::chmod(folder.Root().c_str(), 0555);
    const std::string failure = RunWithoutRootRights(
        [&]() -> std::string { return WriteFileReplacing(path, "x") ? "write succeeded in a read-only folder" : ""; });
    ::chmod(folder.Root().c_str(), 0700);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(folder.Exists(killed));

    ASSERT_TRUE(WriteFileReplacing(path, "saved"));
    std::vector<std::string> expected{".Hall.QVZ~0000abcd.tmp", busy, otherTargets, "Hall.QVZ"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")), expected);
    EXPECT_EQ(folder.ReadFile(busy), "still being written");

    // The module's leftover goes with the next write of the module.
    ASSERT_TRUE(WriteFileReplacing(folder.PathOf("TV.cir"), "module"));
    EXPECT_FALSE(folder.Exists(otherTargets));
    EXPECT_TRUE(folder.Exists(busy));
    // Once that write is over, its file (had it been left) goes at the next write of its target.
    held.Release();
    ASSERT_TRUE(WriteFileReplacing(path, "saved"));
    EXPECT_FALSE(folder.Exists(busy));
    EXPECT_EQ(folder.ReadFile("Hall.QVZ"), "saved");
}

// Files beside the target that only look like temporary files are none of the writer's: the
// user's own ".draft.c0ffee00.tmp" or ".notes.20261215.tmp" (a date is eight hex digits too),
// another program's temporary file of the same target, be it finished or still being written,
// and a file of the writer's own pattern that another user made. A save and its backup leave
// them all as they are, and still remove what a killed save of the same file left.
TEST(AtomicWriter, FilesThatOnlyLookLikeTemporaryFilesSurviveAWrite)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("Hall.QVZ", "old");
    struct LookAlike {
        const char* name;
        bool anotherUsers;
    };
    std::vector<LookAlike> lookAlikes = {
        {".draft.c0ffee00.tmp", false},    {".notes.20261215.tmp", false},    {".Hall.QVZ.c0ffee00.tmp", false},
        {".Hall.QVZ.0badf00d.tmp", false}, {".Hall.BAK.20261215.tmp", false},
    };
    // Handing a file to another user needs the superuser's rights (CI runs as root).
    if (::geteuid() == 0) {
        lookAlikes.push_back({".Hall.QVZ~c0ffee00.tmp", true});
        lookAlikes.push_back({".Hall.BAK~20261215.tmp", true});
    }
    for (const LookAlike& file : lookAlikes) {
        const std::string made = folder.WriteFile(file.name, std::string("kept: ") + file.name);
        if (file.anotherUsers) {
            ASSERT_EQ(::chown(made.c_str(), NobodyUid(), 0), 0);
        }
    }
    // Another program is writing one of them right now.
    testsupport::HeldLock inFlight(folder.PathOf(".Hall.QVZ.0badf00d.tmp"));
    const std::string killed = LeaveTemporaryFileOfAKilledWrite(path, "killed run");
    ASSERT_TRUE(IsTemporaryFileNameOf("Hall.QVZ", killed)) << killed;

    WriteOptions options;
    options.backupPath = folder.PathOf("Hall.BAK");
    for (const char* version : {"saved", "saved again"}) {
        const auto written = WriteFileReplacing(path, version, options);
        ASSERT_TRUE(written) << written.reason;
        EXPECT_EQ(written.backupReason, "");
    }
    EXPECT_EQ(folder.ReadFile("Hall.QVZ"), "saved again");
    EXPECT_EQ(folder.ReadFile("Hall.BAK"), "saved");
    EXPECT_FALSE(folder.Exists(killed));
    std::vector<std::string> expected{"Hall.BAK", "Hall.QVZ"};
    for (const LookAlike& file : lookAlikes) {
        EXPECT_EQ(folder.ReadFile(file.name), std::string("kept: ") + file.name);
        expected.push_back(file.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")), expected);
}

// Two windows that write into one folder at the same moment: the one that ends first must not
// take away the temporary file of the other, be it for the same target or another one.
TEST(AtomicWriter, AWriteEndingMeanwhileLeavesTheTemporaryFileOfAnotherWriteAlone)
{
    TempDataFolder folder;
    const std::string path = folder.PathOf("Hall.QVZ");
    for (const char* other : {"Hall.QVZ", "TV.cir"}) {
        SCOPED_TRACE(other);
        std::string otherResult = "not run";
        const auto outer = platform::file::WriteFileReplacingWith(path, [&](const std::string& tempPath) {
            platform::file::FileResult filled = platform::file::WriteWholeFile(tempPath, "outer");
            const auto inner = WriteFileReplacing(folder.PathOf(other), "inner");
            otherResult = inner ? "" : inner.reason;
            return filled;
        });
        EXPECT_EQ(otherResult, "");
        ASSERT_TRUE(outer) << outer.reason;
        EXPECT_EQ(folder.ReadFile("Hall.QVZ"), "outer");
    }
    EXPECT_EQ(folder.ReadFile("TV.cir"), "inner");
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")), (std::vector<std::string>{"Hall.QVZ", "TV.cir"}));
}

// A program that writes files of ever new names into a folder of its own (one per module) has
// the leftovers of its killed writes removed for every target it names, by the writer's rules:
// never one that a running write holds (until that write is over), nor one of a target it does not
// name, nor a file that only looks like one, nor a folder or link of such a name, nor another
// user's file.
TEST(AtomicWriter, RemovingUnheldLeftoversTakesThoseOfTheNamedTargetsByTheWritersRules)
{
    TempDataFolder folder;
    const std::string modules = folder.MakeFolder("modules");
    const auto isModule = [](std::string_view target) { return target.starts_with("Module"); };
    std::vector<std::string> removed;
    for (const char* target : {"ModuleTV.irc", "ModuleDVD.irc", "ModuleDVD.irc"}) {
        removed.push_back(LeaveTemporaryFileOfAKilledWrite(modules + "/" + target, "a killed import"));
        ASSERT_TRUE(IsTemporaryFileNameOf(target, removed.back())) << removed.back();
    }
    const std::string busy = LeaveTemporaryFileOfAKilledWrite(modules + "/ModuleAMP.irc", "still being written");
    const std::string notNamed = LeaveTemporaryFileOfAKilledWrite(modules + "/notes.txt", "another file's");
    ASSERT_TRUE(IsTemporaryFileNameOf("ModuleAMP.irc", busy)) << busy;
    ASSERT_TRUE(IsTemporaryFileNameOf("notes.txt", notNamed)) << notNamed;
    folder.WriteFile("modules/ModuleTV.irc", "a module");
    std::vector<std::string> kept{busy, notNamed, "ModuleTV.irc"};
    for (const char* lookAlike :
         {".ModuleTV.irc.0123abcd.tmp", ".ModuleTV.irc~0123ABCD.tmp", "ModuleTV.irc~0123abcd.tmp",
          ".ModuleTV.irc~0123abcd.tmp2", ".ModuleTV.irc~0123abc.tmp"}) {
        folder.WriteFile(std::string("modules/") + lookAlike, "kept");
        kept.emplace_back(lookAlike);
    }
    folder.MakeFolder("modules/.ModuleVCR.irc~0000abcd.tmp");
    ASSERT_EQ(::symlink("ModuleTV.irc", (modules + "/.ModuleCD.irc~0000abcd.tmp").c_str()), 0);
    kept.insert(kept.end(), {".ModuleVCR.irc~0000abcd.tmp", ".ModuleCD.irc~0000abcd.tmp"});
    // Handing a file to another user needs the superuser's rights (CI runs as root).
    if (::geteuid() == 0) {
        const std::string others = folder.WriteFile("modules/.ModuleSAT.irc~c0ffee00.tmp", "another user's");
        ASSERT_EQ(::chown(others.c_str(), NobodyUid(), 0), 0);
        kept.emplace_back(".ModuleSAT.irc~c0ffee00.tmp");
    }
    std::sort(kept.begin(), kept.end());
    // A write in another window holds its file.
    testsupport::HeldLock held(modules + "/" + busy);

    platform::file::RemoveUnheldLeftovers(modules, isModule);
    EXPECT_EQ(testsupport::SortedNames(modules), kept);
    EXPECT_EQ(folder.ReadFile("modules/" + busy), "still being written");
    EXPECT_EQ(folder.ReadFile("modules/ModuleTV.irc"), "a module");

    // Once that write is over, its file (had it been left) goes too.
    held.Release();
    platform::file::RemoveUnheldLeftovers(modules, isModule);
    kept.erase(std::find(kept.begin(), kept.end(), busy));
    EXPECT_EQ(testsupport::SortedNames(modules), kept);
}

// The folder is reached as a write reaches it: through a link that another user planted in a
// shared sticky folder nothing is removed; through the user's own link it is.
TEST(AtomicWriter, RemovingUnheldLeftoversFollowsOnlyTheLinksAWriteFollows)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        uid_t linkOwner;
        bool removed;
    };
    const Case cases[] = {
        {"another user's link to the folder", NobodyUid(), false},
        {"the user's own link to the folder", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place;
        const std::string left = place.folder.WriteFile("private/.ModuleTV.irc~0123abcd.tmp", "a killed import");
        const std::string link = place.shared + "/modules";
        SharedAndPrivate::Plant(place.secret, link, c.linkOwner);

        platform::file::RemoveUnheldLeftovers(link, [](std::string_view) { return true; });
        EXPECT_EQ(std::filesystem::exists(left), !c.removed);
    }
}

}  // namespace

namespace {

TEST(WholeFileWriter, WritesThePiecesInOrderOverAnyOldContent)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("Hall.QVZ.tmp", "old content that is longer");
    platform::file::WholeFileWriter file(path);
    EXPECT_TRUE(file.Append("first\r\n"));
    EXPECT_TRUE(file.Append(std::string_view("\0b", 2)));
    EXPECT_TRUE(file.Append(""));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.ReadFile("Hall.QVZ.tmp"), std::string("first\r\n\0b", 9));
}

TEST(WholeFileWriter, WholeContentAtOnceReplacesOldContentAndFailsWithTheSystemsReason)
{
    TempDataFolder folder;
    const std::string path = folder.WriteFile("Hall.QVZ.tmp", "old content that is longer");
    EXPECT_TRUE(platform::file::WriteWholeFile(path, std::string_view("new\0\r\n", 6)));
    EXPECT_EQ(folder.ReadFile("Hall.QVZ.tmp"), std::string("new\0\r\n", 6));

    const platform::file::FileResult missing =
        platform::file::WriteWholeFile(folder.PathOf("missing/Hall.QVZ.tmp"), "bytes");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.reason, std::strerror(ENOENT));
}

TEST(WholeFileWriter, FileThatCannotBeMadeGivesTheSystemsReason)
{
    TempDataFolder folder;
    platform::file::WholeFileWriter file(folder.PathOf("missing/Hall.QVZ.tmp"));
    EXPECT_FALSE(file.Append("bytes"));
    const platform::file::FileResult result = file.Close();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, std::strerror(ENOENT));
}

}  // namespace

namespace {

bool IsSymbolicLink(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_symlink(path, error);
}

}  // namespace

TEST(AtomicWriter, ATargetThatIsALinkWritesTheFileItNamesAndBacksThatFileUp)
{
    TempDataFolder folder;
    folder.WriteFile("shared/Room.QVZ", "room 1");
    // Link.QVZ -> shared/Room.QVZ (relative), Chain.QVZ -> Link.QVZ (absolute): both lead to Room.
    std::filesystem::create_symlink("shared/Room.QVZ", folder.PathOf("Link.QVZ"));
    std::filesystem::create_symlink(folder.PathOf("Link.QVZ"), folder.PathOf("Chain.QVZ"));
    // The backup is named from the file really replaced, as the project's save names it.
    WriteOptions options;
    std::vector<std::string> askedFor;
    options.backupPathFor = [&](const std::string& replaced) {
        askedFor.push_back(replaced);
        return replaced.substr(0, replaced.rfind('.')) + ".BAK";
    };

    const auto plain = WriteFileReplacing(folder.PathOf("Link.QVZ"), "room 2", options);
    ASSERT_TRUE(plain) << plain.reason;
    EXPECT_EQ(plain.backupReason, "");
    EXPECT_EQ(folder.ReadFile("shared/Room.QVZ"), "room 2");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Link.QVZ")));
    ASSERT_EQ(askedFor.size(), 1u);
    EXPECT_EQ(std::filesystem::canonical(askedFor[0]), std::filesystem::canonical(folder.PathOf("shared/Room.QVZ")));
    EXPECT_EQ(plain.backupPath, askedFor[0].substr(0, askedFor[0].rfind('.')) + ".BAK");
    EXPECT_FALSE(IsSymbolicLink(folder.PathOf("shared/Room.BAK")));
    EXPECT_EQ(folder.ReadFile("shared/Room.BAK"), "room 1");

    const auto filled = platform::file::WriteFileReplacingWith(
        folder.PathOf("Chain.QVZ"),
        [](const std::string& tempPath) { return platform::file::WriteWholeFile(tempPath, "room 3"); }, options);
    ASSERT_TRUE(filled) << filled.reason;
    EXPECT_EQ(folder.ReadFile("shared/Room.QVZ"), "room 3");
    EXPECT_EQ(folder.ReadFile("shared/Room.BAK"), "room 2");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Chain.QVZ")));
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Link.QVZ")));

    ASSERT_TRUE(CopyFileReplacing(folder.PathOf("shared/Room.BAK"), folder.PathOf("Chain.QVZ")));
    EXPECT_EQ(folder.ReadFile("shared/Room.QVZ"), "room 2");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Chain.QVZ")));
    // No temporary file stays beside the links or the file, and no backup beside the links.
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")),
              (std::vector<std::string>{"Chain.QVZ", "Link.QVZ", "shared"}));
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("shared")), (std::vector<std::string>{"Room.BAK", "Room.QVZ"}));
}

TEST(AtomicWriter, ALinkThatPointsNowhereMakesTheFileItNamesAndACircleIsRefused)
{
    TempDataFolder folder;
    folder.MakeFolder("shared");
    std::filesystem::create_symlink("shared/New.QVZ", folder.PathOf("New.QVZ"));
    ASSERT_TRUE(WriteFileReplacing(folder.PathOf("New.QVZ"), "made"));
    EXPECT_EQ(folder.ReadFile("shared/New.QVZ"), "made");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("New.QVZ")));

    std::filesystem::create_symlink("B", folder.PathOf("A"));
    std::filesystem::create_symlink("A", folder.PathOf("B"));
    const auto circle = WriteFileReplacing(folder.PathOf("A"), "x");
    EXPECT_FALSE(circle);
    EXPECT_EQ(circle.reason, std::strerror(ELOOP));
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("A")));
}

// A write-protected file in a folder anyone may write: the rename alone would replace it. Who
// may write the file decides, as for a plain write: an ordinary user is refused, the superuser
// (for whom the mode bits are no obstacle) is not.
TEST(AtomicWriter, AFileTheUserMayNotWriteIsRefusedEvenInAWritableFolder)
{
    TempDataFolder folder;
    const std::string dir = folder.MakeFolder("open");
    const std::string path = folder.WriteFile("open/Hall.QVZ", "old");
    const std::string source = folder.WriteFile("Source", "copied");
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(dir.c_str(), 0777);
    ::chmod(path.c_str(), 0444);

    const std::string failure = RunWithoutRootRights([&]() -> std::string {
        WriteOptions options;
        options.backupPath = folder.PathOf("open/Hall.BAK");
        const auto result = WriteFileReplacing(path, "new", options);
        if (result) {
            return "a write-protected file was replaced";
        }
        if (result.reason != std::strerror(EACCES)) {
            return "reason: " + result.reason;
        }
        if (result.created) {
            return "the refusal came after a file was made";
        }
        const auto copied = CopyFileReplacing(source, path);
        return copied ? "a copy replaced a write-protected file" : "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(folder.ReadFile("open/Hall.QVZ"), "old");
    EXPECT_EQ(testsupport::SortedNames(dir), std::vector<std::string>{"Hall.QVZ"});

    // The program's own user: written when it may write the file (the superuser), else refused.
    const bool superuser = ::geteuid() == 0;
    const auto own = WriteFileReplacing(path, "new");
    EXPECT_EQ(own.ok, superuser) << own.reason;
    EXPECT_EQ(folder.ReadFile("open/Hall.QVZ"), superuser ? "new" : "old");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    ::chmod(dir.c_str(), 0755);
}

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool HasFileEndingWith(const std::string& root, const std::string& ending)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().filename().string().ends_with(ending)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Making a folder path in a team's folder (0775): the missing folders are made one inside the
// other, and the last one is held. Where a folder of the path is a link, the folders are made where
// it points only when the rule follows it (the user's own link); through another user's link
// nothing is made, and the reason says why.
TEST(AtomicWriter, MakingAFolderPathMakesNothingThroughAnotherUsersLink)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        bool link;
        uid_t linkOwner;
        bool made;
    };
    const Case cases[] = {
        {"no link on the way", false, 0, true},
        {"the user's own link on the way", true, 0, true},
        {"another user's link on the way", true, NobodyUid(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place(0775);
        const std::string team = place.shared;
        if (c.link) {
            SharedAndPrivate::Plant(place.secret, team + "/2026", c.linkOwner);
        }
        platform::file::HeldFolder held;
        const platform::file::FileResult made = platform::file::MakeFolderPath(team + "/2026/Lobby/Proj", held);
        const std::string where = (c.link ? place.secret : team + "/2026") + "/Lobby/Proj";
        if (c.made) {
            ASSERT_TRUE(made) << made.reason;
            struct stat heldStatus {};
            struct stat madeStatus {};
            ASSERT_EQ(::fstat(held.Fd(), &heldStatus), 0);
            ASSERT_EQ(::stat(where.c_str(), &madeStatus), 0);
            EXPECT_EQ(heldStatus.st_ino, madeStatus.st_ino);
        } else {
            EXPECT_FALSE(made);
            EXPECT_EQ(made.reason, PlantedLinkReason(team + "/2026"));
            EXPECT_EQ(held.Fd(), -1);
            EXPECT_TRUE(std::filesystem::is_empty(place.secret));
        }
    }
}

// Another user makes a link named like the user's project that leads to a private file of the
// user's, in a folder he may write (a team's folder its group may write, one anyone but its group
// may write, /tmp with its sticky bit, her own folder she shares with him by an access list) or in
// one whose rights seem to keep him out (the system may hide what lets him in). Following it would
// replace that file, and the backup (a second name of the old file) would then lie in the shared
// folder for the other user to read. A link is followed only when it belongs to the user or to the
// superuser, whatever the folder's rights: the link of the folder's owner (a member who made the
// team's folder) is refused like any other user's; else nothing is written.
TEST(AtomicWriter, ALinkIsFollowedOnlyWhenItIsTheUsersOrTheSuperusersWhateverTheFoldersRights)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const uid_t nobody = NobodyUid();
    // A third user, neither the user (the superuser here) nor the folder's owner (nobody).
    const uid_t another = nobody == 4242 ? 4343 : 4242;
    struct Folder {
        const char* name;
        mode_t mode;
        // The user's own, of her own group; else nobody's, of the team's group.
        bool hers = false;
        // The third user may write it by its access list (user:<another>:rwx).
        bool accessList = false;
    };
    const Folder folders[] = {
        {"a team's folder its group may write (0775)", 0775},
        {"a folder anyone but its group may write (0757)", 0757},
        {"a sticky folder anyone may write (1777)", 01777},
        {"a folder only its owner may write (0755)", 0755},
        {"her own folder (0770) she shares with another user by an access list", 0770, true, true},
        {"her own folder (0755) that only she may write", 0755, true},
    };
    struct Owner {
        const char* name;
        uid_t uid;
        bool othersLink;
    };
    struct Case {
        std::string name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
        bool accessList;
    };
    std::vector<Case> cases;
    for (const Folder& f : folders) {
        const uid_t folderOwner = f.hers ? 0 : nobody;
        const Owner owners[] = {
            {"the user's own link", 0, false},
            {"the folder owner's link", folderOwner, folderOwner != ::geteuid()},
            {"another user's link", another, true},
        };
        for (const Owner& o : owners) {
            cases.push_back(
                {std::string(o.name) + " in " + f.name, f.mode, folderOwner, o.uid, !o.othersLink, f.accessList});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place(c.folderMode, c.folderOwner);
        TempDataFolder& folder = place.folder;
        const std::string& shared = place.shared;
        const std::string& secret = place.secret;
        if (c.accessList) {
            ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
            ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
            ASSERT_TRUE(testsupport::GrantByAccessList(shared, another, 07)) << std::strerror(errno);
        }
        const std::string important = folder.WriteFile("private/important.txt", "the user's own text");
        ::chmod(important.c_str(), 0644);
        const std::string link = shared + "/Notes.QVZ";
        SharedAndPrivate::Plant(important, link, c.linkOwner);

        WriteOptions options;
        options.backupPathFor = [](const std::string& replaced) {
            return replaced.substr(0, replaced.rfind('.')) + ".BAK";
        };
        const auto result = WriteFileReplacing(link, "the project", options);
        EXPECT_TRUE(IsSymbolicLink(link));
        if (c.followed) {
            ASSERT_TRUE(result) << result.reason;
            EXPECT_EQ(ReadBytes(important), "the project");
            // The backup lies beside the file it keeps, in the private folder.
            EXPECT_EQ(result.backupPath, secret + "/important.BAK");
            EXPECT_EQ(ReadBytes(secret + "/important.BAK"), "the user's own text");
            EXPECT_EQ(testsupport::SortedNames(shared), std::vector<std::string>{"Notes.QVZ"});
        } else {
            EXPECT_FALSE(result);
            EXPECT_FALSE(result.created);
            EXPECT_NE(result.reason.find("another user"), std::string::npos) << result.reason;
            EXPECT_EQ(ReadBytes(important), "the user's own text");
            EXPECT_EQ(result.backupPath, "");
            EXPECT_EQ(testsupport::SortedNames(shared), std::vector<std::string>{"Notes.QVZ"});
            EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"important.txt"});
            EXPECT_FALSE(HasFileEndingWith(folder.Root(), ".BAK"));
            // A plain copy is refused the same way.
            EXPECT_FALSE(CopyFileReplacing(folder.WriteFile("source", "copied"), link));
            EXPECT_EQ(ReadBytes(important), "the user's own text");
        }
    }
}

// Her folder (0770, of her own group) that she shares with a member by an access list, as she
// works in it through a view that shows no extended attributes (a FUSE view; NFS and SMB shares with
// lists of their own look the same): nothing shows that he may write it. His link at her project's
// name, to her private thesis, is not followed all the same: a link is followed only where it is
// hers, the superuser's or the folder owner's. Her own link there is followed as before.
TEST(AtomicWriter, AMembersLinkIsNotFollowedWhereTheSystemHidesWhoMayWriteTheFolder)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const testsupport::FuseMount view(testsupport::FuseMount::Bindfs, {"--xattr-none"});
    if (!view.Mounted()) {
        GTEST_SKIP() << view.Reason();
    }
    const std::string backing = view.Shown() + "/hers";
    ASSERT_EQ(::mkdir(backing.c_str(), 0770), 0);
    if (!testsupport::ShareHerFolderWithAMember(backing, 0770)) {
        GTEST_SKIP() << "the file system of " << backing << " keeps no access lists: " << std::strerror(errno);
    }
    // The view hides the list.
    EXPECT_LT(::getxattr(view.PathOf("hers").c_str(), "system.posix_acl_access", nullptr, 0), 0);
    TempDataFolder folder;
    const std::string thesis = folder.WriteFile("private/thesis.txt", "her thesis");
    ::chmod(folder.PathOf("private").c_str(), 0700);
    // Each link under a name of its own: the view may keep what it showed of a name for a while.
    const struct {
        const char* name;
        const char* project;
        uid_t owner;
        bool followed;
    } cases[] = {
        {"the member's link", "Demo.QVZ", NobodyUid(), false},
        {"her own link", "Hall.QVZ", ::geteuid(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = backing + "/" + c.project;
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, link, c.owner));
        const auto saved = WriteFileReplacing(view.PathOf("hers/" + std::string(c.project)), "her project");
        EXPECT_TRUE(IsSymbolicLink(link));
        if (c.followed) {
            EXPECT_TRUE(saved) << saved.reason;
            EXPECT_EQ(ReadBytes(thesis), "her project");
            folder.WriteFile("private/thesis.txt", "her thesis");
        } else {
            EXPECT_FALSE(saved);
            EXPECT_NE(saved.reason.find("another user"), std::string::npos) << saved.reason;
            EXPECT_EQ(ReadBytes(thesis), "her thesis");
        }
    }
}

// A member of the team renames the user's project folder in the team's folder (0775) away and makes
// a real folder of his own under its name (0755, or 2775 as the team's folders are), with his link
// in it to a private file or folder of the user's. In his own folder he is the owner, but he could
// have put that folder on the road: no link of his there or below it is followed, for a write, a
// read or a folder made, while the user's own link and the superuser's are followed as before. Nor
// is the link of the team folder's own owner in a folder of his, or a member's link in a folder
// that stands in no folder others may write: only the user's links and the superuser's are
// followed, wherever they stand. A member's folder without links is written and read as before.
TEST(AtomicWriter, ALinkInAMembersFolderPutInAFolderOthersMayWriteIsNotFollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to other users needs the superuser's rights";
    }
    const uid_t nobody = NobodyUid();
    const uid_t member = nobody == 4242 ? 4343 : 4242;
    const uid_t teamOwner = nobody == 4444 ? 4545 : 4444;
    struct Case {
        const char* name;
        uid_t user;       // who writes and reads: the superuser, or nobody (an everyday user)
        mode_t teamMode;  // the team's folder, owned by teamOwner
        uid_t projOwner;  // the folder "Proj" in it
        mode_t projMode;
        uid_t linkOwner;  // the links in "Proj" (or in "Proj/Deeper")
        bool deeper;      // the links stand one folder further down, in a folder of the member's
        bool followed;
        // The folder that holds them stands in no folder others may write: by its full path the
        // refusal names it only as another user's.
        bool inNoSharedFolder = false;
    };
    const Case cases[] = {
        {"the member's link in his folder (0755)", 0, 0775, member, 0755, member, false, false},
        {"the member's link in his folder (2775)", 0, 0775, member, 02775, member, false, false},
        {"the member's link in a folder below his folder", 0, 0775, member, 0755, member, true, false},
        {"the member's link in his folder in a sticky folder (1777)", 0, 01777, member, 0755, member, false, false},
        {"the user's own link in the member's folder", 0, 0775, member, 0755, 0, false, true},
        // An everyday user: her own link and the superuser's are followed, each on its own row, so
        // that a rule that followed only one of them fails the other.
        {"an everyday user's own link in the member's folder", nobody, 0775, member, 0755, nobody, false, true},
        {"the superuser's link in the member's folder, for an everyday user", nobody, 0775, member, 0755, 0, false,
         true},
        {"the member's link in his folder, for an everyday user", nobody, 0775, member, 0755, member, false, false},
        {"the team folder owner's link in his own folder", 0, 0775, teamOwner, 0755, teamOwner, false, false, true},
        {"the member's link in his folder in a folder only its owner may write", 0, 0755, member, 0755, member, false,
         false, true},
    };
    // Each case is tried by the full paths and by paths relative to the folder that holds the
    // links, standing in it as a shell that went there would (PWD names the path it took): they are
    // judged as by the full paths, but a folder of another user's that the user stands in stays his.
    for (const bool relative : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (relative ? ", relative paths" : ", full paths"));
            SharedAndPrivate place(c.teamMode, teamOwner);
            const std::string thesis = place.folder.WriteFile("private/thesis.txt", "the user's own text");
            ASSERT_EQ(::chown(place.secret.c_str(), c.user, 0), 0);
            ASSERT_EQ(::chown(thesis.c_str(), c.user, 0), 0);
            const std::string proj = place.folder.MakeFolder("shared/Proj");
            std::string links = proj;
            if (c.deeper) {
                links = place.folder.MakeFolder("shared/Proj/Deeper");
                ASSERT_EQ(::chown(links.c_str(), member, 0), 0);
            }
            ASSERT_EQ(::chown(proj.c_str(), c.projOwner, 0), 0);
            ASSERT_EQ(::chmod(proj.c_str(), c.projMode), 0);
            SharedAndPrivate::Plant(thesis, links + "/Project.xml", c.linkOwner);
            SharedAndPrivate::Plant(place.secret, links + "/Pictures", c.linkOwner);
            const std::string plain = place.folder.WriteFile(
                std::string(c.deeper ? "shared/Proj/Deeper" : "shared/Proj") + "/Page1.xml", "the member's page");
            ASSERT_EQ(::chown(plain.c_str(), member, 0), 0);
            const std::string in = relative ? std::string() : links + "/";
            const bool followed = c.followed;
            std::optional<testsupport::StandingIn> standing;
            if (relative) {
                standing.emplace(links, links);
                ASSERT_TRUE(standing->Entered()) << std::strerror(errno);
            }

            platform::file::WriteResult written;
            platform::file::FileResult readThrough;
            platform::file::FileResult made;
            std::string read;
            {
                std::optional<testsupport::EffectivelyNobody> asUser;
                if (c.user != 0) {
                    asUser.emplace();
                    ASSERT_TRUE(asUser->Dropped());
                }
                written = WriteFileReplacing(in + "Project.xml", "the project");
                readThrough = platform::file::ReadFileBytes(in + "Project.xml", 1024, read);
                platform::file::HeldFolder held;
                made = platform::file::MakeFolderPath(in + "Pictures/Widget_img", held);
            }
            standing.reset();
            if (followed) {
                ASSERT_TRUE(written) << written.reason;
                EXPECT_TRUE(readThrough) << readThrough.reason;
                EXPECT_EQ(read, "the project");
                EXPECT_TRUE(made) << made.reason;
                EXPECT_TRUE(std::filesystem::is_directory(place.secret + "/Widget_img"));
            } else {
                // Named from the folder that holds them, where she stands, that folder is judged as
                // one another user may have carried there from a shared folder.
                const std::string how =
                    !relative && c.inNoSharedFolder
                        ? " is a link that another user made in a folder of another user's; it is not followed"
                        : " is a link that another user made in a folder of another user's inside a shared "
                          "folder; it is not followed";
                EXPECT_FALSE(written);
                // The file's own name is the link: the reason calls it "It", as for every such link.
                EXPECT_EQ(written.reason, "It" + how + ", and nothing was written");
                EXPECT_FALSE(readThrough);
                EXPECT_EQ(readThrough.reason, "It" + how + ", and the file was not read");
                EXPECT_EQ(read, "");
                EXPECT_FALSE(made);
                EXPECT_EQ(made.reason, in + "Pictures" + how + ", and nothing was written");
                EXPECT_EQ(ReadBytes(thesis), "the user's own text");
                EXPECT_EQ(testsupport::SortedNames(place.secret), std::vector<std::string>{"thesis.txt"});
            }
            // A file of the member's (no link) is written and read as before (by the superuser,
            // who may write in his folder).
            if (c.user == 0) {
                EXPECT_TRUE(WriteFileReplacing(plain, "the user's page")) << plain;
                EXPECT_TRUE(platform::file::ReadFileBytes(plain, 1024, read));
                EXPECT_EQ(read, "the user's page");
            }
        }
    }
}

namespace {

// What another member of the team may do while the user saves in the team's folder: he renames a
// link of his own to the user's private thesis over every name in the folder but `keep` (the
// target's), so over the save's temporary file as soon as it stands there. A folder he meets he
// tries to reach into: he lists it, and renames his link over the name `inside` in it (the save's
// temporary file's). Run as that member (nobody).
struct MembersRound {
    // "" when he could look into the folder, else why not.
    std::string failure;
    // Every name he tried.
    std::vector<std::string> tried;
    // Each folder among them, and how his steps into it ended: errno values, 0 when one worked.
    struct Reach {
        std::string name;
        int listing = 0;
        int renaming = 0;
    };
    std::vector<Reach> folders;
};

MembersRound RenameHisLinkOverEveryName(const std::string& folder, const std::string& keep, const std::string& thesis,
                                        const std::string& inside)
{
    // The member tells what he met one line each ("tried <name>", "folder <name> <listing>
    // <renaming>", "failure <why>"), the parts parted by tabs.
    const std::string told = testsupport::RunWithoutRootRights([&]() -> std::string {
        std::string lines;
        int made = 0;
        std::error_code listError;
        for (const auto& entry : std::filesystem::directory_iterator(folder, listError)) {
            const std::string name = entry.path().filename().string();
            if (name == keep || name.starts_with(".his")) {
                continue;
            }
            lines += "tried\t" + name + "\n";
            const std::string link = folder + "/.his" + std::to_string(made++);
            if (::symlink(thesis.c_str(), link.c_str()) != 0) {
                return lines + "failure\tcannot make his link: " + std::strerror(errno) + "\n";
            }
            struct stat met {};
            if (::lstat((folder + "/" + name).c_str(), &met) == 0 && S_ISDIR(met.st_mode)) {
                DIR* listed = ::opendir((folder + "/" + name).c_str());
                const int listing = listed != nullptr ? 0 : errno;
                if (listed != nullptr) {
                    ::closedir(listed);
                }
                const int renaming =
                    ::rename(link.c_str(), (folder + "/" + name + "/" + inside).c_str()) == 0 ? 0 : errno;
                lines += "folder\t" + name + "\t" + std::to_string(listing) + "\t" + std::to_string(renaming) + "\n";
            } else {
                (void)::rename(link.c_str(), (folder + "/" + name).c_str());
            }
            // His link that took no name is taken away again.
            ::unlink(link.c_str());
        }
        return listError ? lines + "failure\tcannot list: " + listError.message() + "\n" : lines;
    });
    MembersRound round;
    std::istringstream lines(told);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> parts;
        std::istringstream fields(line);
        for (std::string part; std::getline(fields, part, '\t');) {
            parts.push_back(part);
        }
        if (parts.size() == 2 && parts[0] == "tried") {
            round.tried.push_back(parts[1]);
        } else if (parts.size() == 4 && parts[0] == "folder") {
            round.folders.push_back({parts[1], std::stoi(parts[2]), std::stoi(parts[3])});
        } else {
            round.failure += (parts.size() == 2 && parts[0] == "failure" ? parts[1] : line) + "\n";
        }
    }
    return round;
}

// Whether `name` is the shape of a save's private folder beside the target `target`: ".<target>~"
// and six letters or digits.
bool IsPrivateFolderNameOf(const std::string& target, const std::string& name)
{
    const std::string prefix = "." + target + "~";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char letter) { return std::isalnum(letter) != 0; });
}

}  // namespace

// A save in a folder the team may write: another member who watches the folder renames his link
// to the user's private thesis over the save's temporary file, while the maker fills it by its
// path (before it opens it) and again once it is filled, right before it takes the target's place. Neither reaches
// the thesis nor puts his link in place of the user's file: the temporary file stands where he
// cannot reach it. The save goes through, the project holds the new bytes as a file of its own,
// and nothing of the save is left in the folder.
TEST(AtomicWriter, ASaveInATeamsFolderCannotBeTakenOverByAMembersLinkRenamedOverItsTemporaryFile)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's acts need the superuser's rights to take his user";
    }
    struct Case {
        const char* name;
        mode_t teamMode;
        gid_t teamGroup;
        bool withBackup;
    };
    const Case cases[] = {
        {"a folder the team's group may write (2775)", 02775, testsupport::NobodyGid(), false},
        {"a folder anyone may write, not sticky (0777)", 0777, 0, false},
        {"a folder the team's group may write, with a backup beside the project", 02775, testsupport::NobodyGid(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place(c.teamMode, 0);
        ASSERT_EQ(::chown(place.shared.c_str(), 0, c.teamGroup), 0);
        ASSERT_EQ(::chmod(place.shared.c_str(), c.teamMode), 0);
        const std::string thesis = place.folder.WriteFile("private/thesis.txt", "the user's own text");
        const std::string project = place.folder.WriteFile("shared/Demo.QVZ", "version 1");
        WriteOptions options;
        if (c.withBackup) {
            options.backupPath = place.shared + "/Demo.BAK";
        }
        std::optional<MembersRound> whileFilled;
        std::optional<MembersRound> beforePlaced;
        // The temporary file's name, and the name of the folder it stands in, as it is reached
        // through the folder the save holds.
        std::string temporary;
        std::string temporaryFolder;
        options.mayReplace = [&](int, const std::string&) {
            beforePlaced = RenameHisLinkOverEveryName(place.shared, "Demo.QVZ", thesis, temporary);
            return true;
        };
        const auto written = platform::file::WriteFileReplacingWith(
            project,
            [&](const std::string& tempPath) {
                const std::filesystem::path reached(tempPath);
                temporary = reached.filename();
                std::error_code unknown;
                temporaryFolder = std::filesystem::read_symlink(reached.parent_path(), unknown).filename();
                whileFilled = RenameHisLinkOverEveryName(place.shared, "Demo.QVZ", thesis, temporary);
                return platform::file::WriteWholeFile(tempPath, "version 2, whole");
            },
            options);
        // Both times he met the save's private folder, the one that holds its temporary file, and
        // could neither list it nor put his link in the temporary file's place in it.
        for (const auto& [when, round] : {std::pair{"while it was filled", &whileFilled},
                                          std::pair{"before it took the project's place", &beforePlaced}}) {
            SCOPED_TRACE(when);
            ASSERT_TRUE(round->has_value()) << "he did not come";
            const MembersRound& met = **round;
            EXPECT_EQ(met.failure, "");
            std::vector<std::string> privateFolders;
            std::copy_if(met.tried.begin(), met.tried.end(), std::back_inserter(privateFolders),
                         [](const std::string& name) { return IsPrivateFolderNameOf("Demo.QVZ", name); });
            EXPECT_EQ(privateFolders, std::vector<std::string>{temporaryFolder}) << ::testing::PrintToString(met.tried);
            ASSERT_EQ(met.folders.size(), privateFolders.size());
            for (const MembersRound::Reach& reach : met.folders) {
                EXPECT_TRUE(IsPrivateFolderNameOf("Demo.QVZ", reach.name)) << reach.name;
                EXPECT_EQ(reach.listing, EACCES) << reach.name;
                EXPECT_EQ(reach.renaming, EACCES) << reach.name;
            }
        }
        ASSERT_TRUE(written) << written.reason;
        EXPECT_EQ(written.backupReason, "");
        EXPECT_EQ(ReadBytes(thesis), "the user's own text");
        struct stat info {};
        ASSERT_EQ(::lstat(project.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(ReadBytes(project), "version 2, whole");
        std::vector<std::string> expected{"Demo.QVZ"};
        if (c.withBackup) {
            EXPECT_EQ(ReadBytes(place.shared + "/Demo.BAK"), "version 1");
            expected.insert(expected.begin(), "Demo.BAK");
        }
        // What stands in the folder besides: his links where he could rename them, none of the
        // save's own.
        std::vector<std::string> left;
        for (const std::string& name : testsupport::SortedNames(place.shared)) {
            struct stat entry {};
            ASSERT_EQ(::lstat((place.shared + "/" + name).c_str(), &entry), 0);
            if (!(S_ISLNK(entry.st_mode) && entry.st_uid == NobodyUid())) {
                left.push_back(name);
            }
        }
        EXPECT_EQ(left, expected);
    }
}

// On a file system that cannot lock a folder (some network file systems), a save in a folder the
// team may write still goes through, its private folder held unlocked, and leaves nothing behind.
TEST(AtomicWriter, ASaveInATeamsFolderGoesThroughWhereFoldersCannotBeLocked)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
    g_folderLocksRefused = 0;
    g_folderLocksFail = true;
    const auto written = WriteFileReplacing(project, "version 2");
    g_folderLocksFail = false;
    EXPECT_GT(g_folderLocksRefused, 0) << "the save never tried to lock a folder";
    ASSERT_TRUE(written) << written.reason;
    EXPECT_EQ(ReadBytes(project), "version 2");
    EXPECT_EQ(testsupport::SortedNames(team), std::vector<std::string>{"Demo.QVZ"});
}

// The same rule for a link on the way to the file: in a sticky shared folder another user makes
// "evil" a link to the user's private folder, and the user saves as "<shared>/evil/Notes.QVZ".
// Following it would replace the private file. Such a link is refused wherever it is met: as a
// folder of the path, inside where a link of the user's own points, and on the way to where the
// file's own link points; also for files that replace a link of their name. The user's own link
// there is followed, and the backup lies beside the file it keeps.
TEST(AtomicWriter, AFolderLinkPlantedByAnotherUserInASharedStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        const char* written;  // relative to the test's folder
        uid_t linkOwner;
        bool replaceLink;
        bool followed;
    };
    const uid_t nobody = NobodyUid();
    const Case cases[] = {
        {"another user's link as a folder of the path", "shared/evil/Notes.QVZ", nobody, false, false},
        {"another user's link inside where the user's own link points", "mine/Notes.QVZ", nobody, false, false},
        {"another user's link on the way to where the file's link points", "Project.QVZ", nobody, false, false},
        {"another user's link, for a file that replaces a link of its name", "shared/evil/Notes.QVZ", nobody, true,
         false},
        {"the user's own link as a folder of the path", "shared/evil/Notes.QVZ", 0, false, true},
        {"the user's own link inside where the user's own link points", "mine/Notes.QVZ", 0, false, true},
        {"the user's own link on the way to where the file's link points", "Project.QVZ", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place;
        TempDataFolder& folder = place.folder;
        const std::string& shared = place.shared;
        const std::string& secret = place.secret;
        const std::string notes = folder.WriteFile("private/Notes.QVZ", "the user's own text");
        const std::string evil = shared + "/evil";
        SharedAndPrivate::Plant(secret, evil, c.linkOwner);
        // The user's own links in the user's own folder: one to the shared folder's link, one
        // to the file through it.
        std::filesystem::create_symlink(evil, folder.PathOf("mine"));
        std::filesystem::create_symlink("shared/evil/Notes.QVZ", folder.PathOf("Project.QVZ"));

        WriteOptions options;
        options.replaceLink = c.replaceLink;
        options.backupPathFor = [](const std::string& replaced) {
            return replaced.substr(0, replaced.rfind('.')) + ".BAK";
        };
        const auto result = WriteFileReplacing(folder.PathOf(c.written), "the project", options);
        if (c.followed) {
            ASSERT_TRUE(result) << result.reason;
            EXPECT_EQ(ReadBytes(notes), "the project");
            EXPECT_EQ(ReadBytes(secret + "/Notes.BAK"), "the user's own text");
            EXPECT_EQ(testsupport::SortedNames(secret), (std::vector<std::string>{"Notes.BAK", "Notes.QVZ"}));
        } else {
            EXPECT_FALSE(result);
            EXPECT_FALSE(result.created);
            EXPECT_EQ(result.reason, PlantedLinkReason(evil));
            EXPECT_EQ(ReadBytes(notes), "the user's own text");
            EXPECT_EQ(result.backupPath, "");
            EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"Notes.QVZ"});
            // A plain copy is refused the same way.
            EXPECT_FALSE(CopyFileReplacing(folder.WriteFile("source", "copied"), folder.PathOf(c.written)));
            EXPECT_EQ(ReadBytes(notes), "the user's own text");
        }
        EXPECT_EQ(testsupport::SortedNames(shared), std::vector<std::string>{"evil"});
        EXPECT_TRUE(IsSymbolicLink(evil));
        EXPECT_TRUE(IsSymbolicLink(folder.PathOf("mine")));
        EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Project.QVZ")));
    }
}

// The backup's way is walked by the same rule: the user keeps backups in "<shared>/bak", and
// another user makes that a link to a private folder of the user's holding an older backup of the
// same name. The save goes on, but no backup is made there and the reason says why; the user's
// own link there is followed.
TEST(AtomicWriter, ABackupFolderLinkPlantedByAnotherUserInASharedStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link as the backup folder", NobodyUid(), false},
        {"the user's own link as the backup folder", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place;
        TempDataFolder& folder = place.folder;
        const std::string& shared = place.shared;
        const std::string& secret = place.secret;
        const std::string kept = folder.WriteFile("private/Hall.BAK", "a backup the user keeps");
        const std::string project = folder.WriteFile("Hall.QVZ", "version 1");
        const std::string bak = shared + "/bak";
        SharedAndPrivate::Plant(secret, bak, c.linkOwner);

        WriteOptions options;
        options.backupPath = bak + "/Hall.BAK";
        const auto result = WriteFileReplacing(project, "version 2", options);
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(ReadBytes(project), "version 2");
        if (c.followed) {
            EXPECT_EQ(result.backupReason, "");
            EXPECT_EQ(ReadBytes(kept), "version 1");
        } else {
            EXPECT_EQ(result.backupReason, BackupPlantedLinkReason(bak));
            EXPECT_EQ(ReadBytes(kept), "a backup the user keeps");
        }
        EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"Hall.BAK"});
        EXPECT_EQ(testsupport::SortedNames(shared), std::vector<std::string>{"bak"});
    }
}

// The folders of the path are checked first and written in afterwards: another user who swaps a
// folder of the path for a link in between must not steer the write. In a sticky shared folder
// the user saves "<shared>/evil/Notes.QVZ", "evil" being a real folder of another user's; while
// the new content is made, that user renames "evil" to "moved" and puts in its place a link to
// the user's private folder, which holds a Notes.QVZ of its own. The write stays in the folder it
// checked: the new file lands there, now "<shared>/moved"; the backup keeps the file replaced
// there. A backup named beside the target is walked when it is made and meets the planted link:
// none is made, and the reason says why. Nothing is written in the private folder.
TEST(AtomicWriter, AFolderSwappedForAnotherUsersLinkWhileTheWriteRunsIsNotWrittenThrough)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        bool replaceLink;
        bool backupBeside;  // else in a folder of the user's own
    };
    const Case cases[] = {
        {"backup beside the target", false, true},
        {"backup in the user's own folder", false, false},
        {"a file that replaces a link of its name", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedAndPrivate place;
        TempDataFolder& folder = place.folder;
        const std::string& shared = place.shared;
        const std::string& secret = place.secret;
        const std::string notes = folder.WriteFile("private/Notes.QVZ", "the user's own text");
        const std::string evil = place.OthersFolder("evil");
        folder.WriteFile("shared/evil/Notes.QVZ", "version 1");
        const std::string moved = shared + "/moved";
        const std::string backups = folder.MakeFolder("backups");

        WriteOptions options;
        options.replaceLink = c.replaceLink;
        if (c.backupBeside) {
            options.backupPathFor = [](const std::string& replaced) {
                return replaced.substr(0, replaced.rfind('.')) + ".BAK";
            };
        } else {
            options.backupPath = backups + "/Notes.BAK";
        }
        bool swapped = false;
        const auto result = platform::file::WriteFileReplacingWith(
            evil + "/Notes.QVZ",
            [&](const std::string& tempPath) {
                swapped = place.SwapForPlantedLink(evil, moved);
                return platform::file::WriteWholeFile(tempPath, "version 2");
            },
            options);
        ASSERT_TRUE(swapped);
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(ReadBytes(notes), "the user's own text");
        EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"Notes.QVZ"});
        EXPECT_EQ(ReadBytes(moved + "/Notes.QVZ"), "version 2");
        if (c.backupBeside) {
            EXPECT_EQ(result.backupPath, evil + "/Notes.BAK");
            EXPECT_EQ(result.backupReason, BackupPlantedLinkReason(evil));
            EXPECT_EQ(testsupport::SortedNames(backups), std::vector<std::string>{});
        } else {
            EXPECT_EQ(result.backupPath, backups + "/Notes.BAK");
            EXPECT_EQ(result.backupReason, "");
            EXPECT_EQ(ReadBytes(backups + "/Notes.BAK"), "version 1");
        }
        EXPECT_EQ(testsupport::SortedNames(moved), std::vector<std::string>{"Notes.QVZ"});
        EXPECT_EQ(testsupport::SortedNames(shared), (std::vector<std::string>{"evil", "moved"}));
    }
}

// The same for the backup's folder: the user keeps backups in "<shared>/bak", a real folder of
// another user's, who swaps it during the write for a link to the user's private folder holding an
// older backup of the same name. The backup's folder is walked and held when the backup is made,
// after the content: the planted link is met there, no backup is made and the reason says why; the
// private backup keeps its bytes and the save itself goes through.
TEST(AtomicWriter, ABackupFolderSwappedForAnotherUsersLinkWhileTheWriteRunsGetsNoBackup)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    SharedAndPrivate place;
    TempDataFolder& folder = place.folder;
    const std::string& shared = place.shared;
    const std::string& secret = place.secret;
    const std::string kept = folder.WriteFile("private/Hall.BAK", "a backup the user keeps");
    const std::string project = folder.WriteFile("Hall.QVZ", "version 1");
    const std::string bak = place.OthersFolder("bak");
    const std::string moved = shared + "/moved";

    WriteOptions options;
    options.backupPath = bak + "/Hall.BAK";
    bool swapped = false;
    const auto result = platform::file::WriteFileReplacingWith(
        project,
        [&](const std::string& tempPath) {
            swapped = place.SwapForPlantedLink(bak, moved);
            return platform::file::WriteWholeFile(tempPath, "version 2");
        },
        options);
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(ReadBytes(project), "version 2");
    EXPECT_EQ(result.backupPath, bak + "/Hall.BAK");
    EXPECT_EQ(result.backupReason, BackupPlantedLinkReason(bak));
    EXPECT_EQ(ReadBytes(kept), "a backup the user keeps");
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"Hall.BAK"});
    EXPECT_EQ(testsupport::SortedNames(moved), std::vector<std::string>{});
}

// A file the program names and writes itself inside a project folder that came from elsewhere: a
// link of that name is replaced by the new file; what it pointed at is not touched.
TEST(AtomicWriter, ReplaceLinkPutsTheFileInThePlaceOfTheLinkAndLeavesItsTargetAlone)
{
    TempDataFolder folder;
    folder.MakeFolder("victim");
    const std::string notes = folder.WriteFile("victim/notes.txt", "private notes");
    ::chmod(notes.c_str(), 0600);
    folder.MakeFolder("project");
    const std::string pictures = folder.MakeFolder("project/Widget_img");
    const std::string picture = pictures + "/Plain_5_normal.png";
    std::filesystem::create_symlink("../../victim/notes.txt", picture);
    const std::string dangling = pictures + "/DFCForm_4.png";
    std::filesystem::create_symlink("../../victim/new.png", dangling);

    WriteOptions options;
    options.replaceLink = true;
    ASSERT_TRUE(WriteFileReplacing(picture, "PNG bytes", options));
    ASSERT_TRUE(WriteFileReplacing(dangling, "page PNG", options));
    EXPECT_FALSE(IsSymbolicLink(picture));
    EXPECT_FALSE(IsSymbolicLink(dangling));
    EXPECT_EQ(ReadBytes(picture), "PNG bytes");
    EXPECT_EQ(ReadBytes(dangling), "page PNG");
    EXPECT_EQ(ReadBytes(notes), "private notes");
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("victim")), std::vector<std::string>{"notes.txt"});
    struct stat info {};
    ASSERT_EQ(::stat(picture.c_str(), &info), 0);
    EXPECT_EQ(
        info.st_mode & 0777, 0666u & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }());
    EXPECT_EQ(testsupport::SortedNames(pictures), (std::vector<std::string>{"DFCForm_4.png", "Plain_5_normal.png"}));
    // A regular file is replaced as before; a node that is no file is still refused.
    ASSERT_TRUE(WriteFileReplacing(picture, "new PNG", options));
    EXPECT_EQ(ReadBytes(picture), "new PNG");
    ASSERT_EQ(::mkfifo(folder.PathOf("project/Widget_img/Fifo_1.png").c_str(), 0600), 0);
    EXPECT_FALSE(WriteFileReplacing(folder.PathOf("project/Widget_img/Fifo_1.png"), "x", options));
}

// A target that exists but is no regular file, reached directly or through a link: writing would
// replace the node (a pipe another program reads, a socket, a folder) with a file. It is refused
// with the reason and stays as it was; no temporary file is left.
TEST(AtomicWriter, ANodeThatIsNoRegularFileIsRefusedAndStaysAsItWas)
{
    TempDataFolder folder;
    const std::string fifo = folder.PathOf("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder.PathOf("sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    folder.MakeFolder("dir");
    std::filesystem::create_symlink("pipe", folder.PathOf("Pipe.QVZ"));
    std::filesystem::create_symlink(socketPath, folder.PathOf("Sock.QVZ"));
    std::filesystem::create_symlink("dir", folder.PathOf("Dir.QVZ"));

    struct Case {
        const char* path;
        const char* reasonHolds;
        mode_t type;
    };
    const Case cases[] = {
        {"pipe", "named pipe", S_IFIFO},  {"Pipe.QVZ", "named pipe", S_IFIFO}, {"sock", "socket", S_IFSOCK},
        {"Sock.QVZ", "socket", S_IFSOCK}, {"dir", "directory", S_IFDIR},       {"Dir.QVZ", "directory", S_IFDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteOptions options;
        options.backupPath = folder.PathOf("Node.BAK");
        const auto written = WriteFileReplacing(folder.PathOf(c.path), "bytes", options);
        EXPECT_FALSE(written);
        EXPECT_FALSE(written.created);
        EXPECT_NE(written.reason.find(c.reasonHolds), std::string::npos) << written.reason;
        EXPECT_FALSE(CopyFileReplacing(folder.WriteFile("source", "copied"), folder.PathOf(c.path)));
        ::unlink(folder.PathOf("source").c_str());
    }
    ::close(sock);
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Pipe.QVZ")));
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("")),
              (std::vector<std::string>{"Dir.QVZ", "Pipe.QVZ", "Sock.QVZ", "dir", "pipe", "sock"}));
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("dir")), std::vector<std::string>{});
}

namespace {

// On a file system that cannot lock folders, the private folder a killed save left in a folder the
// team may write (its temporary file still in it) is removed by the next save of the same file; a
// private folder of a save still running (held here) stays: its mark is locked while it runs.
TEST(AtomicWriter, WhereFoldersCannotBeLockedTheNextSaveRemovesWhatAKilledSaveLeftAndNothingARunningOneHolds)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
    g_folderLocksFail = true;
    const std::string killed = testsupport::FolderAKilledRunLeft(team + "/.Demo.QVZ~XXXXXX");
    ASSERT_FALSE(killed.empty());
    folder.WriteFile("team/" + std::filesystem::path(killed).filename().string() + "/.Demo.QVZ~0badc0de.tmp",
                     "unsaved bytes");
    const platform::file::HeldTempFolder running(team + "/.Demo.QVZ~XXXXXX");
    ASSERT_FALSE(running.Path().empty());
    const auto written = WriteFileReplacing(project, "version 2");
    g_folderLocksFail = false;
    ASSERT_TRUE(written) << written.reason;
    EXPECT_EQ(ReadBytes(project), "version 2");
    EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{running.Name(), "Demo.QVZ"}));
}

}  // namespace

namespace {

// A team's folder (2775) on a real FUSE mount, where a file unlinked while it is open stays under a
// hidden name until it is closed: a plain bindfs view, one that shows every folder 0770 or 0775
// ("--perms=g+rwX"), and a FAT file system. Saves there, with a backup, by the writer and by a maker
// that writes by a path, go through and leave nothing of theirs in the folder: no folder the save
// made, no hidden entry; so does a save called off before its file takes the target's place.
TEST(AtomicWriter, OnARealFuseMountASaveLeavesNothingOfItsOwnInTheFolder)
{
    const std::vector<testsupport::FuseShare> mounts = testsupport::TeamShares(true);
    int ran = 0;
    std::string notRun;
    for (const auto& m : mounts) {
        const testsupport::FuseMount share(m.kind, m.options);
        SCOPED_TRACE(share.Name());
        if (!share.Mounted()) {
            std::cout << share.Name() << " not run: " << share.Reason() << "\n";
            notRun += share.Name() + ": " + share.Reason() + "\n";
            continue;
        }
        ++ran;
        const std::string team = share.PathOf("team");
        ASSERT_EQ(::mkdir(team.c_str(), 0755), 0) << std::strerror(errno);
        (void)testsupport::MakeTeamFolder(team, 02775);  // FAT keeps no mode
        const std::string project = team + "/Demo.QVZ";
        ASSERT_TRUE(WriteFileReplacing(project, "version 1"));
        int version = 1;
        for (const bool byPath : {false, true}) {
            SCOPED_TRACE(byPath ? "written by a maker by its path" : "written by the writer");
            const std::string bytes = "version " + std::to_string(++version);
            WriteOptions options;
            options.backupPath = team + "/Demo.BAK";
            const auto written = byPath ? platform::file::WriteFileReplacingWith(
                                              project,
                                              [&bytes](const std::string& tempPath) {
                                                  return platform::file::WriteWholeFile(tempPath, bytes);
                                              },
                                              options)
                                        : WriteFileReplacing(project, bytes, options);
            ASSERT_TRUE(written) << written.reason;
            EXPECT_EQ(written.backupReason, "");
            EXPECT_EQ(ReadBytes(project), bytes);
            EXPECT_EQ(ReadBytes(team + "/Demo.BAK"), "version " + std::to_string(version - 1));
            EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{"Demo.BAK", "Demo.QVZ"}));
        }
        // A save the user calls off at the last step (the file changed on disk meanwhile) removes
        // its new file again, and leaves nothing either.
        WriteOptions cancelled;
        cancelled.mayReplace = [](int, const std::string&) { return false; };
        const auto called = WriteFileReplacing(project, "not to be written", cancelled);
        EXPECT_TRUE(called.cancelled);
        EXPECT_EQ(ReadBytes(project), "version " + std::to_string(version));
        EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{"Demo.BAK", "Demo.QVZ"}));
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << notRun;
    }
}

// A file system that keeps no permission bits of a file's own refuses every chmod of a file: a FAT
// stick, ENOSYS through FUSE, EPERM from the kernel's driver. A write that asks for exact bits (the
// packer's settings, 0600) makes its file and replaces it there all the same, and leaves nothing
// else.
TEST(AtomicWriter, AWriteThatAsksForExactBitsGoesThroughWhereEveryChmodOfAFileIsRefused)
{
    for (const int refusal : {ENOSYS, EPERM}) {
        SCOPED_TRACE(std::strerror(refusal));
        TempDataFolder folder;
        const std::string tool = folder.MakeFolder("tool");
        const testsupport::FileModeNotKept stick(tool, refusal);
        WriteOptions options;
        options.permissions = 0600;
        for (const char* bytes : {"[Zipfile]\r\nPackagename=touchpack\r\n", "[Zipfile]\r\nPackagename=again\r\n"}) {
            SCOPED_TRACE(bytes);
            const auto written = WriteFileReplacing(tool + "/Init.ini", bytes, options);
            ASSERT_TRUE(written) << written.reason;
            EXPECT_EQ(ReadBytes(tool + "/Init.ini"), bytes);
            EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{"Init.ini"});
        }
        EXPECT_GT(stick.ChmodsRefused(), 0) << "the write asked for no bits";
    }
}

// The same on a real FAT file system through fusefat (ENOSYS).
TEST(AtomicWriter, AWriteThatAsksForExactBitsGoesThroughOnARealFatFileSystem)
{
    const testsupport::FuseMount stick(testsupport::FuseMount::Fat);
    if (!stick.Mounted()) {
        GTEST_SKIP() << stick.Reason();
    }
    const std::string tool = stick.PathOf("tool");
    ASSERT_EQ(::mkdir(tool.c_str(), 0755), 0) << std::strerror(errno);
    const std::string settings = tool + "/Init.ini";
    WriteOptions options;
    options.permissions = 0600;
    for (const char* bytes : {"[Zipfile]\r\nPackagename=touchpack\r\n", "[Zipfile]\r\nPackagename=again\r\n"}) {
        SCOPED_TRACE(bytes);
        const auto written = WriteFileReplacing(settings, bytes, options);
        ASSERT_TRUE(written) << written.reason;
        EXPECT_EQ(ReadBytes(settings), bytes);
        EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{"Init.ini"});
    }
}

// Where no folder can be private (a share that shows every folder 0775), the temporary file stands
// beside the target in the team's folder, and a maker that writes by a path is handed the file
// itself, not its name there: another member who renames his link to the user's private thesis
// over that name before the maker writes gets nothing of hers written, and the save stops with
// the reason. His link stays where he put it; the project keeps its bytes.
TEST(AtomicWriter, WhereNoFolderCanBePrivateAMakerByPathWritesTheFileItselfNotAMembersLinkAtItsName)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's acts need the superuser's rights to take his user";
    }
    SharedAndPrivate place(02775, 0);
    ASSERT_EQ(::chown(place.shared.c_str(), 0, testsupport::NobodyGid()), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(place.shared, 02775));
    const std::string thesis = place.folder.WriteFile("private/thesis.txt", "the user's own text");
    const std::string project = place.folder.WriteFile("shared/Demo.QVZ", "version 1");
    const testsupport::FolderModeNotKept fileSystem(place.shared);
    std::optional<MembersRound> round;
    const auto written = platform::file::WriteFileReplacingWith(project, [&](const std::string& tempPath) {
        round = RenameHisLinkOverEveryName(place.shared, "Demo.QVZ", thesis, std::string());
        return platform::file::WriteWholeFile(tempPath, "version 2");
    });
    ASSERT_TRUE(round.has_value()) << "he did not come";
    EXPECT_EQ(round->failure, "");
    ASSERT_EQ(round->tried.size(), 1u) << ::testing::PrintToString(round->tried);
    EXPECT_TRUE(IsTemporaryFileNameOf("Demo.QVZ", round->tried[0])) << round->tried[0];
    EXPECT_EQ(ReadBytes(thesis), "the user's own text");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason, "Another user replaced the new file before it took its place, and nothing was written");
    EXPECT_EQ(ReadBytes(project), "version 1");
    struct stat his {};
    ASSERT_EQ(::lstat((place.shared + "/" + round->tried[0]).c_str(), &his), 0);
    EXPECT_TRUE(S_ISLNK(his.st_mode));
    EXPECT_EQ(his.st_uid, NobodyUid());
}

}  // namespace
