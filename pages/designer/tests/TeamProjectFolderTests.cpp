// A project in a team's folder that its group may write (2775, no sticky bit): another member may
// rename or exchange any entry there, the user's folders too, but may not write or delete inside
// her folders that only she may write. What New Project, Ctrl+S and Resave All do when he renamed
// a folder of hers to the project folder's name or to its picture folder's name.

#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/tests/TeamFolderFixture.h"
#include "pages/packer/PackerContract.h"
#include "tests/support/AccessList.h"
#include "tests/support/ActiveWindow.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BlankPng.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FreshFolderExchange.h"
#include "tests/support/FuseMount.h"
#include "tests/support/MadeFolderWatch.h"
#include "tests/support/PressWhenEnabled.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdNo;
using platform::ui::IdOk;
using platform::ui::IdYes;

// The user's saved project "Lobby": its file and one exported picture.
constexpr const char* kLobbyProject =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
    "<Project Name=\"Lobby\" Version=\"1\" StartForm=\"Hall\" DeviceIndex=\"0\">\r\n"
    "</Project>\r\n";

class TeamProjectFolderTest : public TeamFolderTest {
protected:
    void SetUp() override
    {
        TeamFolderTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "another member of the team is another user: that needs the superuser's rights";
        }
        model::CDeviceSize::get_instance().AddBrandNames("Brand");
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    }

    // The user's folder `name` in the team folder, only hers to write (0755, her files 0644).
    std::map<std::string, std::string> WriteUsersFolder(const std::string& name,
                                                        const std::map<std::string, std::string>& files)
    {
        for (const auto& [file, bytes] : files) {
            const std::string path = folder.WriteFile("team/" + name + "/" + file, bytes);
            EXPECT_EQ(::chmod(path.c_str(), 0644), 0);
        }
        for (const auto& entry : fs::recursive_directory_iterator(team + "/" + name)) {
            if (entry.is_directory()) {
                EXPECT_EQ(::chmod(entry.path().c_str(), 0755), 0);
            }
        }
        EXPECT_EQ(::chmod((team + "/" + name).c_str(), 0755), 0);
        return testsupport::FolderSnapshot(team + "/" + name);
    }

    // The user's saved project "Lobby" in the team folder.
    std::map<std::string, std::string> WriteLobby()
    {
        return WriteUsersFolder("Lobby", {{"Project.xml", kLobbyProject}, {"Widget_img/Hall_1_normal.png", "hall"}});
    }

    // Another member renames entries of the team folder, one pair after the other.
    static void MemberRenames(const std::vector<std::pair<std::string, std::string>>& renames)
    {
        const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
            for (const auto& [from, to] : renames) {
                if (::rename(from.c_str(), to.c_str()) != 0) {
                    return "mv " + from + " " + to + ": " + std::strerror(errno);
                }
            }
            return "";
        });
        ASSERT_EQ(failure, "");
    }

    // "Project.xml" of the project folder `where` (relative to the test's folder).
    std::string ProjectXmlOf(const std::string& where) const { return folder.ReadFile(where + "/Project.xml"); }
};

// The saved project "team/Proj" (2775) holds beside "Widget_img" the user's folder "docs" (0755).
// Another member renames "Widget_img" away and "docs" to "Widget_img"; the user changes a page and
// picks File > Resave All. Every file of "docs" keeps its bytes, nothing is saved, and a box says
// why.
TEST_F(TeamProjectFolderTest, ResaveAllKeepsTheFilesOfAFolderOfTheUsersRenamedToThePictureFolder)
{
    const std::string proj = OpenProjectIn("team", 02775);
    ASSERT_TRUE(frame->ResaveAll());
    ASSERT_TRUE(fs::is_regular_file(team + "/Proj/Widget_img/Big_2_normal.png"));
    const auto docs = WriteUsersFolder("Proj/docs", {{"thesis.txt", "chapter one\r\n"},
                                                     {"holiday.png", "the beach"},
                                                     {"Home_1_normal.png.bak", "an old page"},
                                                     {"letters/dear-team.txt", "dear team"}});
    ASSERT_NO_FATAL_FAILURE(MemberRenames(
        {{team + "/Proj/Widget_img", team + "/Proj/Widget_img.x"}, {team + "/Proj/docs", team + "/Proj/Widget_img"}}));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the project was not saved
    ResaveAllThroughTheMenu();

    EXPECT_EQ(testsupport::FolderSnapshot(team + "/Proj/Widget_img"), docs);
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_TRUE(boxes.Calls().back().text.starts_with("The project was not saved: its picture folder \"" + team +
                                                      "/Proj/Widget_img\" is no longer the folder"))
        << boxes.Calls().back().text;
    EXPECT_EQ(ProjectXmlOf("team/Proj").find("X=\"117\""), std::string::npos);
    EXPECT_TRUE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();
}

// A project only the user may write (0755, in a folder only she may write): Resave All removes a
// stray file and a picture the project no longer names from "Widget_img", as it always did, and
// keeps every picture the file names.
TEST_F(TeamProjectFolderTest, ResaveAllOfAProjectOnlyTheUserMayWriteEmptiesThePictureFolderAsBefore)
{
    const std::string mine = folder.MakeFolder("mine");
    const std::string project = folder.WriteFile("mine/Proj/Project.xml", FixtureProject);
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
    ASSERT_TRUE(frame->ResaveAll());
    folder.WriteFile("mine/Proj/Widget_img/stray.txt", "left over");
    folder.WriteFile("mine/Proj/Widget_img/Gone_9_normal.png", "a picture of a widget deleted since");
    for (const char* path : {"mine", "mine/Proj", "mine/Proj/Widget_img"}) {
        ASSERT_EQ(::chmod(folder.PathOf(path).c_str(), 0755), 0);
    }
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const size_t asked = boxes.Calls().size();
    ResaveAllThroughTheMenu();

    EXPECT_FALSE(fs::exists(mine + "/Proj/Widget_img/stray.txt"));
    EXPECT_FALSE(fs::exists(mine + "/Proj/Widget_img/Gone_9_normal.png"));
    EXPECT_TRUE(fs::is_regular_file(mine + "/Proj/Widget_img/Big_2_normal.png"));
    EXPECT_EQ(boxes.Calls().size(), asked);
    boxes.ExpectAllAnswersUsed();
}

// File > New Project "NewProj" in the team folder; right after the dialog makes the folder,
// another member renames it away and puts the user's saved project "Lobby" under its name. New
// Project does not take her folder: nothing in it changes, no project is started, and a box says
// why.
TEST_F(TeamProjectFolderTest, NewProjectTakesNoFolderOfTheUsersExchangedForTheOneItMade)
{
    const auto lobby = WriteLobby();
    boxes.Answer(IdOk);  // the folder made was replaced
    fs::path putAt;
    {
        const testsupport::FreshFolderExchange member("NewProj", team + "/Lobby");
        EXPECT_FALSE(NewProjectThroughTheMenu());
        ASSERT_EQ(member.Failure(), "");
        putAt = member.PutAt();
    }
    ASSERT_EQ(putAt, fs::path(team + "/NewProj"));
    EXPECT_EQ(testsupport::FolderSnapshot(putAt), lobby);
    EXPECT_TRUE(frame->DocumentList().empty());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The folder made for the project was replaced by another one right after it "
              "was made:\r\n" +
                  team +
                  "/NewProj\r\nThe project was not created, and nothing there was "
                  "touched.\r\nPlease enter the project name again");
    boxes.ExpectAllAnswersUsed();
}

