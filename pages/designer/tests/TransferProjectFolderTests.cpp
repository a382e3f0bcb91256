// Device > Transfer File of a project in a team's folder (2775, no sticky bit), beside the user's
// private folder (0700), which holds a page project of hers and her thesis. Another member renames
// the project's folder away and her private folder to its name, before the dialog opens or the
// moment the packer's settings arrive; or he moves her project file into another team folder of
// hers that holds her private diary and renames that folder to the project's name: no package holds
// a file of her private folder. A project only she may reach is sent whole.

#include "pages/designer/tests/TransferFixture.h"
#include "pages/model/ProjectFile.h"
#include "pages/packer/tests/ZipReader.h"
#include "platform/file/FolderWalk.h"
#include "platform/ui/MessageBoxQt.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ShownMessageBox.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;

class TransferProjectFolderTest : public TransferDialogTest {
protected:
    void SetUp() override
    {
        TransferDialogTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "another member of the team is another user: that needs the superuser's rights";
        }
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        team = temp.MakeFolder("team");
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        fs::rename(project, team + "/Proj");
        project = team + "/Proj/";
        // The project as the designer opened it: its folder is the one known.
        platform::file::HeldFolder opened;
        ASSERT_TRUE(platform::file::HoldFolderPath(project, opened));
        model::SetProjectPath(project, opened);
        for (const auto& [name, bytes] : testsupport::FolderSnapshot(project)) {
            if (fs::is_regular_file(project + name)) {
                projectFiles[name] = bytes;
            }
        }
        temp.WriteFile("team/private/thesis.txt", "Chapter one of the thesis, which no one else may read.");
        temp.WriteFile("team/private/Project.xml", "<?xml version=\"1.0\"?>\r\n<Project Name=\"Mine\"/>\r\n");
        temp.MakeFolder("team/private/Widget_img");
        ASSERT_EQ(::chmod((team + "/private").c_str(), 0700), 0);
    }

    void TearDown() override
    {
        TransferDialogTest::TearDown();
        model::ResetProjectOnClose();
    }

    // Another member renames the project's folder away and her private folder to its name.
    void MemberPutsHerPrivateFolderInPlace()
    {
        const std::string failure = testsupport::RunWithoutRootRights([this]() -> std::string {
            for (const auto& [from, to] :
                 {std::pair{team + "/Proj", team + "/Proj.x"}, std::pair{team + "/private", team + "/Proj"}}) {
                if (::rename(from.c_str(), to.c_str()) != 0) {
                    return "mv " + from + " " + to + ": " + std::strerror(errno);
                }
            }
            return "";
        });
        ASSERT_EQ(failure, "");
    }

    // No package stands in the tool folder, or none that holds a file of her private folder.
    void ExpectNoFileOfHersPacked() const
    {
        if (temp.Exists("tool/touchpack")) {
            const testsupport::Unpacked unpacked = testsupport::Unpack(temp.PathOf("tool/touchpack"));
            EXPECT_EQ(unpacked.files.count("thesis.txt"), 0u);
        }
    }

    // Connects over USB, packs with the real packer, then presses Send; true once the dialog says
    // that the upload succeeded.
    bool ConnectAndSend()
    {
        Open();
        if (!testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000)) {
            ADD_FAILURE() << ::testing::PrintToString(BoxTexts());
            return false;
        }
        QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
        return testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000);
    }

    std::string team;
    std::map<std::string, std::string> projectFiles;  // the project's files and their bytes
};

// Before the dialog opens: the dialog takes no folder, packs nothing and says why.
TEST_F(TransferProjectFolderTest, APrivateFolderPutAtTheProjectsNameBeforeTheDialogIsNotPacked)
{
    ASSERT_NO_FATAL_FAILURE(MemberPutsHerPrivateFolderInPlace());
    boxes.Answer(IdOk);
    dialog = std::make_unique<Filetransfer>(*ini, nullptr, toolFolder);
    dialog->show();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 10000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "The project's folder \"" + team +
                              "/Proj\" is no longer the folder the project was made in or opened from; another "
                              "folder was put in its place.\r\nNothing of it is packed or sent. Put the project's "
                              "folder back in its place and open this window again, or choose the folder to send "
                              "with the button beside the path."});
    EXPECT_FALSE(dialog->ConnectEnabled());
    EXPECT_EQ(dialog->PathBox()->text(), QString::fromUtf8("请设置项目合法的项目路径"));
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_EQ(AdbLog(), "");
    EXPECT_FALSE(temp.Exists("tool/touchpack"));
    ExpectNoFileOfHersPacked();
}

