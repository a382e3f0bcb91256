#include "platform/file/FolderLock.h"

#include "platform/file/AtomicWriter.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    ASSERT_TRUE(platform::file::HoldFolderAsNamed(parent, held));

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
        // The removal of a leftover that is now a link does not follow it either.
        platform::file::RemoveFolderTree(held.Path());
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
    ASSERT_TRUE(platform::file::HoldFolderAsNamed(parent, held));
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

}  // namespace