// What stands at the project folder's name at the first save of a new project, or at a save of an
// opened one, after another member renamed folders of the user's in the team folder.
struct RenamedFolderCase {
    const char* name;
    bool newProject;    // else the fixture project opened from "team/Proj"
    const char* users;  // the user's folder he renames to the project folder's name
    bool resaveAll;     // else Ctrl+S
};

void PrintTo(const RenamedFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class RenamedToTheProjectFolderTest : public TeamProjectFolderTest,
                                      public ::testing::WithParamInterface<RenamedFolderCase> {};

// The member renames the project's folder away and a folder of the user's to its name: her saved
// project "Lobby", or her folder "docs" that holds no project. At the user's save nothing of that
// folder changes, nothing is written, the changes stay open, and a box says why.
TEST_P(RenamedToTheProjectFolderTest, ASaveWritesNothingIntoAFolderOfTheUsersPutAtTheProjectFoldersName)
{
    const RenamedFolderCase c = GetParam();
    const auto users = std::string(c.users) == "Lobby"
                           ? WriteLobby()
                           : WriteUsersFolder("docs", {{"thesis.txt", "chapter one\r\n"}, {"plan.png", "a plan"}});
    std::string projectFolder;
    if (c.newProject) {
        ASSERT_TRUE(NewProjectThroughTheMenu());
        projectFolder = team + "/NewProj";
        ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
    } else {
        const std::string project = folder.WriteFile("team/Proj/Project.xml", FixtureProject);
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
        projectFolder = team + "/Proj";
        ASSERT_NO_FATAL_FAILURE(MoveBig());
    }
    const auto made = testsupport::FolderSnapshot(projectFolder);
    ASSERT_NO_FATAL_FAILURE(
        MemberRenames({{projectFolder, projectFolder + ".x"}, {team + "/" + c.users, projectFolder}}));
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the project was not saved
    if (c.resaveAll) {
        ResaveAllThroughTheMenu();
    } else {
        PressCtrlS();
    }

    EXPECT_EQ(testsupport::FolderSnapshot(projectFolder), users);
    EXPECT_EQ(testsupport::FolderSnapshot(projectFolder + ".x"), made);
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_EQ(boxes.Calls().back().text,
              "The project was not saved: \"" + projectFolder +
                  "\" is no longer the folder the project was made in or opened from; another folder was put in its "
                  "place.\r\nNothing was written or deleted there, and the changes are still open here.\r\nPut the "
                  "project's folder back in its place, or rename the folder that now has its name, and save "
                  "again: a save makes the project's folder anew where none is.");
    EXPECT_TRUE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();

    // Put back, the project is saved into its own folder.
    ASSERT_NO_FATAL_FAILURE(
        MemberRenames({{projectFolder, team + "/" + c.users}, {projectFolder + ".x", projectFolder}}));
    PressCtrlS();
    EXPECT_TRUE(fs::is_regular_file(projectFolder + "/Project.xml"));
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(testsupport::FolderSnapshot(team + "/" + c.users), users);
    EXPECT_EQ(boxes.Calls().size(), asked + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamedToTheProjectFolderTest,
                         ::testing::Values(RenamedFolderCase{"new project, her Lobby, Ctrl+S", true, "Lobby", false},
                                           RenamedFolderCase{"new project, her Lobby, Resave All", true, "Lobby", true},
                                           RenamedFolderCase{"new project, her docs, Ctrl+S", true, "docs", false},
                                           RenamedFolderCase{"opened project, her docs, Ctrl+S", false, "docs", false},
                                           RenamedFolderCase{"opened project, her docs, Resave All", false, "docs",
                                                             true}));

// A new project never saved whose folder holds a "Project.xml" by the time of its first save
// (another program of the user's wrote one there): the file is not replaced without asking, and No
// is the default answer. No keeps the file's bytes and the changes open; Yes writes the project.
TEST_F(TeamProjectFolderTest, TheFirstSaveOfANewProjectAsksBeforeReplacingAProjectFileFoundInItsFolder)
{
    for (const int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer == IdYes ? "Yes" : "No");
        fs::remove_all(team + "/NewProj");
        ASSERT_TRUE(NewProjectThroughTheMenu());
        ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
        folder.WriteFile("team/NewProj/Project.xml", kLobbyProject);
        const size_t asked = boxes.Calls().size();
        boxes.Answer(answer);
        PressCtrlS();

        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        const platform::ui::MessageBoxCall call = boxes.Calls().back();
        EXPECT_EQ(call.text, "This new project was never saved, but its folder already holds a project file:\r\n" +
                                 team +
                                 "/NewProj/Project.xml\r\nYes: overwrite it with this project (that file is "
                                 "lost)\r\nNo: do not save");
        EXPECT_EQ(call.flags & platform::ui::MbDefButton2, platform::ui::MbDefButton2);
        if (answer == IdNo) {
            EXPECT_EQ(ProjectXmlOf("team/NewProj"), kLobbyProject);
            EXPECT_TRUE(frame->AnyPageModified());
            boxes.Answer(IdNo);  // close without saving
        } else {
            EXPECT_NE(ProjectXmlOf("team/NewProj").find("<Project Name=\"NewProj\""), std::string::npos);
            EXPECT_FALSE(frame->AnyPageModified());
        }
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

// How the user put her project's folder back as a copy of itself while it was open: in a folder
// only she may write, or in the team's folder (where the copy holds the very project file she
// opened), then saved with Ctrl+S or Resave All.
struct PutBackCase {
    const char* name;
    const char* where;  // "mine" (0755, only hers) or "team" (2775, the team's)
    bool resaveAll;
};

void PrintTo(const PutBackCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProjectFolderPutBackTest : public TeamProjectFolderTest, public ::testing::WithParamInterface<PutBackCase> {};

// The project folder is replaced by a copy of itself while the project is open
// (cp -a Proj Proj.copy; mv Proj Proj.old; mv Proj.copy Proj): the save writes the project into the
// copy now at its name, with no box; the old folder is left as it was.
TEST_P(ProjectFolderPutBackTest, AProjectFolderPutBackAsACopyOfItselfIsSaved)
{
    const PutBackCase c = GetParam();
    const std::string where = c.where;
    folder.MakeFolder(where);
    const std::string project = folder.WriteFile(where + "/Proj/Project.xml", FixtureProject);
    ASSERT_EQ(::chmod(folder.PathOf(where + "/Proj").c_str(), 0755), 0);
    if (where == "mine") {
        ASSERT_EQ(::chmod(folder.PathOf(where).c_str(), 0755), 0);
    }
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const std::string proj = folder.PathOf(where + "/Proj");
    fs::copy(proj, proj + ".copy", fs::copy_options::recursive);
    ASSERT_EQ(::chmod((proj + ".copy").c_str(), 0755), 0);
    fs::rename(proj, proj + ".old");
    fs::rename(proj + ".copy", proj);
    const auto old = testsupport::FolderSnapshot(proj + ".old");
    const size_t asked = boxes.Calls().size();
    if (c.resaveAll) {
        ResaveAllThroughTheMenu();
    } else {
        PressCtrlS();
    }

    EXPECT_EQ(boxes.Calls().size(), asked);
    EXPECT_NE(ProjectXmlOf(where + "/Proj").find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\""),
              std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    EXPECT_EQ(testsupport::FolderSnapshot(proj + ".old"), old);
    EXPECT_FALSE(frame->AnyPageModified());

    // The next save goes into the same folder, still with no box.
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    PressCtrlS();
    EXPECT_EQ(boxes.Calls().size(), asked);
    EXPECT_FALSE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectFolderPutBackTest,
                         ::testing::Values(PutBackCase{"in her own folder, Ctrl+S", "mine", false},
                                           PutBackCase{"in her own folder, Resave All", "mine", true},
                                           PutBackCase{"in the team folder, Ctrl+S", "team", false},
                                           PutBackCase{"in the team folder, Resave All", "team", true}));

// A FAT file system in an image file of the test's, mounted with fusefat at a folder of the
// test's while it lives, as a stick is; Mount() mounts it (again). Empty when fusefat or the
// FUSE device cannot be had: the reason then says why.
class FatStick {
public:
    FatStick(const std::string& image, std::string mountPoint) : m_image(image), m_mountPoint(std::move(mountPoint))
    {
        // A 1.44 MB FAT12 volume: its boot sector and its two tables, the root folder empty.
        std::string bytes(2880 * 512, '\0');
        const unsigned char boot[] = {0xEB, 0x3C, 0x90, 'M',  'S',  'W',  'I',  'N',  '4',
                                      '.',  '1',  0x00, 0x02, 0x01, 0x01, 0x00, 0x02, 0xE0,
                                      0x00, 0x40, 0x0B, 0xF0, 0x09, 0x00, 0x12, 0x00, 0x02};
        std::copy(std::begin(boot), std::end(boot), bytes.begin());
        bytes[510] = '\x55';
        bytes[511] = '\xAA';
        for (const std::size_t table : {512u, 512u * 10}) {
            bytes[table] = '\xF0';
            bytes[table + 1] = '\xFF';
            bytes[table + 2] = '\xFF';
        }
        std::ofstream(image, std::ios::binary) << bytes;
        fs::create_directories(m_mountPoint);
    }
    ~FatStick() { Unmount(); }
    FatStick(const FatStick&) = delete;
    FatStick& operator=(const FatStick&) = delete;

    // Mounts the volume; the reason when it cannot be, else empty.
    std::string Mount()
    {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            return "no FUSE device to mount the stick with: " + std::string(std::strerror(errno));
        }
        QProcess mount;
        // One request at a time ("-s"): fusefat's writing is not made for requests served side by side.
        mount.start(QStringLiteral("fusefat"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("rw+"),
                                                QString::fromStdString(m_image), QString::fromStdString(m_mountPoint)});
        if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            return "fusefat cannot mount the stick: " + mount.errorString().toStdString() + " " +
                   mount.readAllStandardError().toStdString();
        }
        m_mounted = true;
        return {};
    }
    void Unmount()
    {
        if (m_mounted) {
            QProcess::execute(QStringLiteral("fusermount"),
                              {QStringLiteral("-u"), QStringLiteral("-z"), QString::fromStdString(m_mountPoint)});
            m_mounted = false;
            // The stick is out once fusefat has written it back and let go of it: mounted again
            // before that, two programs would write one volume.
            EXPECT_TRUE(testsupport::LetGoOf(m_image)) << "fusefat still holds " << m_image;
        }
    }

private:
    std::string m_image;
    std::string m_mountPoint;
    bool m_mounted = false;
};

// The identity of the folder at `path`: "<device>:<inode>".
std::string IdentityOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// A project on a FAT stick, pulled and put back while the project is open: the file system mounted
// again gives its folders other identities. Ctrl+S saves the project on the stick with no box.
TEST_F(TeamProjectFolderTest, AProjectOnAFatStickMountedAgainIsSaved)
{
    FatStick stick(folder.PathOf("stick.img"), folder.PathOf("stick"));
    if (const std::string reason = stick.Mount(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const std::string project = folder.WriteFile("stick/Proj/Project.xml", FixtureProject);
    folder.MakeFolder("stick/Other");
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const std::string before = IdentityOf(folder.PathOf("stick/Proj"));
    stick.Unmount();
    ASSERT_EQ(stick.Mount(), "");
    // The stick's folders are looked up in another order than before: their numbers differ.
    (void)IdentityOf(folder.PathOf("stick/Other"));
    ASSERT_NE(IdentityOf(folder.PathOf("stick/Proj")), before);
    const size_t asked = boxes.Calls().size();
    PressCtrlS();

    EXPECT_EQ(boxes.Calls().size(), asked);
    EXPECT_NE(ProjectXmlOf("stick/Proj").find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(folder.PathOf("stick/Proj/Widget_img/Big_2_normal.png")));
    EXPECT_FALSE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();
}

// When the member put the user's private folder at the picture folder's name, and whether the user
// saves with Ctrl+S or Resave All.
struct PrivatePictureFolderCase {
    const char* name;
    bool openedAfter;  // she opens the project after the member's changes; else it was open before
    bool resaveAll;
    const char* photo;  // her photo in the private folder, which the member names in the team's file
    // The project folder is her own "mine/Proj" (2770 of her own group, in a folder only she may
    // write) that she shares with the member by an access list (user:nobody:rwx); else it is
    // "team/Proj" (2775 of the team's group).
    bool sharedByAccessList = false;
};

void PrintTo(const PrivatePictureFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class PrivateFolderAtThePictureFolderTest : public TeamProjectFolderTest,
                                            public ::testing::WithParamInterface<PrivatePictureFolderCase> {};

// The saved project "team/Proj" (2775) holds the user's private folder "private" (0700): her thesis
// and her photo, named as a save names its exported pictures or not. Another member adds to a
// TargetImg element of "Project.xml" an attribute naming her photo, renames "Widget_img" away and
// "private" to "Widget_img". While the project is open, the user's save leaves every file of her
// private folder with its bytes and writes nothing into it; nothing is saved, and a box says why.
// Opened after the renames, the folder at the picture folder's name is the project's (what it holds
// does not decide): the save writes the pictures there, which no one else may read, and removes no
// file of hers, for no save of this window put them there.
TEST_P(PrivateFolderAtThePictureFolderTest, ASaveWritesAndRemovesNothingInAPrivateFolderPutAtThePictureFolder)
{
    const PrivatePictureFolderCase c = GetParam();
    const std::string at = c.sharedByAccessList ? "mine/Proj" : "team/Proj";
    if (c.sharedByAccessList) {
        const std::string hers = folder.MakeFolder(at);
        ASSERT_TRUE(testsupport::ShareHerFolderWithAMember(hers, 02770)) << std::strerror(errno);
    }
    const std::string proj = c.sharedByAccessList ? OpenProjectIn("mine", 02770) : OpenProjectIn("team", 02775);
    ASSERT_TRUE(frame->ResaveAll());
    ASSERT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    folder.WriteFile(at + "/private/thesis.txt", "chapter one\r\n");
    folder.WriteFile(at + "/private/" + std::string(c.photo), "the beach");
    ASSERT_EQ(::chmod((proj + "/private").c_str(), 0700), 0);
    const auto mine = testsupport::FolderSnapshot(proj + "/private");
    if (c.openedAfter) {
        ASSERT_TRUE(frame->CloseProject());
    }
    // The member's edit of the team's file, then his renames.
    std::string text = ProjectXmlOf(at);
    const size_t target = text.find("<TargetImg ");
    ASSERT_NE(target, std::string::npos);
    text.insert(target + 11, "Photo=\".\\" + std::string(c.photo) + "\" ");
    folder.WriteFile(at + "/Project.xml", text);
    ASSERT_NO_FATAL_FAILURE(
        MemberRenames({{proj + "/Widget_img", proj + "/Widget_img.x"}, {proj + "/private", proj + "/Widget_img"}}));
    if (c.openedAfter) {
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(proj + "/Project.xml"));
    }
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const size_t asked = boxes.Calls().size();
    if (c.openedAfter) {
        ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));
        EXPECT_EQ(boxes.Calls().size(), asked);
        EXPECT_FALSE(frame->AnyPageModified());
        EXPECT_NE(ProjectXmlOf(at).find("X=\"117\""), std::string::npos);
        const auto now = testsupport::FolderSnapshot(proj + "/Widget_img");
        for (const auto& [name, bytes] : mine) {
            EXPECT_EQ(now.count(name) != 0 ? now.at(name) : std::string("(gone)"), bytes) << name;
        }
        EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
        boxes.ExpectAllAnswersUsed();
        return;
    }
    boxes.Answer(IdOk);  // the project was not saved
    if (c.resaveAll) {
        ResaveAllThroughTheMenu();
    } else {
        PressCtrlS();
    }

    EXPECT_EQ(testsupport::FolderSnapshot(proj + "/Widget_img"), mine);
    EXPECT_EQ(ProjectXmlOf(at), text);
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_EQ(boxes.Calls().back().text,
              "The project was not saved: its picture folder \"" + proj +
                  "/Widget_img\" is no longer the folder the project was made in or opened from; another folder was "
                  "put in its place.\r\nNothing was written or deleted there, and the changes are still open "
                  "here.\r\nPut the project's picture folder back in its place, or rename the folder that now has "
                  "its name, and save again: a save makes the picture folder anew where none is.");
    EXPECT_TRUE(frame->AnyPageModified());

    // The step the box names works: the folder at the picture folder's name renamed away, the
    // project is saved with a picture folder made anew.
    ASSERT_NO_FATAL_FAILURE(MemberRenames({{proj + "/Widget_img", proj + "/private"}}));
    boxes.Answer(IdYes);  // the project file was changed on disk since it was saved here: overwrite it
    PressCtrlS();
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    EXPECT_EQ(testsupport::FolderSnapshot(proj + "/private"), mine);
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateFolderAtThePictureFolderTest,
    ::testing::Values(
        PrivatePictureFolderCase{"opened after, IMG_0001.png, Ctrl+S", true, false, "IMG_0001.png"},
        PrivatePictureFolderCase{"opened after, IMG_0001.png, Resave All", true, true, "IMG_0001.png"},
        PrivatePictureFolderCase{"opened after, Poster_9_normal.png, Ctrl+S", true, false, "Poster_9_normal.png"},
        PrivatePictureFolderCase{"opened after, Poster_9_press.png, Resave All", true, true, "Poster_9_press.png"},
        PrivatePictureFolderCase{"open before, Ctrl+S", false, false, "holiday.png"},
        PrivatePictureFolderCase{"open before, Resave All", false, true, "holiday.png"},
        PrivatePictureFolderCase{"shared by an access list, open before, Ctrl+S", false, false, "holiday.png", true},
        PrivatePictureFolderCase{"shared by an access list, open before, Resave All", false, true, "holiday.png", true},
        PrivatePictureFolderCase{"shared by an access list, opened after, Resave All", true, true, "IMG_0001.png",
                                 true}));

// The user's own picture folder in a team's project folder (2775), as she made it (under umask 022:
// 2755, under 077: 2700), empty (the project copied without its pictures) or holding what a file
// manager leaves there: the project opened, Ctrl+S and Resave All save with no box.
struct OwnPictureFolderCase {
    const char* name;
    mode_t mode;
    const char* stray;  // a file in the folder, or nullptr
    bool resaveAll;
};

void PrintTo(const OwnPictureFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnPictureFolderTest : public TeamProjectFolderTest,
                             public ::testing::WithParamInterface<OwnPictureFolderCase> {};

TEST_P(OwnPictureFolderTest, TheUsersOwnPictureFolderIsSavedIntoWithNoBox)
{
    const OwnPictureFolderCase c = GetParam();
    const std::string project = folder.WriteFile("team/Proj/Project.xml", FixtureProject);
    const std::string proj = team + "/Proj";
    ASSERT_TRUE(testsupport::MakeTeamFolder(proj, 02775));
    const std::string pictures = folder.MakeFolder("team/Proj/Widget_img");
    if (c.stray != nullptr) {
        folder.WriteFile(std::string("team/Proj/Widget_img/") + c.stray, "left by a file manager");
    }
    ASSERT_EQ(::chmod(pictures.c_str(), c.mode), 0);
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const size_t asked = boxes.Calls().size();
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    EXPECT_EQ(boxes.Calls().size(), asked) << boxes.Calls().back().text;
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_NE(ProjectXmlOf("team/Proj").find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\""), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(pictures + "/Big_2_normal.png"));
    if (c.stray != nullptr) {
        EXPECT_TRUE(fs::is_regular_file(pictures + "/" + c.stray));
    }
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnPictureFolderTest,
    ::testing::Values(OwnPictureFolderCase{"umask 022, empty, Ctrl+S", 02755, nullptr, false},
                      OwnPictureFolderCase{"umask 022, empty, Resave All", 02755, nullptr, true},
                      OwnPictureFolderCase{"umask 022, Thumbs.db, Ctrl+S", 02755, "Thumbs.db", false},
                      OwnPictureFolderCase{"umask 022, Thumbs.db, Resave All", 02755, "Thumbs.db", true},
                      OwnPictureFolderCase{"umask 077, empty, Ctrl+S", 02700, nullptr, false},
                      OwnPictureFolderCase{"umask 077, empty, Resave All", 02700, nullptr, true},
                      OwnPictureFolderCase{"umask 077, .directory, Ctrl+S", 02700, ".directory", false},
                      OwnPictureFolderCase{"umask 077, a logo of hers, Resave All", 02700, "logo.png", true}));

// Another member names the user's photo "holiday.png" as the face of the button "Big" in the team's
// "Project.xml" (drawn at its own size, as the file names no stretching), and brings the photo into
// the folder of chosen pictures: he renames "Resouce_img" away and her private folder (0700) to
// "Resouce_img"; he moves her photo (0600, or 0640 of her own group, which holds no one else) from
// another team folder into "Resouce_img"; he moves her
// own link to her photo (0644, in her folder 0755 inside her private folder 0700) from another team
// folder into "Resouce_img"; or, owning the team folder and the project folder, he puts his own link
// "Resouce_img" to that folder of hers inside her private one. Or her private photo is larger than
// the button, spilling onto "Far" beside it, which he made transparent. She opens the project and
// saves it: the button's exported picture shows her photo (drawn for her, as always), and no file he
// may read does.
enum class PhotoShape {
    PrivateFolderRenamed,
    PrivatePhotoMoved,
    HerLinkMoved,
    HisLinkToHerFolder,
    LargerThanTheButton,
};

struct PrivatePhotoCase {
    const char* name;
    PhotoShape shape;
    bool resaveAll;
    mode_t photo = 0600;  // her photo moved in, of her own group (which holds no one else)
};

void PrintTo(const PrivatePhotoCase& c, std::ostream* out)
{
    *out << c.name;
}

class PrivatePhotoTest : public TeamProjectFolderTest, public ::testing::WithParamInterface<PrivatePhotoCase> {};

// Whether the picture shows the photo: mostly its pure red.
bool ShowsThePhoto(const QImage& picture)
{
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            red += picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    return red > picture.width() * picture.height() / 2;
}

// The member reads every file under the folder `where` that he may read: "" when none shows the
// photo, else where he sees it.
std::string WhereTheMemberSeesThePhoto(const std::string& where)
{
    return testsupport::RunWithoutRootRights([&]() -> std::string {
        std::string shown;
        for (const auto& entry :
             fs::recursive_directory_iterator(where, fs::directory_options::skip_permission_denied)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::error_code unreachable;
            if (!entry.is_regular_file(unreachable) || !in) {
                continue;
            }
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (ShowsThePhoto(QImage::fromData(QByteArray::fromStdString(bytes)))) {
                shown += entry.path().string() + " ";
            }
        }
        return shown.empty() ? std::string() : "another member may read her photo in " + shown;
    });
}

TEST_P(PrivatePhotoTest, NoFileAnotherMemberMayReadShowsHerPhoto)
{
    const PrivatePhotoCase c = GetParam();
    const bool larger = c.shape == PhotoShape::LargerThanTheButton;
    std::string text = FixtureProject;
    const std::string big = "Height=\"100\"/>";
    text.replace(text.find(big), big.size(), "Height=\"100\"><Style NormalImage=\".\\holiday.png\"/></Control>");
    if (larger) {
        const std::string far = "ID=\"4\" X=\"500\" Y=\"300\" Width=\"100\" Height=\"100\"/>";
        text.replace(text.find(far), far.size(),
                     "ID=\"4\" X=\"500\" Y=\"300\" Width=\"100\" Height=\"100\"><Appearance Visible=\"True\" "
                     "Enable=\"True\" Border=\"False\" BorderType=\"Transparent\"/></Control>");
    }
    const std::string project = folder.WriteFile("team/Proj/Project.xml", text);
    const std::string proj = team + "/Proj";
    ASSERT_TRUE(testsupport::MakeTeamFolder(proj, 02775));
    folder.MakeFolder("team/Proj/Resouce_img");
    folder.MakeFolder("team/Proj/Widget_img");
    for (const char* shared : {"team/Proj/Resouce_img", "team/Proj/Widget_img"}) {
        ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf(shared), 02775));
    }
    // Larger than the button, the photo covers "Far" (500, 300, 600, 400) beside it.
    QImage photo(larger ? 600 : 200, larger ? 300 : 100, QImage::Format_RGB32);
    photo.fill(qRgb(255, 0, 0));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "PNG"));
    }
    // Her photo 0644 in her folder "photos" (0755) inside her private folder "Vault" (0700).
    const auto writeVault = [&] {
        const std::string mine = folder.WriteFile("team/Vault/photos/holiday.png", png.toStdString());
        EXPECT_EQ(::chmod(mine.c_str(), 0644), 0);
        EXPECT_EQ(::chmod((team + "/Vault/photos").c_str(), 0755), 0);
        EXPECT_EQ(::chmod((team + "/Vault").c_str(), 0700), 0);
        return mine;
    };
    std::vector<std::pair<std::string, std::string>> renames;
    std::string hisLinkTo;
    switch (c.shape) {
        case PhotoShape::PrivateFolderRenamed: {
            folder.WriteFile("team/Proj/private/thesis.txt", "chapter one\r\n");
            const std::string mine = folder.WriteFile("team/Proj/private/holiday.png", png.toStdString());
            ASSERT_EQ(::chmod(mine.c_str(), 0644), 0);
            ASSERT_EQ(::chmod((proj + "/private").c_str(), 0700), 0);
            renames = {{proj + "/Resouce_img", proj + "/Resouce_img.x"}, {proj + "/private", proj + "/Resouce_img"}};
            break;
        }
        case PhotoShape::PrivatePhotoMoved:
        case PhotoShape::LargerThanTheButton: {
            const std::string mine = folder.WriteFile("team/Trip/holiday.png", png.toStdString());
            ASSERT_EQ(::chown(mine.c_str(), ::geteuid(), ::getegid()), 0);
            ASSERT_EQ(::chmod(mine.c_str(), c.photo), 0);
            ASSERT_TRUE(testsupport::MakeTeamFolder(team + "/Trip", 02775));
            renames = {{mine, proj + "/Resouce_img/holiday.png"}};
            break;
        }
        case PhotoShape::HerLinkMoved: {
            const std::string mine = writeVault();
            const std::string trip = folder.MakeFolder("team/Trip");
            ASSERT_TRUE(testsupport::MakeTeamFolder(trip, 02775));
            fs::create_symlink(mine, trip + "/holiday.png");
            renames = {{trip + "/holiday.png", proj + "/Resouce_img/holiday.png"}};
            break;
        }
        case PhotoShape::HisLinkToHerFolder: {
            writeVault();
            // A team lead made the team folder and the project folder: both are his.
            for (const std::string& his : {team, proj}) {
                ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
                ASSERT_EQ(::chmod(his.c_str(), 02775), 0);
            }
            renames = {{proj + "/Resouce_img", proj + "/Resouce_img.x"}};
            hisLinkTo = team + "/Vault/photos";
            break;
        }
    }
    ASSERT_NO_FATAL_FAILURE(MemberRenames(renames));
    if (!hisLinkTo.empty()) {
        const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
            const std::string link = proj + "/Resouce_img";
            return ::symlink(hisLinkTo.c_str(), link.c_str()) == 0 ? std::string()
                                                                   : "ln -s " + link + ": " + std::strerror(errno);
        });
        ASSERT_EQ(failure, "");
    }
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const size_t asked = boxes.Calls().size();
    // The owner of the team's folder is a member like any other: his link is not followed, and the
    // save says that the picture could not be read.
    const bool hisLinkRefused = c.shape == PhotoShape::HisLinkToHerFolder;
    if (hisLinkRefused) {
        boxes.Answer(IdOk);
    }
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));
    ASSERT_EQ(boxes.Calls().size(), asked + (hisLinkRefused ? 1 : 0)) << boxes.Calls().back().text;
    EXPECT_FALSE(frame->AnyPageModified());
    if (hisLinkRefused) {
        EXPECT_NE(boxes.Calls().back().text.find("is a link that another user made"), std::string::npos)
            << boxes.Calls().back().text;
        EXPECT_EQ(WhereTheMemberSeesThePhoto(proj), "");
        boxes.ExpectAllAnswersUsed();
        return;
    }

    // Drawn for her: the exported face shows the photo, and so does the transparent button it spills
    // onto.
    EXPECT_TRUE(ShowsThePhoto(
        QImage::fromData(QByteArray::fromStdString(folder.ReadFile("team/Proj/Widget_img/Big_2_normal.png")))));
    if (larger) {
        EXPECT_TRUE(ShowsThePhoto(
            QImage::fromData(QByteArray::fromStdString(folder.ReadFile("team/Proj/Widget_img/Far_4_normal.png")))));
    }
    // The member reads every file of the project folder he may read: none shows it.
    EXPECT_EQ(WhereTheMemberSeesThePhoto(proj), "");
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivatePhotoTest,
    ::testing::Values(
        PrivatePhotoCase{"her private folder, Ctrl+S", PhotoShape::PrivateFolderRenamed, false},
        PrivatePhotoCase{"her private folder, Resave All", PhotoShape::PrivateFolderRenamed, true},
        PrivatePhotoCase{"her 0600 photo, Ctrl+S", PhotoShape::PrivatePhotoMoved, false},
        PrivatePhotoCase{"her 0600 photo, Resave All", PhotoShape::PrivatePhotoMoved, true},
        PrivatePhotoCase{"her 0640 photo of her own group, Ctrl+S", PhotoShape::PrivatePhotoMoved, false, 0640},
        PrivatePhotoCase{"her 0640 photo of her own group, Resave All", PhotoShape::PrivatePhotoMoved, true, 0640},
        PrivatePhotoCase{"her link to her photo behind her private folder, Resave All", PhotoShape::HerLinkMoved, true},
        PrivatePhotoCase{"his link to her folder inside her private one, Resave All", PhotoShape::HisLinkToHerFolder,
                         true},
        PrivatePhotoCase{"her 0600 photo larger than the button, Ctrl+S", PhotoShape::LargerThanTheButton, false},
        PrivatePhotoCase{"her 0600 photo larger than the button, Resave All", PhotoShape::LargerThanTheButton, true}));