// The moment the packer's settings arrive (the packer starts): the packer packs nothing, fails
// naming the reason, and the dialog says so. With no member, the package holds the project, for
// the user alone.
TEST_F(TransferProjectFolderTest, APrivateFolderPutAtTheProjectsNameAsThePackerStartsIsNotPacked)
{
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "a member's renames" : "no member");
        fs::remove(toolFolder + "Morvask");
        fs::copy_file(MORVASK_PROGRAM, toolFolder + "Morvask.real", fs::copy_options::overwrite_existing);
        FakePacker((member ? "mv \"" + team + "/Proj\" \"" + team + "/Proj.x\" && mv \"" + team + "/private\" \"" +
                                 team + "/Proj\" || exit 9\n"
                           : std::string()) +
                   "exec ./Morvask.real\n");
        const std::size_t seen = boxes.Calls().size();
        if (member) {
            boxes.Answer(IdOk);
        }
        ASSERT_NO_FATAL_FAILURE(Open());
        if (!member) {
            ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000))
                << ::testing::PrintToString(BoxTexts());
            EXPECT_EQ(testsupport::Unpack(temp.PathOf("tool/touchpack")).files, projectFiles);
            struct stat package {};
            ASSERT_EQ(::stat(temp.PathOf("tool/touchpack").c_str(), &package), 0);
            EXPECT_EQ(package.st_mode & 07777, 0600u);
            EXPECT_EQ(boxes.Calls().size(), seen);
            dialog.reset();
            continue;
        }
        ASSERT_TRUE(testsupport::SpinUntil([&] { return boxes.Calls().size() > seen; }, 60000));
        const std::string text = boxes.Calls().back().text;
        EXPECT_TRUE(text.starts_with("zip package process failed!!!")) << text;
        EXPECT_NE(text.find("the project folder " + project +
                            " is no longer the folder the designer meant to send: another folder was put at its "
                            "name; nothing was packed"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(fs::is_directory(team + "/Proj.x"));
        EXPECT_FALSE(dialog->PackageReady());
        EXPECT_FALSE(temp.Exists("tool/touchpack"));
        ExpectNoFileOfHersPacked();
    }
}

