// What other users may read, enter, reach or change of a file or folder: judged by its owner, its
// mode and every folder on the way from the root, where the system names it now.

#include "platform/file/OtherUsers.h"

#include "platform/file/FileDescriptor.h"
#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/LongPath.h"
#include "tests/support/OwnAccounts.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The lookups of the system's user list made in this process: the program is linked with
// "--wrap=getpwnam_r" and "--wrap=getpwent", so that a test sees how many users a judgement looked
// up, by count rather than by time.
std::atomic<long> g_usersNamed{0};
std::atomic<long> g_usersWalked{0};

}  // namespace

extern "C" int __real_getpwnam_r(const char* name, struct passwd* entry, char* buffer, size_t size,
                                 struct passwd** found);
extern "C" int __wrap_getpwnam_r(const char* name, struct passwd* entry, char* buffer, size_t size,
                                 struct passwd** found)
{
    ++g_usersNamed;
    return __real_getpwnam_r(name, entry, buffer, size, found);
}

extern "C" struct passwd* __real_getpwent();
extern "C" struct passwd* __wrap_getpwent()
{
    ++g_usersWalked;
    return __real_getpwent();
}

namespace {

namespace fs = std::filesystem;

using platform::file::FileDescriptor;
using testsupport::TempDataFolder;

// What `judge` answers ("yes" or "no") among the accounts of a desktop where her group (the
// superuser's, for the tests) holds her alone and the team's (nogroup) holds another member
// (testsupport::AmongAccountsWhereHerGroupIsHersAlone), or why it could not be judged there.
std::string AmongAccountsWhereHerGroupIsHersAlone(const std::function<bool()>& judge)
{
    return testsupport::AmongAccountsWhereHerGroupIsHersAlone([&judge] { return judge() ? "yes" : "no"; });
}

std::string YesOrNo(bool yes)
{
    return yes ? "yes" : "no";
}

// A file of the user's of one mode and group in a folder of the user's of one mode and group:
// whether only she may read it. The team's group (nogroup) holds another user (nobody); the user's
// own group (root's, for the tests) holds only her, among the test's own accounts.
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
        GTEST_SKIP() << "giving a file to the team's group and account lists of the test's own need the superuser's "
                        "rights";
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
        EXPECT_EQ(AmongAccountsWhereHerGroupIsHersAlone(
                      [&opened] { return platform::file::OnlyTheUserMayReadOpened(opened.Get()); }),
                  YesOrNo(c.onlyTheUsers));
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
    const FileDescriptor hisFolder(::open(his.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    EXPECT_TRUE(platform::file::OthersMayEnterOpened(hisFolder.Get()));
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
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a group that holds her alone, in account lists of the test's own, needs the superuser's "
                        "rights";
    }
    const TempDataFolder folder;
    const std::string tool = folder.MakeFolder("install/tool");
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const auto putThere = [&tool] {
        return AmongAccountsWhereHerGroupIsHersAlone([&tool] {
            const FileDescriptor opened(::open(tool.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            return platform::file::OnlyTheUserOrRootCouldPutItThere(tool, opened.Get());
        });
    };
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 0755), 0);
    EXPECT_EQ(putThere(), "yes");
    // Besides her, only her own group may write it, and it holds no one else.
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 0775), 0);
    EXPECT_EQ(putThere(), "yes");
    // The team may write the folder that holds it: a member may rename it and put his own there.
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("install"), 02775));
    EXPECT_EQ(putThere(), "no");
    // A sticky folder lets no one else rename the user's own entry.
    ASSERT_EQ(::chmod(folder.PathOf("install").c_str(), 01777), 0);
    EXPECT_EQ(putThere(), "yes");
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
// her among the test's own accounts) or the team's (nogroup, which holds nobody): whether no one but
// the user and the superuser could change each, opened by their path or through a link to them from
// a folder everyone may write.
TEST(OtherUsersTest, OnlyTheUserOrRootCouldChangeJudgesTheEntryAndItsRoadWhereItStands)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to the team's group and account lists of the test's own need the "
                        "superuser's rights";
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
            EXPECT_EQ(AmongAccountsWhereHerGroupIsHersAlone(
                          [&folder] { return platform::file::OnlyTheUserOrRootCouldChange(folder.Get()); }),
                      YesOrNo(c.toolTrusted));
            EXPECT_EQ(AmongAccountsWhereHerGroupIsHersAlone(
                          [&file] { return platform::file::OnlyTheUserOrRootCouldChange(file.Get()); }),
                      YesOrNo(c.programTrusted));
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

