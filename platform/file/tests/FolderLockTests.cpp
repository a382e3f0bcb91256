#include "platform/file/FolderLock.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderWalk.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/OpenedFiles.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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

extern "C" int __real_mkdirat(int folder, const char* name, mode_t mode);
extern "C" int __wrap_mkdirat(int folder, const char* name, mode_t mode)
{
    const int made = __real_mkdirat(folder, name, mode);
    if (made == 0 && g_afterMakingFolder) {
        const auto run = std::move(g_afterMakingFolder);
        g_afterMakingFolder = nullptr;
        run(folder, name);
    }
    return made;
}

namespace {

using platform::file::HeldFolder;
using platform::file::HeldTempFolder;
using platform::file::IsTempFolderNameFrom;
using testsupport::TempDataFolder;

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
    platform::file::RemoveUnheldFolders(held, isOurs);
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
        const HeldTempFolder held(parent + "/.saving-XXXXXX");
        ASSERT_FALSE(held.Path().empty());
        stagingPath = held.Path();
        ASSERT_TRUE(held.StillAtItsName());
        ASSERT_EQ(::renameat2(AT_FDCWD, held.Path().c_str(), AT_FDCWD, (parent + "/.other").c_str(), RENAME_EXCHANGE),
                  0);
        EXPECT_FALSE(held.StillAtItsName());
        ASSERT_TRUE(platform::file::WriteFileReplacingIn(held.Folder(), "Big_2_normal.png", "picture"));
        EXPECT_EQ(folder.ReadFile("pictures/.other/Big_2_normal.png"), "picture");
        // The clean-up of leftovers meets a link at the folder's name and does not follow it either.
        HeldFolder parentHeld;
        ASSERT_TRUE(platform::file::HoldFolderPath(parent, parentHeld));
        platform::file::RemoveUnheldFolders(parentHeld,
                                            [&held](const std::string& name) { return name == held.Name(); });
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
            return platform::file::WriteFileReplacingIn(made->Folder(), "P" + std::to_string(written++) + "_normal.png",
                                                        "picture");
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
    platform::file::RemoveUnheldFolders(held,
                                        [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); });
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

// A member who may write the folder exchanges the fresh folder, right after it is made, for a
// folder of the user's beside it (`mv .saving-Ab12Cd .gone; mv docs .saving-Ab12Cd`): that folder
// is left as it is, files, sub-folders and all, also once the program's folder goes, and the
// program works in a folder it made itself. So is a folder of another user's, and an empty folder
// of the user's with other permissions.
TEST(FolderLock, AFolderPutAtAFreshFoldersNameRightAfterItIsMadeIsLeftAsItIs)
{
    struct Case {
        const char* name;
        bool withFiles;
        mode_t mode;
        bool another;  // the folder put there belongs to another user
    };
    const Case cases[] = {
        {"a folder of the user's with files and a sub-folder", true, 0755, false},
        {"a private folder of the user's with files", true, 0700, false},
        {"an empty folder of the user's others may read", false, 0755, false},
        {"an empty private folder of another user's", false, 0700, true},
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
            ASSERT_EQ(::chown(docs.c_str(), testsupport::NobodyUid(), static_cast<gid_t>(-1)), 0);
        }
        const auto before = testsupport::FolderSnapshot(docs);
        std::string exchanged;
        g_afterMakingFolder = [&](int parentFd, const char* name) {
            exchanged = name;
            ASSERT_EQ(::renameat(parentFd, name, parentFd, ".gone"), 0);
            ASSERT_EQ(::renameat(parentFd, "docs", parentFd, name), 0);
        };
        {
            const HeldTempFolder made(parent + "/.saving-XXXXXX");
            g_afterMakingFolder = nullptr;
            ASSERT_FALSE(exchanged.empty());
            ASSERT_FALSE(made.Path().empty()) << std::strerror(made.Error());
            EXPECT_NE(made.Name(), exchanged);
            EXPECT_TRUE(platform::file::WriteFileReplacingIn(made.Folder(), "staged.png", "picture"));
            EXPECT_EQ(testsupport::FolderSnapshot(parent + "/" + exchanged), before);
        }
        EXPECT_EQ(testsupport::FolderSnapshot(parent + "/" + exchanged), before);
        EXPECT_EQ(testsupport::SortedNames(parent), (std::vector<std::string>{".gone", exchanged}));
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
    platform::file::RemoveUnheldFolders(held, isOurs);
    EXPECT_EQ(testsupport::SortedNames(parent), (std::vector<std::string>{".saving-Notes1", ".saving-Open01"}));
    EXPECT_EQ(folder.ReadFile("pictures/.saving-Notes1/mine.txt"), "the user's own");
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
            ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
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

}  // namespace
