// The transfer dialog over USB: a fake adb first on PATH that records its arguments, the real
// packer (or a fake one) and a TCP listener on 127.0.0.1 in place of the forwarded port.

#include "pages/designer/tests/TransferFixture.h"
#include "pages/packer/PackerContract.h"
#include "pages/packer/tests/ZipReader.h"

#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>

namespace pages::designer::testing {
namespace {

using platform::ui::IdOk;

// Fixture that reads the two records each test judges the dialog by: the lines the fake adb logged
// and the byte strings the listener received, one entry per connection. Most tests place a marker
// file or a fake packer first, call Open, spin until a state or a box appears, and then compare
// these records whole, so an extra or misplaced call or frame fails the test too.
class TransferUsbTest : public TransferDialogTest {
protected:
    // Splits the log at newlines and keeps only finished lines: "a\nb\n" gives two calls, while
    // "a\nb" gives just "a", so a line still being written is not taken for a call. An empty log
    // gives an empty list.
    std::vector<std::string> AdbCalls() const
    {
        std::vector<std::string> calls;
        std::string log = AdbLog();
        std::size_t start = 0;
        // The condition assigns end before anything reads it, and stepping to end + 1 skips the
        // newline itself.
        for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
            calls.push_back(log.substr(start, end - start));
        }
        return calls;
    }
    // toolFolder ends in a slash, but the logged lines begin with the folder without one:
    // "/x/tool/" becomes "/x/tool".
    std::string Tool() const { return toolFolder.substr(0, toolFolder.size() - 1); }
    // The local port is whichever one the test's listener holds, so it has to be asked for at run
    // time; the device side is fixed at 9900.
    std::string ForwardCall() const { return Tool() + "|forward tcp:" + std::to_string(frames->Port()) + " tcp:9900"; }
    // Waits in two steps because a connection can be counted before its bytes have arrived. Only
    // the newest one is checked for 10 bytes, and count must be at least 1, since back() needs an
    // entry. More connections than count also satisfy it, so callers compare the whole list
    // afterwards.
    bool WaitForConnections(std::size_t count)
    {
        return testsupport::SpinUntil([&] { return frames->connections.size() >= count; }, 10000) &&
               testsupport::SpinUntil([&] { return frames->connections.back().size() >= 10; }, 10000);
    }
};

// Pins the order of a full transfer: frame 0 on connecting, frame 1 when the send begins, then the
// push, then frame 2. A successful send also ends the connection.
TEST_F(TransferUsbTest, ConnectPacksSendPushesAndSendsFramesZeroOneTwo)
{
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000))
        << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(dialog->DeviceInfoText(), QString::fromUtf8("连接设备信息：\r\n 设备一：   在线 "));
    EXPECT_EQ(dialog->ConnectButtonText(), QStringLiteral("断开USB连接"));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("已连接触摸设备"));
    EXPECT_TRUE(dialog->SendEnabled());
    // Comparing the full list shows that nothing is pushed before Send.
    EXPECT_EQ(AdbCalls(), (std::vector<std::string>{Tool() + "|devices", ForwardCall()}));
    ASSERT_TRUE(WaitForConnections(1));
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    const testsupport::Unpacked unpacked = testsupport::Unpack(temp.PathOf("tool/touchpack"));
    // The exact count catches a stray file in the package, which looking up single names would
    // miss.
    EXPECT_EQ(unpacked.files.size(), 3u);
    EXPECT_EQ(unpacked.files.at("Resouce_img/背景.png"), "picture bytes");

    dialog->OnSend();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000))
        << ::testing::PrintToString(BoxTexts());
    EXPECT_FALSE(dialog->Connected());
    EXPECT_FALSE(dialog->Sending());
    EXPECT_EQ(AdbCalls().back(), Tool() + "|push touchpack /sdcard/vumqtemp/");
    ASSERT_TRUE(WaitForConnections(3));
    // Closed before the frames are compared, so that a frame sent on closing would show up. The
    // connection has already ended, so no frame 4 is expected.
    dialog->reject();
    // A condition that is never true makes this a plain wait, giving an unwanted connection time
    // to arrive before the list is compared.
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_EQ(frames->connections, (std::vector<QByteArray>{FrameBytes(0), FrameBytes(1), FrameBytes(2)}));
    EXPECT_TRUE(boxes.Calls().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(TransferUsbTest, SendBeforeThePackerHasFinishedWaitsForThePackage)
{
    // This packer loops until a file named go appears in the tool folder, so the test decides when
    // packing ends.
    FakePacker("while [ ! -f go ]; do sleep 0.05; done\nprintf pack > touchpack\nrm -f Init.ini\n");
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected(); }, 30000));
    dialog->OnSend();
    EXPECT_EQ(dialog->StatusText(), QString::fromUtf8("文件准备上传..."));
    testsupport::SpinUntil([] { return false; }, 300);
    // Only the connect's frame 0 has arrived: Send must hold back frame 1 as well as the push
    // until the package is there.
    EXPECT_EQ(frames->connections.size(), 1u);
    temp.WriteFile("tool/go", "");
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000));
    ASSERT_TRUE(WaitForConnections(3));
    EXPECT_EQ(frames->connections, (std::vector<QByteArray>{FrameBytes(0), FrameBytes(1), FrameBytes(2)}));
}

