// New, Open, Save, Save As and the recent files through the main window: the model's file
// commands with scripted message boxes and a fake file chooser, and how the window follows.

#include "UiTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesRead.h"
#include "tests/support/FolderListing.h"
#include "tests/support/PressWhenEnabled.h"

#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace uitest {
namespace {

using platform::ui::IdCancel;
using platform::ui::IdNo;
using platform::ui::IdYes;

const char* const kProjectActions[] = {"HeaderForm", "mConfigureSystem", "mProgramsystem", "mCompileForm", "mSaveAS"};

class FileCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
    }

    void ExpectProjectActions(bool enabled)
    {
        for (const char* action : kProjectActions) {
            EXPECT_EQ(Enabled(action), enabled) << action;
        }
    }
};

TEST_F(FileCommandTest, OpenAsksAFileAndShowsTheOpenedProject)
{
    const std::string path = WriteProjectFile("p/Hall.QVZ", "Hall");
    openDialog->answers.push_back(path);
    form->Action("mOpen")->trigger();

    ASSERT_EQ(openDialog->requests.size(), 1u);
    EXPECT_EQ(openDialog->requests[0].DefaultExt, "QVZ");
    EXPECT_EQ(openDialog->requests[0].Filter, "Quendral Files|*.QVZ");
    EXPECT_TRUE(openDialog->requests[0].FileMustExist);
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->GetFileName(), path);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    ExpectProjectActions(true);
    EXPECT_FALSE(Enabled("mSave"));
}

TEST_F(FileCommandTest, OpenCancelledChangesNothing)
{
    form->Action("mOpen")->trigger();
    EXPECT_EQ(openDialog->requests.size(), 1u);
    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(Title(), "Quendral Builder - No Name");
    ExpectProjectActions(false);
}

TEST_F(FileCommandTest, OpenOfAMissingFileKeepsTheCurrentProject)
{
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    const std::string missing = folder.PathOf("gone.QVZ");
    boxes.Answer(platform::ui::IdOk);
    openDialog->answers.push_back(missing);
    form->Action("mOpen")->trigger();

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, missing + "\nFile not found.");
    EXPECT_EQ(boxes.Calls()[0].caption, "Open");
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    ExpectProjectActions(true);
}

TEST_F(FileCommandTest, FailedOpenThatLosesTheProjectDisablesTheProjectCommands)
{
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    g_pProject->SetModified(true);
    boxes.Answer({IdNo, platform::ui::IdOk});
    openDialog->answers.push_back(folder.WriteFile("broken.QVZ", "HALF a project"));
    form->Action("mOpen")->trigger();

    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(Title(), "Quendral Builder - No Name");
    ExpectProjectActions(false);
    EXPECT_FALSE(Enabled("mSave"));
}

TEST_F(FileCommandTest, OpenOfAFileThatIsNoProjectKeepsTheCurrentOne)
{
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    CProject_T* project = g_pProject;
    openDialog->answers.push_back(folder.WriteFile("other.QVZ", "not a project"));
    boxes.Answer(platform::ui::IdOk);
    form->Action("mOpen")->trigger();

    EXPECT_EQ(g_pProject, project);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    ExpectProjectActions(true);
}

TEST_F(FileCommandTest, OpenOfTheOpenFileAsksNothingAndReloadsNothing)
{
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    CProject_T* project = g_pProject;
    g_pProject->SetModified(true);
    openDialog->answers.push_back(path);
    form->Action("mOpen")->trigger();
    EXPECT_EQ(g_pProject, project);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
}

TEST_F(FileCommandTest, OpenOverAModifiedProjectAnsweredCancelKeepsIt)
{
    const std::string first = WriteProjectFile("a.QVZ", "A");
    OpenProject(first);
    g_pProject->SetModified(true);
    CProject_T* project = g_pProject;
    boxes.Answer(IdCancel);
    openDialog->answers.push_back(WriteProjectFile("b.QVZ", "B"));
    form->Action("mOpen")->trigger();
    EXPECT_EQ(g_pProject, project);
    EXPECT_EQ(Title(), "Quendral Builder - " + first);
    EXPECT_TRUE(Enabled("mSave"));
}

