#include "platform/file/FolderLock.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderWalk.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FolderModeNotKept.h"
#include "tests/support/FreshFolderExchange.h"
#include "tests/support/FuseMount.h"
#include "tests/support/MadeFolderWatch.h"
#include "tests/support/OpenedFiles.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/StandingIn.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Set in a child that stands for a run killed while it removes its folder: the child ends at once
// right after it removed an entry of this name.
const char* g_endAfterRemoving = nullptr;
// Runs once, right after the next folder is made, with the folder that holds it and its name.
std::function<void(int parentFd, const char* name)> g_afterMakingFolder;

}  // namespace

// This test program is linked with "--wrap=unlinkat" and "--wrap=mkdirat": the file layer's removals
// and new folders come here, so that a test can act at the moment it needs without any timing.
extern "C" int __real_unlinkat(int folder, const char* name, int flags);
extern "C" int __wrap_unlinkat(int folder, const char* name, int flags)
{
    const int removed = __real_unlinkat(folder, name, flags);
    if (g_endAfterRemoving != nullptr && std::string_view(name) == g_endAfterRemoving) {
        ::_exit(0);
    }
    return removed;
}

namespace {

// The file layer's new folders come through tests/support/MadeFolderWatch.h ("--wrap=mkdirat").
const testsupport::MadeFolderWatch g_madeFolderWatch([](int folder, const char* name) {
    if (g_afterMakingFolder) {
        const auto run = std::move(g_afterMakingFolder);
        g_afterMakingFolder = nullptr;
        run(folder, name);
    }
});

}  // namespace

namespace {

using platform::file::HeldFolder;
using platform::file::HeldTempFolder;
using platform::file::IsTempFolderNameFrom;
using platform::file::IsTemporaryFileNameOf;
using testsupport::TempDataFolder;

// The names the tests' runs give what they make in their folders: pictures.
bool IsPicture(const std::string& name)
{
    return name.ends_with(".png");
}

TEST(FolderLock, OnlyTheNamesAPatternGivesAreTakenForItsFolders)
{
    struct Case {
        const char* name;
        bool fromPattern;
    };
    const Case cases[] = {
        {".saving-a1B2c3", true},   {".saving-000000", true}, {".saving-notes", false},
        {".saving-a1B2c3d", false}, {".saving-a1B2c", false}, {".saving-a1-2c3", false},
        {".saving-", false},        {"saving-a1B2c3", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTempFolderNameFrom(".saving-", c.name), c.fromPattern) << c.name;
    }
}

// A folder a running program holds stays; one a killed run left goes; folders of the user's stay,
// also one whose name the pattern could give, and so does a link.
TEST(FolderLock, OnlyUnheldFoldersThatCarryTheMarkAreRemoved)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    const HeldTempFolder running(parent + "/.saving-XXXXXX");
    ASSERT_FALSE(running.Path().empty());
    const std::string killed = testsupport::FolderAKilledRunLeft(parent + "/.saving-XXXXXX");
    ASSERT_FALSE(killed.empty());
    folder.WriteFile("pictures/" + std::filesystem::path(killed).filename().string() + "/B0_0_normal.png", "left");
    folder.WriteFile("pictures/.saving-notes/mine.txt", "the user's own");
    folder.WriteFile("pictures/.saving-photos/thesis.txt", "the user's own, named as the pattern could");
    folder.WriteFile("elsewhere/private.txt", "behind a link");
    std::filesystem::create_directory_symlink(folder.PathOf("elsewhere"), parent + "/.saving-Link01");
    const auto isOurs = [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); };
    HeldFolder held;
    ASSERT_TRUE(platform::file::HoldFolderPath(parent, held));

    EXPECT_TRUE(platform::file::HoldsUnheldFolder(held, isOurs));
    platform::file::RemoveUnheldFolders(held, isOurs, IsPicture);
    const std::string runningName = std::filesystem::path(running.Path()).filename().string();
    std::vector<std::string> left{".saving-Link01", ".saving-notes", ".saving-photos", runningName};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(testsupport::SortedNames(parent), left);
    EXPECT_EQ(folder.ReadFile("pictures/.saving-photos/thesis.txt"), "the user's own, named as the pattern could");
    EXPECT_EQ(folder.ReadFile("elsewhere/private.txt"), "behind a link");
    EXPECT_FALSE(platform::file::HoldsUnheldFolder(held, isOurs));
}

// A program's folder exchanged for a link to a folder of the user's while the program holds it:
// what the program does inside it (and its removal at the end) stays in the folder it made, and
// nothing is removed where the link points.
TEST(FolderLock, AFolderExchangedForALinkWhileHeldSteersNothing)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    folder.WriteFile("mine/thesis.txt", "chapter one");
    folder.WriteFile("mine/sub/holiday.png", "the beach");
    const auto before = testsupport::FolderSnapshot(folder.PathOf("mine"));
    std::filesystem::create_directory_symlink(folder.PathOf("mine"), parent + "/.other");
    std::string stagingPath;
    {
        HeldTempFolder held(parent + "/.saving-XXXXXX");
        ASSERT_FALSE(held.Path().empty());
        stagingPath = held.Path();
        ASSERT_TRUE(held.StillAtItsName());
        ASSERT_EQ(::renameat2(AT_FDCWD, held.Path().c_str(), AT_FDCWD, (parent + "/.other").c_str(), RENAME_EXCHANGE),
                  0);
        EXPECT_FALSE(held.StillAtItsName());
        ASSERT_TRUE(platform::file::WriteFileReplacingIn(held.Folder(), "Big_2_normal.png", "picture"));
        held.Made("Big_2_normal.png");
        EXPECT_EQ(folder.ReadFile("pictures/.other/Big_2_normal.png"), "picture");
        // The clean-up of leftovers meets a link at the folder's name and does not follow it either.
        HeldFolder parentHeld;
        ASSERT_TRUE(platform::file::HoldFolderPath(parent, parentHeld));
        platform::file::RemoveUnheldFolders(
            parentHeld, [&held](const std::string& name) { return name == held.Name(); }, IsPicture);
    }
    EXPECT_EQ(testsupport::FolderSnapshot(folder.PathOf("mine")), before);
    // The link stays where the folder was, and the folder the program made is emptied.
    EXPECT_TRUE(std::filesystem::is_symlink(stagingPath));
    EXPECT_TRUE(std::filesystem::is_empty(parent + "/.other"));
}

