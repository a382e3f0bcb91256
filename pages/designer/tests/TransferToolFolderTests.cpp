// Device > Transfer File where others than the user and the superuser may change the tool folder or
// the packer: a shared install whose tool folder the team may write (root:team 2775), a packer the
// team may write, a tool folder of hers inside a team's folder, one of a group the system cannot
// name, one she shares with a member by an access list. Another member writes settings that name
// her private folder into a file of hers that her team may write and hard-links it over Init.ini the
// moment the dialog writes it (its owner is hers). The dialog writes no settings there and runs no
// packer: no package holds a file of her private folder, nothing is pushed, and the box says why and
// names the step that works: where a right of hers lets the others in (her folder's group, its
// access list), the step that takes it back. An install the superuser made is used as before: the
// box that its tool folder cannot be written names where to install instead.

#include "pages/designer/tests/TransferFixture.h"
#include "pages/packer/PackerContract.h"
#include "pages/packer/tests/ZipReader.h"
#include "platform/file/OtherUsers.h"
#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"

#include <QPushButton>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The steps a refusal names where only rights of hers let others change the folder or the packer
// at `path` (canonical): its access list removed, or its group replaced by her own (where the
// machine shows her alone holding her group, root's for the tests) or kept from writing.
std::vector<std::string> StepsForItsGroup(const std::string& path)
{
    const std::string cause =
        "The group of " + path + ", which holds others than you or in which the system shows no one, may write it: ";
    const std::string keepFromWriting = "take the group's right to write away (chmod g-w " + path + ").";
    return {cause + "give it your own group (chgrp root " + path + ") or " + keepFromWriting, cause + keepFromWriting};
}

std::vector<std::string> StepsForItsAccessList(const std::string& path)
{
    const std::string removeIt = "An access list lets others write " + path + ": remove it (setfacl -b " + path + ").";
    // Where the machine shows another user in her own group, that group is named too.
    return {removeIt, removeIt + " " + StepsForItsGroup(path).back()};
}

TEST_F(TransferToolFolderTest, SettingsAMemberLinkedOverInitIniSendNothingWhereOthersMayChangeTheToolFolder)
{
    enum class Cause { ToolsGroup, ToolsUnnamedGroup, PackersGroup, TeamsGroup, ToolsAccessList };
    struct Case {
        const char* name;
        const char* tool;   // the tool folder in the test's folder
        mode_t toolMode;    // root:team; root:her own group where it carries an access list; root:a group
                            // the system cannot name
        mode_t packerMode;  // root:team
        bool packerNamed;   // the box names the packer, else the tool folder
        Cause cause;        // what the step in the box takes back
    };
    const Case cases[] = {
        {"a shared install's tool folder the team may write (2775)", "tool", 02775, 0755, false, Cause::ToolsGroup},
        {"a packer the team may write (0775)", "tool", 0755, 0775, true, Cause::PackersGroup},
        {"her tool folder (0755) in a team's folder (2775)", "team/tool", 0755, 0755, false, Cause::TeamsGroup},
        {"her tool folder (2775) of a group the system cannot name", "tool", 02775, 0755, false,
         Cause::ToolsUnnamedGroup},
        // Last: a file system that keeps no access list ends the test here.
        {"her tool folder (0755) shared with a member by an access list", "tool", 0755, 0755, false,
         Cause::ToolsAccessList},
    };
    // A group no entry of the machine's names (a directory service's, one granted at login).
    gid_t unnamed = 54321;
    while (::getgrgid(unnamed) != nullptr) {
        ++unnamed;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeToolFolder(c.tool));
        const std::string packer = toolFolder + "Morvask";
        for (const auto& [path, mode] : {std::pair{toolFolder, c.toolMode}, std::pair{packer, c.packerMode}}) {
            ASSERT_EQ(::chown(path.c_str(), 0, testsupport::NobodyGid()), 0);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        }
        if (c.cause == Cause::ToolsUnnamedGroup) {
            ASSERT_EQ(::chown(toolFolder.c_str(), 0, unnamed), 0);
            ASSERT_EQ(::chmod(toolFolder.c_str(), c.toolMode), 0);
        }
        if (c.cause == Cause::ToolsAccessList) {
            ASSERT_EQ(::chown(toolFolder.c_str(), 0, ::getegid()), 0);
            if (!testsupport::GrantByAccessList(toolFolder, testsupport::NobodyUid(), 07)) {
                GTEST_SKIP() << "the file system of " << toolFolder << " keeps no access list";
            }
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
        ASSERT_EQ(texts.size(), seen + 1) << ::testing::PrintToString(texts);
        const std::string refusal = named + " " + packer::kOthersMayChange +
                                    "; the packer's settings are not written there and the packer is not run: "
                                    "nothing was packed or sent.\r\n";
        const std::string& text = texts.back();
        ASSERT_EQ(text.substr(0, refusal.size()), refusal);
        // She may be installed in ~/.local already: the box names what lets others in and takes it back.
        const std::string step = text.substr(refusal.size());
        const std::vector<std::string> steps =
            c.cause == Cause::ToolsGroup || c.cause == Cause::ToolsUnnamedGroup
                ? StepsForItsGroup(fs::canonical(toolFolder).string())
            : c.cause == Cause::PackersGroup ? StepsForItsGroup(fs::canonical(packer).string())
            : c.cause == Cause::TeamsGroup   ? StepsForItsGroup(fs::canonical(team).string())
                                             : StepsForItsAccessList(fs::canonical(toolFolder).string());
        EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step << "\nis none of\n"
                                                                            << ::testing::PrintToString(steps);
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
    // A window is not run in a child that sees account lists of the test's own: the machine's must
    // show her alone holding her group.
    if (platform::file::GroupHoldsAnotherUser(::getegid())) {
        GTEST_SKIP() << "the machine's accounts show another user holding the superuser's group";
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
