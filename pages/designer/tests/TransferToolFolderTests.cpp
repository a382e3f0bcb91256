// Device > Transfer File where others than the user and the superuser may change the tool folder or
// the packer: a shared install whose tool folder the team may write (root:team 2775), a packer the
// team may write, a tool folder of hers inside a team's folder. Another member writes settings that
// name her private folder into a file of hers that her team may write and hard-links it over
// Init.ini the moment the dialog writes it (its owner is hers). The dialog writes no settings there
// and runs no packer: no package holds a file of her private folder, nothing is pushed, and the box
// says why and names the step that works. An install the superuser made is used as before: the box
// that its tool folder cannot be written names the same step.

#include "pages/designer/tests/TransferFixture.h"
#include "pages/packer/PackerContract.h"
#include "pages/packer/tests/ZipReader.h"
#include "tests/support/AsNobody.h"

#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;

class TransferToolFolderTest : public TransferDialogTest {
protected:
    void SetUp() override
    {
        TransferDialogTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "a team's folder needs the superuser's rights";
        }
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        team = temp.MakeFolder("team");
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
        temp.WriteFile("private/thesis.txt", "Chapter one of the thesis, which no one else may read.");
        ASSERT_EQ(::chmod(temp.PathOf("private").c_str(), 0700), 0);
        // Her file that her team may write, with the member's settings in it.
        hers = temp.WriteFile("team/notes.ini", "[Zipfile]\r\nProjectpath=" + temp.PathOf("private") +
                                                    "/\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\n"
                                                    "nPort=2121\r\nbUpload=0\r\n");
        ASSERT_EQ(::chown(hers.c_str(), ::geteuid(), testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(hers.c_str(), 0664), 0);
    }

    // The tool folder `relative` with the real packer, started by a packer of the member's making
    // that first hard-links her file over the settings the dialog has just written.
    void MakeToolFolder(const std::string& relative)
    {
        toolFolder = temp.MakeFolder(relative) + "/";
        fs::copy_file(MORVASK_PROGRAM, toolFolder + "Morvask.real", fs::copy_options::overwrite_existing);
        fs::remove(toolFolder + "Morvask");
        WriteScript(relative + "/Morvask",
                    "#!/bin/sh\nln -f \"" + hers + "\" Init.ini || exit 9\nexec ./Morvask.real\n");
    }

    std::string team;
    std::string hers;
};

TEST_F(TransferToolFolderTest, SettingsAMemberLinkedOverInitIniSendNothingWhereOthersMayChangeTheToolFolder)
{
    struct Case {
        const char* name;
        const char* tool;   // the tool folder in the test's folder
        mode_t toolMode;    // root:team
        mode_t packerMode;  // root:team
        bool packerNamed;   // the box names the packer, else the tool folder
    };
    const Case cases[] = {
        {"a shared install's tool folder the team may write (2775)", "tool", 02775, 0755, false},
        {"a packer the team may write (0775)", "tool", 0755, 0775, true},
        {"her tool folder (0755) in a team's folder (2775)", "team/tool", 0755, 0755, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeToolFolder(c.tool));
        const std::string packer = toolFolder + "Morvask";
        for (const auto& [path, mode] : {std::pair{toolFolder, c.toolMode}, std::pair{packer, c.packerMode}}) {
            ASSERT_EQ(::chown(path.c_str(), 0, testsupport::NobodyGid()), 0);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        }
        const std::size_t seen = boxes.Calls().size();
        boxes.Answer(IdOk);
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(testsupport::SpinUntil(
            [&] { return boxes.Calls().size() > seen || (dialog->Connected() && dialog->PackageReady()); }, 60000));
        if (dialog->Connected()) {
            // A package was made: Send pushes it, as a user would.
            QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
            testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000);
        }
        const std::string named = c.packerNamed ? "the packer " + packer : "the tool folder " + toolFolder;
        const std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(seen), texts.end()),
                  std::vector<std::string>{named + " " + packer::kOthersMayChange +
                                           "; the packer's settings are not written there and the packer is not run: "
                                           "nothing was packed or sent.\r\n" +
                                           packer::kInstallWhereOnlyYouMayWrite});
        EXPECT_FALSE(dialog->Connected());
        EXPECT_TRUE(dialog->Refused());
        EXPECT_NE(dialog->StatusText(), QStringLiteral("文件上传成功"));
        if (fs::exists(toolFolder + "touchpack")) {
            EXPECT_EQ(testsupport::Unpack(toolFolder + "touchpack").files.count("thesis.txt"), 0u);
        }
        EXPECT_FALSE(fs::exists(toolFolder + "touchpack"));
        EXPECT_FALSE(fs::exists(toolFolder + "Init.ini"));
        EXPECT_EQ(AdbLog().find("push"), std::string::npos) << AdbLog();
        dialog.reset();
        fs::remove(temp.PathOf("adb.log"));
    }
}