// A run killed as its folder of pictures is removed, right after it removed the folder's mark:
// the mark goes last, so no folder of pictures is left that no later run could tell for its own.
// The folder is listed with files after the mark, whatever order the file system lists names in
// (by a hash of the name, newest first, oldest first): a removal in the listed order would take
// the mark before them. The next run's clean-up leaves no folder that holds a file.
TEST(FolderLock, ARemovalCutAsItTakesTheMarkLeavesNoFolderOfFiles)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr const char* kMark = ".made-for-one-run";
        auto* made = new HeldTempFolder(parent + "/.saving-XXXXXX");
        const int fd = made->Folder().Fd();
        int written = 0;
        const auto writePicture = [&] {
            const std::string name = "P" + std::to_string(written++) + "_normal.png";
            made->Made(name);
            return platform::file::WriteFileReplacingIn(made->Folder(), name, "picture");
        };
        for (int i = 0; i < 6; ++i) {
            if (!writePicture()) {
                ::_exit(2);
            }
        }
        // The mark's entry made again after these pictures and before the next ones: a listing by
        // age has pictures on both sides of it.
        if (::renameat(fd, kMark, fd, ".mark-moved") != 0 || ::renameat(fd, ".mark-moved", fd, kMark) != 0) {
            ::_exit(4);
        }
        for (int i = 0; i < 6; ++i) {
            if (!writePicture()) {
                ::_exit(2);
            }
        }
        // A listing by a hash of the names has a picture after the mark once enough pictures are there.
        std::vector<std::string> listed;
        while (platform::file::ListNamesIn(fd, listed) == 0 && !listed.empty() && listed.back() == kMark) {
            if (written >= 4096 || !writePicture()) {
                ::_exit(5);
            }
        }
        if (listed.empty() || listed.back() == kMark) {
            ::_exit(5);
        }
        g_endAfterRemoving = kMark;
        delete made;
        ::_exit(3);  // the removal never took the mark
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // When the mark went, every picture listed after it had gone before it.
    const std::vector<std::string> left = testsupport::SortedNames(parent);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(testsupport::SortedNames(parent + "/" + left[0]), std::vector<std::string>{})
        << "pictures were left after the mark went";

    HeldFolder held;
    ASSERT_TRUE(platform::file::HoldFolderPath(parent, held));
    platform::file::RemoveUnheldFolders(
        held, [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); }, IsPicture);
    for (const std::string& name : testsupport::SortedNames(parent)) {
        EXPECT_TRUE(testsupport::SortedNames(parent + "/" + name).empty()) << name << " still holds files";
    }
}

// Another run looks into a fresh folder before it is locked and marked (and lets it go, since it
// carries no mark yet): the folder made goes again while it is still empty, and a new one is made,
// so that no empty unmarked folder is left for good.
TEST(FolderLock, AFreshFolderWhoseLockAnotherRunTookFirstIsNotLeftBehind)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    int taken = -1;
    std::string first;
    g_afterMakingFolder = [&](int parentFd, const char* name) {
        first = name;
        taken = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(taken, 0);
        ASSERT_EQ(::flock(taken, LOCK_EX | LOCK_NB), 0);
    };
    {
        const HeldTempFolder made(parent + "/.saving-XXXXXX");
        ::close(taken);
        ASSERT_FALSE(made.Path().empty());
        ASSERT_FALSE(first.empty());
        EXPECT_NE(std::filesystem::path(made.Path()).filename().string(), first);
        EXPECT_EQ(testsupport::SortedNames(parent),
                  std::vector<std::string>{std::filesystem::path(made.Path()).filename().string()});
    }
    EXPECT_TRUE(testsupport::SortedNames(parent).empty());
}

// Waits until the coarse clock is in a later second than the one the folder `path` was made in, and
// then changes the folder that holds it (`parent`): a folder made there from then on is told from
// it by when it was made. False where the file system does not tell when a folder was made.
bool ChangeTheFolderASecondAfterItWasMade(const std::string& path, const std::string& parent)
{
    struct statx made {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &made) != 0 ||
        (made.stx_mask & STATX_BTIME) == 0 || made.stx_btime.tv_sec == 0) {
        return false;
    }
    timespec now{};
    while (::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && now.tv_sec <= made.stx_btime.tv_sec) {
        const timespec nap{0, 1000000};
        ::nanosleep(&nap, nullptr);
    }
    return ::utimensat(AT_FDCWD, parent.c_str(), nullptr, 0) == 0;
}