// Her everyday project in her own home, which no one else may enter (0700, under umask 022): the face
// of "Big" is her photo in the project's "Resouce_img" (0644). No one else may reach the project's
// pictures either, so the exported face is written as every other picture is (0644), by Ctrl+S and
// by Resave All; a photo that is hers alone by its own mode (0600) still gives a face for her alone.
TEST_F(TeamProjectFolderTest, HerProjectInHerOwnHomeExportsItsPicturesAsEver)
{
    const mode_t umaskBefore = ::umask(022);
    const struct {
        const char* what;
        mode_t photoMode;
        bool resaveAll;
        mode_t faceMode;
    } cases[] = {
        {"her photo, Ctrl+S", 0644, false, 0644},
        {"her photo, Resave All", 0644, true, 0644},
        {"her photo only she may read, Ctrl+S", 0600, false, 0600},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "home" + std::to_string(++round);
        const std::string home = folder.MakeFolder(name);
        std::string text = FixtureProject;
        const std::string big = "Height=\"100\"/>";
        text.replace(text.find(big), big.size(), "Height=\"100\"><Style NormalImage=\".\\holiday.png\"/></Control>");
        const std::string project = folder.WriteFile(name + "/Proj/Project.xml", text);
        QImage photo(200, 100, QImage::Format_RGB32);
        photo.fill(qRgb(255, 0, 0));
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(photo.save(&buffer, "PNG"));
        }
        const std::string mine = folder.WriteFile(name + "/Proj/Resouce_img/holiday.png", png.toStdString());
        ASSERT_EQ(::chmod(mine.c_str(), c.photoMode), 0);
        for (const char* open : {"/Proj", "/Proj/Resouce_img"}) {
            ASSERT_EQ(::chmod((home + open).c_str(), 0755), 0);
        }
        ASSERT_EQ(::chmod(home.c_str(), 0700), 0);

        boxes.Answer(IdOk);  // the fixture's file is of the older version
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
        ASSERT_NO_FATAL_FAILURE(MoveBig());
        const size_t asked = boxes.Calls().size();
        ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));
        ASSERT_EQ(boxes.Calls().size(), asked) << boxes.Calls().back().text;

        const std::string face = home + "/Proj/Widget_img/Big_2_normal.png";
        EXPECT_TRUE(ShowsThePhoto(QImage(QString::fromStdString(face))));
        struct stat status {};
        ASSERT_EQ(::stat(face.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.faceMode);
        frame->CloseProject();
        boxes.ExpectAllAnswersUsed();
    }
    ::umask(umaskBefore);
}

