// Open, Save and Convert/Compile through the main window when the user's project folder stands in
// a team's folder and another member has put a folder of his own in its place, or when she shares
// that folder with him by an access list: what he decides there (his links to the user's private
// files) is not followed, and the user is told why.

#include "UiTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/PressWhenEnabled.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace uitest {
namespace {

using platform::ui::IdOk;
using platform::ui::IdYes;

// What the reader and the writer say of a member's link below a folder of his in a team's folder.
constexpr const char* kHisLinkInHisFolder =
    " is a link that another user made in a folder of another user's inside a shared folder; it is not followed";

// What they say of a member's link straight in a folder others may write.
constexpr const char* kHisLinkInASharedFolder =
    " is a link that another user made in a shared folder; it is not followed";

// A project file as the real file manager reads it.
std::string RealProjectFileText(const std::string& sysName)
{
    return "<?xml version=\"1.0\"?>\r\n<PROJECT File=\"TALVERON\" SysName=\"" + sysName + "\" FontSize=\"9\"/>\r\n";
}

// A team's folder that its group may write (mode 0775, no sticky bit) holding the user's project
// folder "team/Proj", and a private folder of the user's (0700) holding "thesis.txt". Backups are
// on. A member is the user "nobody", since the tests run as the superuser.
class TeamProjectTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
        }
        ::chmod(folder.Root().c_str(), 0755);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
        ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
        folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=0\r\nBackup=1\r\n");
        MakeWindow();
    }

    // What any member may do in the team's folder: `mv Proj Proj.hers; mkdir Proj`, the new "Proj"
    // his own folder of the mode `mode`.
    void PutMembersFolderInPlaceOfProj(mode_t mode)
    {
        ASSERT_TRUE(testsupport::PutFolderOfAnotherMemberInPlace(proj, mode)) << std::strerror(errno);
    }

    // A link of the member's at `link`, pointing at `target`.
    static void PlantMembersLink(const std::string& target, const std::string& link)
    {
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(target, link, testsupport::NobodyUid()));
    }

    // The project files are read and written by the program's own file manager.
    void UseTheRealFileManager()
    {
        delete g_pFileMgr;
        g_pFileMgr = new CFileMgr_T;
        files = nullptr;
    }

    // Ctrl+S in the shown main window, once it is the active window and shows Save enabled.
    void PressCtrlS()
    {
        form->show();
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*form->Action("mSave"), form.get(), Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }

    // Open from the menu, the file chooser answering `path`: the file is opened, or a box says why
    // not (answered OK).
    void OpenFromTheMenu(const std::string& path)
    {
        openDialog->answers.push_back(path);
        boxes.Answer(IdOk);
        form->Action("mOpen")->trigger();
    }

    // What the compile dialog showed once the run let it close.
    struct CompileSeen {
        std::string errorCount;
        std::string status;
        std::vector<std::string> compiledFiles;
    };

    // The compile wrote nothing through his link `program`, of which the writer says `hisLink`: one
    // error, and the status and the error line give the writer's reason; no program file compiled.
    void ExpectTheWriteRefusedHisLink(const CompileSeen& seen, const std::string& program, const std::string& hisLink)
    {
        EXPECT_TRUE(std::filesystem::is_symlink(program));
        const std::string why = "Cannot create file \"" + program + "\". It" + hisLink + ", and nothing was written";
        EXPECT_EQ(seen.errorCount, "1");
        EXPECT_EQ(seen.status, "Compiler inter Error!  " + why);
        EXPECT_EQ(ResultLines(), std::vector<std::string>{"[Error]   Compiler inter error !  " + why});
        EXPECT_TRUE(seen.compiledFiles.empty());
        EXPECT_EQ(form->m_CompiledFile, "");
    }

    // Convert/Compile from the menu: once the run lets the dialog close, what it shows is noted and
    // OK is clicked.
    CompileSeen CompileFromTheMenu()
    {
        CompileSeen seen;
        form->SetCompileDialog([&] {
            TCompileDialogHooks hooks;
            hooks.RunModal = [&](TCompileForm& dialog) {
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    if (dialog.Button1->isEnabled()) {
                        poll.stop();
                        seen.errorCount = dialog.Errors->text().toStdString();
                        seen.status = dialog.StatusShow->text().toStdString();
                        dialog.Button1->click();
                    }
                });
                poll.start(2);
                return dialog.exec();
            };
            hooks.CompiledFile = [&seen](const std::string& path, const platform::file::FileStamp&,
                                         unsigned long long) { seen.compiledFiles.push_back(path); };
            return RunCompileDialog(hooks);
        });
        form->Action("mCompileForm")->trigger();
        return seen;
    }

    std::vector<std::string> ResultLines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form->CompileResult->count(); ++i) {
            lines.push_back(form->CompileResult->item(i)->text().toStdString());
        }
        return lines;
    }

    const std::string team = folder.MakeFolder("team");
    const std::string proj = folder.MakeFolder("team/Proj");
    const std::string secret = folder.MakeFolder("private");
    const std::string thesis = folder.WriteFile("private/thesis.txt", "the user's thesis, chapter 1\r\n");
};