TEST_F(FileCommandTest, NewAsksWhetherToConfigureTheHardware)
{
    const struct {
        int answer;
        bool configurePage;
    } cases[] = {{IdYes, true}, {IdNo, false}};
    for (const auto& c : cases) {
        form->ShowConfigurePage(false);
        boxes.Answer(c.answer);
        ASSERT_TRUE(form->mNewExecute());
        const auto calls = boxes.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().text, "Do you want to configure the hardware for this program?");
        EXPECT_EQ(calls.back().caption, "Configure");
        EXPECT_EQ(calls.back().flags, platform::ui::MbYesNo | platform::ui::MbIconInformation);
        EXPECT_EQ(form->PageControl->currentWidget() == form->tabConfigure, c.configurePage);
        EXPECT_GE(headerDialog->shown, 1);
        ASSERT_NE(g_pProject, nullptr);
        ExpectProjectActions(true);
        // The new project has no file: the caption says so.
        EXPECT_EQ(Title(), "Quendral Builder - No Name");
    }
}

TEST_F(FileCommandTest, NewOverAModifiedProjectAnsweredCancelChangesNothing)
{
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    g_pProject->SetModified(true);
    CProject_T* project = g_pProject;
    boxes.Answer(IdCancel);
    EXPECT_FALSE(form->mNewExecute());
    EXPECT_EQ(g_pProject, project);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(FileCommandTest, SaveOfANewProjectAsksAFileAndCancelWritesNothing)
{
    boxes.Answer(IdNo);
    ASSERT_TRUE(form->mNewExecute());
    g_pProject->SetModified(true);
    form->SyncWithModel();
    EXPECT_TRUE(Enabled("mSave"));

    form->Action("mSave")->trigger();
    ASSERT_EQ(saveDialog->requests.size(), 1u);
    EXPECT_EQ(saveDialog->requests[0].Filter, "Quendral files|*.QVZ");
    EXPECT_TRUE(saveDialog->requests[0].PromptOverwrite);
    EXPECT_TRUE(files->saved.empty());
    EXPECT_EQ(boxes.Calls().size(), 1u) << "no error box";
    EXPECT_TRUE(g_pProject->IsModified());

    const std::string path = folder.PathOf("New.QVZ");
    saveDialog->answers.push_back(path);
    form->Action("mSave")->trigger();
    EXPECT_TRUE(folder.Exists("New.QVZ"));
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_FALSE(Enabled("mSave"));
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
}

TEST_F(FileCommandTest, SaveAsCancelledSavesNothing)
{
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    g_pProject->SetModified(true);
    form->Action("mSaveAS")->trigger();
    EXPECT_EQ(saveDialog->requests.size(), 1u);
    EXPECT_TRUE(files->saved.empty());
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(g_pProject->GetFileName(), path);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
}

TEST_F(FileCommandTest, SaveAsConfirmedSavesUnderTheNewPath)
{
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    const std::string copy = folder.PathOf("copies/B.QVZ");
    folder.MakeFolder("copies");
    saveDialog->answers.push_back(copy);
    form->Action("mSaveAS")->trigger();
    EXPECT_EQ(folder.ReadFile("copies/B.QVZ"), "PROJECT A");
    EXPECT_EQ(g_pProject->GetFileName(), copy);
    EXPECT_EQ(Title(), "Quendral Builder - " + copy);
}

TEST_F(FileCommandTest, SaveAsThatFailsKeepsThePreviousPath)
{
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    g_pProject->SetModified(true);
    files->failWrites = true;
    boxes.Answer(platform::ui::IdOk);
    saveDialog->answers.push_back(folder.PathOf("B.QVZ"));
    EXPECT_FALSE(form->mSaveASExecute());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + folder.PathOf("B.QVZ") +
                                         ": the project's text could not be written\nNo file was written.");
    EXPECT_EQ(g_pProject->GetFileName(), path);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    EXPECT_FALSE(folder.Exists("B.QVZ"));
}