// A push that takes long shows how long it has taken, so that a slow push can be told from a
// hung one.
TEST_F(TransferUsbTest, AWaitingPushShowsTheTimeItHasTaken)
{
    // The fake adb keeps its push waiting while this file exists; removing it further down lets
    // the push finish.
    temp.WriteFile("hold_push", "");
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000));
    dialog->OnSend();
    // Captures the two digits of the seconds, so a status ending in "0:07" reads as 7. Only minute
    // 0 matches.
    const QRegularExpression elapsed(QString::fromUtf8("^文件正在上传\\.\\.\\. 0:(\\d\\d)$"));
    const auto seconds = [&] {
        const QRegularExpressionMatch match = elapsed.match(dialog->StatusText());
        // -1 lies below every real reading, so the waits below simply go on while another status
        // text is shown.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    ASSERT_TRUE(testsupport::SpinUntil([&] { return seconds() >= 1; }, 10000)) << dialog->StatusText().toStdString();
    const int first = seconds();
    // A second, larger reading proves that the time moves on and is not written just once.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return seconds() > first; }, 10000)) << dialog->StatusText().toStdString();
    EXPECT_TRUE(dialog->Sending());

    std::filesystem::remove(temp.PathOf("hold_push"));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->StatusText() == QStringLiteral("文件上传成功"); }, 60000));
}

// The frames depend on the forward, so when it fails not even frame 0 may be sent.
TEST_F(TransferUsbTest, AFailingForwardEndsTheConnectWithAdbsMessageAndNoFrame)
{
    temp.WriteFile("forward_fails", "");
    // Queued before Open because the box can come up while the dialog is connecting.
    boxes.Answer(IdOk);
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "adb forward failed:\r\nadb: error: cannot bind listener: Address already in use"});
    EXPECT_FALSE(dialog->Connected());
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_TRUE(frames->connections.empty());
}

// Unlike a successful send, a failed push leaves the dialog connected. Frame 1 has gone out by
// then, and frame 2 is held back because it follows only a push that worked.
TEST_F(TransferUsbTest, AFailingPushSendsNoFrameTwo)
{
    temp.WriteFile("push_fails", "");
    boxes.Answer(IdOk);
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000));
    dialog->OnSend();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000));
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
    // adb's message is left open.
    EXPECT_EQ(BoxTexts().at(0).rfind("adb push failed:\r\nadb: error: failed to copy", 0), 0u) << BoxTexts().at(0);
    EXPECT_FALSE(dialog->Sending());
    EXPECT_TRUE(dialog->Connected());
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_EQ(frames->connections, (std::vector<QByteArray>{FrameBytes(0), FrameBytes(1)}));
}

TEST_F(TransferUsbTest, APackerLeavingNoPackageGivesMk190AndClosesTheDialog)
{
    // The second round starts with an older package in place, which must not pass for the result
    // of this run.
    for (const bool oldPackage : {false, true}) {
        if (oldPackage) {
            temp.WriteFile("tool/touchpack", "a package of an earlier run");
        }
        // The packer exits with 0, so it is the absent package, not an exit code, that has to be
        // noticed. It never touches touchpack, so the old one can be gone afterwards only if the
        // dialog removed it.
        FakePacker("rm -f Init.ini\nexit 0\n");
        boxes.Answer(IdOk);
        // boxes keeps the calls of the earlier round, so the wait looks for one more than this
        // count.
        const std::size_t seen = boxes.Calls().size();
        Open();
        ASSERT_TRUE(testsupport::SpinUntil([&] { return boxes.Calls().size() > seen; }, 30000));
        EXPECT_EQ(boxes.Calls().back().text.rfind(
                      "zip package process failed!!!\r\n Dailog is going to close!!!  \r\nerror code: mk_190", 0),
                  0u)
            << boxes.Calls().back().text;
        EXPECT_FALSE(dialog->isVisible()) << oldPackage;
        EXPECT_FALSE(dialog->PackageReady());
        EXPECT_FALSE(temp.Exists("tool/touchpack"));
        dialog.reset();
        std::filesystem::remove(temp.PathOf("adb.log"));
    }
}