// Where the member's links stand: in a folder of his own, of the mode `hisFolderMode` (0755: only he
// may write it; 2775: his group too), that he put in place of "team/Proj"; or, where that mode is 0,
// in the user's own "team/Proj" (2770 of her own group) that she shares with him by an access list
// (user:nobody:rwx), once he moved her files out of it into a folder of his, "team/Proj.hers".
struct MembersPlace {
    const char* name;
    mode_t hisFolderMode;
};

void PrintTo(const MembersPlace& place, std::ostream* out)
{
    *out << place.name;
}

class MembersFolderTest : public TeamProjectTest, public ::testing::WithParamInterface<MembersPlace> {
protected:
    void SetUp() override
    {
        TeamProjectTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure() && SharedByAccessList()) {
            ASSERT_TRUE(testsupport::ShareHerFolderWithAMember(proj, 02770)) << std::strerror(errno);
        }
    }

    bool SharedByAccessList() const { return GetParam().hisFolderMode == 0; }

    // What the member does before he plants his links in "team/Proj": puts his folder in its place,
    // or, in her folder shared with him, moves every entry of hers into "team/Proj.hers", a folder
    // he makes; the latter as he, without the superuser's rights.
    void MemberTakesProj()
    {
        if (!SharedByAccessList()) {
            ASSERT_NO_FATAL_FAILURE(PutMembersFolderInPlaceOfProj(GetParam().hisFolderMode));
            return;
        }
        const std::string aside = proj + ".hers";
        const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
            if (::mkdir(aside.c_str(), 0755) != 0) {
                return "mkdir " + aside + ": " + std::strerror(errno);
            }
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(proj, error)) {
                const std::string to = aside + "/" + entry.path().filename().string();
                if (::rename(entry.path().c_str(), to.c_str()) != 0) {
                    return "mv " + entry.path().string() + " " + to + ": " + std::strerror(errno);
                }
            }
            return error ? "ls " + proj + ": " + error.message() : "";
        });
        ASSERT_EQ(failure, "");
    }

    // What the reader and the writer say of his link there.
    std::string HisLinkThere() const { return SharedByAccessList() ? kHisLinkInASharedFolder : kHisLinkInHisFolder; }
};

// The user works on "team/Proj/Demo.QVZ"; the member takes "Proj" (MembersPlace) and puts a link
// "Demo.pgu" of his there to the user's private notes. Convert/Compile: the notes keep every byte,
// nothing counts as compiled, and the error line of the list says which file was not written and
// why.
TEST_P(MembersFolderTest, CompileThroughHisLinkWritesNothingAndTheErrorLineSaysWhy)
{
    LoadCompilerStrings();
    const std::string project = WriteProjectFile("team/Proj/Demo.QVZ", "Demo");
    OpenProject(project);
    g_pProject->SetHost(std::make_unique<TestHost>(*g_pProject));
    const std::string notes = folder.WriteFile("private/notes.txt", "the user's notes\r\n");
    ASSERT_NO_FATAL_FAILURE(MemberTakesProj());
    const std::string program = proj + "/Demo.pgu";
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(notes, program));

    const CompileSeen seen = CompileFromTheMenu();

    EXPECT_EQ(folder.ReadFile("private/notes.txt"), "the user's notes\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), (std::vector<std::string>{"notes.txt", "thesis.txt"}));
    EXPECT_EQ(testsupport::SortedNames(proj), std::vector<std::string>{"Demo.pgu"});
    ExpectTheWriteRefusedHisLink(seen, program, HisLinkThere());
}

// The same folder with links of his at both "Demo.QVZ" and "Demo.pgu", to one private file of the
// user's. Whether the program file would replace the project file is told by the rule for links,
// which follows neither: the compile is not refused for a project that his links alone make
// "the same", the write is, with its reason in the status and the error line; the file keeps every
// byte.
TEST_P(MembersFolderTest, CompileWithHisLinksAtTheProjectAndTheProgramFileGivesTheWritersReason)
{
    LoadCompilerStrings();
    const std::string project = WriteProjectFile("team/Proj/Demo.QVZ", "Demo");
    OpenProject(project);
    g_pProject->SetHost(std::make_unique<TestHost>(*g_pProject));
    ASSERT_NO_FATAL_FAILURE(MemberTakesProj());
    const std::string program = proj + "/Demo.pgu";
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(thesis, project));
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(thesis, program));

    const CompileSeen seen = CompileFromTheMenu();

    EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's thesis, chapter 1\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"thesis.txt"});
    EXPECT_EQ(testsupport::SortedNames(proj), (std::vector<std::string>{"Demo.QVZ", "Demo.pgu"}));
    ExpectTheWriteRefusedHisLink(seen, program, HisLinkThere());
}

