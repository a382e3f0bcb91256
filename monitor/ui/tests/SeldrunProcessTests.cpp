// Seldrun as a real program: a second copy handing its file to the first, and the first copy
// (the windows of this test process) asking the question for the handed-over file.
#include "SeldrunTestSupport.h"

#include "monitor/ui/CCommSetDlg.h"
#include "monitor/ui/CSeldrunDoc.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/instance/SingleInstance.h"
#include "tests/support/AsNobody.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/FakeControllerProcess.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

using namespace monitor::ui;

namespace {

// The environment of a Seldrun started by a test: its runtime and configuration folders.
QProcessEnvironment SeldrunEnvironment(const std::string& runtime, const std::string& config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    return environment;
}

}  // namespace

// The second copy hands over the file as a path the running copy can read from wherever it was
// started: one typed relative to the second copy's current folder is made absolute against that
// folder, part for part as typed (a link on the way is left for the running copy's reader to
// judge, and ".." is not folded, since it may follow a link).
TEST(SeldrunProcess, TheSecondCopySendsTheRecordWithTheFullPathAndEndsAfterTheAck)
{
    testsupport::TempDataFolder folder;
    const std::string runtime = folder.MakeFolder("runtime");
    const std::string instanceFolder = runtime + "/Seldrun";
    std::string reason;
    ASSERT_TRUE(platform::instance::PrepareInstanceFolder(instanceFolder, reason)) << reason;
    // The running copy: its lock held, its socket listening (by hand, to see the bytes).
    const int lock = ::open((instanceFolder + "/instance.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (instanceFolder + "/instance.socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    // The folder the second copy is started in, as the system names it (its current folder).
    const std::string typed = std::filesystem::canonical(folder.MakeFolder("typed")).string();
    folder.WriteFile("typed/Demo.pgu", "the program typed");
    folder.WriteFile("elsewhere/Demo.pgu", "another program");
    ASSERT_EQ(::symlink(folder.PathOf("elsewhere/Demo.pgu").c_str(), (typed + "/Linked.pgu").c_str()), 0);
    // The identity of the program, when the starter gives it (as Quendral does), follows the flag:
    // device and inode little-endian, then the byte that marks them given.
    const std::string identityBytes = std::string("\x01\x08\x00\x00\x00\x00\x00\x00", 8) +
                                      std::string("\xD2\x04\x00\x00\x00\x00\x00\x00", 8) + "\x01";
    const struct {
        const char* what;
        std::string argument;
        std::string identity;  // the third argument; empty: none
        std::string handed;
        std::string identityHanded;
    } cases[] = {
        {"an absolute path", "/p/a b.pgu", "", "/p/a b.pgu", std::string(17, '\0')},
        {"an absolute path with its identity", "/p/a b.pgu", "2049:1234", "/p/a b.pgu", identityBytes},
        {"an identity that is none", "/p/a b.pgu", "2049:-1", "/p/a b.pgu", std::string(17, '\0')},
        {"a name in the current folder", "Demo.pgu", "", typed + "/Demo.pgu", std::string(17, '\0')},
        {"a path through a parent", "sub/../a b.pgu", "", typed + "/sub/../a b.pgu", std::string(17, '\0')},
        {"a link in the current folder", "Linked.pgu", "", typed + "/Linked.pgu", std::string(17, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto received = std::async(std::launch::async, [&] {
            const int peer = accept(listener, nullptr, nullptr);
            std::string bytes;
            char chunk[600];
            while (bytes.size() < platform::instance::HandOverRecord::kSize) {
                const ssize_t n = read(peer, chunk, sizeof chunk);
                if (n <= 0) {
                    break;
                }
                bytes.append(chunk, static_cast<std::size_t>(n));
            }
            const char ack = 1;
            (void)write(peer, &ack, 1);
            close(peer);
            return bytes;
        });

        QProcess second;
        second.setProcessEnvironment(SeldrunEnvironment(runtime, folder.MakeFolder("config")));
        second.setWorkingDirectory(QString::fromStdString(typed));
        QStringList arguments{QString::fromStdString(c.argument), "1"};
        if (!c.identity.empty()) {
            arguments.append(QString::fromStdString(c.identity));
        }
        second.start(SELDRUN_PATH, arguments);
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        const std::string bytes = received.get();
        ASSERT_EQ(bytes.size(), 544u);
        EXPECT_EQ(bytes.substr(0, c.handed.size()), c.handed);
        EXPECT_EQ(bytes.substr(c.handed.size(), 520 - c.handed.size()), std::string(520 - c.handed.size(), '\0'));
        EXPECT_EQ(bytes.substr(520, 4), std::string("\x01\x00\x00\x00", 4));
        EXPECT_EQ(bytes.substr(524, 17), c.identityHanded);
        EXPECT_EQ(bytes.substr(541), std::string(3, '\0'));
    }
    close(listener);
    close(lock);
}

TEST(SeldrunProcess, AKilledFirstCopyDoesNotBlockTheNextStart)
{
    testsupport::TcpPeer controller(testsupport::PeerScript::AnsweringProbe());
    testsupport::TempDataFolder folder;
    const std::string runtime = folder.MakeFolder("runtime");
    const std::string config = folder.MakeFolder("config");
    // A network link to the fake, so that the program starts without a message.
    platform::ini::SettingsStore store(config + "/Pravelk/Ostrabel/Seldrun.ini", "Settings");
    monitor::link::CommDCB record;
    record.LinkType = monitor::link::kLinkNetwork;
    record.TcpPort = controller.Port();
    store.WriteBytes("CommDCB", RecordBytes(record));
    store.WriteString("RemoteHost", "127.0.0.1");

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QProcess first;
        first.setProcessEnvironment(SeldrunEnvironment(runtime, config));
        first.start(SELDRUN_PATH, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        // It listens once it runs: a hand-over of an empty path is acknowledged.
        EXPECT_EQ(
            platform::instance::SendHandOver(runtime + "/Seldrun", platform::instance::HandOverRecord{}, 20000, 20000),
            platform::instance::SendResult::Acknowledged);
        first.kill();
        ASSERT_TRUE(first.waitForFinished(10000));
    }
    EXPECT_GE(controller.ConnectionCount(), 2);
}

TEST(SeldrunProcess, AFolderAnotherUserMadeFirstDoesNotKeepSeldrunFromStarting)
{
    testsupport::TcpPeer controller(testsupport::PeerScript::AnsweringProbe());
    testsupport::TempDataFolder folder;
    // No runtime folder: the check's folder is "Seldrun-<uid>" in the temporary folder, which
    // every user may write to, as /tmp.
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string temp = folder.MakeFolder("tmp");
    ASSERT_EQ(::chmod(temp.c_str(), 01777), 0);
    const std::string config = folder.MakeFolder("config");
    platform::ini::SettingsStore store(config + "/Pravelk/Ostrabel/Seldrun.ini", "Settings");
    monitor::link::CommDCB record;
    record.LinkType = monitor::link::kLinkNetwork;
    record.TcpPort = controller.Port();
    store.WriteBytes("CommDCB", RecordBytes(record));
    store.WriteString("RemoteHost", "127.0.0.1");
    // Another user makes the folder first (as root, the test makes it as nobody; otherwise it
    // is made open to everybody, which the check refuses the same way).
    const std::string planted = temp + "/Seldrun-" + std::to_string(::getuid());
    ASSERT_EQ(testsupport::RunWithoutRootRights([&]() -> std::string {
                  if (::mkdir(planted.c_str(), 0777) != 0 || ::chmod(planted.c_str(), 0777) != 0) {
                      return std::strerror(errno);
                  }
                  return {};
              }),
              "");

    QProcess seldrun;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", QString::fromStdString(temp));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    seldrun.setProcessEnvironment(environment);
    seldrun.start(SELDRUN_PATH, {});
    ASSERT_TRUE(seldrun.waitForStarted(10000));
    // It runs: its view opens the link to the controller.
    EXPECT_TRUE(testsupport::SpinUntil(
        [&] { return controller.ConnectionCount() >= 1 || seldrun.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(seldrun.state(), QProcess::Running);
    EXPECT_GE(controller.ConnectionCount(), 1);
    seldrun.kill();
    ASSERT_TRUE(seldrun.waitForFinished(10000));
    const std::string said = seldrun.readAllStandardError().toStdString();
    EXPECT_NE(said.find("Seldrun cannot check for a running copy"), std::string::npos) << said;
    EXPECT_NE(said.find(::getuid() == 0 ? "belongs to another user" : "open to other users"), std::string::npos)
        << said;
    // Nothing of Seldrun's went into the other user's folder.
    EXPECT_TRUE(std::filesystem::is_empty(planted));
}

TEST_F(SeldrunFixture, TheRunningCopyAsksTheQuestionForAHandedOverFile)
{
    testsupport::PtyPeer peer(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer.SlavePath());
    OpenFrame();
    const std::string instanceFolder = m_folder.PathOf("runtime/Seldrun");
    m_folder.MakeFolder("runtime");
    platform::instance::SingleInstance instance(instanceFolder);
    std::string reason;
    ASSERT_EQ(instance.Acquire(reason), platform::instance::SingleInstance::Role::First) << reason;
    instance.onHandOver = [this](const platform::instance::HandOverRecord& record) {
        m_frame->OnHandOver(record.path, static_cast<int>(record.flag));
    };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdCancel);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_folder.PathOf("runtime")));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(m_folder.MakeFolder("config2")));
    second.setProcessEnvironment(environment);
    // Started in another folder than this copy's, with the file's name only: the question names
    // the file in the second copy's folder.
    const std::string typed = std::filesystem::canonical(m_folder.MakeFolder("typed")).string();
    m_folder.WriteFile("typed/a b.pgu", "abc");
    second.setWorkingDirectory(QString::fromStdString(typed));
    second.start(SELDRUN_PATH, {"a b.pgu", "1"});
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !boxes.Calls().empty(); }, 30000));
    // The event loop above may have seen the second copy end already.
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    std::string question = Str(kStrDownloadQuestion);
    question.replace(question.find("%1"), 2, typed + "/a b.pgu");
    EXPECT_EQ(boxes.Calls()[0].text, question);
    EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
    // Cancelled: the flag was set from the record, nothing else changed.
    EXPECT_EQ(Link().GetTargetFlag(), 1);
    EXPECT_EQ(Link().GetUserPath(), "");
}

