// What other users may read, enter, reach or change of a file or folder: judged by its owner, its
// mode and every folder on the way from the root, where the system names it now.

#include "platform/file/OtherUsers.h"

#include "platform/file/FileDescriptor.h"
#include "tests/support/AsNobody.h"
#include "tests/support/LongPath.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using platform::file::FileDescriptor;
using testsupport::TempDataFolder;

struct stat StatusOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// A file of the user's of one mode and group in a folder of the user's of one mode and group:
// whether only she may read it. The team's group (nogroup) holds another user (nobody); the user's
// own group (root's, for the tests) holds only her.
struct ReadCase {
    const char* name;
    mode_t file;
    bool fileTeams;
    mode_t folder;
    bool folderTeams;
    bool onlyTheUsers;
};

TEST(OtherUsers, AFileOnlyTheUserMayReadIsOneNoOneElseMayReadOrOneInAFolderNoOneElseMayEnter)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to the team's group needs the superuser's rights";
    }
    const ReadCase cases[] = {
        {"her photo 0600 in a team folder", 0600, true, 02775, true, true},
        {"her photo 0644 in a team folder", 0644, true, 02775, true, false},
        {"her photo 0640 in a team folder: the group reads it", 0640, true, 02775, true, false},
        {"her photo 0604: everyone reads it", 0604, false, 0755, false, false},
        {"her photo 0644 in her private folder", 0644, false, 0700, false, true},
        {"her photo 0644 in her private folder, setgid", 0644, false, 02700, false, true},
        {"her photo 0644 in a folder others may list but not enter", 0644, false, 0744, false, true},
        {"her photo 0644 in a folder others may enter but not list", 0644, false, 0711, false, false},
        {"her photo 0640 of her own group in a team folder", 0640, false, 02775, true, true},
        {"her photo 0640 of her own group in her folder 0755", 0640, false, 0755, false, true},
        {"her photo 0644 in her folder 0750 of her own group", 0644, false, 0750, false, true},
        {"her photo 0644 in her folder 0750 of the team's group", 0644, false, 0750, true, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string file = folder.WriteFile("pictures/photo.png", "the beach");
        const std::string pictures = folder.PathOf("pictures");
        ASSERT_EQ(::chown(file.c_str(), ::geteuid(), c.fileTeams ? testsupport::NobodyGid() : ::getegid()), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.file), 0);
        ASSERT_EQ(::chown(pictures.c_str(), ::geteuid(), c.folderTeams ? testsupport::NobodyGid() : ::getegid()), 0);
        ASSERT_EQ(::chmod(pictures.c_str(), c.folder), 0);
        const FileDescriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(opened.Get(), 0);
        EXPECT_EQ(platform::file::OnlyTheUserMayReadOpened(opened.Get()), c.onlyTheUsers);
        ASSERT_EQ(::chmod(pictures.c_str(), 0755), 0);
    }
}