// The project "team/Proj" names "holiday.png" (a picture of the team's) as the face of "Big"; beside
// it stands a private project folder of hers, "Priv" (made under umask 022, closed with chmod 700),
// whose "Resouce_img/holiday.png" (0644) is her photo. She picks Resave All; when its staging folder
// appears in "Widget_img", another member exchanges "Proj" with "Priv", so that the face is read from
// her folder. No file he may read in the project folder the save wrote into shows her photo.
TEST_F(TeamProjectFolderTest, NoFileAnotherMemberMayReadShowsHerPhotoFromHerPrivateProjectPutInPlaceDuringTheSave)
{
    std::string text = FixtureProject;
    const std::string big = "Height=\"100\"/>";
    text.replace(text.find(big), big.size(), "Height=\"100\"><Style NormalImage=\".\\holiday.png\"/></Control>");
    const std::string project = folder.WriteFile("team/Proj/Project.xml", text);
    const std::string proj = team + "/Proj";
    const std::string priv = team + "/Priv";
    const std::string old = team + "/Proj.old";
    const auto png = [](QRgb colour) {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(picture.save(&buffer, "PNG"));
        return bytes.toStdString();
    };
    folder.WriteFile("team/Proj/Resouce_img/holiday.png", png(qRgb(0, 0, 255)));
    folder.MakeFolder("team/Proj/Widget_img");
    for (const std::string& shared : {proj, proj + "/Resouce_img", proj + "/Widget_img"}) {
        ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    }
    folder.WriteFile("team/Priv/Project.xml", text);
    const std::string mine = folder.WriteFile("team/Priv/Resouce_img/holiday.png", png(qRgb(255, 0, 0)));
    ASSERT_EQ(::chmod(mine.c_str(), 0644), 0);
    ASSERT_EQ(::chmod((priv + "/Resouce_img").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(priv.c_str(), 0700), 0);
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
    ASSERT_NO_FATAL_FAILURE(MoveBig());

    std::optional<std::string> exchanged;
    const testsupport::MadeFolderWatch member([&](int, const char* name) {
        if (exchanged || std::string_view(name).rfind(packer::kPictureStagingPrefix, 0) != 0) {
            return;
        }
        exchanged = testsupport::RunWithoutRootRights([&]() -> std::string {
            if (::rename(proj.c_str(), old.c_str()) != 0 || ::rename(priv.c_str(), proj.c_str()) != 0) {
                return std::string("mv: ") + std::strerror(errno);
            }
            return "";
        });
    });
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the save finds the project folder replaced
    ASSERT_NO_FATAL_FAILURE(ResaveAllThroughTheMenu());
    ASSERT_EQ(exchanged, std::optional<std::string>(""));
    // The save wrote its pictures into the project folder it opened, now at "Proj.old".
    EXPECT_TRUE(ShowsThePhoto(
        QImage::fromData(QByteArray::fromStdString(folder.ReadFile("team/Proj.old/Widget_img/Big_2_normal.png")))));
    EXPECT_EQ(WhereTheMemberSeesThePhoto(old), "");
    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_NE(boxes.Calls().back().text.find("was replaced while the project was saved"), std::string::npos)
        << boxes.Calls().back().text;
    boxes.ExpectAllAnswersUsed();
}

// A new project's folder that others may write, where another member put a project file of his
// (0644) before its first save: the user may not replace it, so the save does not offer to; it
// says what to do instead, writes nothing, and the changes stay open.
TEST_F(TeamProjectFolderTest, TheFirstSaveOfANewProjectSaysWhatToDoWithAProjectFileItMayNotReplace)
{
    ASSERT_TRUE(NewProjectThroughTheMenu());
    ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
    const std::string proj = team + "/NewProj";
    ASSERT_EQ(::chmod(proj.c_str(), 0777), 0);
    const std::string his = folder.WriteFile("team/NewProj/Project.xml", kLobbyProject);
    ASSERT_EQ(::chmod(his.c_str(), 0644), 0);
    CPaldrinView* canvas = frame->ActiveCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(testsupport::MakeActiveWindow(frame.get())) << testsupport::DescribeActiveWindow();
    canvas->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->Action(ID_FILE_SAVE)->isEnabled(); }, 5000));
    boxes.Answer(IdOk);
    {
        // The user is another user than the one who wrote the file.
        const testsupport::EffectivelyNobody nobody;
        ASSERT_TRUE(nobody.Dropped());
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*frame->Action(ID_FILE_SAVE), canvas, Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "The project was not saved: this new project was never saved, but its folder already holds a project "
              "file that cannot be replaced (Permission denied):\r\n" +
                  proj +
                  "/Project.xml\r\nNothing was written, and the changes are still open here.\r\nMove that file "
                  "out of the project's folder (or ask its owner to) and save again.");
    EXPECT_EQ(ProjectXmlOf("team/NewProj"), kLobbyProject);
    EXPECT_TRUE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();

    // Moved out, the project is saved.
    fs::rename(his, proj + "/Lobby.xml");
    PressCtrlS();
    EXPECT_NE(ProjectXmlOf("team/NewProj").find("<Project Name=\"NewProj\""), std::string::npos);
    EXPECT_FALSE(frame->AnyPageModified());
}

