#include "platform/file/AtomicWriter.h"

#include "tests/support/AsNobody.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::file::CopyFileReplacing;
using platform::file::IsTemporaryFileNameOf;
using platform::file::RemoveLeftoverTemporaryFiles;
using platform::file::WriteFileReplacing;
using platform::file::WriteOptions;
using testsupport::RunWithoutRootRights;
using testsupport::TempDataFolder;

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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
    EXPECT_EQ(Names(folder.PathOf("")), std::vector<std::string>{"Hall.QVZ"});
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
    EXPECT_EQ(Names(folder.PathOf("")), (std::vector<std::string>{"Hall.BAK", "Hall.QVZ"}));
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
    EXPECT_EQ(Names(folder.PathOf("")), std::vector<std::string>{"Hall.QVZ"});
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
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"Hall.BAK", "Hall.QVZ"}));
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
}

TEST(AtomicWriter, TemporaryFileNamePattern)
{
    struct Case {
        const char* target;
        const char* file;
        bool matches;
    };
    const Case cases[] = {
        {"Hall.QVZ", ".Hall.QVZ.0123abcd.tmp", true},           {"Hall.QVZ", ".Hall.QVZ.0123ABCD.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ.0123abc.tmp", false},           {"Hall.QVZ", ".Hall.QVZ.0123abcde.tmp", false},
        {"Hall.QVZ", "Hall.QVZ.0123abcd.tmp", false},           {"Hall.QVZ", ".Hall.QVZx0123abcd.tmp", false},
        {"Hall.QVZ", ".Hall.QVZ.0123abcd.bak", false},          {"Hall", ".Hall.QVZ.0123abcd.tmp", false},
        {"Hall.QVZ.0123abcd", ".Hall.QVZ.0123abcd.tmp", false}, {"", "..0123abcd.tmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryFileNameOf(c.target, c.file), c.matches) << c.target << " / " << c.file;
    }
}

TEST(AtomicWriter, SuccessfulWriteRemovesOnlyItsOwnLeftovers)
{
    TempDataFolder folder;
    folder.WriteFile(".Hall.QVZ.00000001.tmp", "killed run");
    folder.WriteFile(".Hall.QVZ.deadbeef.tmp", "killed run");
    folder.WriteFile(".Hall.BAK.00000002.tmp", "another target's");
    folder.WriteFile(".Hall.QVZ.keep.tmp", "not the pattern");
    folder.MakeFolder(".Hall.QVZ.0000abcd.tmp");
    const std::string path = folder.PathOf("Hall.QVZ");

    // A failed write removes nothing.
    ::chmod(folder.Root().c_str(), 0555);
    const std::string failure = RunWithoutRootRights(
        [&]() -> std::string { return WriteFileReplacing(path, "x") ? "write succeeded in a read-only folder" : ""; });
    ::chmod(folder.Root().c_str(), 0700);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(folder.Exists(".Hall.QVZ.00000001.tmp"));

    ASSERT_TRUE(WriteFileReplacing(path, "saved"));
    EXPECT_EQ(Names(folder.PathOf("")), (std::vector<std::string>{".Hall.BAK.00000002.tmp", ".Hall.QVZ.0000abcd.tmp",
                                                                  ".Hall.QVZ.keep.tmp", "Hall.QVZ"}));

    RemoveLeftoverTemporaryFiles(folder.PathOf("Hall.BAK"));
    EXPECT_FALSE(folder.Exists(".Hall.BAK.00000002.tmp"));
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
    WriteOptions options;
    options.backupPath = folder.PathOf("Link.BAK");

    const auto plain = WriteFileReplacing(folder.PathOf("Link.QVZ"), "room 2", options);
    ASSERT_TRUE(plain) << plain.reason;
    EXPECT_EQ(plain.backupReason, "");
    EXPECT_EQ(folder.ReadFile("shared/Room.QVZ"), "room 2");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Link.QVZ")));
    EXPECT_FALSE(IsSymbolicLink(folder.PathOf("Link.BAK")));
    EXPECT_EQ(folder.ReadFile("Link.BAK"), "room 1");

    const auto filled = platform::file::WriteFileReplacingWith(
        folder.PathOf("Chain.QVZ"),
        [](const std::string& tempPath) { return platform::file::WriteWholeFile(tempPath, "room 3"); }, options);
    ASSERT_TRUE(filled) << filled.reason;
    EXPECT_EQ(folder.ReadFile("shared/Room.QVZ"), "room 3");
    EXPECT_EQ(folder.ReadFile("Link.BAK"), "room 2");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Chain.QVZ")));
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Link.QVZ")));

    ASSERT_TRUE(CopyFileReplacing(folder.PathOf("Link.BAK"), folder.PathOf("Chain.QVZ")));
    EXPECT_EQ(folder.ReadFile("shared/Room.QVZ"), "room 2");
    EXPECT_TRUE(IsSymbolicLink(folder.PathOf("Chain.QVZ")));
    // No temporary file stays beside the links or the file.
    EXPECT_EQ(Names(folder.PathOf("")), (std::vector<std::string>{"Chain.QVZ", "Link.BAK", "Link.QVZ", "shared"}));
    EXPECT_EQ(Names(folder.PathOf("shared")), std::vector<std::string>{"Room.QVZ"});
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
    EXPECT_EQ(Names(dir), std::vector<std::string>{"Hall.QVZ"});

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
