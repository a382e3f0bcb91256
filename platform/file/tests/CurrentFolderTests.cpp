#include "platform/file/FolderWalk.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/file/PathWalk.h"

#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/StandingIn.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::file::AbsolutePathFromHere;
using platform::file::FileResult;
using platform::file::ReadFileBytes;
using testsupport::NobodyGid;
using testsupport::NobodyUid;

// The reader's and the writer's refusal of a link another member made in a folder of his.
const std::string kHisLink =
    "It is a link that another user made in a folder of another user's inside a shared folder; it is not followed";

// A team's folder that the team's group may write (2775; the group is nobody's, who is the other
// member here), the user's private folder (0700) with her thesis and her notes, and a folder of
// the member's own in the team folder ("Proj", 0755) with his link "Project.xml" to her thesis, a
// page of his and the user's own link "Mine.xml" to her notes; and his home, a folder only he may
// write, where he moves "Proj" to.
struct MembersFolder {
    MembersFolder()
    {
        EXPECT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        EXPECT_EQ(::chown(team.c_str(), 0, NobodyGid()), 0);
        EXPECT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        EXPECT_EQ(::chmod(secret.c_str(), 0700), 0);
        for (const std::string& his : {proj, home}) {
            EXPECT_EQ(::chown(his.c_str(), NobodyUid(), NobodyGid()), 0);
            EXPECT_EQ(::chmod(his.c_str(), 0755), 0);
        }
        EXPECT_EQ(::chown(page.c_str(), NobodyUid(), NobodyGid()), 0);
        EXPECT_TRUE(testsupport::MakeLinkOwnedBy(thesis, proj + "/Project.xml", NobodyUid()));
        EXPECT_TRUE(testsupport::MakeLinkOwnedBy(notes, proj + "/Mine.xml", ::geteuid()));
    }

    // The member moves "Proj", his own, out of the team folder into his home, as himself.
    void MoveHome() const { ASSERT_EQ(testsupport::RenameAsNobody(proj, moved), ""); }

    // The user's files are as they were, and nothing was put beside them.
    void ExpectPrivateUntouched() const
    {
        EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's own text");
        EXPECT_EQ(folder.ReadFile("private/notes.txt"), "the user's notes");
        EXPECT_EQ(testsupport::SortedNames(secret), (std::vector<std::string>{"notes.txt", "thesis.txt"}));
    }

    testsupport::TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    const std::string secret = folder.MakeFolder("private");
    const std::string thesis = folder.WriteFile("private/thesis.txt", "the user's own text");
    const std::string notes = folder.WriteFile("private/notes.txt", "the user's notes");
    const std::string proj = folder.MakeFolder("team/Proj");
    const std::string page = folder.WriteFile("team/Proj/Page1.xml", "the member's page");
    const std::string home = folder.MakeFolder("his-home");
    const std::string moved = home + "/Proj";
};