// A single user's new project, saved and resaved: no box but none, the project file and its
// pictures written, as always.
TEST_F(TeamProjectFolderTest, ANewProjectIsSavedAndResavedWithoutAnyBox)
{
    ASSERT_TRUE(NewProjectThroughTheMenu());
    ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
    PressCtrlS();
    const std::string saved = ProjectXmlOf("team/NewProj");
    EXPECT_NE(saved.find("<Project Name=\"NewProj\""), std::string::npos);
    EXPECT_FALSE(frame->AnyPageModified());
    ResaveAllThroughTheMenu();
    EXPECT_EQ(ProjectXmlOf("team/NewProj"), saved);
    EXPECT_FALSE(fs::is_empty(team + "/NewProj/Widget_img"));
    EXPECT_TRUE(boxes.Calls().empty());
    ASSERT_TRUE(frame->CloseProject());
    EXPECT_TRUE(fs::is_regular_file(team + "/NewProj/Project.xml"));
}

// The picture-folder refusal box, for the picture folder of the project folder `proj`.
std::string AnotherPictureFolderBox(const std::string& proj)
{
    return "The project was not saved: its picture folder \"" + proj +
           "/Widget_img\" is no longer the folder the project was made in or opened from; another folder was "
           "put in its place.\r\nNothing was written or deleted there, and the changes are still open "
           "here.\r\nPut the project's picture folder back in its place, or rename the folder that now has "
           "its name, and save again: a save makes the picture folder anew where none is.";
}

