#include "platform/file/FolderLock.h"

#include "platform/file/AtomicWriter.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
