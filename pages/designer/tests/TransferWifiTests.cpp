// The transfer dialog over WiFi, against real peers on 127.0.0.1: an FTP server, the real
// packer, and a UDP responder in the panel's place.

#include "pages/designer/tests/TransferFixture.h"
#include "pages/packer/PackerContract.h"
#include "pages/packer/tests/FtpServerPeer.h"
#include "pages/packer/tests/ZipReader.h"
#include "tests/support/AsNobody.h"

#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace pages::designer::testing {
namespace {

using platform::ui::IdOk;

class TransferWifiTest : public TransferDialogTest {
protected:
    // Opens the dialog with no USB device, turns to WiFi and fills in the panel's address.
    void OpenForWifi(int ftpPort)
    {
        temp.WriteFile("no_device", "");
        Open();
        dialog->SetMode(Filetransfer::ModeWifi);
        dialog->AddressBox()->setText(QStringLiteral("127.0.0.1"));
        dialog->PortBox()->setText(QString::number(ftpPort));
    }

    // Opens the dialog, connects, and presses Send as the user does, with a fake packer that runs
    // `script`: the text of the box that tells how the send ended.
    std::string SendWithPacker(const std::string& script, int ftpPort)
    {
        FakePacker(script);
        boxes.Answer(IdOk);
        OpenForWifi(ftpPort);
        ConnectAndWaitForAcceptance();
        const std::size_t seen = boxes.Calls().size();
        EXPECT_TRUE(dialog->SendEnabled());
        QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
        if (!testsupport::SpinUntil([&] { return boxes.Calls().size() > seen; }, 60000)) {
            ADD_FAILURE() << "no box told how the send ended";
            return {};
        }
        return boxes.Calls().back().text;
    }

    void ConnectAndWaitForAcceptance()
    {
        const int probes = udp->Count(FrameBytes(0));
        dialog->OnConnect();
        ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected(); }, 30000))
            << ::testing::PrintToString(BoxTexts());
        // Accepted: probing stops and the counter returns to 0.
        ASSERT_TRUE(testsupport::SpinUntil(
            [&] { return udp->Count(FrameBytes(0)) > probes && dialog->ProbeCount() == 0; }, 30000));
    }
};

TEST_F(TransferWifiTest, ConnectProbesSendPacksUploadsAndDisconnects)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    OpenForWifi(server.Port());
    EXPECT_EQ(dialog->DeviceInfoText().toStdString().rfind("无法获取设备信息", 0), 0u);
    ConnectAndWaitForAcceptance();
    EXPECT_EQ(dialog->ConnectButtonText(), QStringLiteral("断开连接"));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("已连接FTP服务器连接"));
    EXPECT_TRUE(dialog->SendEnabled());
    EXPECT_TRUE(dialog->PathBox()->isReadOnly());
    // A reply with no probe waiting, and datagrams that are no reply, are ignored: no box.
    udp->SendToLastSender(QByteArray("\x01\x06\x00", 3));
    udp->SendToLastSender(QByteArray("\x01\x06\x00\x00", 4));
    udp->SendToLastSender(QByteArray("\x01\x06", 2));
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(udp->received.size(), 1u);

    dialog->OnSend();
    EXPECT_TRUE(dialog->Sending());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000))
        << ::testing::PrintToString(BoxTexts()) << dialog->StatusText().toStdString();
    EXPECT_FALSE(dialog->Sending());
    EXPECT_FALSE(dialog->Connected());
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));

    const testsupport::Unpacked unpacked = testsupport::Unpack(temp.PathOf("server/touchpack"));
    ASSERT_TRUE(unpacked.ok);
    const std::map<std::string, std::string> expected = {
        {"Project.xml", temp.ReadFile("project/Project.xml")},
        {"Widget_img/DFCButton_Big_2.png", temp.ReadFile("project/Widget_img/DFCButton_Big_2.png")},
        {"Resouce_img/背景.png", "picture bytes"},
    };
    EXPECT_EQ(unpacked.files, expected);

    ASSERT_TRUE(testsupport::SpinUntil([&] { return udp->received.size() >= 3; }, 10000));
    const std::vector<QByteArray> tail(udp->received.end() - 2, udp->received.end());
    EXPECT_EQ(tail, (std::vector<QByteArray>{FrameBytes(2), FrameBytes(4)}));

    dialog->reject();
    EXPECT_EQ(ini->ReadString("Path", "IP", ""), "127.0.0.1");
    EXPECT_EQ(ini->ReadString("Path", "nPort", ""), std::to_string(server.Port()));
    for (const std::string& text : BoxTexts()) {
        EXPECT_EQ(text.find(packer::kDefaultFtpPassword), std::string::npos) << text;
    }
    EXPECT_EQ(temp.ReadFile("Wispel.ini").find(packer::kDefaultFtpPassword), std::string::npos);
    EXPECT_TRUE(boxes.Calls().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(TransferWifiTest, RefusalsAreReportedEachTimeAndProbingGoesOnUntilAccepted)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    udp->replies = {QByteArray("\x01\x06\x00", 3), QByteArray("\x01\x06\x00", 3), QByteArray("\x01\x05\x00\x00", 4)};
    boxes.Answer({IdOk, IdOk});
    OpenForWifi(server.Port());
    ConnectAndWaitForAcceptance();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>(2, "message order error \r\n mk_101")));
    // Three refused or malformed answers, the fourth probe (at the earliest) accepted.
    const int probes = udp->Count(FrameBytes(0));
    EXPECT_GE(probes, 4);
    // Probing has stopped.
    testsupport::SpinUntil([] { return false; }, 1700);
    EXPECT_EQ(udp->Count(FrameBytes(0)), probes);
}