// How the user saves the project.
struct SaveCase {
    const char* name;
    bool resaveAll;
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

const SaveCase kSaveCases[] = {{"Ctrl+S", false}, {"Resave All", true}};

class StaleExportTest : public TeamProjectFolderTest, public ::testing::WithParamInterface<SaveCase> {};

// After a Resave All of "team/Proj" (2775, its "Widget_img" 2775), another member moves a file of
// the user's from another team folder over the exported picture "Far_4_normal.png". She deletes the
// button "Far" and saves: her file keeps its bytes, for it is not the picture this window put there;
// "Far_4_press.png", still the picture it put there, goes.
TEST_P(StaleExportTest, ASaveRemovesOnlyTheVeryPicturesThisWindowExported)
{
    const SaveCase c = GetParam();
    const std::string proj = OpenProjectIn("team", 02775);
    ASSERT_TRUE(frame->ResaveAll());
    ASSERT_EQ(::chmod((proj + "/Widget_img").c_str(), 02775), 0);
    ASSERT_TRUE(fs::is_regular_file(proj + "/Widget_img/Far_4_press.png"));
    const std::string hers = folder.WriteFile("team/Trip/far.png", "her drawing of the far button");
    ASSERT_EQ(::chmod(hers.c_str(), 0644), 0);
    ASSERT_EQ(::chmod((team + "/Trip").c_str(), 02775), 0);
    ASSERT_NO_FATAL_FAILURE(MemberRenames({{hers, proj + "/Widget_img/Far_4_normal.png"}}));

    ASSERT_NO_FATAL_FAILURE(DeleteFar());
    const size_t asked = boxes.Calls().size();
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    EXPECT_EQ(boxes.Calls().size(), asked) << boxes.Calls().back().text;
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(ProjectXmlOf("team/Proj").find("Far_4_"), std::string::npos);
    EXPECT_EQ(folder.ReadFile("team/Proj/Widget_img/Far_4_normal.png"), "her drawing of the far button");
    EXPECT_FALSE(fs::exists(proj + "/Widget_img/Far_4_press.png"));
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Saves, StaleExportTest, ::testing::ValuesIn(kSaveCases));

// A save of "team/Proj" refused for another folder at its picture folder's name, and the save once
// that folder is renamed away, as the box says.
class PictureFolderRefusalTest : public TeamProjectFolderTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    // After the save whose box came after `asked` boxes (answered OK): the folder at the picture
    // folder's name holds what it held (`kept`), the project file is still `text`, the box says
    // why, and the pages are still modified.
    void ExpectRefused(const std::string& proj, size_t asked, const std::map<std::string, std::string>& kept,
                       const std::string& text)
    {
        EXPECT_EQ(testsupport::FolderSnapshot(proj + "/Widget_img"), kept);
        EXPECT_EQ(ProjectXmlOf("team/Proj"), text);
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        EXPECT_EQ(boxes.Calls().back().text, AnotherPictureFolderBox(proj));
        EXPECT_TRUE(frame->AnyPageModified());
    }