// The user's shell stands in a folder the member put in the team folder; he then moves it, his
// own, into his home, where nothing on its road is shared. Whatever PWD says (the team path she
// entered, none, or where the folder is now), his link to her thesis named from there is neither
// written through, nor read, nor copied to or from, and the path is not made absolute; her own
// link there and his own page are read as before.
TEST(CurrentFolder, AMembersFolderHeMovesOutOfTheTeamFolderUnderTheUserKeepsHisLinksUnfollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    enum class Pwd { Entered, Unset, WhereItIsNow };
    const struct {
        const char* name;
        Pwd pwd;
    } cases[] = {
        {"PWD names the team path she entered", Pwd::Entered},
        {"no PWD", Pwd::Unset},
        {"PWD names where he moved the folder", Pwd::WhereItIsNow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MembersFolder scene;
        const std::string source = scene.folder.WriteFile("source.txt", "the member's copy");
        std::optional<std::string> pwd;
        if (c.pwd != Pwd::Unset) {
            pwd = c.pwd == Pwd::Entered ? scene.proj : scene.moved;
        }
        const testsupport::StandingIn standing(scene.proj, pwd);
        ASSERT_TRUE(standing.Entered()) << std::strerror(errno);
        scene.MoveHome();

        const platform::file::WriteResult written = platform::file::WriteFileReplacing("Project.xml", "his project");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.reason, kHisLink + ", and nothing was written");
        std::string read;
        const FileResult readThrough = ReadFileBytes("Project.xml", 1024, read);
        EXPECT_FALSE(readThrough);
        EXPECT_EQ(readThrough.reason, kHisLink + ", and the file was not read");
        EXPECT_EQ(read, "");
        EXPECT_FALSE(platform::file::CopyFileReplacing(source, "Project.xml"));
        EXPECT_FALSE(platform::file::CopyFileReplacing("Project.xml", scene.moved + "/Copy.txt"));
        EXPECT_FALSE(std::filesystem::exists(scene.moved + "/Copy.txt"));
        std::string absolute;
        const FileResult made = AbsolutePathFromHere("Project.xml", absolute);
        EXPECT_FALSE(made);
        EXPECT_EQ(made.reason, platform::file::kCurrentFolderMoved);
        scene.ExpectPrivateUntouched();

        // His own page and the user's own link are read as before.
        EXPECT_TRUE(ReadFileBytes("Page1.xml", 1024, read));
        EXPECT_EQ(read, "the member's page");
        EXPECT_TRUE(ReadFileBytes("Mine.xml", 1024, read));
        EXPECT_EQ(read, "the user's notes");
    }
}

// Where a relative path is made absolute to, by where the user stands and the PWD her shell keeps:
// in her own folders, the folder as the system names it, part for part as typed, however she got
// there; in the member's folder, a path that is judged as the relative one is (his link there is
// refused either way); from his folder moved home, the PWD that still leads to it through his
// folder in the team folder.
TEST(CurrentFolder, ARelativePathIsMadeAbsoluteOnTheRoadTheUserStandsOn)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    const MembersFolder scene;
    // The user's own folder with her own link to her notes, and her own link to that folder.
    const std::string work = scene.folder.MakeFolder("work");
    scene.folder.MakeFolder("work/sub");
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(scene.notes, work + "/Project.xml", ::geteuid()));
    const std::string shortcut = scene.folder.PathOf("shortcut");
    ASSERT_EQ(::symlink(work.c_str(), shortcut.c_str()), 0);
    // Another folder of the member's in the team folder, holding the user's own link to where
    // "Proj" goes.
    const std::string other = scene.folder.MakeFolder("team/Other");
    ASSERT_EQ(::chown(other.c_str(), NobodyUid(), NobodyGid()), 0);
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(scene.moved, other + "/back", ::geteuid()));
    struct Case {
        const char* name;
        std::string standIn;
        std::optional<std::string> pwd;
        bool movedHome;     // the member moved "Proj" home before
        std::string typed;  // the relative path made absolute
        std::string made;   // what it becomes
        bool linkFollowed;  // "Project.xml" there, by the relative and by the absolute path
    };
    const Case cases[] = {
        {"an absolute path", work, work, false, work + "/../work/Project.xml", work + "/../work/Project.xml", true},
        {"her own folder, PWD names it", work, work, false, "sub/../Project.xml", work + "/sub/../Project.xml", true},
        {"her own folder, no PWD", work, std::nullopt, false, "Project.xml", work + "/Project.xml", true},
        {"her own folder, PWD through her own link", work, shortcut, false, "Project.xml", work + "/Project.xml", true},
        {"his folder in the team folder, PWD names it", scene.proj, scene.proj, false, "Project.xml",
         scene.proj + "/Project.xml", false},
        {"his folder in the team folder, no PWD", scene.proj, std::nullopt, false, "Project.xml",
         scene.proj + "/Project.xml", false},
        {"his folder moved home, PWD through his other folder in the team folder", scene.proj, other + "/back", true,
         "Project.xml", other + "/back/Project.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::StandingIn standing(c.standIn, c.pwd);
        ASSERT_TRUE(standing.Entered()) << std::strerror(errno);
        if (c.movedHome && !std::filesystem::exists(scene.moved)) {
            scene.MoveHome();
        }
        std::string absolute;
        const FileResult made = AbsolutePathFromHere(c.typed, absolute);
        ASSERT_TRUE(made) << made.reason;
        EXPECT_EQ(absolute, c.made);
        for (const std::string& path : {std::string("Project.xml"), c.made}) {
            SCOPED_TRACE(path);
            std::string read;
            const FileResult readThrough = ReadFileBytes(path, 1024, read);
            EXPECT_EQ(static_cast<bool>(readThrough), c.linkFollowed) << readThrough.reason;
            if (!c.linkFollowed) {
                EXPECT_EQ(readThrough.reason, kHisLink + ", and the file was not read");
            }
        }
    }
    scene.ExpectPrivateUntouched();
}