// Message boxes that stay open as real ones do: while the first is up the event loop runs
// until `closeWhen` holds; boxes opened meanwhile are recorded and answered at once.
class OpenBoxes : public platform::ui::MessageBoxHandler {
public:
    int Show(const std::string& text, const std::string& /*caption*/, unsigned /*flags*/) override
    {
        texts.push_back(text);
        if (!m_open) {
            m_open = true;
            testsupport::SpinUntil(closeWhen, 30000);
            m_open = false;
        }
        return IdOk;
    }

    std::function<bool()> closeWhen;
    std::vector<std::string> texts;

private:
    bool m_open = false;
};

TEST_F(TransferWifiTest, AnAcceptanceAfterRefusalsConnectsWhileTheRefusalBoxIsOpen)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    udp->replies = {QByteArray("\x01\x06\x00", 3), QByteArray("\x01\x06\x00", 3)};
    auto open = std::make_shared<OpenBoxes>();
    const std::string overtime = "UDP server connect overtime \r\n error code: mk_102";
    // Accepted: the probe counter is back at 0.
    open->closeWhen = [&] {
        return dialog->ProbeCount() == 0 ||
               std::find(open->texts.begin(), open->texts.end(), overtime) != open->texts.end();
    };
    const platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(open);
    OpenForWifi(server.Port());
    dialog->OnConnect();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !open->texts.empty(); }, 30000));
    // The first refusal's box stays open until the acceptance has come in: the probing ended
    // with the third probe, and no overtime message came.
    EXPECT_TRUE(dialog->Connected());
    EXPECT_TRUE(dialog->SendEnabled());
    EXPECT_EQ(dialog->ProbeCount(), 0);
    EXPECT_EQ(open->texts, (std::vector<std::string>(2, "message order error \r\n mk_101")));
    EXPECT_EQ(udp->Count(FrameBytes(0)), 3);
}

TEST_F(TransferWifiTest, EightProbesWithoutAcceptanceGiveOneOvertimeMessage)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    udp->answer = false;
    boxes.Answer(IdOk);
    OpenForWifi(server.Port());
    dialog->OnConnect();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 60000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"UDP server connect overtime \r\n error code: mk_102"});
    EXPECT_EQ(udp->Count(FrameBytes(0)), 8);
    EXPECT_TRUE(dialog->Connected());
    testsupport::SpinUntil([] { return false; }, 1700);
    EXPECT_EQ(udp->Count(FrameBytes(0)), 8);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(TransferWifiTest, AServerWithoutWriteRightsFailsTheUploadWithNoFrameTwo)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), false);
    ASSERT_NE(server.Port(), 0);
    boxes.Answer(IdOk);
    OpenForWifi(server.Port());
    ConnectAndWaitForAcceptance();
    dialog->OnSend();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 60000));
    EXPECT_EQ(BoxTexts().at(0).rfind("zip package process failed!!!\r\n", 0), 0u) << BoxTexts().at(0);
    EXPECT_FALSE(dialog->Sending());
    EXPECT_TRUE(dialog->Connected());
    EXPECT_NE(dialog->StatusText(), QStringLiteral("文件上传成功"));
    EXPECT_EQ(udp->Count(FrameBytes(2)), 0);
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    EXPECT_FALSE(temp.Exists("server/touchpack"));
}