// A member who may write the folder exchanges the fresh folder, right after it is made, for a
// folder of the user's beside it (`mv .saving-Ab12Cd .gone; mv docs .saving-Ab12Cd`): that folder
// is left as it is, files, sub-folders and all, also once the program's folder goes, and the
// program works in a folder it made itself. So is a folder of another user's, and an empty folder
// of the user's with other permissions, whenever it was made: on a file system that keeps folder
// modes, a folder that does not show the mode the fresh one was made with is none made here, also
// one whose making was the folder's last change (her team folder "renders", made right before the
// save). The folder keeps its mode as well as its place.
TEST(FolderLock, AFolderPutAtAFreshFoldersNameRightAfterItIsMadeIsLeftAsItIs)
{
    struct Case {
        const char* name;
        bool withFiles;
        mode_t mode;
        bool another;        // the folder put there belongs to another user
        bool madeRightThen;  // its making was the folder's last change
    };
    const Case cases[] = {
        {"a folder of the user's with files and a sub-folder", true, 0755, false, false},
        {"a private folder of the user's with files", true, 0700, false, false},
        {"an empty folder of the user's others may read", false, 0755, false, false},
        {"an empty private folder of another user's", false, 0700, true, false},
        {"an empty team folder of the user's made right before", false, 02775, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        const std::string parent = folder.MakeFolder("team");
        ASSERT_EQ(::chmod(parent.c_str(), 02777), 0);
        const std::string docs = folder.MakeFolder("team/docs");
        if (c.withFiles) {
            folder.WriteFile("team/docs/thesis.txt", "chapter one");
            folder.WriteFile("team/docs/notes.txt", "notes");
            folder.WriteFile("team/docs/sub/holiday.png", "the beach");
        }
        ASSERT_EQ(::chmod(docs.c_str(), c.mode), 0);
        if (c.another) {
            if (::geteuid() != 0) {
                std::cout << "row \"" << c.name << "\" not run: giving a folder to another user needs the "
                          << "superuser's rights\n";
                continue;
            }
            ASSERT_EQ(::chown(docs.c_str(), testsupport::NobodyUid(), static_cast<gid_t>(-1)), 0);
        }
        if (!c.withFiles && !c.another && !c.madeRightThen && (c.mode & 0777) != 0700 &&
            !ChangeTheFolderASecondAfterItWasMade(docs, parent)) {
            std::cout << "row \"" << c.name << "\" not run: the file system does not tell when a folder "
                      << "was made\n";
            continue;
        }
        const auto before = testsupport::FolderSnapshot(docs);
        std::string exchanged;
        g_afterMakingFolder = [&](int parentFd, const char* name) {
            exchanged = name;
            ASSERT_EQ(::renameat(parentFd, name, parentFd, ".gone"), 0);
            ASSERT_EQ(::renameat(parentFd, "docs", parentFd, name), 0);
        };
        {
            HeldTempFolder made(parent + "/.saving-XXXXXX");
            g_afterMakingFolder = nullptr;
            ASSERT_FALSE(exchanged.empty());
            ASSERT_FALSE(made.Path().empty()) << std::strerror(made.Error());
            EXPECT_NE(made.Name(), exchanged);
            EXPECT_TRUE(platform::file::WriteFileReplacingIn(made.Folder(), "staged.png", "picture"));
            made.Made("staged.png");
            EXPECT_EQ(testsupport::FolderSnapshot(parent + "/" + exchanged), before);
        }
        EXPECT_EQ(testsupport::FolderSnapshot(parent + "/" + exchanged), before);
        EXPECT_EQ(testsupport::SortedNames(parent), (std::vector<std::string>{".gone", exchanged}));
        struct stat after {};
        ASSERT_EQ(::lstat((parent + "/" + exchanged).c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
    }
}

// The fresh folder is removed by someone who may write the folder (anyone may remove an empty
// folder there) after it was opened and before it is marked: another name is tried.
TEST(FolderLock, AFreshFolderRemovedBeforeItIsMarkedIsMadeAgainUnderAnotherName)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("team");
    std::string first;
    g_afterMakingFolder = [&](int, const char* name) { first = name; };
    bool removed = false;
    const testsupport::OpenWatch watch([&](std::string_view path, int flags) {
        if (!removed && (flags & O_CREAT) != 0 && testsupport::OpenedName(path) == ".made-for-one-run") {
            removed = true;
            EXPECT_EQ(::rmdir((parent + "/" + first).c_str()), 0);
        }
    });
    const HeldTempFolder made(parent + "/.saving-XXXXXX");
    ASSERT_TRUE(removed);
    ASSERT_FALSE(made.Path().empty()) << std::strerror(made.Error());
    EXPECT_NE(made.Name(), first);
    HeldFolder held;
    ASSERT_TRUE(platform::file::HoldFolderPath(parent, held));
    EXPECT_TRUE(platform::file::IsMarkedTempFolderIn(held, made.Name()));
}

// A run killed between making its fresh folder and marking it leaves an empty 0700 folder: the
// next clean-up removes it. An empty folder of the user's of such a name with other permissions,
// and one that holds a file, stay.
TEST(FolderLock, AnEmptyFolderARunKilledBeforeMarkingItLeftIsRemoved)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    const pid_t child = ::fork();
    if (child == 0) {
        g_afterMakingFolder = [](int, const char*) { ::_exit(0); };
        const HeldTempFolder made(parent + "/.saving-XXXXXX");
        ::_exit(1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<std::string> left = testsupport::SortedNames(parent);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(::mkdir((parent + "/.saving-Open01").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((parent + "/.saving-Open01").c_str(), 0755), 0);
    folder.WriteFile("pictures/.saving-Notes1/mine.txt", "the user's own");
    ASSERT_EQ(::chmod((parent + "/.saving-Notes1").c_str(), 0700), 0);
    HeldFolder held;
    ASSERT_TRUE(platform::file::HoldFolderPath(parent, held));
    const auto isOurs = [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); };
    EXPECT_FALSE(platform::file::HoldsUnheldFolder(held, isOurs));
    platform::file::RemoveUnheldFolders(held, isOurs, IsPicture);
    EXPECT_EQ(testsupport::SortedNames(parent), (std::vector<std::string>{".saving-Notes1", ".saving-Open01"}));
    EXPECT_EQ(folder.ReadFile("pictures/.saving-Notes1/mine.txt"), "the user's own");
}

// On a file system that keeps no folder mode of its own, a run killed between making its fresh
// folder and marking it leaves an empty folder of the mode every folder shows there (2770 in a team
// folder 2775), not 0700: the next clean-up removes it, and leaves nothing of its own probe. A folder
// of the user's of such a name that holds a file, an empty one of another mode and an empty one of
// another user's of that mode stay. On a share played below a folder of the test's, and on a real
// bindfs mount showing every folder with one mode where the machine has FUSE.
TEST(FolderLock, AnEmptyFolderARunKilledBeforeMarkingItLeftWhereNoFolderModeIsKeptIsRemoved)
{
    int ran = 0;
    for (const bool realMount : {false, true}) {
        SCOPED_TRACE(realMount ? "a bindfs mount showing every folder with one mode" : "a share played");
        TempDataFolder folder;
        std::string share = folder.MakeFolder("share");
        std::optional<testsupport::FuseMount> mount;
        if (realMount) {
            mount.emplace(testsupport::FuseMount::Bindfs, std::vector<std::string>{"--perms=g+rwX"});
            if (!mount->Mounted()) {
                std::cout << "rows on a bindfs mount not run: " << mount->Reason() << "\n";
                continue;
            }
            share = mount->Root();
        }
        const std::string team = share + "/team";
        ASSERT_EQ(::mkdir(team.c_str(), 02775), 0) << std::strerror(errno);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        std::optional<testsupport::FolderModeNotKept> played;
        if (!realMount) {
            played.emplace(team, 0770);
        }
        // The run ends as it is about to make its mark: its folder made and shown with the share's
        // mode, nothing in it.
        const pid_t child = ::fork();
        if (child == 0) {
            const testsupport::OpenWatch watch([](std::string_view path, int flags) {
                if ((flags & O_CREAT) != 0 && testsupport::OpenedName(path) == ".made-for-one-run") {
                    ::_exit(0);
                }
            });
            const HeldTempFolder made(team + "/.saving-XXXXXX");
            ::_exit(1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::vector<std::string> left = testsupport::SortedNames(team);
        ASSERT_EQ(left.size(), 1u);
        struct stat leftover {};
        ASSERT_EQ(::stat((team + "/" + left[0]).c_str(), &leftover), 0);
        EXPECT_EQ(leftover.st_mode & 07777, 02770u);
        std::vector<std::string> kept{".saving-Notes1", ".saving-Open01"};
        // The folders the test makes itself show the mode the share shows (its mkdir is not played).
        ASSERT_EQ(::mkdir((team + "/.saving-Notes1").c_str(), 0700), 0);
        ASSERT_EQ(::chmod((team + "/.saving-Notes1").c_str(), 02770), 0);
        std::ofstream(team + "/.saving-Notes1/mine.txt") << "the user's own";
        ASSERT_EQ(::mkdir((team + "/.saving-Open01").c_str(), 0755), 0);
        ASSERT_EQ(::chmod((team + "/.saving-Open01").c_str(), 0755), 0);
        if (::geteuid() == 0) {
            const std::string his = team + "/.saving-Other1";
            ASSERT_EQ(::mkdir(his.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(his.c_str(), 02770), 0);
            ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), static_cast<gid_t>(-1)), 0);
            kept.push_back(".saving-Other1");
        }
        for (const std::string& name : kept) {
            struct stat shown {};
            ASSERT_EQ(::stat((team + "/" + name).c_str(), &shown), 0);
            if (name != ".saving-Open01") {
                ASSERT_EQ(shown.st_mode & 07777, 02770u) << name;
            }
        }
        HeldFolder held;
        ASSERT_TRUE(platform::file::HoldFolderPath(team, held));
        platform::file::RemoveUnheldFolders(
            held, [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); }, IsPicture);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(testsupport::SortedNames(team), kept);
        std::string mine;
        std::getline(std::ifstream(team + "/.saving-Notes1/mine.txt"), mine);
        EXPECT_EQ(mine, "the user's own");
        ++ran;
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << "no row could run";
    }
}

// The same through a save in a team's folder, with and without a backup: the private folder the
// save makes for its new file is exchanged for the user's folder `docs` right after it is made,
// once, or each time (every name the save tries). Her folder keeps every file; the save holds the
// new bytes (and the backup the old), or, when every folder it made was taken, writes nothing and
// says why.
TEST(FolderLock, ASaveWhosePrivateFolderIsExchangedForAFolderOfTheUsersKeepsThatFolder)
{
    for (const bool everyTime : {false, true}) {
        for (const bool backup : {false, true}) {
            SCOPED_TRACE(std::string(everyTime ? "every folder made" : "the first folder made") +
                         (backup ? ", with a backup" : ""));
            TempDataFolder folder;
            const std::string team = folder.MakeFolder("team");
            ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
            const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
            folder.WriteFile("team/docs/thesis.txt", "chapter one");
            folder.WriteFile("team/docs/sub/holiday.png", "the beach");
            const auto before = testsupport::FolderSnapshot(team + "/docs");
            std::vector<std::string> exchanged;
            std::function<void(int, const char*)> exchange = [&](int parentFd, const char* name) {
                const std::string from = exchanged.empty() ? "docs" : exchanged.back();
                const std::string gone = ".gone" + std::to_string(exchanged.size());
                ASSERT_EQ(::renameat(parentFd, name, parentFd, gone.c_str()), 0);
                ASSERT_EQ(::renameat(parentFd, from.c_str(), parentFd, name), 0);
                exchanged.emplace_back(name);
                if (everyTime) {
                    g_afterMakingFolder = exchange;
                }
            };
            g_afterMakingFolder = exchange;
            platform::file::WriteOptions options;
            if (backup) {
                options.backupPath = team + "/Demo.BAK";
            }
            const auto written = platform::file::WriteFileReplacing(project, "version 2", options);
            g_afterMakingFolder = nullptr;
            ASSERT_FALSE(exchanged.empty());
            EXPECT_EQ(testsupport::FolderSnapshot(team + "/" + exchanged.back()), before);
            if (everyTime) {
                EXPECT_FALSE(written);
                EXPECT_EQ(written.reason,
                          "Another user took the name of the folder the save made beside it for the new "
                          "file, and nothing was written");
                EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "version 1");
                EXPECT_FALSE(folder.Exists("team/Demo.BAK"));
                continue;
            }
            ASSERT_TRUE(written) << written.reason;
            EXPECT_EQ(written.backupReason, "");
            EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "version 2");
            if (backup) {
                EXPECT_EQ(folder.ReadFile("team/Demo.BAK"), "version 1");
            }
        }
    }
}