// A team folder that a member made (his, 2775 for the team's group: nobody is the member here)
// holds the user's own folder "Mine", a folder of his own "His", and in that one a folder of the
// user's, "Inner"; a team folder of the superuser's (2775 for the same group) holds another folder
// of his with a folder of the user's in it. Whose folder she stands in and the road she came by
// decide, not who owns the folders above: her own folder is hers, whatever PWD says, and a path
// from it is made absolute against it, unless its road goes through his folder in a team folder
// that is not his, step by step as for a full path; his own folder stays his.
TEST(CurrentFolder, TheUsersOwnFolderInAMembersTeamFolderIsHersAndHisFolderStaysHis)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing folders to another user needs the superuser's rights";
    }
    testsupport::TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string team = folder.MakeFolder("team");
    const std::string mine = folder.MakeFolder("team/Mine");
    const std::string his = folder.MakeFolder("team/His");
    const std::string inner = folder.MakeFolder("team/His/Inner");
    const std::string elsewhere = folder.MakeFolder("elsewhere");
    const std::string shared = folder.MakeFolder("shared");
    const std::string hisShared = folder.MakeFolder("shared/His");
    const std::string innerShared = folder.MakeFolder("shared/His/Inner");
    for (const std::string& member : {team, his, hisShared}) {
        ASSERT_EQ(::chown(member.c_str(), NobodyUid(), NobodyGid()), 0);
        ASSERT_EQ(::chmod(member.c_str(), 0755), 0);
    }
    ASSERT_EQ(::chown(shared.c_str(), 0, NobodyGid()), 0);
    for (const std::string& teams : {team, shared}) {
        ASSERT_TRUE(testsupport::MakeTeamFolder(teams, 02775));
    }
    struct Case {
        const char* name;
        std::string standIn;
        std::optional<std::string> pwd;
        bool throughOthers;               // the current folder's road, as a relative path is judged
        std::optional<std::string> made;  // what "Demo.QVZ" is made absolute to; none: refused
    };
    const Case cases[] = {
        {"her folder, PWD names it", mine, mine, false, mine + "/Demo.QVZ"},
        {"her folder, no PWD", mine, std::nullopt, false, mine + "/Demo.QVZ"},
        {"her folder, PWD names another folder", mine, elsewhere, false, mine + "/Demo.QVZ"},
        {"her folder, PWD by way of another folder", mine, elsewhere + "/../team/Mine", false, mine + "/Demo.QVZ"},
        {"her folder inside his in his team folder, PWD names it", inner, inner, false, inner + "/Demo.QVZ"},
        {"her folder inside his in his team folder, no PWD", inner, std::nullopt, false, inner + "/Demo.QVZ"},
        {"his folder in his team folder, PWD names it", his, his, true, std::nullopt},
        {"his folder in his team folder, no PWD", his, std::nullopt, true, std::nullopt},
        {"her folder inside his in the superuser's team folder, PWD names it", innerShared, innerShared, true,
         innerShared + "/Demo.QVZ"},
        {"her folder inside his in the superuser's team folder, no PWD", innerShared, std::nullopt, true,
         innerShared + "/Demo.QVZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::StandingIn standing(c.standIn, c.pwd);
        ASSERT_TRUE(standing.Entered()) << std::strerror(errno);
        platform::file::HeldFolder here;
        here.Hold(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(here.Fd(), 0) << std::strerror(errno);
        EXPECT_EQ(platform::file::CurrentFolderThroughOthersFolder(here.Fd()), c.throughOthers);
        std::string absolute;
        const FileResult made = AbsolutePathFromHere("Demo.QVZ", absolute);
        if (c.made) {
            EXPECT_TRUE(made) << made.reason;
            EXPECT_EQ(absolute, *c.made);
        } else {
            EXPECT_FALSE(made);
            EXPECT_EQ(made.reason, platform::file::kCurrentFolderMoved);
        }
    }
}

// The user's team project folder "proj" (hers, 2775 for the team's group: nobody is the other
// member here) holds her project "x.qvz" and her sub-folder "sub" (group-writable, as under umask
// 002) with a folder "deeper" in it. She stands in "sub" or "deeper"; the member moves "sub" into a
// folder of his own ("his", 0755, in a folder only the superuser may write) that holds his link
// "x.qvz" to her private thesis. A relative path that climbs out of her folders into his is judged
// as a road through his folder: "../x.qvz" neither reads nor writes her thesis through his link and
// is not made absolute, whatever PWD says. Her own folders and what is below them stay hers: a path
// that climbs no higher than "sub" is made absolute as before, and where nobody moved "sub",
// "../x.qvz" is her project.
TEST(CurrentFolder, ARelativePathThatClimbsFromHerMovedFolderIntoAMembersFolderFollowsNoLinkOfHis)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    enum class Pwd { Entered, Unset, WhereItIsNow };
    struct Case {
        const char* name;
        bool moved;           // the member moved "sub" into his folder
        const char* standIn;  // below "sub"
        Pwd pwd;
        const char* typed;
        bool refused;  // the path reaches his folder: nothing read, written or made absolute
    };
    const Case cases[] = {
        {"moved, PWD names the path she entered", true, "", Pwd::Entered, "../x.qvz", true},
        {"moved, no PWD", true, "", Pwd::Unset, "../x.qvz", true},
        {"moved, PWD names where it is now", true, "", Pwd::WhereItIsNow, "../x.qvz", true},
        {"moved, from a folder below hers", true, "/deeper", Pwd::Unset, "../../x.qvz", true},
        {"moved, climbing back into her own folder", true, "/deeper", Pwd::Unset, "../deeper/../page.xml", false},
        {"in her project folder, PWD names it", false, "", Pwd::Entered, "../x.qvz", false},
        {"in her project folder, no PWD", false, "", Pwd::Unset, "../x.qvz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder folder;
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        const std::string secret = folder.MakeFolder("private");
        const std::string thesis = folder.WriteFile("private/thesis.txt", "the user's own text");
        ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
        const std::string proj = folder.MakeFolder("proj");
        folder.WriteFile("proj/x.qvz", "her project");
        const std::string sub = folder.MakeFolder("proj/sub");
        folder.MakeFolder("proj/sub/deeper");
        folder.WriteFile("proj/sub/page.xml", "her page");
        for (const std::string& teams : {proj, sub}) {
            ASSERT_EQ(::chown(teams.c_str(), 0, NobodyGid()), 0);
            ASSERT_TRUE(testsupport::MakeTeamFolder(teams, 02775));
        }
        const std::string his = folder.MakeFolder("his");
        ASSERT_EQ(::chown(his.c_str(), NobodyUid(), NobodyGid()), 0);
        ASSERT_EQ(::chmod(his.c_str(), 0755), 0);
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, his + "/x.qvz", NobodyUid()));
        const std::string moved = his + "/sub";
        const std::string entered = sub + c.standIn;
        std::optional<std::string> pwd;
        if (c.pwd != Pwd::Unset) {
            pwd = c.pwd == Pwd::Entered || !c.moved ? entered : moved + c.standIn;
        }

        const testsupport::StandingIn standing(entered, pwd);
        ASSERT_TRUE(standing.Entered()) << std::strerror(errno);
        if (c.moved) {
            ASSERT_EQ(testsupport::RenameAsNobody(sub, moved), "");
        }
        const std::string here = c.moved ? moved + c.standIn : entered;

        std::string read;
        const FileResult readThrough = ReadFileBytes(c.typed, 1024, read);
        std::string absolute;
        const FileResult made = AbsolutePathFromHere(c.typed, absolute);
        if (c.refused) {
            EXPECT_FALSE(readThrough);
            EXPECT_EQ(readThrough.reason, kHisLink + ", and the file was not read");
            EXPECT_EQ(read, "");
            const platform::file::WriteResult written = platform::file::WriteFileReplacing(c.typed, "his project");
            EXPECT_FALSE(written);
            EXPECT_EQ(written.reason, kHisLink + ", and nothing was written");
            EXPECT_FALSE(made);
            EXPECT_EQ(made.reason, platform::file::kPathClimbsIntoOthersFolder);
        } else {
            EXPECT_TRUE(readThrough) << readThrough.reason;
            EXPECT_EQ(read, c.moved ? "her page" : "her project");
            EXPECT_TRUE(made) << made.reason;
            EXPECT_EQ(absolute, here + "/" + c.typed);
        }
        EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's own text");
        EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"thesis.txt"});
        EXPECT_EQ(folder.ReadFile("proj/x.qvz"), "her project");
    }
}

