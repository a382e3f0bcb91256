// A project in a team's folder that its group may write (2775, no sticky bit): another member may
// rename or exchange any entry there, the user's folders too, but may not write or delete inside
// her folders that only she may write. What New Project, Ctrl+S and Resave All do when he renamed
// a folder of hers to the project folder's name or to its picture folder's name.

#include "pages/designer/ProjectDialogs.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FreshFolderExchange.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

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

class TeamProjectFolderTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "another member of the team is another user: that needs the superuser's rights";
        }
        folder.MakeFolder("settings");
        model::CDeviceSize::get_instance().AddBrandNames("Brand");
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        team = folder.MakeFolder("team");
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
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

    // File > New with the New Project dialog filled in ("NewProj" in the team folder, the first
    // screen size) and confirmed with its OK button; whether it was accepted.
    bool NewProjectThroughTheMenu()
    {
        bool accepted = false;
        frame->newProjectDialog = [&]() -> std::optional<std::pair<std::string, std::string>> {
            CNewProjectDlg dialog(app->IniFile(), frame.get());
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            dialog.NameEdit()->setText(QStringLiteral("NewProj"));
            dialog.PathEdit()->setText(QString::fromStdString(team + "/"));
            QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
            accepted = dialog.result() == QDialog::Accepted;
            if (!accepted) {
                return std::nullopt;
            }
            return std::make_pair(dialog.m_strProjectName, dialog.m_strProjectPath);
        };
        ChooseMenu(QStringLiteral("File"), QStringLiteral("New\tCtrl+N"));
        return accepted;
    }

    // The new project's page becomes its start page through the page tree's menu.
    void SetTheNewPageAsStartForm()
    {
        ASSERT_EQ(frame->DocumentList().size(), 1u);
        platform::ui::TreeNode* page = frame->FileView()->FindPageItem(Document(0)->GetTitle());
        ASSERT_NE(page, nullptr);
        ChooseInTreeMenu(*frame->FileView(), page, QStringLiteral("Set as start form"));
        ASSERT_FALSE(model::Project().startPageName.empty());
    }

    // Opens the project file through the project pane, as File > Open does.
    void OpenThroughThePane(const std::string& path)
    {
        frame->FileView()->chooseProjectFile = [path] { return std::optional<std::string>(path); };
        ASSERT_TRUE(frame->FileView()->OnOpenProject());
        QApplication::processEvents();
    }

    // The button "Big" of the fixture's page "Home" moves one step right: the page is modified.
    void MoveBig()
    {
        CPaldrinView* home = Activate(0);
        Click(home, 70, 70);
        ASSERT_EQ(home->GetPrimaryIndex(), 1);
        home->setFocus();
        QTest::keyClick(home, Qt::Key_Right);
        ASSERT_TRUE(home->IsPageModified());
    }

    // Ctrl+S on the active canvas, the frame active as the user finds it.
    void PressCtrlS()
    {
        CPaldrinView* canvas = frame->ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // The offscreen platform leaves a hidden menu popup the application's active window until
        // the frame's activation is handled; Ctrl+S is matched against that window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame.get(); }, 5000));
        canvas->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->Action(ID_FILE_SAVE)->isEnabled(); }, 5000));
        QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }

    void ResaveAllThroughTheMenu() { ChooseMenu(QStringLiteral("File"), QStringLiteral("Resave All")); }

    // "Project.xml" of the project folder `where` (relative to the test's folder).
    std::string ProjectXmlOf(const std::string& where) const { return folder.ReadFile(where + "/Project.xml"); }

    std::string team;
    testsupport::MessageBoxScript boxes;
};

// The saved project "team/Proj" (2775) holds beside "Widget_img" the user's folder "docs" (0755).
// Another member renames "Widget_img" away and "docs" to "Widget_img"; the user changes a page and
// picks File > Resave All. Every file of "docs" keeps its bytes, and no box is shown.
TEST_F(TeamProjectFolderTest, ResaveAllKeepsTheFilesOfAFolderOfTheUsersRenamedToThePictureFolder)
{
    const std::string project = folder.WriteFile("team/Proj/Project.xml", FixtureProject);
    ASSERT_EQ(::chmod((team + "/Proj").c_str(), 02775), 0);
    boxes.Answer(IdOk);  // the fixture's file is of the older version
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(project));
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
    ResaveAllThroughTheMenu();

    const auto now = testsupport::FolderSnapshot(team + "/Proj/Widget_img");
    for (const auto& [name, bytes] : docs) {
        const auto it = now.find(name);
        ASSERT_NE(it, now.end()) << name;
        EXPECT_EQ(it->second, bytes) << name;
    }
    EXPECT_EQ(boxes.Calls().size(), asked);
    EXPECT_NE(ProjectXmlOf("team/Proj").find("Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"117\""), std::string::npos);
    EXPECT_FALSE(frame->AnyPageModified());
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
                  "project's folder back in its place and save again.");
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

}  // namespace
}  // namespace pages::designer::testing
