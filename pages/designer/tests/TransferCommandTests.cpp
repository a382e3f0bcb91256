// The main frame's transfer command with the real dialog: one modeless dialog at a time,
// raised when open, closed by its closing path when the project closes.

#include "pages/designer/Filetransfer.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "tests/support/SpinUntil.h"

#include <QLineEdit>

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

}  // namespace
}  // namespace pages::designer::testing