TEST_F(TransferUsbTest, NoDeviceShowsTheHelpAndStaysDisconnected)
{
    temp.WriteFile("no_device", "");
    Open();
    EXPECT_FALSE(dialog->Connected());
    EXPECT_EQ(dialog->DeviceInfoText().toStdString().rfind("无法获取设备信息， 请确认设备是否通过USB连接电脑\r\n", 0),
              0u);
    // The lone devices call shows that no forward is tried without a device.
    EXPECT_EQ(AdbCalls(), std::vector<std::string>{Tool() + "|devices"});
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
}

// While connected, the same button handler disconnects. Frame 4 follows frame 0 directly, as
// nothing was sent in between.
TEST_F(TransferUsbTest, TheConnectButtonDisconnectsWithFrameFour)
{
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000));
    dialog->OnConnect();
    EXPECT_FALSE(dialog->Connected());
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("已断开触摸设备"));
    EXPECT_EQ(dialog->ConnectButtonText(), QStringLiteral("USB连接设备"));
    EXPECT_FALSE(dialog->SendEnabled());
    ASSERT_TRUE(WaitForConnections(2));
    EXPECT_EQ(frames->connections, (std::vector<QByteArray>{FrameBytes(0), FrameBytes(4)}));
}

TEST_F(TransferUsbTest, AProjectFolderWithoutWidgetImgLeavesConnectDisabled)
{
    std::filesystem::remove_all(project + "Widget_img");
    dialog = std::make_unique<Filetransfer>(*ini, nullptr, toolFolder);
    testsupport::SpinUntil([] { return false; }, 200);
    EXPECT_FALSE(dialog->ConnectEnabled());
    EXPECT_EQ(dialog->PathBox()->text(), QString::fromUtf8("请设置项目合法的项目路径"));
    EXPECT_EQ(AdbLog(), "");

    boxes.Answer(IdOk);
    // Stands in for the folder picker and returns the same folder both times, so only the presence
    // of Widget_img can change the outcome.
    dialog->chooseFolder = [&] { return std::optional<std::string>(project); };
    dialog->OnChooseFolder();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"选择的项目路径有误，请选择正确的目录\r\nerror code:mk_114"});
    // An empty Widget_img is enough for the folder to be accepted. The second choice shows no box,
    // so the one queued answer suffices.
    temp.MakeFolder("project/Widget_img");
    dialog->OnChooseFolder();
    EXPECT_TRUE(dialog->ConnectEnabled());
    EXPECT_EQ(dialog->ProjectFolder(), project);
}

// The port is checked before anything is sent: the connect stops with a box, leaving no settings
// file and no frame.
TEST_F(TransferUsbTest, PackerSettingsWithoutAPortGiveMk112AndNoFrame)
{
    ini->WriteString("Path", "nPort", "");
    boxes.Answer(IdOk);
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"function parameter error\r\nerror code: mk_112"});
    EXPECT_FALSE(dialog->Connected());
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_TRUE(frames->connections.empty());
}

TEST_F(TransferUsbTest, AnUnwritableToolFolderIsNamed)
{
    // A stale "Init.ini" that cannot be deleted: a folder with something in it.
    temp.WriteFile("tool/Init.ini/keep", "");
    boxes.Answer(IdOk);
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000));
    EXPECT_EQ(BoxTexts().at(0).rfind("the tool folder " + toolFolder + " cannot be written: ", 0), 0u)
        << BoxTexts().at(0);
    // The step that works: an install where only the user may write.
    EXPECT_TRUE(BoxTexts().at(0).ends_with(std::string("\r\n") + packer::kInstallWhereOnlyYouMayWrite))
        << BoxTexts().at(0);
    EXPECT_FALSE(dialog->Connected());
    // The dialog must not clear the obstacle by deleting the folder and its contents.
    EXPECT_TRUE(temp.Exists("tool/Init.ini/keep"));
    testsupport::SpinUntil([] { return false; }, 300);
    EXPECT_TRUE(frames->connections.empty());
}