    // Ctrl+S once that folder was renamed away: saved with no further box, into a picture folder
    // made anew.
    void ExpectCtrlSSaves(const std::string& proj, size_t asked)
    {
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        EXPECT_EQ(boxes.Calls().size(), asked + 1);
        EXPECT_FALSE(frame->AnyPageModified());
        EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    }
};

class HerOtherPictureFolderTest : public PictureFolderRefusalTest {};

// While "team/Proj" (2775) is open, another member renames its "Widget_img" away and the picture
// folder of her other project "Lobby" (hers, 2775, in her project folder 2775) to "Widget_img". Her
// save writes and removes nothing there, saves nothing, and the box says why; renamed away, as the
// box says, the next Ctrl+S saves the project with a picture folder made anew, and "Lobby"'s
// pictures keep their bytes.
TEST_P(HerOtherPictureFolderTest, ASaveRefusesAnotherPictureFolderOfHersThatOthersMayWrite)
{
    const SaveCase c = GetParam();
    WriteLobby();
    ASSERT_EQ(::chmod((team + "/Lobby").c_str(), 02775), 0);
    ASSERT_EQ(::chmod((team + "/Lobby/Widget_img").c_str(), 02775), 0);
    const auto lobby = testsupport::FolderSnapshot(team + "/Lobby/Widget_img");
    const std::string proj = OpenProjectIn("team", 02775);
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    const std::string text = ProjectXmlOf("team/Proj");
    ASSERT_NO_FATAL_FAILURE(MemberRenames(
        {{proj + "/Widget_img", proj + "/Widget_img.x"}, {team + "/Lobby/Widget_img", proj + "/Widget_img"}}));
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the project was not saved
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    ASSERT_NO_FATAL_FAILURE(ExpectRefused(proj, asked, lobby, text));

    ASSERT_NO_FATAL_FAILURE(MemberRenames({{proj + "/Widget_img", team + "/Lobby/Widget_img"}}));
    ASSERT_NO_FATAL_FAILURE(ExpectCtrlSSaves(proj, asked));
    EXPECT_EQ(testsupport::FolderSnapshot(team + "/Lobby/Widget_img"), lobby);
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Saves, HerOtherPictureFolderTest, ::testing::ValuesIn(kSaveCases));

