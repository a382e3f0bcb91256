/*
 * Checks the temporary folder that other tests keep their files in: writing and reading back, a
 * fresh root for each object, removal at the end of its life, and the refusal of paths that lead
 * outside. The paths handed to it are relative to its root.
 */
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace std::string_literals;

namespace testsupport {
namespace {

namespace fs = std::filesystem;

TEST(TempDataFolderTest, WritesAndReadsBytesInNestedFolders)
{
    TempDataFolder folder;
    // The s suffix keeps the bytes after the embedded zero; the line end and 0xff would show up a
    // text conversion.
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n\0\xff"s;

    const std::string path = folder.WriteFile("QuarvDB/Host/Host1.hst", bytes);

    EXPECT_EQ(path, (folder.Root() / "QuarvDB/Host/Host1.hst").string());
    EXPECT_TRUE(fs::is_directory(folder.Root() / "QuarvDB" / "Host"));
    EXPECT_TRUE(folder.Exists("QuarvDB/Host/Host1.hst"));
    EXPECT_EQ(folder.ReadFile("QuarvDB/Host/Host1.hst"), bytes);

    // Writing again replaces the file.
    folder.WriteFile("QuarvDB/Host/Host1.hst", "x");
    // One byte over a longer file also proves that the old tail is gone.
    EXPECT_EQ(folder.ReadFile("QuarvDB/Host/Host1.hst"), "x");
}

TEST(TempDataFolderTest, EachFolderIsFreshAndRemovedAtTheEnd)
{
    // Declared outside the block so that the path outlives the folder it names.
    fs::path root;
    {
        TempDataFolder first;
        TempDataFolder second;
        EXPECT_NE(first.Root(), second.Root());
        EXPECT_TRUE(fs::is_empty(first.Root()));
        EXPECT_TRUE(first.Root().is_absolute());
        first.WriteFile("a/b/c.txt", "data");
        first.MakeFolder("empty/inner");
        root = first.Root();
        EXPECT_TRUE(fs::is_directory(first.PathOf("empty/inner")));
    }
    EXPECT_FALSE(fs::exists(root));
}

TEST(TempDataFolderTest, PathsStayInsideTheFolder)
{
    TempDataFolder folder;
    // No separator may be added at the end, which a plain join of a path with an empty one would
    // do.
    EXPECT_EQ(folder.PathOf(""), folder.Root().string());
    EXPECT_EQ(folder.PathOf("LogicModules/Logic3001.CMX"), (folder.Root() / "LogicModules/Logic3001.CMX").string());
    EXPECT_THROW(folder.PathOf("../outside.txt"), std::invalid_argument);
    // One level down and two up ends outside, although the path does not begin with "..".
    EXPECT_THROW(folder.WriteFile("a/../../outside.txt", "x"), std::invalid_argument);
    // Joining an absolute path with std::filesystem drops the root on the left, so it has to be
    // refused.
    EXPECT_THROW(folder.PathOf("/etc/passwd"), std::invalid_argument);
}

TEST(TempDataFolderTest, ReadingAMissingFileFailsTheTest)
{
    TempDataFolder folder;
    EXPECT_FALSE(folder.Exists("missing.txt"));
    // The macro wants exactly one failure, so ReadFile must report its own and still return the
    // empty text; otherwise EXPECT_EQ would add a second.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(folder.ReadFile("missing.txt"), ""), "cannot read");
}

}  // namespace
}  // namespace testsupport