// The same folder with a link "Demo.QVZ" of his to the user's private thesis in place of her
// project. A change, Ctrl+S, and Yes to the question whether to overwrite the file changed on
// disk: the thesis keeps every byte and gets no backup beside it, the box says why, and the project
// stays modified and the file it was.
TEST_P(MembersFolderTest, SaveThroughHisLinkWritesNothingAndSaysWhy)
{
    const std::string project = WriteProjectFile("team/Proj/Demo.QVZ", "Demo");
    OpenProject(project);
    ASSERT_NO_FATAL_FAILURE(MemberTakesProj());
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(thesis, project));
    g_pProject->Header.SysName = "Changed";
    g_pProject->SetModified(true);
    form->SyncWithModel();
    ASSERT_TRUE(Enabled("mSave"));

    boxes.Answer({IdYes, IdOk});
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's thesis, chapter 1\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"thesis.txt"});
    EXPECT_EQ(testsupport::SortedNames(proj), std::vector<std::string>{"Demo.QVZ"});
    EXPECT_TRUE(std::filesystem::is_symlink(project));
    EXPECT_EQ(folder.ReadFile("team/Proj.hers/Demo.QVZ"), "PROJECT Demo");
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
    EXPECT_EQ(calls[1].text, "Saving file is Error\n\n" + project + ": It" + HisLinkThere() +
                                 ", and nothing was written\nThe file on disk was not changed.");
    EXPECT_EQ(calls[1].flags, platform::ui::MbOk | platform::ui::MbIconError);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(Enabled("mSave"));
    EXPECT_EQ(g_pProject->GetFileName(), project);
    EXPECT_EQ(Title(), "Quendral Builder - " + project);
}

// Save As from the menu, the file chooser answering "team/Proj/Copy.QVZ", once the member took
// "Proj" and "Copy.QVZ" there is a link of his to the user's private thesis: the thesis keeps every
// byte and gets no backup beside it, the box says why, and the project stays modified and the file
// it was.
TEST_P(MembersFolderTest, SaveAsOntoHisLinkInHisFolderWritesNothingAndSaysWhy)
{
    const std::string project = WriteProjectFile("team/Proj/Demo.QVZ", "Demo");
    OpenProject(project);
    ASSERT_NO_FATAL_FAILURE(MemberTakesProj());
    const std::string copy = proj + "/Copy.QVZ";
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(thesis, copy));
    g_pProject->Header.SysName = "Changed";
    g_pProject->SetModified(true);
    form->SyncWithModel();

    saveDialog->answers.push_back(copy);
    boxes.Answer(IdOk);
    form->Action("mSaveAS")->trigger();

    EXPECT_EQ(folder.ReadFile("private/thesis.txt"), "the user's thesis, chapter 1\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"thesis.txt"});
    EXPECT_EQ(testsupport::SortedNames(proj), std::vector<std::string>{"Copy.QVZ"});
    EXPECT_TRUE(std::filesystem::is_symlink(copy));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + copy + ": It" + HisLinkThere() +
                                         ", and nothing was written\nThe file on disk was not changed.");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(g_pProject->GetFileName(), project);
    EXPECT_EQ(Title(), "Quendral Builder - " + project);
}

// Open of "team/Proj/Demo.QVZ" once it is a link of the member's, in "Proj" he took, to a private
// project of the user's: it is not opened, the project open before stays, and the box says why.
TEST_P(MembersFolderTest, OpenOfHisLinkToAPrivateProjectOpensNothingAndSaysWhy)
{
    UseTheRealFileManager();
    const std::string hall = folder.WriteFile("team/Hall.QVZ", RealProjectFileText("Hall"));
    const std::string mine = folder.WriteFile("private/Mine.QVZ", RealProjectFileText("Mine"));
    OpenProject(hall);
    CProject_T* const open = g_pProject;
    ASSERT_NO_FATAL_FAILURE(MemberTakesProj());
    const std::string link = proj + "/Demo.QVZ";
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(mine, link));

    OpenFromTheMenu(link);

    EXPECT_EQ(g_pProject, open);
    EXPECT_EQ(g_pProject->Header.SysName, "Hall");
    EXPECT_EQ(Title(), "Quendral Builder - " + hall);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "File type is Error\n\n" + link + ": It" + HisLinkThere() + ", and the file was not read");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
}

INSTANTIATE_TEST_SUITE_P(Places, MembersFolderTest,
                         ::testing::Values(MembersPlace{"his folder (0755)", 0755},
                                           MembersPlace{"his folder (2775)", 02775},
                                           MembersPlace{"her folder shared with him by an access list", 0}));

// Open of a project file that a member replaced with a link of his, straight in the team's folder,
// to a private project of the user's: it is not opened, and the box says why.
TEST_F(TeamProjectTest, OpenOfAMembersLinkInTheTeamFolderOpensNothingAndSaysWhy)
{
    UseTheRealFileManager();
    const std::string mine = folder.WriteFile("private/Mine.QVZ", RealProjectFileText("Mine"));
    const std::string link = team + "/Demo.QVZ";
    ASSERT_NO_FATAL_FAILURE(PlantMembersLink(mine, link));

    OpenFromTheMenu(link);

    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(Title(), "Quendral Builder - No Name");
    EXPECT_FALSE(Enabled("mSaveAS"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "File type is Error\n\n" + link +
                  ": It is a link that another user made in a shared folder; it is not followed, and the file was "
                  "not read");
}

}  // namespace
}  // namespace uitest