class PutBackWithAPrivateFolderTest : public PictureFolderRefusalTest {};

// While "team/Proj" (2775) is open, the user keeps a copy of it that the team may write
// ("Proj.copy", 2775) and her private folder (0700) in the copy; another member renames the copy's
// "Widget_img" away and her private folder to "Widget_img". The copy is put back at the project's
// name (it holds the very project file she opened, so it is the project's folder). Her save writes
// and removes nothing in her private folder, saves nothing, and the box says why; renamed away, as
// the box says, the next Ctrl+S saves the project there with a picture folder made anew.
TEST_P(PutBackWithAPrivateFolderTest, ASaveRefusesAPrivateFolderAtThePictureFolderOfTheFolderPutBack)
{
    const SaveCase c = GetParam();
    const std::string proj = OpenProjectIn("team", 02775);
    ASSERT_NO_FATAL_FAILURE(MoveBig());
    fs::copy(proj, proj + ".copy", fs::copy_options::recursive);
    ASSERT_EQ(::chmod((proj + ".copy").c_str(), 02775), 0);
    folder.WriteFile("team/Proj.copy/private/thesis.txt", "chapter one\r\n");
    folder.WriteFile("team/Proj.copy/private/IMG_0001.png", "her photo");
    ASSERT_EQ(::chmod((proj + ".copy/private").c_str(), 0700), 0);
    const auto mine = testsupport::FolderSnapshot(proj + ".copy/private");
    ASSERT_NO_FATAL_FAILURE(MemberRenames({{proj + ".copy/Widget_img", proj + ".copy/Widget_img.x"},
                                           {proj + ".copy/private", proj + ".copy/Widget_img"}}));
    fs::rename(proj, proj + ".old");
    fs::rename(proj + ".copy", proj);
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the project was not saved
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    ASSERT_NO_FATAL_FAILURE(ExpectRefused(proj, asked, mine, FixtureProject));

    ASSERT_NO_FATAL_FAILURE(MemberRenames({{proj + "/Widget_img", proj + "/private"}}));
    ASSERT_NO_FATAL_FAILURE(ExpectCtrlSSaves(proj, asked));
    EXPECT_NE(ProjectXmlOf("team/Proj").find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\""), std::string::npos);
    EXPECT_EQ(testsupport::FolderSnapshot(proj + "/private"), mine);
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Saves, PutBackWithAPrivateFolderTest, ::testing::ValuesIn(kSaveCases));

// The project "Proj" (in the user's own folder, or the team's) whose button "Big" shows "logo.png"
// of its "Resouce_img". While it is open, the project folder is renamed away ("Proj.old"), the step
// the refusal boxes name. Ctrl+S makes the project folder anew and saves the project there; the
// logo cannot be read, and the box says where the chosen pictures are and to copy that
// "Resouce_img" before a transfer. Copied so, the next Ctrl+S reads the logo, with no box.
TEST_F(TeamProjectFolderTest, ASaveIntoAProjectFolderMadeAnewSaysWhereTheChosenPicturesStayed)
{
    for (const std::string where : {"mine", "team"}) {
        SCOPED_TRACE(where);
        std::string text = FixtureProject;
        const std::string big = "Height=\"100\"/>";
        text.replace(text.find(big), big.size(), "Height=\"100\"><Style NormalImage=\".\\logo.png\"/></Control>");
        const std::string project = folder.WriteFile(where + "/Proj/Project.xml", text);
        folder.WriteFile(where + "/Proj/Resouce_img/logo.png", testsupport::BlankPng(20, 20));
        const std::string proj = folder.PathOf(where + "/Proj");
        boxes.Answer(IdOk);  // the fixture's file is of the older version
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
        ASSERT_NO_FATAL_FAILURE(MoveBig());
        fs::rename(proj, proj + ".old");
        const size_t asked = boxes.Calls().size();
        boxes.Answer(IdOk);  // the pictures not read
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());

        EXPECT_FALSE(frame->AnyPageModified());
        EXPECT_NE(ProjectXmlOf(where + "/Proj").find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\""),
                  std::string::npos);
        ASSERT_EQ(boxes.Calls().size(), asked + 1);
        const std::string shown = boxes.Calls().back().text;
        EXPECT_TRUE(shown.starts_with("These pictures could not be read: the project folder \"" + proj +
                                      "\" was made anew, and the pictures of the project's \"Resouce_img\" stayed "
                                      "in the project folder renamed away (\"" +
                                      proj + ".old\"). Copy its \"Resouce_img\" into \"" + proj +
                                      "\" before a transfer: a transfer of the new folder sends the pages without "
                                      "their pictures:"))
            << shown;
        EXPECT_NE(shown.find("logo.png"), std::string::npos) << shown;

        fs::copy(proj + ".old/Resouce_img", proj + "/Resouce_img", fs::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(MoveBig());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        EXPECT_EQ(boxes.Calls().size(), asked + 1) << boxes.Calls().back().text;
        EXPECT_FALSE(frame->AnyPageModified());
        EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
        ASSERT_TRUE(frame->CloseProject());
        boxes.ExpectAllAnswersUsed();
    }
}

}  // namespace
}  // namespace pages::designer::testing