// The accounts the group rule is judged against, as the tests make them for themselves (seen by a
// forked child alone, OwnAccounts.h): "mara" (her, 4001) with a group of her own, "ben" (4002),
// another member, with his, and their team's group; a group listing only her; a group in which
// the system shows no one (as a directory service's groups look where their users cannot be
// listed); a group listing a member the system cannot name.
constexpr uid_t kMara = 4001;
constexpr uid_t kBen = 4002;
constexpr gid_t kMarasGroup = 4001;
constexpr gid_t kBensGroup = 4002;
constexpr gid_t kTeam = 4100;
constexpr gid_t kListsOnlyHer = 4200;
constexpr gid_t kNoOneSeen = 4300;
constexpr gid_t kListsAGhost = 4400;
constexpr gid_t kUnnamed = 4500;

const char* const kPasswd =
    "root:x:0:0:root:/root:/bin/sh\n"
    "mara:x:4001:4001:Mara:/home/mara:/bin/sh\n"
    "ben:x:4002:4002:Ben:/home/ben:/bin/sh\n"
    "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
const char* const kGroup =
    "root:x:0:\n"
    "mara:x:4001:\n"
    "ben:x:4002:\n"
    "team:x:4100:mara,ben\n"
    "onlyher:x:4200:mara\n"
    "noneseen:x:4300:\n"
    "ghosts:x:4400:ghost\n"
    "nogroup:x:65534:\n";

// Runs `check` as mara in a child that sees the accounts above: "" when it held, else what did
// not. The child makes its files as the superuser first (`prepare`) and hands them to her.
std::string AsMaraAmongTheTestsAccounts(const std::function<std::string()>& prepare,
                                        const std::function<std::string()>& check)
{
    return testsupport::WithOwnAccounts(kPasswd, kGroup, [&]() -> std::string {
        if (std::string prepared = prepare(); !prepared.empty()) {
            return prepared;
        }
        if (!testsupport::ActAs(kMara, kMarasGroup, {kTeam, kListsOnlyHer})) {
            return "cannot act as mara";
        }
        return check();
    });
}

std::string Expect(bool got, bool expected, const std::string& what)
{
    return got == expected ? std::string() : what + ": " + (got ? "true" : "false") + "\n";
}