TEST_F(TransferWifiTest, AFailedLogonGivesMk114)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    // A TCP port where nothing listens: the UDP responder's.
    struct Case {
        const char* name;
        std::string password;
        int port;
    };
    const std::vector<Case> cases = {
        {"wrong password", "not-the-password", server.Port()},
        {"no server", packer::kDefaultFtpPassword, udp->Port()},
    };
    for (const Case& c : cases) {
        ini->WriteString("Transfer", "FtpPassword", c.password);
        boxes.Answer(IdOk);
        OpenForWifi(c.port);
        const std::size_t seen = boxes.Calls().size();
        dialog->OnConnect();
        ASSERT_TRUE(testsupport::SpinUntil([&] { return boxes.Calls().size() > seen || dialog->Connected(); }, 60000));
        EXPECT_FALSE(dialog->Connected()) << c.name;
        EXPECT_EQ(boxes.Calls().back().text,
                  "无法连接触屏设备！！！\r\n请检测IP地址 或者触屏设备是否开启\r\nerror code: mk_114")
            << c.name;
        EXPECT_EQ(udp->Count(FrameBytes(0)), 0) << c.name;
        dialog.reset();
    }
}

TEST_F(TransferWifiTest, APackerThatNeverFinishesIsStoppedAndReported)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    ini->WriteString("Transfer", "PackerTimeout", "1");
    struct Case {
        const char* name;
        std::string script;
        std::string reasonPart;
    };
    const std::vector<Case> cases = {
        {"runs forever", "exec sleep 600\n", "did not finish in time"},
        {"exits 0 and leaves Init.ini", "exit 0\n", "Init.ini is still there"},
        {"fails", "echo 'disk full' >&2\nrm -f Init.ini\nexit 3\n", "disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = SendWithPacker(c.script, server.Port());
        EXPECT_NE(text.find(c.reasonPart), std::string::npos) << text;
        EXPECT_FALSE(dialog->Sending()) << c.name;
        EXPECT_EQ(udp->Count(FrameBytes(2)), 0) << c.name;
        EXPECT_NE(dialog->StatusText(), QStringLiteral("文件上传成功")) << c.name;
        dialog.reset();
        std::filesystem::remove(temp.PathOf("adb.log"));
    }
}

// A project others may reach (every folder from the root lets them pass), into which a file only the
// user may read was moved: Send over WiFi uploads the project without it, and after the upload the
// box names it and says why.
TEST_F(TransferWifiTest, AfterTheUploadTheBoxNamesWhatOnlyTheUserMayReadAndWasLeftOut)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    for (const std::string& folder : {temp.Root().string(), project, project + "Widget_img", project + "Resouce_img"}) {
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
    }
    const std::map<std::string, std::string> expected = {
        {"Project.xml", temp.ReadFile("project/Project.xml")},
        {"Widget_img/DFCButton_Big_2.png", temp.ReadFile("project/Widget_img/DFCButton_Big_2.png")},
        {"Resouce_img/背景.png", "picture bytes"},
    };
    for (const auto& [name, bytes] : expected) {
        ASSERT_EQ(::chmod((project + name).c_str(), 0644), 0) << name;
    }
    ASSERT_EQ(::chmod(temp.WriteFile("project/Resouce_img/salary.txt", "Only mine.").c_str(), 0600), 0);
    boxes.Answer(IdOk);
    OpenForWifi(server.Port());
    ConnectAndWaitForAcceptance();
    QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000))
        << ::testing::PrintToString(BoxTexts()) << dialog->StatusText().toStdString();
    EXPECT_EQ(testsupport::Unpack(temp.PathOf("server/touchpack")).files, expected);
    EXPECT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 10000));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{
                  "Left out of the package sent, as only you may read them and others may reach the "
                  "project's folder " +
                  project +
                  ":\r\n    Resouce_img/salary.txt\r\nTo send them, let your team read them (chmod g+r, and "
                  "g+rx for a folder), or keep the project in a folder only you may enter."});
}