// After she opened the project, another member moves her Project.xml into another team folder of
// hers ("work", 2775: her plan, and her diary only she may enter), makes "Widget_img" there, and
// renames the project's folder away and "work" to its name. The dialog takes "work" for the project
// put back (it holds the very project file last read), and Send pushes a package: it holds her plan
// and the project file, but nothing of her diary, and the box after the upload names the diary and
// why it was left out.
TEST_F(TransferProjectFolderTest, AnotherTeamFolderOfHersMadeToLookLikeTheProjectIsSentWithoutHerPrivateFolder)
{
    const std::string projectFile = projectFiles.at("Project.xml");
    {
        platform::file::HeldFolder opened;
        ASSERT_TRUE(platform::file::HoldFolderPath(project, opened));
        model::RememberProjectFile(project + "Project.xml", platform::file::FileStamp::At(opened.Fd(), "Project.xml"),
                                   projectFile);
    }
    const std::string proj = team + "/Proj";
    const std::string work = temp.MakeFolder("team/work");
    for (const std::string& folder : {proj, work}) {
        ASSERT_EQ(::chown(folder.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    }
    ASSERT_EQ(::chmod(temp.WriteFile("team/work/plan.txt", "The plan of the week.").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(temp.WriteFile("team/work/diary/thesis.txt", "My thesis, for no one else.").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((work + "/diary").c_str(), 0700), 0);
    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        if (::rename((proj + "/Project.xml").c_str(), (work + "/Project.xml").c_str()) != 0 ||
            ::mkdir((work + "/Widget_img").c_str(), 02775) != 0 || ::rename(proj.c_str(), (proj + ".x").c_str()) != 0 ||
            ::rename(work.c_str(), proj.c_str()) != 0) {
            return std::strerror(errno);
        }
        return "";
    });
    ASSERT_EQ(failure, "");

    boxes.Answer(IdOk);
    ASSERT_TRUE(ConnectAndSend()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(
        testsupport::Unpack(temp.PathOf("tool/touchpack")).files,
        (std::map<std::string, std::string>{{"Project.xml", projectFile}, {"plan.txt", "The plan of the week."}}));
    ExpectNoFileOfHersPacked();
    EXPECT_NE(AdbLog().find("push touchpack"), std::string::npos) << AdbLog();
    EXPECT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 10000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Left out of the package sent, as only you may read them and others may reach the "
                              "project's folder " +
                              project +
                              ":\r\n    diary/\r\nTo send them, let your team read them (chmod g+r, and g+rx for a "
                              "folder), or keep the project in a folder only you may enter."});
}

// A project only she may reach (2700, as made under umask 077) that holds her private diary and a
// file only she may read: no member can have put anything there, so Send pushes it whole, and no
// box says anything was left out.
TEST_F(TransferProjectFolderTest, AProjectOnlySheMayReachIsSentWhole)
{
    ASSERT_EQ(::chmod(temp.WriteFile("team/Proj/secret.txt", "Only mine.").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(temp.WriteFile("team/Proj/diary/thesis.txt", "My thesis.").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((team + "/Proj/diary").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((team + "/Proj").c_str(), 02700), 0);
    projectFiles["secret.txt"] = "Only mine.";
    projectFiles["diary/thesis.txt"] = "My thesis.";

    ASSERT_TRUE(ConnectAndSend()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(testsupport::Unpack(temp.PathOf("tool/touchpack")).files, projectFiles);
    EXPECT_TRUE(dialog->LeftOut().empty());
    EXPECT_TRUE(boxes.Calls().empty()) << ::testing::PrintToString(BoxTexts());
}

// A hundred and twenty files only she may read in the project's folder, which others may reach: the
// real box after the upload names each one a line in its scrolling area, and on the tests' screen
// of 1024 x 768 it stands whole, with its last sentence and its OK in sight.
TEST_F(TransferProjectFolderTest, ManyFilesLeftOutAreListedInABoxThatFitsTheScreen)
{
    QStringList leftOut;
    for (int i = 1; i <= 120; ++i) {
        const std::string name = "note" + std::to_string(1000 + i) + ".txt";
        ASSERT_EQ(::chmod(temp.WriteFile("team/Proj/" + name, "Only mine.").c_str(), 0600), 0);
        leftOut.push_back(QString::fromStdString("    " + name));
    }

    testsupport::SeenMessageBox seen;
    bool sent = false;
    {
        const auto qtBoxes =
            platform::ui::InstallMessageBoxHandler(std::make_shared<platform::ui::QtMessageBoxHandler>());
        QTimer look;
        testsupport::ClickOkOnTheShownBox(look, seen,
                                          QStringLiteral("or keep the project in a folder only you may enter."));
        sent = ConnectAndSend();
        testsupport::SpinUntil([&] { return seen.found; }, 20000);
    }

    ASSERT_TRUE(sent);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(testsupport::Unpack(temp.PathOf("tool/touchpack")).files, projectFiles);
    EXPECT_EQ(seen.head.toStdString(),
              "Left out of the package sent, as only you may read them and others may reach the project's folder " +
                  project + ":");
    EXPECT_EQ(seen.lines.join(QLatin1Char('\n')).toStdString(), leftOut.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(seen.listScrolls);
    testsupport::ExpectTheBoxInSight(seen, true);
}

}  // namespace
}  // namespace pages::designer::testing