// Her photo "outer/inner/photo.png" in the test's folder (0755), each of the mode given, opened by
// its path or through a link to it, and the file removed or its folder moved after it was opened:
// whether only she may read it, judged by the whole road of the file where it really stands.
TEST(OtherUsers, AFileIsOnlyTheUsersWhereAnyFolderOnItsRealRoadLetsNoOneElsePass)
{
    enum class Way { ByPath, LinkInAnOpenFolder, LinkInHerPrivateFolder };
    enum class After { Nothing, Removed, MovedIntoHerPrivateFolder };
    struct RoadCase {
        const char* name;
        mode_t file;
        mode_t inner;
        mode_t outer;
        Way way;
        After after;
        bool onlyTheUsers;
    };
    const RoadCase cases[] = {
        {"0644 in 0755 in her private 0700", 0644, 0755, 0700, Way::ByPath, After::Nothing, true},
        {"0644 in 0755 all the way", 0644, 0755, 0755, Way::ByPath, After::Nothing, false},
        {"0644 in a team folder in 0755", 0644, 02775, 0755, Way::ByPath, After::Nothing, false},
        {"0600 in 0755 all the way", 0600, 0755, 0755, Way::ByPath, After::Nothing, true},
        {"0644 behind 0700, by a link in an open folder", 0644, 0755, 0700, Way::LinkInAnOpenFolder, After::Nothing,
         true},
        {"0644 in 0755 all the way, by a link in her private folder", 0644, 0755, 0755, Way::LinkInHerPrivateFolder,
         After::Nothing, false},
        {"0644 in 0755 all the way, removed while open", 0644, 0755, 0755, Way::ByPath, After::Removed, true},
        {"0644 in 0755 all the way, its folder moved into her private folder while open", 0644, 0755, 0755, Way::ByPath,
         After::MovedIntoHerPrivateFolder, true},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string photo = folder.WriteFile("outer/inner/photo.png", "the beach");
        const std::string open = folder.MakeFolder("open");
        const std::string mine = folder.MakeFolder("mine");
        ASSERT_EQ(::chmod(open.c_str(), 02775), 0);
        ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
        fs::create_symlink(photo, open + "/photo.png");
        fs::create_symlink(photo, mine + "/photo.png");
        ASSERT_EQ(::chmod(photo.c_str(), c.file), 0);
        ASSERT_EQ(::chmod(folder.PathOf("outer/inner").c_str(), c.inner), 0);
        ASSERT_EQ(::chmod(folder.PathOf("outer").c_str(), c.outer), 0);
        const std::string way = c.way == Way::ByPath               ? photo
                                : c.way == Way::LinkInAnOpenFolder ? open + "/photo.png"
                                                                   : mine + "/photo.png";
        const FileDescriptor opened(::open(way.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(opened.Get(), 0);
        if (c.after == After::Removed) {
            ASSERT_EQ(::unlink(photo.c_str()), 0);
        } else if (c.after == After::MovedIntoHerPrivateFolder) {
            ASSERT_EQ(::rename(folder.PathOf("outer/inner").c_str(), (mine + "/inner").c_str()), 0);
        }
        EXPECT_EQ(platform::file::OnlyTheUserMayReadOpened(opened.Get()), c.onlyTheUsers);
        ASSERT_EQ(::chmod(folder.PathOf("outer").c_str(), 0755), 0);
    }
}

// Another user's file or folder is never one only the user may read: its owner reads it.
TEST(OtherUsers, AnotherUsersFileIsNeverOnlyTheUsersToRead)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a file to another user needs the superuser's rights";
    }
    const TempDataFolder folder;
    const std::string file = folder.WriteFile("pictures/photo.png", "his");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(::chown(file.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_EQ(::chmod(folder.PathOf("pictures").c_str(), 0700), 0);
    const FileDescriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(opened.Get(), 0);
    EXPECT_FALSE(platform::file::OnlyTheUserMayReadOpened(opened.Get()));
    const std::string his = folder.MakeFolder("his");
    ASSERT_EQ(::chmod(his.c_str(), 0700), 0);
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    EXPECT_TRUE(platform::file::OthersMayEnter(StatusOf(his)));
}

// What is inside a folder can be reached by others only where every folder from the root down lets
// them pass.
TEST(OtherUsers, OthersReachAFolderOnlyWhereEveryFolderOnTheWayLetsThemPass)
{
    const TempDataFolder folder;
    const std::string project = folder.MakeFolder("home/Proj");
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.PathOf("home").c_str(), 0755), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(project, 02775));
    EXPECT_TRUE(platform::file::OthersMayReach(project));
    ASSERT_EQ(::chmod(folder.PathOf("home").c_str(), 0700), 0);
    EXPECT_FALSE(platform::file::OthersMayReach(project));
    ASSERT_EQ(::chmod(folder.PathOf("home").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(project.c_str(), 02700), 0);
    EXPECT_FALSE(platform::file::OthersMayReach(project));
    EXPECT_FALSE(platform::file::OthersMayReach("relative/Proj"));
    EXPECT_FALSE(platform::file::OthersMayReach(folder.PathOf("home/missing")));
}

// Only the user or the superuser could have put an entry at its name when no folder on the way may
// be written by anyone else (a sticky folder's own entries aside).
TEST(OtherUsers, AnEntryOnlyTheUserCouldPutThereHasNoFolderOnTheWayOthersMayWrite)
{
    const TempDataFolder folder;
    const std::string tool = folder.MakeFolder("install/tool");
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const auto putThere = [&tool] {
        const FileDescriptor opened(::open(tool.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        return platform::file::OnlyTheUserOrRootCouldPutItThere(tool, opened.Get());
    };
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 0755), 0);
    EXPECT_TRUE(putThere());
    // Besides her, only her own group may write it, and it holds no one else.
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 0775), 0);
    EXPECT_TRUE(putThere());
    // The team may write the folder that holds it: a member may rename it and put his own there.
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("install"), 02775));
    EXPECT_FALSE(putThere());
    // A sticky folder lets no one else rename the user's own entry.
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 01777), 0);
    EXPECT_TRUE(putThere());
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 0755), 0);
    // Another entry than the one open at the path.
    const FileDescriptor other(::open(folder.Root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    EXPECT_FALSE(platform::file::OnlyTheUserOrRootCouldPutItThere(tool, other.Get()));
}

FileDescriptor OpenPath(const std::string& path)
{
    return FileDescriptor(::open(path.c_str(), O_PATH | O_CLOEXEC));
}

// A folder "tool" and a file "tool/Morvask" in the test's folder (0755), under a folder "around"
// of the given mode, each of the mode given and of the user's own group (root's, which holds only
// her) or the team's (nogroup, which holds nobody): whether no one but the user and the superuser
// could change each, opened by their path or through a link to them from a folder everyone may
// write.
TEST(OtherUsersTest, OnlyTheUserOrRootCouldChangeJudgesTheEntryAndItsRoadWhereItStands)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to the team's group needs the superuser's rights";
    }
    struct Case {
        const char* name;
        mode_t around;
        mode_t tool;
        mode_t program;
        bool teams;
        bool toolTrusted;
        bool programTrusted;
    };
    const Case cases[] = {
        {"all the user's, 0755", 0755, 0755, 0755, false, true, true},
        {"a tool folder the team's group may write", 0755, 0775, 0755, true, false, false},
        {"a program the team's group may write", 0755, 0755, 0775, true, true, false},
        {"a folder on the way the team's group may write", 0775, 0755, 0755, true, false, false},
        {"her install under umask 002: all 0775 of her own group", 0775, 0775, 0775, false, true, true},
        {"a program everyone may write", 0755, 0755, 0757, false, true, false},
        {"a folder on the way that everyone may write", 0777, 0755, 0755, false, false, false},
        {"a sticky folder on the way (as /tmp)", 01777, 0755, 0755, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string tool = temp.MakeFolder("around/tool");
        const std::string program = temp.WriteFile("around/tool/Morvask", "#!/bin/sh\n");
        const gid_t group = c.teams ? testsupport::NobodyGid() : ::getegid();
        for (const std::string& path : {program, tool, temp.PathOf("around")}) {
            ASSERT_EQ(::chown(path.c_str(), ::geteuid(), group), 0);
        }
        ASSERT_EQ(::chmod(program.c_str(), c.program), 0);
        ASSERT_EQ(::chmod(tool.c_str(), c.tool), 0);
        ASSERT_EQ(::chmod(temp.PathOf("around").c_str(), c.around), 0);
        // A link to each from a folder everyone may write: what counts is where the entry stands.
        const std::string open = temp.MakeFolder("open");
        ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
        fs::create_directory_symlink(tool, open + "/tool");
        fs::create_symlink(program, open + "/Morvask");
        for (const std::string& way : {std::string(), open}) {
            SCOPED_TRACE(way.empty() ? "by its path" : "through a link");
            const FileDescriptor folder = OpenPath(way.empty() ? tool : way + "/tool");
            const FileDescriptor file = OpenPath(way.empty() ? program : way + "/Morvask");
            ASSERT_GE(folder.Get(), 0);
            ASSERT_GE(file.Get(), 0);
            EXPECT_EQ(platform::file::PathOfOpened(folder.Get()), fs::canonical(tool).string());
            EXPECT_EQ(platform::file::OnlyTheUserOrRootCouldChange(folder.Get()), c.toolTrusted);
            EXPECT_EQ(platform::file::OnlyTheUserOrRootCouldChange(file.Get()), c.programTrusted);
        }
    }
}

