// The rights a save gives the file it writes: those of the file the program knows at the name, its
// group and its access list kept, never those of a file another member exchanged in.

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileRights.h"
#include "platform/file/FileStamp.h"

#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FuseMount.h"
#include "tests/support/MadeFolderWatch.h"
#include "tests/support/StandingIn.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UmaskWhileAlive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::file::FileStamp;
using platform::file::WriteFileReplacing;
using platform::file::WriteOptions;
using testsupport::NobodyGid;
using testsupport::NobodyUid;
using testsupport::RunWithoutRootRights;
using testsupport::TempDataFolder;

struct stat StatOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path << ": " << std::strerror(errno);
    return status;
}

unsigned ModeOf(const std::string& path)
{
    return StatOf(path).st_mode & 07777;
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// A team's folder (the team's group, nobody's, may write it; setgid, as a team's folder is made)
// in a folder of the user's that others may enter, and the user's private project in it.
struct TeamFolder {
    TempDataFolder folder;
    std::string team;
    std::string project;

    TeamFolder()
    {
        EXPECT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        team = folder.MakeFolder("team");
        EXPECT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        project = folder.WriteFile("team/Demo.QVZ", "her project");
        EXPECT_EQ(::chown(project.c_str(), 0, 0), 0);
        EXPECT_EQ(::chmod(project.c_str(), 0600), 0);
    }
};

// The rights of the saved file come from the file the program knows at the name: where another
// file stands there when the new one takes its place, the saved file gets no wider rights than the
// file she knew, nor than the file it replaces.
TEST(FileRights, TheSavedFileGetsTheRightsOfTheFileTheProgramKnowsNotOfAFileExchangedIn)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a member's files and rename need the superuser's rights to set up";
    }
    struct Case {
        const char* name;
        // What happens at the name between the open and the save.
        std::function<void(const TeamFolder&)> meanwhile;
        bool known;
        unsigned mode;
    };
    const auto herWiderFileExchangedIn = [](const TeamFolder& place) {
        const std::string readme = place.folder.WriteFile("team/readme.txt", "her readme for the team");
        ASSERT_EQ(::chmod(readme.c_str(), 0664), 0);
        // The member's own right in the team's folder: he renames her files there.
        ASSERT_EQ(testsupport::RenameAsNobody(readme, place.project), "");
    };
    const Case cases[] = {
        {"nothing changed", [](const TeamFolder&) {}, true, 0600},
        {"her own chmod since the open is kept",
         [](const TeamFolder& place) { ASSERT_EQ(::chmod(place.project.c_str(), 0640), 0); }, true, 0640},
        {"her wider file exchanged in by a member", herWiderFileExchangedIn, true, 0600},
        {"the file removed by a member",
         [](const TeamFolder& place) {
             ASSERT_EQ(RunWithoutRootRights([&] { return ::unlink(place.project.c_str()) == 0 ? "" : "not removed"; }),
                       "");
         },
         true, 0600},
        {"his own file (0666) put at the name",
         [](const TeamFolder& place) {
             ASSERT_EQ(RunWithoutRootRights([&]() -> std::string {
                           const std::string his = place.team + "/his.QVZ";
                           const int fd = ::open(his.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                           if (fd < 0 || ::fchmod(fd, 0666) != 0) {
                               return std::strerror(errno);
                           }
                           ::close(fd);
                           return ::rename(his.c_str(), place.project.c_str()) == 0 ? "" : std::strerror(errno);
                       }),
                       "");
         },
         true, 0600},
        // Where the program knows no file there (a new name), the file it replaces lends its rights
        // where it is hers, as before.
        {"no file known, her wider file at the name", herWiderFileExchangedIn, false, 0664},
    };
    const testsupport::UmaskWhileAlive umask(002);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeamFolder place;
        const FileStamp opened = FileStamp::Of(place.project);
        ASSERT_TRUE(opened.rights.known);
        c.meanwhile(place);
        WriteOptions options;
        if (c.known) {
            options.known = opened;
        }
        const auto result = WriteFileReplacing(place.project, "her project, saved", options);
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(ReadBytes(place.project), "her project, saved");
        EXPECT_EQ(ModeOf(place.project), c.mode);
        EXPECT_EQ(testsupport::AccessListBytes(place.project), "");
        if ((c.mode & 0070) == 0) {
            EXPECT_EQ(testsupport::NobodyMayNotRead(place.project), "");
        }
    }
}