// A packer that fails may leave a settings file behind: the dialog removes Init.ini only while it
// is still the very file the dialog wrote. Another file renamed over it meanwhile (one of another
// user's, put there with the superuser's rights, or another of the user's own) stays as it was made.
TEST_F(TransferWifiTest, AFailedPackerLeavesAnotherFileAtTheSettingsNameAlone)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    const std::string nobody = std::to_string(testsupport::NobodyUid());
    const std::string hers = "[Zipfile]\r\nProjectpath=/home/member/Panels\r\n";
    // Made beside the dialog's file and renamed over it: the new file cannot get the inode of the
    // dialog's file, which is still taken while it is made.
    const std::string putHers =
        "printf '" + hers + "' > Init.ini.hers\nchown " + nobody + " Init.ini.hers\nmv -f Init.ini.hers Init.ini\n";
    struct Case {
        const char* name;
        std::string script;
        std::string reasonPart;
        bool stays;
        std::string bytes;
        uid_t owner;
    };
    const std::vector<Case> cases = {
        {"another member's file, refused", putHers + "echo 'Init.ini belongs to another user' >&2\nexit 1\n",
         "belongs to another user", true, hers, testsupport::NobodyUid()},
        {"another member's file, exit 0", putHers + "exit 0\n", "Init.ini is still there", true, hers,
         testsupport::NobodyUid()},
        {"another file of the user's own",
         "printf 'mine' > Init.ini.new\nmv -f Init.ini.new Init.ini\necho 'disk full' >&2\nexit 3\n", "disk full", true,
         "mine", ::geteuid()},
        {"the dialog's own file", "echo 'disk full' >&2\nexit 3\n", "disk full", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = SendWithPacker(c.script, server.Port());
        EXPECT_EQ(text.rfind("zip package process failed!!!\r\n", 0), 0u) << c.name << ": " << text;
        EXPECT_NE(text.find(c.reasonPart), std::string::npos) << c.name << ": " << text;
        EXPECT_FALSE(dialog->Sending()) << c.name;
        struct stat named {};
        const bool there = ::lstat(temp.PathOf("tool/Init.ini").c_str(), &named) == 0;
        EXPECT_EQ(there, c.stays) << c.name;
        if (there && c.stays) {
            EXPECT_TRUE(S_ISREG(named.st_mode)) << c.name;
            EXPECT_EQ(named.st_uid, c.owner) << c.name;
            EXPECT_EQ(temp.ReadFile("tool/Init.ini"), c.bytes) << c.name;
        }
        dialog.reset();
        std::filesystem::remove(temp.PathOf("tool/Init.ini"));
        std::filesystem::remove(temp.PathOf("adb.log"));
    }
}

// The packer's settings file is for the packer alone: Send writes it so that only the user may read
// and write it, under a team's umask (002) and where a wider file of the name stood before.
TEST_F(TransferWifiTest, SendWritesThePackersSettingsFileForTheUserAlone)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    // The packer notes the settings file's mode, then ends as the real one does.
    FakePacker("stat -c %a Init.ini > ../init_mode\nprintf pack > touchpack\nrm -f Init.ini\n");
    OpenForWifi(server.Port());
    ConnectAndWaitForAcceptance();
    for (const bool widerFileBefore : {false, true}) {
        SCOPED_TRACE(widerFileBefore ? "over a file of mode 0666" : "no file before");
        std::filesystem::remove(temp.PathOf("init_mode"));
        if (widerFileBefore) {
            ASSERT_EQ(::chmod(temp.WriteFile("tool/Init.ini", "[Zipfile]\r\n").c_str(), 0666), 0);
            ConnectAndWaitForAcceptance();
        }
        const mode_t before = ::umask(002);
        QTest::mouseClick(dialog->SendButton(), Qt::LeftButton);
        const bool sent =
            testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000);
        ::umask(before);
        ASSERT_TRUE(sent) << ::testing::PrintToString(BoxTexts()) << dialog->StatusText().toStdString();
        EXPECT_EQ(temp.ReadFile("init_mode"), "600\n");
    }
    EXPECT_TRUE(boxes.Calls().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(TransferWifiTest, ClosingWhileSendingAsksAndCancelKeepsTheTransfer)
{
    testsupport::FtpServerPeer server(temp.MakeFolder("server"), true);
    ASSERT_NE(server.Port(), 0);
    FakePacker("exec sleep 600\n");
    OpenForWifi(server.Port());
    ConnectAndWaitForAcceptance();
    dialog->OnSend();
    boxes.Answer({platform::ui::IdCancel, IdOk});
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Sending());
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    const std::string question = "Whether to interrupt  directly during file transmission???";
    const std::string chinese = "文件正在传输中， 是否选择直接中断传输???";
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_TRUE(boxes.Calls()[0].text == question || boxes.Calls()[0].text == chinese);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return udp->Count(FrameBytes(4)) == 1; }, 10000));
}

}  // namespace
}  // namespace pages::designer::testing
