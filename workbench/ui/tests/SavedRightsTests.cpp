// Who may read and write the project file once Ctrl+S or Save As in the main window wrote it: the
// rights of the file the project was opened from, her own chmod since, its group and its access
// list; never wider rights from a file a member put at its name; no write through a link a member
// made; and a word in the status bar where a share keeps no rights of a file's own.

#include "UiTestFixture.h"

#include "platform/file/AtomicWriter.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FuseMount.h"
#include "tests/support/MadeFolderWatch.h"
#include "tests/support/PopupMenuPick.h"
#include "tests/support/PressWhenEnabled.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/StandingIn.h"
#include "tests/support/UmaskWhileAlive.h"

#include <QLabel>
#include <QMenuBar>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace uitest {
namespace {

using platform::ui::IdOk;
using platform::ui::IdYes;

// Who may read and write a file: its mode (with the set-id bits), owner, group and access list.
struct Rights {
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    std::string accessList;

    bool operator==(const Rights&) const = default;
};

void PrintTo(const Rights& rights, std::ostream* out)
{
    *out << "mode 0" << std::oct << rights.mode << std::dec << ", owner " << rights.owner << ", group " << rights.group
         << ", access list of " << rights.accessList.size() << " bytes";
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Rights RightsOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path << ": " << std::strerror(errno);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << path;
    return {static_cast<unsigned>(status.st_mode & 07777), status.st_uid, status.st_gid,
            testsupport::AccessListBytes(path)};
}

// The main window of a project in a folder of the user's (mode 0755, so that another member may
// reach a team's folder inside it).
class SavedRightsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ::chmod(folder.Root().c_str(), 0755);
        MakeWindow();
    }

    // What the user changes before she saves: the project's system name.
    void ChangeTheProject()
    {
        g_pProject->Header.SysName = "Changed";
        g_pProject->SetModified(true);
        form->SyncWithModel();
    }

    // Ctrl+S in the shown main window, once it is the active window and shows Save enabled.
    void PressCtrlS()
    {
        form->show();
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*form->Action("mSave"), form.get(), Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    // Save As chosen from the File menu, once the idle pass has turned it on.
    void ChooseSaveAsFromTheMenu()
    {
        form->show();
        ASSERT_TRUE(testsupport::SpinUntil([this] { return Enabled("mSaveAS"); }));
        testsupport::ChooseFromMenuBar(form->menuBar(), QStringLiteral("File"), form->Action("mSaveAS")->text());
        QApplication::processEvents();
    }

    // Answers Yes where the save asks whether to overwrite the file changed on disk, as a user who
    // means to save her project does; any other box is unscripted.
    void AnswerYesToTheChangedOnDiskQuestion()
    {
        boxes.WhileShown([this](const std::string& text) {
            if (text.find("was changed on disk") != std::string::npos) {
                boxes.Answer(IdYes);
            }
        });
    }

    std::string StatusNote() const { return form->StatusPanels[1]->text().toStdString(); }
};

// Her project "team/Demo.QVZ" (0600) and her "readme.txt" (0664, which the team's group may write)
// in a team's folder (2775). Ctrl+S; the moment the save makes its private folder there, a member
// renames "readme.txt" over "Demo.QVZ". The project saved is hers alone (0600), as the file she
// opened was, not as wide as the file he put at its name.
TEST_F(SavedRightsTest, AWiderFileAMemberExchangesInAtTheProjectsNameLendsTheSaveNoRights)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder with another member in it needs the superuser's rights";
    }
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string project = WriteProjectFile("team/Demo.QVZ", "Demo");
    const std::string readme = folder.WriteFile("team/readme.txt", "read me first\r\n");
    ASSERT_EQ(::chmod(project.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(readme.c_str(), 0664), 0);
    ASSERT_EQ(RightsOf(readme).group, testsupport::NobodyGid());
    OpenProject(project);
    ChangeTheProject();

    std::string exchanged = "the save made no private folder beside the project";
    const testsupport::MadeFolderWatch member([&](int, const char* name) {
        if (!exchanged.empty() && std::string_view(name).starts_with(".Demo.QVZ~")) {
            exchanged = testsupport::RenameAsNobody(readme, project);
        }
    });
    AnswerYesToTheChangedOnDiskQuestion();
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    ASSERT_EQ(exchanged, "");
    EXPECT_FALSE(folder.Exists("team/readme.txt"));
    EXPECT_EQ(folder.ReadFile("team/Demo.QVZ"), "PROJECT Changed");
    EXPECT_FALSE(g_pProject->IsModified());
    const Rights saved = RightsOf(project);
    EXPECT_EQ(saved.mode, 0600u);
    EXPECT_EQ(saved.owner, ::geteuid());
    EXPECT_EQ(saved.accessList, "");
    EXPECT_EQ(testsupport::NobodyMayNotRead(project), "");
}