// The same on an ordinary file system with an empty team folder of the user's ("renders", 2775),
// made right before the save: its making was the team folder's last change. It is no folder the
// save made (it does not show the mode the save made its folder with), so it keeps its mode and its
// place, empty, and the save goes through in a folder it made itself.
TEST(FolderLock, ASaveWhosePrivateFolderIsExchangedForAnEmptyTeamFolderKeepsItsMode)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
    const std::string renders = folder.MakeFolder("team/renders");
    ASSERT_TRUE(testsupport::MakeTeamFolder(renders, 02775));
    std::filesystem::path putAt;
    {
        const testsupport::FreshFolderExchange member(".Demo.QVZ~", renders);
        const auto written = platform::file::WriteFileReplacing(project, "version 2");
        ASSERT_EQ(member.Failure(), "");
        putAt = member.PutAt();
        ASSERT_TRUE(written) << written.reason;
    }
    EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "version 2");
    struct stat after {};
    ASSERT_EQ(::lstat(putAt.c_str(), &after), 0) << putAt;
    EXPECT_TRUE(S_ISDIR(after.st_mode));
    EXPECT_EQ(after.st_mode & 07777, 02775u);
    EXPECT_TRUE(testsupport::SortedNames(putAt.string()).empty());
    std::vector<std::string> left{".gone", "Demo.QVZ", putAt.filename().string()};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(testsupport::SortedNames(team), left);
}