// A member who watches the team's folder sees the save's private folder appear and exchanges her
// wider file in at that moment, save after save: her project is never saved readable by others,
// through the writer and through a maker that writes the file by its path.
TEST(FileRights, AFileExchangedInTheMomentTheSavesPrivateFolderAppearsLendsItNothing)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a member's rename needs the superuser's rights to set up";
    }
    const testsupport::UmaskWhileAlive umask(002);
    for (const bool maker : {false, true}) {
        SCOPED_TRACE(maker ? "through a maker" : "through the writer");
        const TeamFolder place;
        FileStamp known = FileStamp::Of(place.project);
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE("save " + std::to_string(round + 1));
            const std::string readme = place.folder.WriteFile("team/readme.txt", "her readme for the team");
            ASSERT_EQ(::chmod(readme.c_str(), 0664), 0);
            std::string exchanged = "the save made no private folder";
            const testsupport::MadeFolderWatch watch([&](int, const char* name) {
                if (std::string(name).starts_with(".Demo.QVZ~")) {
                    exchanged = testsupport::RenameAsNobody(readme, place.project);
                }
            });
            WriteOptions options;
            options.known = known;
            options.stampWritten = true;
            const std::string bytes = "her project, save " + std::to_string(round + 1);
            const auto result =
                maker
                    ? platform::file::WriteFileReplacingWith(
                          place.project,
                          [&](const std::string& tempPath) { return platform::file::WriteWholeFile(tempPath, bytes); },
                          options)
                    : WriteFileReplacing(place.project, bytes, options);
            ASSERT_TRUE(result) << result.reason;
            EXPECT_EQ(exchanged, "");
            EXPECT_EQ(ModeOf(place.project), 0600u);
            EXPECT_EQ(testsupport::NobodyMayNotRead(place.project), "");
            known = result.written;
        }
    }
}

// Where a member puts a folder of his own (everyone may write it, holding his file of her project's
// name, 0666) at the name of her private folder in the team's folder, the save she confirms writes
// no file there that he may read.
TEST(FileRights, HerProjectSavedIntoAFolderAMemberPutAtHerFoldersNameIsNoFileHeMayRead)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a member's folder needs the superuser's rights to set up";
    }
    struct Case {
        mode_t mask;
        mode_t hers;   // her project's mode: hers alone, or one only her private folder kept private
        bool hisFile;  // he put a file of the project's name into his folder
    };
    const Case cases[] = {
        {002, 0600, true}, {022, 0600, true},  {077, 0600, true},
        {022, 0644, true}, {022, 0644, false}, {002, 0664, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.mask) + ", her project " + std::to_string(c.hers) +
                     (c.hisFile ? ", his file at its name" : ", nothing at its name"));
        const testsupport::UmaskWhileAlive umask(c.mask);
        TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string team = folder.MakeFolder("team");
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        const std::string hers = folder.MakeFolder("team/Hers");
        ASSERT_EQ(::chmod(hers.c_str(), 0700), 0);
        const std::string project = folder.WriteFile("team/Hers/Demo.QVZ", "her project");
        ASSERT_EQ(::chmod(project.c_str(), c.hers), 0);
        WriteOptions options;
        options.known = FileStamp::Of(project);
        ASSERT_TRUE(testsupport::PutFolderOfAnotherMemberInPlace(hers, 0777));
        ASSERT_EQ(RunWithoutRootRights([&]() -> std::string {
                      if (!c.hisFile) {
                          return std::string();
                      }
                      const int fd = ::open(project.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                      if (fd < 0 || ::fchmod(fd, 0666) != 0) {
                          return std::strerror(errno);
                      }
                      ::close(fd);
                      return std::string();
                  }),
                  "");

        const auto result = WriteFileReplacing(project, "her whole project", options);
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(ModeOf(project), 0600u);
        EXPECT_EQ(testsupport::AccessListBytes(project), "");
        EXPECT_EQ(testsupport::NobodyMayNotRead(project), "");
    }
}