// A folder is judged where it stands now: moved into a folder everyone may write after it was
// opened, it is one others could change; a file removed since it was opened is named nowhere.
TEST(OtherUsersTest, AFolderMovedSinceItWasOpenedIsJudgedWhereItStandsNow)
{
    testsupport::TempDataFolder temp;
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
    const std::string tool = temp.MakeFolder("tool");
    const std::string open = temp.MakeFolder("open");
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const FileDescriptor folder = OpenPath(tool);
    ASSERT_GE(folder.Get(), 0);
    EXPECT_TRUE(platform::file::OnlyTheUserOrRootCouldChange(folder.Get()));
    EXPECT_TRUE(platform::file::OthersMayReachOpened(folder.Get()));
    ASSERT_EQ(::rename(tool.c_str(), (open + "/tool").c_str()), 0);
    EXPECT_EQ(platform::file::PathOfOpened(folder.Get()), fs::canonical(open + "/tool").string());
    EXPECT_FALSE(platform::file::OnlyTheUserOrRootCouldChange(folder.Get()));
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0700), 0);
    EXPECT_FALSE(platform::file::OthersMayReachOpened(folder.Get()));

    const std::string gone = temp.WriteFile("gone", "x");
    const FileDescriptor file = OpenPath(gone);
    ASSERT_GE(file.Get(), 0);
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    EXPECT_EQ(platform::file::PathOfOpened(file.Get()), "");
    EXPECT_FALSE(platform::file::OnlyTheUserOrRootCouldChange(file.Get()));
}