// A team's folder (2775) on a file system that keeps no folder mode of its own: a share mounted
// with one folder mode for all (cifs "dir_mode=0775"), FAT mounted with "umask=002" (a chmod is
// refused), a bindfs view with "--perms=g+rwX". Every folder made there shows that mode whatever it
// is given. A save there goes through, with and without a backup, whether its bytes are written by
// the writer or by a maker that writes by a path: no reason blames another user, the files hold
// what they should, and nothing of the save is left in the folder.
TEST(FolderLock, OnAFileSystemThatKeepsNoFolderModeASaveGoesThroughAndLeavesNothing)
{
    struct Case {
        const char* name;
        mode_t shown;
        bool chmodFails;
        bool chmodKept = false;
    };
    const Case cases[] = {
        {"one folder mode for all, a chmod answers success", 0775, false},
        {"one folder mode for all, a chmod is refused", 0775, true},
        {"its group may always write a folder", 0770, false},
        // A share that changes the mode a folder is made with but keeps the mode it is then given:
        // the save's folder is made private there, and the new file is filled inside it.
        {"another mode at the making, a chmod holds", 0775, false, true},
    };
    for (const Case& c : cases) {
        for (const bool backup : {false, true}) {
            for (const bool byPath : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (backup ? ", with a backup" : "") +
                             (byPath ? ", written by a maker by its path" : ""));
                TempDataFolder folder;
                const std::string team = folder.MakeFolder("team");
                ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
                const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
                ASSERT_EQ(::chmod(project.c_str(), 0664), 0);
                const testsupport::FolderModeNotKept fileSystem(team, c.shown, c.chmodFails, c.chmodKept);
                platform::file::WriteOptions options;
                if (backup) {
                    options.backupPath = team + "/Demo.BAK";
                }
                // The folder the maker found the new file in: its mode, and whether it is the team's.
                std::optional<mode_t> filledIn;
                bool filledInTheTeamsFolder = false;
                const auto written =
                    byPath ? platform::file::WriteFileReplacingWith(
                                 project,
                                 [&](const std::string& tempPath) {
                                     struct stat in {};
                                     struct stat teams {};
                                     const std::filesystem::path reached(tempPath);
                                     if (reached.has_parent_path() && ::stat(reached.parent_path().c_str(), &in) == 0 &&
                                         ::stat(team.c_str(), &teams) == 0) {
                                         filledIn = in.st_mode & 07777;
                                         filledInTheTeamsFolder = in.st_ino == teams.st_ino;
                                     }
                                     return platform::file::WriteWholeFile(tempPath, "version 2");
                                 },
                                 options)
                           : platform::file::WriteFileReplacing(project, "version 2", options);
                EXPECT_GT(fileSystem.FoldersMade(), 0) << "the save made no folder";
                if (byPath && c.chmodKept) {
                    ASSERT_TRUE(filledIn.has_value()) << "the folder of the maker's path could not be looked at";
                    EXPECT_FALSE(filledInTheTeamsFolder);
                    EXPECT_EQ(*filledIn & 0777, 0700u);
                }
                ASSERT_TRUE(written) << written.reason;
                EXPECT_EQ(written.backupReason, "");
                EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "version 2");
                struct stat saved {};
                ASSERT_EQ(::lstat(project.c_str(), &saved), 0);
                EXPECT_EQ(saved.st_mode & 07777, 0664u);
                std::vector<std::string> left{"Demo.QVZ"};
                if (backup) {
                    EXPECT_EQ(folder.ReadFile("team/Demo.BAK"), "version 1");
                    left.insert(left.begin(), "Demo.BAK");
                }
                EXPECT_EQ(testsupport::SortedNames(team), left);
            }
        }
    }
}