// A path that climbs out of the user's own folder into the team folder it stands in is judged as
// the same path written in full. A team folder that a member made (his, 2775 for the team's group:
// nobody is the member here; no sticky bit) stands in a folder only the superuser may write, and
// holds the user's folder "Mine", her project "Demo.QVZ", the member's link "His.QVZ" and a third
// user's link "Third.QVZ" to her notes. A team folder of the superuser's holds a team folder of the
// member's with the same in it, which the full path reaches on a road through his folder. From
// "Mine", "../<name>" opens, or is refused with the same reason, as the full path of the file; and
// it is made absolute against her folder.
TEST(CurrentFolder, ARelativePathIntoTheTeamFolderHerFolderStandsInIsJudgedAsItsFullPath)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing folders and links to other users needs the superuser's rights";
    }
    constexpr uid_t kThirdUser = 54321;
    testsupport::TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string notes = folder.WriteFile("notes.txt", "the user's notes");
    const std::string team = folder.MakeFolder("team");
    const std::string shared = folder.MakeFolder("shared");
    const std::string hisShared = folder.MakeFolder("shared/His");
    for (const std::string& teams : {team, hisShared}) {
        ASSERT_EQ(::chown(teams.c_str(), NobodyUid(), NobodyGid()), 0);
    }
    ASSERT_EQ(::chown(shared.c_str(), 0, NobodyGid()), 0);
    for (const std::string& teams : {team, shared, hisShared}) {
        ASSERT_TRUE(testsupport::MakeTeamFolder(teams, 02775));
        const std::string relative = teams.substr(folder.Root().string().size() + 1);
        folder.MakeFolder(relative + "/Mine");
        folder.WriteFile(relative + "/Demo.QVZ", "her project");
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(notes, teams + "/His.QVZ", NobodyUid()));
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(notes, teams + "/Third.QVZ", kThirdUser));
    }
    const std::string hisLinkInShared =
        "It is a link that another user made in a folder of another user's inside a shared folder; it is not "
        "followed, and the file was not read";
    // Straight in his team folder, his link (the folder owner's) and a third user's are refused alike.
    const std::string linkInShared =
        "It is a link that another user made in a shared folder; it is not followed, and the file was not read";
    struct Case {
        const char* name;
        std::string teamFolder;
        const char* file;
        std::optional<std::string> bytes;  // none: refused with `reason`
        std::string reason;
    };
    const Case cases[] = {
        {"her project in his team folder", team, "Demo.QVZ", "her project", ""},
        {"his link in his own team folder", team, "His.QVZ", std::nullopt, linkInShared},
        {"a third user's link in his team folder", team, "Third.QVZ", std::nullopt, linkInShared},
        {"her project in his team folder inside the superuser's", hisShared, "Demo.QVZ", "her project", ""},
        {"his link in his team folder inside the superuser's", hisShared, "His.QVZ", std::nullopt, hisLinkInShared},
        {"a third user's link there", hisShared, "Third.QVZ", std::nullopt, hisLinkInShared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mine = c.teamFolder + "/Mine";
        const std::string typed = std::string("../") + c.file;
        std::string fullRead;
        const FileResult full = ReadFileBytes(c.teamFolder + "/" + c.file, 1024, fullRead);
        for (const std::optional<std::string>& pwd : {std::optional<std::string>(mine), std::optional<std::string>()}) {
            SCOPED_TRACE(pwd ? "PWD names her folder" : "no PWD");
            const testsupport::StandingIn standing(mine, pwd);
            ASSERT_TRUE(standing.Entered()) << std::strerror(errno);
            std::string read;
            const FileResult relative = ReadFileBytes(typed, 1024, read);
            if (c.bytes) {
                EXPECT_TRUE(relative) << relative.reason;
                EXPECT_EQ(read, *c.bytes);
            } else {
                EXPECT_FALSE(relative);
                EXPECT_EQ(relative.reason, c.reason);
            }
            EXPECT_EQ(static_cast<bool>(relative), static_cast<bool>(full));
            EXPECT_EQ(relative.reason, full.reason);
            EXPECT_EQ(read, fullRead);
            std::string absolute;
            const FileResult made = AbsolutePathFromHere(typed, absolute);
            EXPECT_TRUE(made) << made.reason;
            EXPECT_EQ(absolute, mine + "/" + typed);
        }
    }
}