// Her project "team/Proj/Demo.QVZ" (0600) in her private folder "team/Proj" (0700) of a team's
// folder (0775). A member renames "Proj" away and makes a folder of his own (0777) in its place,
// holding his "Demo.QVZ" (0666). A change, Ctrl+S and Yes to the question whether to overwrite the
// file changed on disk: the file written in his folder is hers, and he may not read it.
TEST_F(SavedRightsTest, TheFileSavedIntoAFolderAMemberPutInPlaceOfHersIsNotReadableByHim)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder to another user needs the superuser's rights";
    }
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    const std::string proj = folder.MakeFolder("team/Proj");
    ASSERT_EQ(::chmod(proj.c_str(), 0700), 0);
    const std::string project = WriteProjectFile("team/Proj/Demo.QVZ", "Demo");
    ASSERT_EQ(::chmod(project.c_str(), 0600), 0);
    OpenProject(project);
    ASSERT_TRUE(testsupport::PutFolderOfAnotherMemberInPlace(proj, 0777)) << std::strerror(errno);
    WriteProjectFile("team/Proj/Demo.QVZ", "His");
    ASSERT_EQ(::chown(project.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_EQ(::chmod(project.c_str(), 0666), 0);
    ChangeTheProject();

    boxes.Answer(IdYes);
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
    EXPECT_EQ(folder.ReadFile("team/Proj/Demo.QVZ"), "PROJECT Changed");
    EXPECT_FALSE(g_pProject->IsModified());
    const Rights saved = RightsOf(project);
    EXPECT_EQ(saved.owner, ::geteuid());
    EXPECT_EQ(saved.mode & 077, 0u) << std::oct << saved.mode;
    EXPECT_EQ(saved.accessList, "");
    EXPECT_EQ(testsupport::NobodyMayNotRead(project), "");
}

// She changes the mode of the open project file herself (chmod), then changes the project and
// presses Ctrl+S: her chmod is no change on disk (nothing is asked), and the file saved keeps the
// mode she gave it.
TEST_F(SavedRightsTest, HerOwnChmodOfTheOpenFileIsNotAskedAboutAndIsKept)
{
    const struct {
        const char* name;
        mode_t opened;
        mode_t chmodded;
    } cases[] = {
        {"Private.QVZ", 0644, 0600},
        {"Group.QVZ", 0600, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = WriteProjectFile(c.name, "Demo");
        ASSERT_EQ(::chmod(project.c_str(), c.opened), 0);
        OpenProject(project);
        ASSERT_EQ(::chmod(project.c_str(), c.chmodded), 0);
        ChangeTheProject();

        ASSERT_NO_FATAL_FAILURE(PressCtrlS());

        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(folder.ReadFile(c.name), "PROJECT Changed");
        EXPECT_FALSE(g_pProject->IsModified());
        EXPECT_EQ(RightsOf(project).mode, static_cast<unsigned>(c.chmodded));
    }
}

// Rights of a project file beyond its mode that Ctrl+S keeps exactly: an access list of its own
// (shared with a member to read), or her own group on a file in a team's folder whose new files
// take the team's group (2775).
struct KeptRights {
    const char* name;
    // Makes the project file and gives it those rights: its path, or "" with why the machine
    // cannot give them in `skip`.
    std::string (*make)(const testsupport::TempDataFolder& folder, std::string& skip);
};

void PrintTo(const KeptRights& rights, std::ostream* out)
{
    *out << rights.name;
}

std::string ProjectSharedByItsAccessList(const testsupport::TempDataFolder& folder, std::string& skip)
{
    const std::string project = folder.WriteFile("Demo.QVZ", "PROJECT Demo");
    if (!testsupport::GrantByAccessList(project, testsupport::NobodyUid(), 04)) {
        skip = "the file system of " + project + " keeps no access lists: " + std::strerror(errno);
        return std::string();
    }
    return project;
}

std::string ProjectOfHerGroupInATeamFolder(const testsupport::TempDataFolder& folder, std::string& skip)
{
    if (::geteuid() != 0) {
        skip = "giving a folder to the team's group needs the superuser's rights";
        return std::string();
    }
    const std::string team = folder.MakeFolder("team");
    if (!testsupport::MakeTeamFolder(team, 02775)) {
        skip = "the team's folder could not be made: " + std::string(std::strerror(errno));
        return std::string();
    }
    const std::string project = folder.WriteFile("team/Demo.QVZ", "PROJECT Demo");
    if (::chown(project.c_str(), static_cast<uid_t>(-1), ::getegid()) != 0 || ::chmod(project.c_str(), 0640) != 0) {
        skip = "her group could not be given to " + project + ": " + std::strerror(errno);
        return std::string();
    }
    return project;
}

class KeptRightsTest : public SavedRightsTest, public ::testing::WithParamInterface<KeptRights> {};

TEST_P(KeptRightsTest, CtrlSKeepsTheFilesGroupAndAccessListExactly)
{
    std::string skip;
    const std::string project = GetParam().make(folder, skip);
    if (project.empty()) {
        GTEST_SKIP() << skip;
    }
    const Rights before = RightsOf(project);
    OpenProject(project);
    ChangeTheProject();

    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(FileBytes(project), "PROJECT Changed");
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(RightsOf(project), before);
}

INSTANTIATE_TEST_SUITE_P(Rights, KeptRightsTest,
                         ::testing::Values(KeptRights{"its own access list", ProjectSharedByItsAccessList},
                                           KeptRights{"her group in a team folder", ProjectOfHerGroupInATeamFolder}));

// A share mounted so that it answers every chmod with success and keeps none (bindfs
// --chmod-ignore): Save As of her project as a new file there. The project is saved, and the
// status bar says that its rights were not kept; the next save there does not say it again.
TEST_F(SavedRightsTest, SaveAsOntoAShareThatKeepsNoModesSaysOnceThatTheRightsWereNotKept)
{
    const testsupport::FuseMount share(testsupport::FuseMount::Bindfs, {"--chmod-ignore"});
    if (!share.Mounted()) {
        GTEST_SKIP() << share.Reason();
    }
    const testsupport::UmaskWhileAlive umask(022);
    OpenProject(WriteProjectFile("Demo.QVZ", "Demo"));
    ChangeTheProject();
    const std::string copy = share.PathOf("Copy.QVZ");
    saveDialog->answers.push_back(copy);

    ASSERT_NO_FATAL_FAILURE(ChooseSaveAsFromTheMenu());

    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(g_pProject->GetFileName(), copy);
    EXPECT_EQ(FileBytes(copy), "PROJECT Changed");
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(RightsOf(copy).mode, 0600u);
    platform::file::WriteResult kept;
    kept.ok = true;
    kept.rightsNotKept = true;
    kept.rightsGiven = 0644;
    kept.rightsShown = 0600;
    EXPECT_EQ(StatusNote(), platform::file::RightsNotKeptNote(copy, kept));

    form->ShowStatusNote(std::string());
    g_pProject->Header.SysName = "Again";
    g_pProject->SetModified(true);
    form->SyncWithModel();
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(FileBytes(copy), "PROJECT Again");
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(StatusNote(), "");
}

}  // namespace
}  // namespace uitest