// A save keeps the file's group and its access list exactly: her file shared with one colleague by
// its own list keeps that list; her file saved again in a folder that gives new files a default
// list gets none of its entries; her file of her own group keeps it in a team's setgid folder.
TEST(FileRights, ASaveKeepsTheFilesGroupAndAccessListExactly)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's group needs the superuser's rights to set up";
    }
    struct Case {
        const char* name;
        std::function<bool(const std::string& folder, const std::string& file)> setUp;
    };
    const Case cases[] = {
        {"her file with its own access list for one colleague",
         [](const std::string&, const std::string& file) {
             return ::chmod(file.c_str(), 0600) == 0 && testsupport::GrantByAccessList(file, NobodyUid(), 04) &&
                    ::chmod(file.c_str(), 0640) == 0;
         }},
        {"her file of her own group in a folder shared later for new files",
         [](const std::string& folder, const std::string& file) {
             return ::chmod(file.c_str(), 0640) == 0 &&
                    testsupport::ShareNewEntriesByDefaultAccessList(folder, NobodyUid(), 07);
         }},
        {"her file of her own group in a team's folder that gives new files the team's group",
         [](const std::string& folder, const std::string& file) {
             return ::chmod(file.c_str(), 0640) == 0 && testsupport::MakeTeamFolder(folder, 02775);
         }},
    };
    for (const bool known : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (known ? ", the file known" : ", no file known"));
            TempDataFolder place;
            ASSERT_EQ(::chmod(place.Root().c_str(), 0755), 0);
            const std::string folder = place.MakeFolder("shared");
            const std::string file = place.WriteFile("shared/Demo.QVZ", "her project");
            ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
            if (!c.setUp(folder, file)) {
                GTEST_SKIP() << "the file system here keeps no access lists: " << std::strerror(errno);
            }
            const struct stat before = StatOf(file);
            const std::string listBefore = testsupport::AccessListBytes(file);
            WriteOptions options;
            if (known) {
                options.known = FileStamp::Of(file);
            }
            const auto result = WriteFileReplacing(file, "her project, saved", options);
            ASSERT_TRUE(result) << result.reason;
            const struct stat after = StatOf(file);
            EXPECT_NE(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(testsupport::AccessListBytes(file), listBefore);
            // The colleague reads it only where her own list lets him.
            EXPECT_EQ(testsupport::NobodyMayNotRead(file).empty(), listBefore.empty());
        }
    }
}

// Where she may not give the file's group (a group she is not in), the saved file's group, her own
// or the folder's, gets no rights.
TEST(FileRights, AGroupSheMayNotGiveLeavesTheGroupWithoutRights)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another group needs the superuser's rights to set up";
    }
    TempDataFolder place;
    ASSERT_EQ(::chmod(place.Root().c_str(), 0755), 0);
    const std::string folder = place.MakeFolder("hers");
    const std::string file = place.WriteFile("hers/Demo.QVZ", "her project");
    // Her folder and her file (the everyday user's, nobody here), whose group is one she is not in.
    ASSERT_EQ(::chown(folder.c_str(), NobodyUid(), NobodyGid()), 0);
    ASSERT_EQ(::chown(file.c_str(), NobodyUid(), 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_EQ(RunWithoutRootRights([&]() -> std::string {
                  WriteOptions options;
                  options.known = FileStamp::Of(file);
                  const auto result = WriteFileReplacing(file, "her project, saved", options);
                  if (!result) {
                      return "not saved: " + result.reason;
                  }
                  struct stat after {};
                  if (::stat(file.c_str(), &after) != 0) {
                      return "gone";
                  }
                  if (after.st_gid != 0 && (after.st_mode & 0070) != 0) {
                      return "saved with the mode " + std::to_string(after.st_mode & 0777) + " of the group " +
                             std::to_string(after.st_gid);
                  }
                  return std::string();
              }),
              "");
    EXPECT_EQ(ReadBytes(file), "her project, saved");
}

// A maker that puts a file of its own at the temporary file's name (one any may read) gets the
// rights of the file it replaces given to that very file, through the path it was handed.
TEST(FileRights, AMakersOwnFileGetsTheRightsOfTheFileItReplaces)
{
    const testsupport::UmaskWhileAlive umask(002);
    TempDataFolder place;
    const std::string file = place.WriteFile("Demo.QVZ", "her project");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    int held = -1;
    const auto result = platform::file::WriteFileReplacingWith(file, [&](const std::string& tempPath) {
        const std::string own = place.PathOf("made.tmp");
        const int fd = ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || ::fchmod(fd, 0666) != 0 || ::flock(fd, LOCK_EX) != 0) {
            return platform::file::FileResult::FromErrno(errno);
        }
        platform::file::WriteAll(fd, "made", 4);
        const bool renamed = ::rename(own.c_str(), tempPath.c_str()) == 0;
        // The lock is held until the write returns: the descriptor stays open with it.
        held = fd;
        return renamed ? platform::file::FileResult::Success() : platform::file::FileResult::FromErrno(errno);
    });
    ::close(held);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(ReadBytes(file), "made");
    EXPECT_EQ(ModeOf(file), 0600u);
}