// Her own install made under umask 002, where her group is hers alone (root's, for the tests): every
// folder of the install 0775 and the packer 0775, as `cmake --install build --prefix ~/.local` makes
// them there. No one else may change them: Transfer File packs her project with the real packer,
// Send pushes the package, and no box is shown.
TEST_F(TransferDialogTest, HerOwnInstallUnderUmask002WhereHerGroupIsHersAlonePacksAndSends)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "her own group holding only her is the superuser's group in the tests";
    }
    const std::string prefix = temp.MakeFolder(".local");
    toolFolder = temp.MakeFolder(".local/lib/roomcontrol/tool") + "/";
    fs::copy_file(MORVASK_PROGRAM, toolFolder + "Morvask");
    for (const std::string& folder :
         {temp.Root().string(), prefix, prefix + "/lib", prefix + "/lib/roomcontrol", toolFolder, project}) {
        ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0) << folder;
        ASSERT_EQ(::chmod(folder.c_str(), 0775), 0) << folder;
    }
    ASSERT_EQ(::chown((toolFolder + "Morvask").c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod((toolFolder + "Morvask").c_str(), 0775), 0);

    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000))
        << ::testing::PrintToString(BoxTexts());
    QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_NE(AdbLog().find("push"), std::string::npos) << AdbLog();
    const testsupport::Unpacked sent = testsupport::Unpack(toolFolder + "touchpack");
    EXPECT_EQ(sent.files.count("Project.xml"), 1u);
    EXPECT_EQ(sent.files.count("Widget_img/DFCButton_Big_2.png"), 1u);
    dialog.reset();
}

// An install the superuser made (its tool folder and the packer root's, 0755), used by another user:
// no one but the superuser may change them, so the dialog goes on to write the packer's settings,
// which it cannot there; the box says so and names the step that works, and nothing is sent.
TEST_F(TransferDialogTest, TheBoxOfAnInstallOfTheSuperusersNamesWhereToInstallInstead)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "an install of the superuser's used by another user needs the superuser's rights";
    }
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
    // The fake adb, run as the user, records its calls here.
    std::ofstream(temp.PathOf("adb.log")).flush();
    ASSERT_EQ(::chmod(temp.PathOf("adb.log").c_str(), 0666), 0);
    boxes.Answer(IdOk);
    const testsupport::EffectivelyNobody user;
    ASSERT_TRUE(user.Dropped());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 60000));
    const std::string text = BoxTexts().at(0);
    EXPECT_EQ(text.rfind("the tool folder " + toolFolder + " cannot be written: ", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(std::string("\r\n") + packer::kInstallWhereOnlyYouMayWrite)) << text;
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_FALSE(dialog->Connected());
    EXPECT_FALSE(fs::exists(toolFolder + "Init.ini"));
    EXPECT_EQ(AdbLog().find("push"), std::string::npos) << AdbLog();
    dialog.reset();
}

}  // namespace
}  // namespace pages::designer::testing