TEST_F(SeldrunFixture, TheSecondCopyRefusesALongPathAndReportsASilentFirstCopy)
{
    const std::string instanceFolder = m_folder.PathOf("run");
    std::string reason;
    ASSERT_TRUE(platform::instance::PrepareInstanceFolder(instanceFolder, reason));
    testsupport::MessageBoxScript boxes;
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    EXPECT_EQ(CSeldrunApp::HandOverToRunning(instanceFolder, std::string(600, 'p'), 0, 300), 1);
    EXPECT_EQ(CSeldrunApp::HandOverToRunning(instanceFolder, "/p/a.pgu", 0, 300), 1);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, Str(kStrPathTooLong));
    EXPECT_EQ(boxes.Calls()[1].text, "Seldrun is running but did not respond.");

    // A relative path typed in a current folder that was removed meanwhile names no file: the
    // second copy says so and hands nothing over.
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string gone = m_folder.MakeFolder("gone");
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    boxes.Answer(platform::ui::IdOk);
    const int exitCode = CSeldrunApp::HandOverToRunning(instanceFolder, "a.pgu", 0, 300);
    std::filesystem::current_path(before);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[2].text, "Cannot open the file a.pgu: No such file or directory");
}

TEST(SeldrunSettings, WithoutAHomeFolderTheSettingsAreKeptInMemoryAndSeldrunSaysSo)
{
    testsupport::EnsureGuiApplication();
    testsupport::TempDataFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Root());
    {
        CSeldrunApp app(SELDRUN_STRINGS_DIR, "");
        ASSERT_EQ(app.LoadLanguage(), 1);
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        EXPECT_TRUE(app.WarnIfSettingsInMemory());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, Str(kStrSettingsInMemory));
        EXPECT_NE(boxes.Calls()[0].text.find("kept in memory"), std::string::npos);
        // The language read above wrote its default, and a change is kept, in memory only.
        EXPECT_TRUE(app.Settings().WriteString("RemoteHost", "10.0.0.7"));
        EXPECT_EQ(app.Settings().ReadString("RemoteHost", ""), "10.0.0.7");
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Root()));

    // With a settings file there is nothing to say.
    CSeldrunApp withFile(SELDRUN_STRINGS_DIR, folder.PathOf("config/Seldrun.ini"));
    testsupport::MessageBoxScript none;
    EXPECT_FALSE(withFile.WarnIfSettingsInMemory());
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(SeldrunFixture, AProgramHandedOverWhileTheSettingsAreOpenIsDownloadedWholeAfterTheirOk)
{
    // A controller that takes the program of 20000 bytes "x" and confirms its last bytes (the
    // trailer 88 and the XOR byte 88).
    const std::string program(20000, 'x');
    testsupport::FakeControllerProcess fake(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"
        "on 78 88 88 reply C3 3C 4F 4B 4F 4B 3C C3\n",
        false);
    ASSERT_FALSE(fake.Endpoint().empty());
    AimSerial(fake.Endpoint(), 115200);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    const std::string file = m_folder.WriteFile("p400k.pgu", program);
    m_folder.MakeFolder("runtime");
    const std::string instanceFolder = m_folder.PathOf("runtime/Seldrun");
    platform::instance::SingleInstance instance(instanceFolder);
    std::string reason;
    ASSERT_EQ(instance.Acquire(reason), platform::instance::SingleInstance::Role::First) << reason;
    int handedOver = 0;
    instance.onHandOver = [&](const platform::instance::HandOverRecord& record) {
        ++handedOver;
        m_frame->OnHandOver(record.path, static_cast<int>(record.flag));
    };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);

    // Controller > Connection settings... stays open while a second start hands the program
    // over; then OK without a change.
    bool dialogOpen = false;
    bool startedUnderTheDialog = true;
    std::size_t waitingUnderTheDialog = 0;
    bool okClicked = false;
    QTimer::singleShot(0, m_frame, [&] {
        dialogOpen = dynamic_cast<CCommSetDlg*>(QApplication::activeModalWidget()) != nullptr;
        platform::instance::SendResult sent = platform::instance::SendResult::NoAnswer;
        std::thread second([&] {
            sent = platform::instance::SendHandOver(instanceFolder, platform::instance::HandOverRecord{file, 0});
        });
        testsupport::SpinUntil([&] { return handedOver == 1; }, 20000);
        second.join();
        EXPECT_EQ(sent, platform::instance::SendResult::Acknowledged);
        QApplication::processEvents();
        startedUnderTheDialog = !boxes.Calls().empty() || Link().IsDownloading() != 0;
        waitingUnderTheDialog = View()->WaitingHandOvers();
        okClicked = ClickDialogButton(kStrOk);
    });
    m_frame->Action(kCmdSettings)->trigger();
    ASSERT_TRUE(dialogOpen);
    ASSERT_TRUE(okClicked);
    EXPECT_EQ(handedOver, 1);
    EXPECT_FALSE(startedUnderTheDialog) << "the download began under the open dialog";
    EXPECT_EQ(waitingUnderTheDialog, 1u);

    // Once the dialog closed: the question, then the whole frame and its confirmation.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return Pane() == "Download complete (20006 bytes)"; }, 30000))
        << Pane().toStdString();
    ASSERT_EQ(boxes.Calls().size(), 1u) << boxes.Calls().back().text;
    EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
    EXPECT_EQ(m_frame->Document()->PathName(), file);
    testsupport::Bytes expected = testsupport::HexBytes("1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A 21 4E 00 00");
    expected.insert(expected.end(), program.begin(), program.end());
    expected.push_back(0x88);
    expected.push_back(0x88);
    ASSERT_TRUE(fake.WaitForReceived(5 + expected.size(), 10000));
    const testsupport::Bytes received = fake.Received();
    ASSERT_EQ(received.size(), 5 + expected.size());
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), received.end() - static_cast<std::ptrdiff_t>(expected.size())))
        << "the controller did not get the whole frame";
}