// A folder deeper than any path may name is judged by climbing from it, not by a path: a private
// folder on its road keeps it out of others' reach, and no folder on its road may be written by
// others.
TEST(OtherUsersTest, AFolderDeeperThanAnyPathIsJudgedByItsRoad)
{
    testsupport::TempDataFolder temp;
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
    const testsupport::DeepFolder deep(temp, PATH_MAX + 100);
    ASSERT_GE(deep.Fd(), 0);
    EXPECT_TRUE(platform::file::OthersMayReachOpened(deep.Fd()));
    EXPECT_TRUE(platform::file::OnlyTheUserOrRootCouldChange(deep.Fd()));
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0700), 0);
    EXPECT_FALSE(platform::file::OthersMayReachOpened(deep.Fd()));
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0777), 0);
    EXPECT_FALSE(platform::file::OnlyTheUserOrRootCouldChange(deep.Fd()));
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
}

// Runs a program of the system's user administration (groupadd, gpasswd, groupdel) with the
// arguments given; true when it ran and succeeded.
bool RunAdministration(const std::vector<std::string>& arguments)
{
    std::string why;
    return testsupport::RunProgram(arguments, why) == 0;
}

// A real group of the system's, made for one test under a name no other test uses (a test run in
// parallel makes its own), holding no user at first; removed at the end.
class MadeGroup {
public:
    MadeGroup() : m_name("tg" + std::to_string(::getpid()) + "x" + std::to_string(++s_made))
    {
        m_made = RunAdministration({"groupadd", m_name});
        std::vector<char> buffer(4096);
        struct group entry {};
        struct group* found = nullptr;
        if (m_made && ::getgrnam_r(m_name.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr) {
            m_gid = found->gr_gid;
        }
    }
    ~MadeGroup()
    {
        if (m_made) {
            RunAdministration({"groupdel", m_name});
        }
    }
    MadeGroup(const MadeGroup&) = delete;
    MadeGroup& operator=(const MadeGroup&) = delete;

    bool Made() const { return m_made && m_gid != static_cast<gid_t>(-1); }
    gid_t Gid() const { return m_gid; }
    // Lists the user `user` as a member of the group (gpasswd -a).
    bool Add(const std::string& user) const { return RunAdministration({"gpasswd", "-a", user, m_name}); }

private:
    static inline int s_made = 0;
    std::string m_name;
    bool m_made = false;
    gid_t m_gid = static_cast<gid_t>(-1);
};

// A group the system names nowhere: counted as holding others.
gid_t UnnamedGid()
{
    for (gid_t gid = 54321;; ++gid) {
        if (::getgrgid(gid) == nullptr) {
            return gid;
        }
    }
}

// Whether a group holds a user other than a file's owner, as the system lists its users: its
// members and the users whose primary group it is. The tests' user, the superuser, owns what they
// make: root's group holds only root; nogroup holds nobody by his primary group alone (its entry
// lists no member); a group made here holds whoever the test puts in it, and a member added after
// a first look is seen at the next.
TEST(OtherUsers, AGroupHoldsAnotherUserWhenItListsOneOrIsOnesPrimaryGroup)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a group needs the superuser's rights";
    }
    const uid_t nobody = testsupport::NobodyUid();
    EXPECT_FALSE(platform::file::GroupHoldsAnotherUser(0, 0)) << "root's group holds only root";
    EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(0, nobody)) << "root's group holds root, not nobody";
    EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(testsupport::NobodyGid(), 0)) << "nobody's primary group";
    EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(UnnamedGid(), 0)) << "a group the system cannot name";

    const MadeGroup alone;
    ASSERT_TRUE(alone.Made());
    EXPECT_FALSE(platform::file::GroupHoldsAnotherUser(alone.Gid(), 0)) << "a group of no one";
    const MadeGroup hers;
    ASSERT_TRUE(hers.Made());
    ASSERT_TRUE(hers.Add("root"));
    EXPECT_FALSE(platform::file::GroupHoldsAnotherUser(hers.Gid(), 0)) << "a group that lists only its owner";
    EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(hers.Gid(), nobody)) << "his file of a group that lists her";
    // The team grows: a member added since the last look is seen.
    ASSERT_TRUE(hers.Add("nobody"));
    EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(hers.Gid(), 0)) << "a group that lists another user";
}