// There a folder that must be private is not kept: nothing is held, no error is given, and nothing
// is left. One that may be shared is held, says it is not private, takes what the program writes
// into it, and goes with what the program made in it.
TEST(FolderLock, WhereNoFolderCanBePrivateAFolderSaysSo)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const testsupport::FolderModeNotKept fileSystem(team);
    HeldFolder held;
    ASSERT_TRUE(platform::file::HoldFolderPath(team, held));
    {
        const HeldTempFolder required(held, ".saving-", platform::file::FolderPrivacy::Required);
        EXPECT_TRUE(required.NotPrivateHere());
        EXPECT_EQ(required.Error(), 0);
        EXPECT_TRUE(required.Path().empty());
        EXPECT_EQ(required.Folder().Fd(), -1);
        EXPECT_TRUE(testsupport::SortedNames(team).empty());
    }
    {
        HeldTempFolder shared(held, ".saving-", platform::file::FolderPrivacy::Preferred);
        ASSERT_FALSE(shared.Path().empty()) << std::strerror(shared.Error());
        EXPECT_FALSE(shared.NotPrivateHere());
        EXPECT_FALSE(shared.Private());
        ASSERT_TRUE(platform::file::WriteFileReplacingIn(shared.Folder(), "B0_0_normal.png", "picture"));
        shared.Made("B0_0_normal.png");
        EXPECT_EQ(folder.ReadFile("team/" + shared.Name() + "/B0_0_normal.png"), "picture");
    }
    EXPECT_GE(fileSystem.FoldersMade(), 2);
    EXPECT_TRUE(testsupport::SortedNames(team).empty());
}

// Where no folder can be private, the folders a run made are the team's to write into, and their
// marks the team's to move. A member moves a folder of the user's ("docs": her files, a sub-folder
// and a picture of hers in it) into a folder a killed run left, or moves her folder in beside it
// under such a name while a run holds its own, and moves that run's mark into hers. The next
// clean-up removes only what a run puts there (the left picture, the mark) and enters no
// sub-folder: every file of hers stays where the member put it, and so does the folder that holds
// it. On a share played below a folder of the test's, and on a real bindfs mount where the machine
// has FUSE.
TEST(FolderLock, ACleanUpWhereNoFolderCanBePrivateLeavesEveryFileOfTheUsers)
{
    constexpr const char* kMark = ".made-for-one-run";
    for (const bool realMount : {false, true}) {
        for (const bool whileHeld : {false, true}) {
            SCOPED_TRACE(std::string(realMount ? "a bindfs mount, " : "a share played, ") +
                         (whileHeld ? "her folder under a held folder's name, its mark moved in"
                                    : "her folder moved into a folder a killed run left"));
            TempDataFolder folder;
            std::string share = folder.MakeFolder("share");
            std::optional<testsupport::FuseMount> mount;
            if (realMount) {
                mount.emplace(testsupport::FuseMount::Bindfs, std::vector<std::string>{"--perms=g+rwX"});
                if (!mount->Mounted()) {
                    std::cout << "rows on a bindfs mount not run: " << mount->Reason() << "\n";
                    break;
                }
                share = mount->Root();
            }
            const std::string team = share + "/team";
            ASSERT_EQ(::mkdir(team.c_str(), 02775), 0);
            ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
            for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"thesis.txt", "chapter one"},
                                              {"sub/holiday.png", "the beach"},
                                              {"sub/deeper/letter.txt", "dear team"}}) {
                std::filesystem::create_directories(std::filesystem::path(share + "/docs/" + name).parent_path());
                std::ofstream(share + "/docs/" + name) << bytes;
            }
            std::optional<testsupport::FolderModeNotKept> played;
            if (!realMount) {
                played.emplace(team);
            }
            std::string docs;
            if (!whileHeld) {
                const std::string killed = testsupport::FolderAKilledRunLeft(team + "/.saving-XXXXXX");
                ASSERT_FALSE(killed.empty());
                std::ofstream(killed + "/B0_0_normal.png") << "left";
                docs = killed + "/docs";
            } else {
                docs = team + "/.saving-Ab12Cd";
            }
            ASSERT_EQ(::rename((share + "/docs").c_str(), docs.c_str()), 0);
            const auto before = testsupport::FolderSnapshot(docs);
            if (whileHeld) {
                const HeldTempFolder running(team + "/.saving-XXXXXX");
                ASSERT_FALSE(running.Path().empty()) << std::strerror(running.Error());
                ASSERT_FALSE(running.Private());
                ASSERT_EQ(::rename((running.Path() + "/" + kMark).c_str(), (docs + "/" + kMark).c_str()), 0);
            }
            {
                HeldFolder held;
                ASSERT_TRUE(platform::file::HoldFolderPath(team, held));
                const auto isOurs = [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); };
                ASSERT_TRUE(platform::file::HoldsUnheldFolder(held, isOurs));
                platform::file::RemoveUnheldFolders(held, isOurs, IsPicture);
                EXPECT_FALSE(platform::file::HoldsUnheldFolder(held, isOurs));
            }
            EXPECT_EQ(testsupport::FolderSnapshotIfAny(docs), before) << docs;
        }
    }
}