// The backup folder of the preferences is a link that another user made in a shared folder (mode
// 1777, as /tmp) to a private folder of the user's. Save As over an existing file writes the
// project but puts no backup through that link, and the status bar says that no backup was made and
// why, without claiming that nothing was written.
TEST_F(MainWindowTest, SaveAsWhoseBackupFolderIsAnotherUsersLinkWritesTheProjectAndSaysOnlyNoBackupWasMade)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const uid_t nobodyUid = testsupport::NobodyUid();
    const std::string shared = folder.MakeFolder("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string secret = folder.MakeFolder("private");
    const std::string backups = shared + "/bak";
    ASSERT_EQ(::symlink(secret.c_str(), backups.c_str()), 0);
    ASSERT_EQ(::lchown(backups.c_str(), nobodyUid, 0), 0);
    folder.WriteFile("Quendral.INI",
                     "[AutoSave]\r\nstartRun=0\r\nBackup=1\r\n[Folders]\r\nLastProjectFolder=" + backups + "\r\n");
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    const std::string copy = WriteProjectFile("copies/B.QVZ", "B");
    saveDialog->answers.push_back(copy);

    form->Action("mSaveAS")->trigger();
    EXPECT_EQ(folder.ReadFile("copies/B.QVZ"), "PROJECT A");
    EXPECT_EQ(g_pProject->GetFileName(), copy);
    EXPECT_EQ(Title(), "Quendral Builder - " + copy);
    EXPECT_TRUE(boxes.Calls().empty());
    const std::string status = form->StatusPanels[1]->text().toStdString();
    EXPECT_EQ(status, "No backup was made in " + backups + "/B.BAK: " + backups +
                          " is a link that another user made in a shared folder; it is not followed, and no backup "
                          "was made there.");
    EXPECT_EQ(status.find("nothing was written"), std::string::npos) << status;
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{});
    EXPECT_EQ(testsupport::SortedNames(folder.PathOf("copies")), std::vector<std::string>{"B.QVZ"});
}

// A team's project folder that its group may write (mode 0775, no sticky bit), where any member
// may rename or replace an entry, and a private folder of the user's (0700) holding "thesis.txt".
// A member's link there is made as another user's (nobody's), since the tests run as the superuser.
class TeamFolderTest : public FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
        }
        ::chmod(folder.Root().c_str(), 0755);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
        ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    }

    // What a member does: puts a link of his own at `link`, pointing at `target`.
    static void PlantMembersLink(const std::string& target, const std::string& link)
    {
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(target, link, testsupport::NobodyUid()));
    }

    // Ctrl+S in the shown main window, once it is the active window and shows Save enabled.
    void PressCtrlS()
    {
        form->show();
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*form->Action("mSave"), form.get(), Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    const std::string team = folder.MakeFolder("team");
    const std::string secret = folder.MakeFolder("private");
    const std::string thesis = folder.WriteFile("private/thesis.txt", "the user's thesis, chapter 1\r\n");
};

// How the member may write "team": as the team's folder (0775 of the team's group), or as the
// user's own folder (0770 of her own group) that she shares with him by an access list
// (user:nobody:rwx).
struct Sharing {
    const char* name;
    bool byAccessList;
    // The team's folder is one a member made for the team (his, of the team's group): the owner of
    // the folder is a member like any other.
    bool membersOwn = false;
};

void PrintTo(const Sharing& sharing, std::ostream* out)
{
    *out << sharing.name;
}

