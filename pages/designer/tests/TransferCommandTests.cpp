// The main frame's transfer command with the real dialog: one modeless dialog at a time,
// raised when open, closed by its closing path when the project closes; a dialog that refused its
// transfer gives way to a new one.

#include "pages/designer/Filetransfer.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "pages/designer/tests/OtherMember.h"
#include "platform/file/FolderWalk.h"
#include "tests/support/SpinUntil.h"

#include <QLineEdit>

#include <unistd.h>

#include <filesystem>

namespace pages::designer::testing {
namespace {

class TransferCommandTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        folder.MakeFolder("settings");
        // An adb that sees no device, first on PATH: the dialog's opening connect step ends there.
        const std::string adb = folder.WriteFile("bin/adb", "#!/bin/sh\nprintf 'List of devices attached\\n\\n'\n");
        std::filesystem::permissions(adb, std::filesystem::perms::owner_all);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(folder.PathOf("bin")) + ":" + m_oldPath);
        InstallTransferCommand(*frame, app->IniFile());
    }
    void TearDown() override
    {
        DesignerTest::TearDown();
        qputenv("PATH", m_oldPath);
    }

private:
    QByteArray m_oldPath;
};

TEST_F(TransferCommandTest, OneModelessDialogThatClosingTheProjectCloses)
{
    OpenFixture();
    frame->OnTransfer();
    Filetransfer* dialog = FindTransferWindow(*frame);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(frame->transferWindowOpen());
    EXPECT_EQ(dialog->ProjectFolder(), model::GetProjectPath());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !dialog->Busy(); }, 30000));
    dialog->AddressBox()->setText(QStringLiteral("10.1.2.3"));

    frame->OnTransfer();
    EXPECT_EQ(frame->findChildren<Filetransfer*>().size(), 1);
    EXPECT_EQ(FindTransferWindow(*frame), dialog);

    ASSERT_TRUE(frame->CloseProject());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !frame->transferWindowOpen(); }, 10000));
    EXPECT_EQ(FindTransferWindow(*frame), nullptr);
    EXPECT_EQ(app->IniFile().ReadString("Path", "IP", ""), "10.1.2.3");
    EXPECT_EQ(app->IniFile().ReadString("Path", "nPort", ""), "2121");
}

// Another member put a folder of his at the project's name: Device > Transfer File opens a dialog
// that refuses to pack or send it and says to put the project's folder back and open the window
// again. Once the folder is back, Device > Transfer File gives a new dialog that takes the project's
// folder, not the refused one raised with its old text.
TEST_F(TransferCommandTest, AfterARefusalTheMenuGivesADialogThatStartsAfresh)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another member's folder needs the superuser's rights";
    }
    OpenFixture();
    const std::string project = model::GetProjectPath();
    {
        platform::file::HeldFolder opened;
        ASSERT_TRUE(platform::file::HoldFolderPath(project, opened));
        model::SetProjectPath(project, opened);
    }
    // The tool folder beside the program, where adb runs.
    model::Project().appPath = folder.MakeFolder("app") + "/";
    folder.MakeFolder("app/tool");
    const std::string entry = platform::file::FolderEntryPath(project);
    ASSERT_NO_FATAL_FAILURE(PutFolderOfAnotherMemberInPlace(entry, 0755));
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);

    ASSERT_NO_FATAL_FAILURE(ChooseMenu(QStringLiteral("Device "), QStringLiteral("Transfer File")));
    const QPointer<Filetransfer> refused = FindTransferWindow(*frame);
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 10000));
    EXPECT_NE(boxes.Calls().front().text.find("Put the project's folder back in its place and open this window again"),
              std::string::npos)
        << boxes.Calls().front().text;
    EXPECT_FALSE(refused->ConnectEnabled());
    EXPECT_TRUE(refused->Refused());

    // The folder put back.
    ASSERT_EQ(::rmdir(entry.c_str()), 0);
    ASSERT_EQ(::rename((entry + ".hers").c_str(), entry.c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(ChooseMenu(QStringLiteral("Device "), QStringLiteral("Transfer File")));
    Filetransfer* fresh = FindTransferWindow(*frame);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, refused.data());
    EXPECT_TRUE(refused == nullptr || !refused->isVisible());
    EXPECT_EQ(fresh->ProjectFolder(), project);
    EXPECT_EQ(fresh->PathBox()->text().toStdString(), project);
    EXPECT_FALSE(fresh->Refused());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !fresh->Busy(); }, 30000));
    EXPECT_TRUE(fresh->ConnectEnabled());
    EXPECT_EQ(boxes.Calls().size(), 1u) << boxes.Calls().back().text;

    // A dialog that refused nothing is raised as before.
    ASSERT_NO_FATAL_FAILURE(ChooseMenu(QStringLiteral("Device "), QStringLiteral("Transfer File")));
    EXPECT_EQ(FindTransferWindow(*frame), fresh);
}

}  // namespace
}  // namespace pages::designer::testing