// Whether a group holds a user other than her, as the system lists its users: its members and the
// users whose primary group it is. Only a group in which the system shows her, and no one else, is
// hers alone; a member added after a first look is seen at the next.
TEST(OtherUsers, AGroupIsHersAloneOnlyWhereTheSystemShowsHerAndNoOneElseHoldingIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "seeing account lists of the test's own needs the superuser's rights";
    }
    const std::string failures = AsMaraAmongTheTestsAccounts(
        [] { return std::string(); },
        [] {
            using platform::file::GroupHoldsAnotherUser;
            std::string found;
            found += Expect(GroupHoldsAnotherUser(kMarasGroup), false, "her own group, her primary one");
            found += Expect(GroupHoldsAnotherUser(kListsOnlyHer), false, "a group that lists only her");
            found += Expect(GroupHoldsAnotherUser(kTeam), true, "the team's group");
            found += Expect(GroupHoldsAnotherUser(kBensGroup), true, "his own group");
            found += Expect(GroupHoldsAnotherUser(0), true, "the superuser's group");
            found += Expect(GroupHoldsAnotherUser(kNoOneSeen), true, "a group in which the system shows no one");
            found +=
                Expect(GroupHoldsAnotherUser(kListsAGhost), true, "a group listing a member the system cannot name");
            found += Expect(GroupHoldsAnotherUser(kUnnamed), true, "a group the system cannot name");
            // The group grows: a member added since the last look is seen. Only the superuser may
            // change the account lists, as on any machine.
            const auto listGrows = [](const std::string& members) {
                if (::seteuid(0) != 0) {
                    return false;
                }
                std::ofstream group("/etc/group", std::ios::trunc);
                group << kGroup << "grows:x:4600:" << members << "\n";
                group.close();
                return static_cast<bool>(group) && ::seteuid(kMara) == 0;
            };
            if (!listGrows("mara")) {
                return std::string("cannot list the growing group");
            }
            found += Expect(GroupHoldsAnotherUser(4600), false, "a new group that lists her alone");
            if (!listGrows("mara,ben")) {
                return std::string("cannot add ben to the growing group");
            }
            found += Expect(GroupHoldsAnotherUser(4600), true, "a group that lists another member since");
            return found;
        });
    EXPECT_EQ(failures, "");
}

// A group that lists thousands of users is judged at its first holder who is not her: a member
// listed before the crowd, or one the system cannot name, or the first user whose primary group it
// is. The crowd behind is not looked up: at most the members up to that one are named, and the user
// list is walked no further than that user.
TEST(OtherUsers, AGroupOfThousandsIsJudgedAtItsFirstHolderWhoIsNotHer)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "seeing account lists of the test's own needs the superuser's rights";
    }
    constexpr int kCrowd = 20000;
    std::string crowdNames;
    std::string crowdUsers;
    for (int i = 0; i < kCrowd; ++i) {
        const std::string name = "crowd" + std::to_string(i);
        crowdNames += "," + name;
        // Users whose primary group is 4700.
        crowdUsers += name + ":x:" + std::to_string(5000 + i) + ":4700::/nonexistent:/bin/sh\n";
    }
    struct Case {
        const char* name;
        std::string passwd;
        std::string group;
        gid_t gid;
        long named;   // members named at most
        long walked;  // users walked at most
    };
    const std::string people =
        "root:x:0:0:root:/root:/bin/sh\nmara:x:4001:4001::/home/mara:/bin/sh\n"
        "ben:x:4002:4002::/home/ben:/bin/sh\n";
    const Case cases[] = {
        // The crowd are names the system cannot name: looking each up reads the whole user list.
        {"another member listed first", people, "many:x:4600:ben" + crowdNames, 4600, 1, 0},
        {"her, then another member", people, "many:x:4600:mara,ben" + crowdNames, 4600, 2, 0},
        {"her, then a member the system cannot name", people, "many:x:4600:mara,ghost" + crowdNames, 4600, 2, 0},
        // Root, mara and ben come before the crowd in the user list.
        {"the primary group of the crowd", people + crowdUsers, "many:x:4700:", 4700, 0, 4},
        {"the primary group of the crowd, listing her", people + crowdUsers, "many:x:4700:mara", 4700, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string failures = testsupport::WithOwnAccounts(c.passwd, "mara:x:4001:\n" + c.group + "\n", [&] {
            if (!testsupport::ActAs(kMara, kMarasGroup)) {
                return std::string("cannot act as mara");
            }
            g_usersNamed = 0;
            g_usersWalked = 0;
            const bool holdsAnother = platform::file::GroupHoldsAnotherUser(c.gid);
            const long named = g_usersNamed;
            const long walked = g_usersWalked;
            std::string found = Expect(holdsAnother, true, "holds another");
            if (named > c.named) {
                found += "named " + std::to_string(named) + " users\n";
            }
            if (walked > c.walked) {
                found += "walked " + std::to_string(walked) + " users\n";
            }
            return found;
        });
        EXPECT_EQ(failures, "");
    }
}