class SharedFolderTest : public TeamFolderTest, public ::testing::WithParamInterface<Sharing> {
protected:
    void SetUp() override
    {
        TeamFolderTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && GetParam().byAccessList) {
            ASSERT_TRUE(testsupport::ShareHerFolderWithAMember(team, 0770)) << std::strerror(errno);
        }
        if (!IsSkipped() && !HasFatalFailure() && GetParam().membersOwn) {
            ASSERT_EQ(::chown(team.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Sharings, SharedFolderTest,
                         ::testing::Values(Sharing{"the team's folder", false},
                                           Sharing{"her folder shared with him by an access list", true},
                                           Sharing{"a team's folder the member made", false, true}));

// The user works on "team/Hall.QVZ"; a member replaces it with a link of his to the user's private
// thesis. A change, Ctrl+S, and Yes to the question whether to overwrite the file changed on disk:
// the link is not followed, the thesis keeps every byte, and the save's failure box says why; the
// project stays modified and stays the file it was.
TEST_P(SharedFolderTest, SaveOverAProjectFileAMemberReplacedByALinkWritesNothingAndSaysWhy)
{
    const std::string project = WriteProjectFile("team/Hall.QVZ", "Hall");
    OpenProject(project);
    ASSERT_EQ(::unlink(project.c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(thesis, project));
    g_pProject->Header.SysName = "Changed";
    g_pProject->SetModified(true);
    form->SyncWithModel();
    ASSERT_TRUE(Enabled("mSave"));

    boxes.Answer({IdYes, platform::ui::IdOk});
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's thesis, chapter 1\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"thesis.txt"});
    EXPECT_EQ(testsupport::SortedNames(team), std::vector<std::string>{"Hall.QVZ"});
    EXPECT_TRUE(std::filesystem::is_symlink(project));
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
    EXPECT_EQ(calls[1].text, "Saving file is Error\n\n" + project +
                                 ": It is a link that another user made in a shared folder; it is not followed, and "
                                 "nothing was written\nThe file on disk was not changed.");
    EXPECT_EQ(calls[1].flags, platform::ui::MbOk | platform::ui::MbIconError);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(Enabled("mSave"));
    EXPECT_EQ(Title(), "Quendral Builder - " + project);
}

// A member puts a sparse file of gigabytes at the name of the user's project (it costs him no
// disk). A change and Ctrl+S: the question whether to overwrite the file changed on disk comes at
// once, with none of that file's bytes read; Cancel keeps it and the project stays modified.
TEST_F(TeamFolderTest, SaveOverALargeFilePutAtTheProjectsNameAsksWithoutReadingIt)
{
    const std::string project = WriteProjectFile("team/Hall.QVZ", "Hall");
    OpenProject(project);
    const std::string large = team + "/large.QVZ";
    ASSERT_TRUE(testsupport::MakeSparseFile(large, testsupport::kLargeSparseFile));
    ASSERT_EQ(::rename(large.c_str(), project.c_str()), 0);
    g_pProject->Header.SysName = "Changed";
    g_pProject->SetModified(true);
    form->SyncWithModel();

    boxes.Answer(IdCancel);
    const unsigned long long before = testsupport::BytesReadSoFar();
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_LT(testsupport::BytesReadSoFar() - before, testsupport::kLookingReadsLess);
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
    EXPECT_EQ(std::filesystem::file_size(project), testsupport::kLargeSparseFile);
    EXPECT_TRUE(g_pProject->IsModified());
}

// Save As to "team/drafts/Hall.QVZ", where a member made "drafts" a link of his to the user's
// private folder, which holds a "Hall.QVZ" of its own: nothing is written there, the box says why,
// and the project stays the file it was.
TEST_P(SharedFolderTest, SaveAsThroughAMembersFolderLinkWritesNothingThereAndSaysWhy)
{
    const std::string project = WriteProjectFile("team/Hall.QVZ", "Hall");
    const std::string own = WriteProjectFile("private/Hall.QVZ", "Mine");
    OpenProject(project);
    const std::string drafts = team + "/drafts";
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(secret, drafts));
    g_pProject->Header.SysName = "Changed";
    g_pProject->SetModified(true);
    form->SyncWithModel();

    const std::string target = drafts + "/Hall.QVZ";
    saveDialog->answers.push_back(target);
    boxes.Answer(platform::ui::IdOk);
    form->Action("mSaveAS")->trigger();

    EXPECT_EQ(folder.ReadFile("private/Hall.QVZ"), "PROJECT Mine");
    EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's thesis, chapter 1\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), (std::vector<std::string>{"Hall.QVZ", "thesis.txt"}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + target + ": " + drafts +
                                         " is a link that another user made in a shared folder; it is not followed, "
                                         "and nothing was written\nThe file on disk was not changed.");
    EXPECT_EQ(testsupport::SortedNames(team), (std::vector<std::string>{"Hall.QVZ", "drafts"}));
    EXPECT_EQ(folder.ReadFile("team/Hall.QVZ"), "PROJECT Hall");
    EXPECT_EQ(g_pProject->GetFileName(), project);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(Title(), "Quendral Builder - " + project);
}

TEST_F(FileCommandTest, SaveAsWithoutAProjectIsDisabledAndDoesNothing)
{
    EXPECT_FALSE(Enabled("mSaveAS"));
    EXPECT_FALSE(form->mSaveASExecute());
    EXPECT_TRUE(saveDialog->requests.empty());
}

TEST_F(FileCommandTest, RecentFileEntriesOpenThePathTheyShow)
{
    const std::string first = WriteProjectFile("R&D/a.QVZ", "A");
    const std::string second = WriteProjectFile("b.QVZ", "B");
    OpenProject(first);
    OpenProject(second);  // closing the first one lists it
    ASSERT_EQ(form->RecentFilesMenu->actions().size(), 1);
    QAction* entry = form->RecentFilesMenu->actions().at(0);
    EXPECT_EQ(entry->text().toStdString(), folder.PathOf("R&&D/a.QVZ"));

    entry->trigger();
    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->Header.SysName, "A");
    EXPECT_EQ(Title(), "Quendral Builder - " + first);
    // Now the second project is the one in the menu.
    ASSERT_EQ(form->RecentFilesMenu->actions().size(), 2);
    EXPECT_EQ(form->RecentFilesMenu->actions().at(1)->text().toStdString(), second);
}

TEST_F(FileCommandTest, HeaderCommandEditsTheOpenProject)
{
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    form->dxEditProgramHeadClick();
    EXPECT_EQ(headerDialog->shown, 1);
}

}  // namespace
}  // namespace uitest