// An everyday user (nobody here) stands in a folder of her own inside a folder of the superuser's
// she may only pass (0711), or in a folder of the superuser's, with PWD or without: her own link,
// and the superuser's, are followed from there, and a path from there is made absolute against the
// folder as the system names it, as before.
TEST(CurrentFolder, AnEverydayUsersOwnFoldersAndTheSuperusersAreTrustedFromWhereverSheStands)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing folders to another user needs the superuser's rights";
    }
    testsupport::TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string gate = folder.MakeFolder("gate");
    const std::string hers = folder.MakeFolder("gate/hers");
    const std::string notes = folder.WriteFile("gate/hers/notes.txt", "her notes");
    ASSERT_EQ(::chmod(gate.c_str(), 0711), 0);
    for (const std::string& own : {hers, notes}) {
        ASSERT_EQ(::chown(own.c_str(), NobodyUid(), NobodyGid()), 0);
    }
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(notes, hers + "/Project.xml", NobodyUid()));
    const std::string system = folder.MakeFolder("system");
    const std::string data = folder.WriteFile("system/data.txt", "the system's data");
    ASSERT_EQ(::chmod(data.c_str(), 0644), 0);
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(data, system + "/Project.xml", 0));
    const struct {
        const char* name;
        std::string standIn;
        std::optional<std::string> pwd;
        const char* bytes;
    } cases[] = {
        {"her folder behind a folder she may only pass, PWD names it", hers, hers, "her notes"},
        {"her folder behind a folder she may only pass, no PWD", hers, std::nullopt, "her notes"},
        {"a folder of the superuser's, PWD names it", system, system, "the system's data"},
        {"a folder of the superuser's, no PWD", system, std::nullopt, "the system's data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::StandingIn standing(c.standIn, c.pwd);
        ASSERT_TRUE(standing.Entered()) << std::strerror(errno);
        const testsupport::EffectivelyNobody asUser;
        ASSERT_TRUE(asUser.Dropped());
        std::string read;
        const FileResult readThrough = ReadFileBytes("Project.xml", 1024, read);
        EXPECT_TRUE(readThrough) << readThrough.reason;
        EXPECT_EQ(read, c.bytes);
        std::string absolute;
        const FileResult made = AbsolutePathFromHere("Project.xml", absolute);
        EXPECT_TRUE(made) << made.reason;
        EXPECT_EQ(absolute, c.standIn + "/Project.xml");
    }
}

}  // namespace