// The user's own file and folder, of each mode an umask of 022, 002 or 077 gives, of her own group
// (root's, which holds only her), of a group listing another member, and of the team's group
// (nogroup, which holds nobody): whether another user may read the file, enter the folder, write
// either.
TEST(OtherUsers, AGroupsRightIsAnotherUsersOnlyWhereTheGroupHoldsAnotherUser)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another group needs the superuser's rights";
    }
    const MadeGroup listing;
    ASSERT_TRUE(listing.Made());
    ASSERT_TRUE(listing.Add("nobody"));
    enum class Group { Own, Listing, Team };
    struct Case {
        const char* name;
        Group group;
        mode_t file;
        mode_t folder;
        bool othersRead;   // the file
        bool othersEnter;  // the folder
        bool othersWrite;  // the file, the folder
    };
    const Case cases[] = {
        {"her own group, umask 002", Group::Own, 0664, 0775, true, true, false},
        {"her own group, umask 002, no one else's bits", Group::Own, 0660, 0770, false, false, false},
        {"her own group, umask 027", Group::Own, 0640, 0750, false, false, false},
        {"her own group, umask 077", Group::Own, 0600, 0700, false, false, false},
        {"the team's group, umask 002", Group::Team, 0664, 0775, true, true, true},
        {"the team's group, umask 007", Group::Team, 0660, 0770, true, true, true},
        {"the team's group, umask 027", Group::Team, 0640, 0750, true, true, false},
        {"the team's group, umask 022", Group::Team, 0644, 0755, true, true, false},
        {"the team's group, umask 077", Group::Team, 0600, 0700, false, false, false},
        {"a group listing a member, umask 007", Group::Listing, 0660, 0770, true, true, true},
        {"a group listing a member, umask 077", Group::Listing, 0600, 0700, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gid_t gid = c.group == Group::Own    ? ::getegid()
                          : c.group == Group::Team ? testsupport::NobodyGid()
                                                   : listing.Gid();
        const TempDataFolder temp;
        const std::string file = temp.WriteFile("photo.png", "the beach");
        const std::string folder = temp.MakeFolder("pictures");
        for (const std::string& path : {file, folder}) {
            ASSERT_EQ(::chown(path.c_str(), ::geteuid(), gid), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.file), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
        const struct stat fileStatus = StatusOf(file);
        const struct stat folderStatus = StatusOf(folder);
        EXPECT_EQ(platform::file::OthersMayRead(fileStatus), c.othersRead);
        EXPECT_EQ(platform::file::OthersMayEnter(folderStatus), c.othersEnter);
        EXPECT_EQ(platform::file::OthersMayWrite(fileStatus), c.othersWrite);
        EXPECT_EQ(platform::file::OthersMayWrite(folderStatus), c.othersWrite);
    }
}

}  // namespace