// The plain writer a maker writes its temporary file with makes it the user's alone, whatever the
// umask: nothing of hers is open to others before the save gives it its rights.
TEST(FileRights, AWholeFileIsMadeTheUsersAloneWhateverTheUmask)
{
    const testsupport::UmaskWhileAlive umask(0);
    TempDataFolder place;
    const std::string path = place.PathOf("piece.tmp");
    platform::file::WholeFileWriter writer(path);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_TRUE(writer.Append("her bytes"));
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(ModeOf(path), 0600u);
}

// A share that answers a change of mode with success and keeps none, or refuses it, shows the new
// file narrower than it was given: the result says so, once, with the step; a share that keeps the
// rights says nothing.
TEST(FileRights, AShareThatKeepsNarrowerRightsThanGivenIsTold)
{
    struct Case {
        std::vector<std::string> options;
        bool told;
    };
    const Case cases[] = {
        {{"--chmod-ignore"}, true},
        {{"--chmod-deny"}, true},
        {{}, false},
    };
    const testsupport::UmaskWhileAlive umask(002);
    for (const Case& c : cases) {
        const testsupport::FuseMount share(testsupport::FuseMount::Bindfs, c.options);
        SCOPED_TRACE(share.Name());
        if (!share.Mounted()) {
            GTEST_SKIP() << share.Reason();
        }
        const std::string path = share.PathOf("Demo.QVZ");
        const auto result = WriteFileReplacing(path, "her project for the team");
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(result.rightsNotKept, c.told);
        const std::string note = platform::file::RightsNotKeptNote(path, result);
        if (c.told) {
            EXPECT_EQ(result.rightsGiven, 0664u);
            EXPECT_EQ(result.rightsShown, ModeOf(path) & 0777);
            EXPECT_NE(note.find("0600, not 0664"), std::string::npos) << note;
        } else {
            EXPECT_EQ(ModeOf(path), 0664u);
            EXPECT_EQ(note, "");
        }
    }
}

}  // namespace

namespace {

// The backup kept as a copy on another file system takes the rights of the file it keeps: its
// mode, group and access list, not those of a new file there.
TEST(FileRights, ABackupCopiedToAnotherFileSystemKeepsTheRightsOfTheFileItKeeps)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a colleague's entry in an access list needs the superuser's rights to set up";
    }
    const testsupport::FuseMount backups(testsupport::FuseMount::Bindfs);
    if (!backups.Mounted()) {
        GTEST_SKIP() << backups.Reason();
    }
    const testsupport::UmaskWhileAlive umask(002);
    TempDataFolder place;
    const std::string file = place.WriteFile("Demo.QVZ", "her project");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    if (!testsupport::GrantByAccessList(file, NobodyUid(), 04)) {
        GTEST_SKIP() << "the file system here keeps no access lists: " << std::strerror(errno);
    }
    const std::string backup = backups.PathOf("Demo.BAK");
    // A probe tells whether the share keeps access lists at all.
    const std::string probe = backups.PathOf("probe");
    ::close(::open(probe.c_str(), O_WRONLY | O_CREAT, 0600));
    if (!testsupport::GrantByAccessList(probe, NobodyUid(), 04)) {
        GTEST_SKIP() << "the share keeps no access lists: " << std::strerror(errno);
    }
    const std::string listBefore = testsupport::AccessListBytes(file);
    const unsigned modeBefore = ModeOf(file);
    WriteOptions options;
    options.backupPath = backup;
    const auto result = WriteFileReplacing(file, "her project, saved", options);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.backupReason, "");
    EXPECT_EQ(ReadBytes(backup), "her project");
    EXPECT_EQ(ModeOf(backup), modeBefore);
    EXPECT_EQ(testsupport::AccessListBytes(backup), listBefore);
    EXPECT_EQ(testsupport::AccessListBytes(file), listBefore);
}

}  // namespace
