#include "platform/file/FolderLock.h"

#include "tests/support/FolderListing.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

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

// A folder a running program holds stays; one a killed run left goes; a folder of a similar name
// that the user made and a link stay.
TEST(FolderLock, OnlyUnheldFoldersOfThePatternAreRemoved)
{
    TempDataFolder folder;
    const std::string parent = folder.MakeFolder("pictures");
    const HeldTempFolder running(parent + "/.saving-XXXXXX");
    ASSERT_FALSE(running.Path().empty());
    folder.WriteFile("pictures/.saving-Left01/B0_0_normal.png", "left by a killed save");
    folder.WriteFile("pictures/.saving-notes/mine.txt", "the user's own");
    std::filesystem::create_directory_symlink(folder.MakeFolder("elsewhere"), parent + "/.saving-Link01");
    const auto isOurs = [](const std::string& name) { return IsTempFolderNameFrom(".saving-", name); };

    EXPECT_TRUE(platform::file::HoldsUnheldFolder(parent, isOurs));
    platform::file::RemoveUnheldFolders(parent, isOurs);
    const std::string runningName = std::filesystem::path(running.Path()).filename().string();
    std::vector<std::string> left{".saving-Link01", ".saving-notes", runningName};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(testsupport::SortedNames(parent), left);
    EXPECT_FALSE(platform::file::HoldsUnheldFolder(parent, isOurs));
}

}  // namespace