// On a real FUSE mount, where a file unlinked while it is open stays under a hidden name until it is
// closed: the folders that killed runs left in a team's folder (one empty but for its mark, one
// holding a picture it wrote) are removed by the next clean-up, and nothing is left in their
// place, on a plain bindfs view and on one that shows every folder with one mode.
TEST(FolderLock, OnARealFuseMountACleanUpLeavesNothingOfTheFoldersKilledRunsLeft)
{
    int ran = 0;
    std::string notRun;
    for (const testsupport::FuseShare& m : testsupport::TeamShares(false)) {
        const testsupport::FuseMount share(m.kind, m.options);
        SCOPED_TRACE(share.Name());
        if (!share.Mounted()) {
            std::cout << share.Name() << " not run: " << share.Reason() << "\n";
            notRun += share.Name() + ": " + share.Reason() + "\n";
            continue;
        }
        ++ran;
        const std::string team = share.PathOf("team");
        ASSERT_EQ(::mkdir(team.c_str(), 02775), 0) << std::strerror(errno);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        const std::string empty = testsupport::FolderAKilledRunLeft(team + "/.saving-XXXXXX");
        const std::string full = testsupport::FolderAKilledRunLeft(team + "/.saving-XXXXXX");
        ASSERT_FALSE(empty.empty());
        ASSERT_FALSE(full.empty());
        std::ofstream(full + "/B0_0_normal.png") << "left";
        HeldFolder held;
        ASSERT_TRUE(platform::file::HoldFolderPath(team, held));
        const auto isOurs = [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); };
        platform::file::RemoveUnheldFolders(held, isOurs, IsPicture);
        EXPECT_EQ(testsupport::SortedNames(team), std::vector<std::string>{});
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << notRun;
    }
}

// Where no folder can be private, another member may write into a folder the program holds: he
// renames the user's own file from the team's folder over the folder's mark while it is held. At
// the folder's end her file stays, bytes and all, with the folder that holds it; only the mark
// the program wrote would have gone by that name.
TEST(FolderLock, AFileOfTheUsersPutInPlaceOfTheMarkStaysAtTheFoldersEnd)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's acts need the superuser's rights to take his user";
    }
    TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string team = folder.MakeFolder("team");
    ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string notes = folder.WriteFile("team/notes.txt", "her notes");
    ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
    const testsupport::FolderModeNotKept fileSystem(team);
    HeldFolder parent;
    ASSERT_TRUE(platform::file::HoldFolderPath(team, parent));
    std::string name;
    {
        const HeldTempFolder shared(parent, ".saving-", platform::file::FolderPrivacy::Preferred);
        ASSERT_FALSE(shared.Path().empty()) << std::strerror(shared.Error());
        ASSERT_FALSE(shared.Private());
        name = shared.Name();
        ASSERT_EQ(testsupport::RenameAsNobody(notes, shared.Path() + "/.made-for-one-run"), "");
    }
    ASSERT_TRUE(std::filesystem::is_directory(team + "/" + name)) << "the folder that holds her file was removed";
    EXPECT_EQ(folder.ReadFile("team/" + name + "/.made-for-one-run"), "her notes");
}

// A member who may write the team's folder exchanges the save's private folder, while the save holds
// it, for an empty private folder of the user's ("mine") and back again after she wrote a file into
// what "mine" led to then: the save's folder. At its end the save removes only what it made there:
// her file stays, with the folder that holds it. The save itself goes through.
TEST(FolderLock, AFileTheUserPutsIntoTheSavesFolderWhileItIsHeldStays)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
    const std::string mine = folder.MakeFolder("team/mine");
    ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
    std::string held;
    std::string failure = "the save did not come to its rename";
    platform::file::WriteOptions options;
    options.mayReplace = [&](int, const std::string&) {
        for (const std::string& name : testsupport::SortedNames(team)) {
            if (name.starts_with(".Demo.QVZ~") && std::filesystem::is_directory(team + "/" + name)) {
                held = name;
            }
        }
        const std::string heldPath = team + "/" + held;
        if (held.empty() || ::renameat2(AT_FDCWD, heldPath.c_str(), AT_FDCWD, mine.c_str(), RENAME_EXCHANGE) != 0) {
            failure = "no private folder to exchange: " + held;
            return true;
        }
        folder.WriteFile("team/mine/notes.txt", "her notes");
        failure = ::renameat2(AT_FDCWD, heldPath.c_str(), AT_FDCWD, mine.c_str(), RENAME_EXCHANGE) == 0
                      ? ""
                      : std::string("exchanging back: ") + std::strerror(errno);
        return true;
    };
    const auto written = platform::file::WriteFileReplacing(project, "version 2", options);
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(written) << written.reason;
    EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "version 2");
    ASSERT_TRUE(std::filesystem::is_directory(team + "/" + held)) << "the folder that holds her file was removed";
    EXPECT_EQ(testsupport::SortedNames(team + "/" + held), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(folder.ReadFile("team/" + held + "/notes.txt"), "her notes");
    EXPECT_TRUE(testsupport::SortedNames(mine).empty());
}