// On any machine: a group the system cannot name holds others, and so does the group of "nobody",
// for the superuser.
TEST(OtherUsers, AGroupTheSystemCannotNameOrOfAnotherUserHoldsOthersOnTheMachinesOwnAccounts)
{
    gid_t unnamed = 54321;
    while (::getgrgid(unnamed) != nullptr) {
        ++unnamed;
    }
    EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(unnamed));
    if (::geteuid() == 0 && testsupport::NobodyUid() != 0) {
        EXPECT_TRUE(platform::file::GroupHoldsAnotherUser(testsupport::NobodyGid()));
    }
}

// Her own file and folder, of each mode an umask of 022, 002, 007 or 077 gives, of each group, with
// or without an access list giving ben rights: whether another user may read the file, enter the
// folder, write either. A right of the group bits counts as another's where the file carries an
// access list (its mask), whatever its group holds, or where its group holds another user.
TEST(OtherUsers, ARightIsAnotherUsersUnlessTheSystemShowsOnlyHerHoldingIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "seeing account lists of the test's own needs the superuser's rights";
    }
    struct Case {
        const char* name;
        gid_t group;
        mode_t file;
        mode_t folder;
        mode_t granted;    // ben's rights by an access list, 0: none
        bool othersRead;   // the file
        bool othersEnter;  // the folder
        bool othersWrite;  // the file, the folder
    };
    const Case cases[] = {
        {"her own group, umask 002", kMarasGroup, 0664, 0775, 0, true, true, false},
        {"her own group, umask 007", kMarasGroup, 0660, 0770, 0, false, false, false},
        {"her own group, umask 027", kMarasGroup, 0640, 0750, 0, false, false, false},
        {"her own group, umask 077", kMarasGroup, 0600, 0700, 0, false, false, false},
        {"a group listing only her, umask 007", kListsOnlyHer, 0660, 0770, 0, false, false, false},
        {"the team's group, umask 007", kTeam, 0660, 0770, 0, true, true, true},
        {"the team's group, umask 027", kTeam, 0640, 0750, 0, true, true, false},
        {"the team's group, umask 077", kTeam, 0600, 0700, 0, false, false, false},
        {"a group in which no one is seen, umask 007", kNoOneSeen, 0660, 0770, 0, true, true, true},
        {"a group in which no one is seen, umask 077", kNoOneSeen, 0600, 0700, 0, false, false, false},
        {"the superuser's group, umask 007", 0, 0660, 0770, 0, true, true, true},
        {"her own group, shared with ben by an access list", kMarasGroup, 0660, 0770, 07, true, true, true},
        {"her own group, 0600 shared with ben to read", kMarasGroup, 0600, 0700, 05, true, true, false},
        {"her own group, umask 002, shared with ben to read", kMarasGroup, 0644, 0755, 05, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string file = temp.WriteFile("photo.png", "the beach");
        const std::string folder = temp.MakeFolder("pictures");
        const std::string failures = AsMaraAmongTheTestsAccounts(
            [&]() -> std::string {
                for (const std::string& path : {file, folder}) {
                    if (::chown(path.c_str(), kMara, c.group) != 0) {
                        return "cannot give " + path + " to her";
                    }
                }
                if (::chmod(file.c_str(), c.file) != 0 || ::chmod(folder.c_str(), c.folder) != 0) {
                    return std::string("chmod failed");
                }
                if (c.granted != 0 && (!testsupport::GrantByAccessList(file, kBen, c.granted & 06) ||
                                       !testsupport::GrantByAccessList(folder, kBen, c.granted))) {
                    return std::string("the file system keeps no access list");
                }
                return std::string();
            },
            [&] {
                const FileDescriptor fileFd(::open(file.c_str(), O_PATH | O_CLOEXEC));
                const FileDescriptor folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
                std::string found;
                found += Expect(platform::file::OthersMayReadOpened(fileFd.Get()), c.othersRead, "others read");
                found += Expect(platform::file::OthersMayEnterOpened(folderFd.Get()), c.othersEnter, "others enter");
                found += Expect(platform::file::OthersMayWriteOpened(fileFd.Get()), c.othersWrite, "others write it");
                found += Expect(platform::file::OthersMayWriteOpened(folderFd.Get()), c.othersWrite,
                                "others write the folder");
                found += Expect(platform::file::OnlyTheUserMayWriteOpened(folderFd.Get()), !c.othersWrite,
                                "only she writes the folder");
                return found;
            });
        EXPECT_EQ(failures, "");
    }
}