TEST_F(TransferUsbTest, AdbIsTakenFromAbsolutePathFoldersOnly)
{
    // An adb in the tool folder, which is the working folder, and PATH naming only "." and a
    // relative folder: neither is searched.
    WriteScript("tool/adb", "#!/bin/sh\necho \"$*\" >> \"" + temp.PathOf("adb.log") + "\"\n");
    // With the tool folder as working folder, "bin" on PATH would lead here and "." to the script
    // above. Either one would leave a line in adb.log if it were run.
    WriteScript("tool/bin/adb", "#!/bin/sh\necho \"$*\" >> \"" + temp.PathOf("adb.log") + "\"\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", ".:bin");
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(toolFolder));
    boxes.Answer(IdOk);
    dialog = std::make_unique<Filetransfer>(*ini, nullptr, toolFolder);
    // The result is kept and asserted only after the working folder and PATH are restored; a
    // failing ASSERT returns at once and would leave both changed for later tests in the process.
    const bool asked = testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000);
    QDir::setCurrent(oldFolder);
    qputenv("PATH", path);
    ASSERT_TRUE(asked);
    EXPECT_EQ(BoxTexts().at(0).rfind("could not setup the process for adb \r\nerror code:mk_116", 0), 0u);
    EXPECT_EQ(AdbLog(), "");
    EXPECT_FALSE(dialog->Connected());
}

TEST_F(TransferUsbTest, ThePackerGetsItsSettingsFileAndTheLogonInItsEnvironment)
{
    ini->WriteString("Transfer", "FtpUser", "panel-user");
    ini->WriteString("Transfer", "FtpPassword", "panel-secret-9");
    // The packer copies Init.ini out before deleting it, as the test could not read it afterwards.
    // It writes logon_seen only if the password in its environment matches, and then records just
    // the user name.
    FakePacker(
        "cp Init.ini ../init_copy\n"
        "[ \"$MORVASK_FTP_PASSWORD\" = panel-secret-9 ] && echo \"$MORVASK_FTP_USER\" > ../logon_seen\n"
        "printf pack > touchpack\nrm -f Init.ini\n");
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog->Connected() && dialog->PackageReady(); }, 60000));
    struct stat folder {};
    ASSERT_EQ(::stat(project.c_str(), &folder), 0);
    // Projectid is the project folder's device and inode number, so device 2049 and inode 131 give
    // "2049:131". Comparing the whole file also shows that the logon is not in it.
    EXPECT_EQ(temp.ReadFile("init_copy"), "[Zipfile]\r\nProjectpath=" + project +
                                              "\r\nPackagename=touchpack\r\nProjectid=" +
                                              std::to_string(static_cast<unsigned long long>(folder.st_dev)) + ":" +
                                              std::to_string(static_cast<unsigned long long>(folder.st_ino)) +
                                              "\r\n[FTPinfo]\r\nIP=192.168.7.101\r\nnPort=2121\r\nbUpload=0\r\n");
    EXPECT_EQ(temp.ReadFile("logon_seen"), "panel-user\n");
    // Closed first, so that settings written on closing are part of what is read next.
    dialog->reject();
    const std::string settings = temp.ReadFile("Wispel.ini");
    EXPECT_NE(settings.find("FtpPassword=panel-secret-9"), std::string::npos);
    // The first and last occurrence being the same means the password stands in the settings
    // exactly once; the check above rules out that both are merely not found.
    EXPECT_EQ(settings.find("panel-secret-9"), settings.rfind("panel-secret-9"));
}

TEST_F(TransferUsbTest, APackerThatCannotStartIsReportedAndClosesTheDialog)
{
    std::filesystem::remove(toolFolder + "Morvask");
    boxes.Answer(IdOk);
    Open();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000));
    const std::string text = boxes.Calls().back().text;
    EXPECT_EQ(text.rfind("zip package process failed!!!\r\n Dailog is going to close!!!  \r\nerror code: mk_190\r\n"
                         "the packer could not be started",
                         0),
              0u)
        << text;
    // The box may be recorded before the dialog has closed, so the closing gets a wait of its own.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_FALSE(temp.Exists("tool/Init.ini"));
}

}  // namespace
}  // namespace pages::designer::testing