// A run killed right after it created its folder's mark, before it wrote the mark's text, leaves a
// folder holding an empty mark: the next clean-up removes it. A folder of the user's of such a name
// that holds an empty file of the mark's name and a file of hers stays.
TEST(FolderLock, AFolderWhoseMarkARunKilledBeforeWritingItIsRemovedByTheNextCleanUp)
{
    constexpr const char* kMark = ".made-for-one-run";
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    const pid_t child = ::fork();
    if (child == 0) {
        const testsupport::OpenWatch watch(nullptr, [](std::string_view path, int flags, int opened) {
            if ((flags & O_CREAT) != 0 && opened >= 0 && testsupport::OpenedName(path) == kMark) {
                ::_exit(0);
            }
        });
        const HeldTempFolder made(parent + "/.saving-XXXXXX");
        ::_exit(1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> killed = testsupport::SortedNames(parent);
    ASSERT_EQ(killed.size(), 1u);
    ASSERT_EQ(testsupport::SortedNames(parent + "/" + killed[0]), std::vector<std::string>{kMark});
    folder.WriteFile("pictures/.saving-Mine01/" + std::string(kMark), "");
    folder.WriteFile("pictures/.saving-Mine01/notes.txt", "the user's own");
    ASSERT_EQ(::chmod((parent + "/.saving-Mine01").c_str(), 0700), 0);

    HeldFolder held;
    ASSERT_TRUE(platform::file::HoldFolderPath(parent, held));
    platform::file::RemoveUnheldFolders(
        held, [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); }, IsPicture);
    EXPECT_EQ(testsupport::SortedNames(parent), std::vector<std::string>{".saving-Mine01"});
    EXPECT_EQ(folder.ReadFile("pictures/.saving-Mine01/notes.txt"), "the user's own");
}

// The fresh folder cannot be opened for a reason of the system's (too many open files): the folder
// ends with that reason, and no other user is blamed nor other names tried.
TEST(FolderLock, AFreshFolderThatCannotBeOpenedEndsWithTheSystemsReason)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("team");
    ASSERT_EQ(::chmod(parent.c_str(), 02777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        g_afterMakingFolder = [](int, const char*) {
            // No descriptor is left from now on.
            const int lowestFree = ::dup(0);
            ::close(lowestFree);
            const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                ::_exit(4);
            }
        };
        const HeldTempFolder made(parent + "/.saving-XXXXXX");
        ::_exit(!made.Path().empty() ? 1 : made.TakenAway() ? 2 : made.Error() != EMFILE ? 3 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a folder was held, 2: another user was blamed, 3: another reason";
    EXPECT_EQ(testsupport::SortedNames(parent).size(), 1u);
}

// Someone else's mark is put into the fresh folder right before the folder's own would be created
// there: that mark is left as it is (where nothing can be locked it may be a running run's), and the
// program works in another folder it made.
TEST(FolderLock, AMarkPutIntoTheFreshFolderBeforeItsOwnIsLeftAsItIs)
{
    constexpr const char* kMark = ".made-for-one-run";
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("team");
    std::string first;
    g_afterMakingFolder = [&](int, const char* name) { first = name; };
    bool put = false;
    const testsupport::OpenWatch watch([&](std::string_view path, int flags) {
        if (!put && !first.empty() && (flags & O_CREAT) != 0 && testsupport::OpenedName(path) == kMark) {
            put = true;
            const int mark = ::open((parent + "/" + first + "/" + kMark).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            EXPECT_GE(mark, 0);
            EXPECT_EQ(::write(mark, "another run's", 13), 13);
            ::close(mark);
        }
    });
    const HeldTempFolder made(parent + "/.saving-XXXXXX");
    ASSERT_TRUE(put);
    ASSERT_FALSE(made.Path().empty()) << std::strerror(made.Error());
    EXPECT_NE(made.Name(), first);
    EXPECT_EQ(folder.ReadFile("team/" + first + "/" + kMark), "another run's");
}

// On a file system that keeps no folder mode, the save's new file stands beside the project in the
// team's folder: another member renames his link over it right before it would take the project's
// place. The link is not put in place, the project stays as it was, and the save says that another
// user replaced its new file.
TEST(FolderLock, WhereNoFolderCanBePrivateAMembersLinkOverTheNewFileIsNotPutInPlace)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
    const std::string thesis = folder.WriteFile("thesis.txt", "the user's own text");
    const testsupport::FolderModeNotKept fileSystem(team);
    std::string renamedOver;
    platform::file::WriteOptions options;
    options.mayReplace = [&](int, const std::string&) {
        for (const std::string& name : testsupport::SortedNames(team)) {
            if (IsTemporaryFileNameOf("Demo.QVZ", name)) {
                const std::string link = team + "/his-link";
                if (::symlink(thesis.c_str(), link.c_str()) == 0 &&
                    ::rename(link.c_str(), (team + "/" + name).c_str()) == 0) {
                    renamedOver = name;
                }
            }
        }
        return true;
    };
    const auto written = platform::file::WriteFileReplacing(project, "version 2", options);
    ASSERT_FALSE(renamedOver.empty()) << "no new file beside the project";
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason, "Another user replaced the new file before it took its place, and nothing was written");
    struct stat placed {};
    ASSERT_EQ(::lstat(project.c_str(), &placed), 0);
    EXPECT_TRUE(S_ISREG(placed.st_mode));
    EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "version 1");
    EXPECT_EQ(folder.ReadFile("thesis.txt"), "the user's own text");
    EXPECT_TRUE(std::filesystem::is_symlink(team + "/" + renamedOver));
}

// The same, but the member renames a file of his over the new file's name at the very moment it is
// renamed into place: his file takes the project's name. The save fails and says that the file
// that had the name was replaced, not that nothing was written; the old file is kept as the
// backup.
TEST(FolderLock, WhereNoFolderCanBePrivateAMembersFileRenamedOverTheNewFileAsItTakesItsPlaceIsToldOf)
{
    TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = folder.WriteFile("team/Demo.QVZ", "version 1");
    const std::string his = folder.WriteFile("team/his.QVZ", "his project");
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    const testsupport::FolderModeNotKept fileSystem(team);
    std::string renamedOver;
    std::string failure;
    const testsupport::RenameWatch member([&](int, const char* oldName, int, const char* newName) {
        if (renamedOver.empty() && std::string_view(newName) == "Demo.QVZ" &&
            IsTemporaryFileNameOf("Demo.QVZ", oldName)) {
            renamedOver = oldName;
            if (::rename(his.c_str(), (team + "/" + oldName).c_str()) != 0) {
                failure = std::strerror(errno);
            }
        }
    });
    platform::file::WriteOptions options;
    options.backupPath = team + "/Demo.BAK";
    const auto written = platform::file::WriteFileReplacing(project, "version 2", options);
    ASSERT_FALSE(renamedOver.empty()) << "no new file beside the project";
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.targetReplaced);
    EXPECT_EQ(written.reason,
              "Another user replaced the new file as it took its place: the file that had this name "
              "was replaced, and what has the name now is not what this save wrote");
    EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "his project");
    EXPECT_EQ(folder.ReadFile("team/Demo.BAK"), "version 1");
}

}  // namespace