// Her project's road, from the test's folder (0755) down: "shared" of her own group 0770, which she
// shares with ben by an access list or not, and "shared/project/photo.png" (0644). Whether only she
// may read the photo, and whether only she or the superuser could change the folder "shared/tool"
// (0775 of the given group) or put it there, as her and as the superuser's folder of her group.
TEST(OtherUsers, AFolderSharedByAnAccessListOrOfAGroupNoOneIsSeenInIsNotHersAlone)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "seeing account lists of the test's own needs the superuser's rights";
    }
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        bool shared;  // "shared" gives ben rwx by an access list
        bool photoHersAlone;
        bool toolTrusted;
    };
    const Case cases[] = {
        {"her own group's, shared with no one", kMara, kMarasGroup, false, true, true},
        {"her own group's, shared with ben by an access list", kMara, kMarasGroup, true, false, false},
        {"of a group in which no one is seen", kMara, kNoOneSeen, false, false, false},
        // The superuser's folder counts as one others may enter: its owner may.
        {"the superuser's, of her own group", 0, kMarasGroup, false, false, true},
        {"the superuser's, of the team's group", 0, kTeam, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string photo = temp.WriteFile("shared/project/photo.png", "the beach");
        const std::string tool = temp.MakeFolder("shared/tool");
        const std::string shared = temp.PathOf("shared");
        const std::string failures = AsMaraAmongTheTestsAccounts(
            [&]() -> std::string {
                for (const std::string& path : {photo, tool, temp.PathOf("shared/project")}) {
                    if (::chown(path.c_str(), kMara, kMarasGroup) != 0) {
                        return "cannot give " + path + " to her";
                    }
                }
                if (::chown(shared.c_str(), c.owner, c.group) != 0 || ::chmod(shared.c_str(), 0770) != 0 ||
                    ::chmod(tool.c_str(), 0755) != 0 || ::chmod(photo.c_str(), 0644) != 0) {
                    return std::string("cannot set up the folders");
                }
                if (c.shared && !testsupport::GrantByAccessList(shared, kBen, 07)) {
                    return std::string("the file system keeps no access list");
                }
                return std::string();
            },
            [&] {
                const FileDescriptor photoFd(::open(photo.c_str(), O_RDONLY | O_CLOEXEC));
                const FileDescriptor toolFd(::open(tool.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (photoFd.Get() < 0 || toolFd.Get() < 0) {
                    return std::string("cannot open her files");
                }
                std::string found;
                found += Expect(platform::file::OnlyTheUserMayReadOpened(photoFd.Get()), c.photoHersAlone,
                                "the photo is hers alone");
                found += Expect(platform::file::OthersMayReach(temp.PathOf("shared/project")), !c.photoHersAlone,
                                "others reach the project");
                found += Expect(platform::file::OnlyTheUserOrRootCouldChange(toolFd.Get()), c.toolTrusted,
                                "the tool folder is trusted");
                found += Expect(platform::file::OnlyTheUserOrRootCouldPutItThere(tool, toolFd.Get()), c.toolTrusted,
                                "only she or the superuser could put the tool folder there");
                return found;
            });
        EXPECT_EQ(failures, "");
    }
}

}  // namespace
