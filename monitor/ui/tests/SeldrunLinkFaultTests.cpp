// Seldrun's window when its line or its settings file meet faults: a serial line that hangs up
// while idle, a controller that talks right after a network transfer, a kill in the middle of a
// save.
#include "SeldrunTestSupport.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/ini/IniFile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <QApplication>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace monitor::ui;
using testsupport::SpinUntil;

namespace {

// Counts the CPU time of the whole process, so a difference between two readings also shows a
// background thread that spins, not only the calling one.
long long ProcessCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Both parts end up in whole milliseconds: 1 s and 250999999 ns give 1250.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

TEST_F(SeldrunFixture, AnIdleLineThatHangsUpShowsNotConnectedWithoutSpinning)
{
    auto peer = std::make_unique<testsupport::PtyPeer>(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer->SlavePath());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    // The pane must show something else first, or finding this text after the hang-up would prove
    // nothing.
    ASSERT_NE(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));

    peer->HangUp();
    ASSERT_TRUE(SpinUntil([&] { return !Link().IsConnected(); }, 5000)) << "the hang-up went unnoticed";
    // Lets a pane or button update that is still queued run before the two are read.
    QApplication::processEvents();
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
    for (const int id : {kIdUserDownload, kIdSysDownload, kIdCommand3}) {
        EXPECT_TRUE(Button(id)->IsButtonDisabled()) << id;
    }
    // The window's thread keeps handling events meanwhile, without spinning itself.
    const long long cpuBefore = ProcessCpuMs();
    // A thread spinning for these two seconds could burn about 2000 ms of CPU, ten times the limit
    // below, while the 5 ms sleeps keep this loop's own share small.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 200) << "something keeps looking at the dead line";
}

TEST_F(SeldrunFixture, ASaveKilledAtAnyMomentLeavesTheSettingsOfOneWholeSave)
{
    // The empty port list and the scripted answer must both be in place before the frame opens,
    // since opening it raises the message.
    m_app->portList = [] { return std::vector<std::string>{}; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);  // COM1 does not exist
    OpenFrame();
    const std::string path = SettingsPath();
    Link().SetUserPath("/user/first");
    Link().SetSysPath("/sys/first");
    Link().SetTouchPath("/touch/first");
    // One whole save exists before the first kill, so a child that dies before finishing its own
    // still leaves a readable file, with "first" as the tag.
    View()->SaveSettings();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // The child gets its own copy of the link and view; its path changes reach this process
        // only through the settings file.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves again and again, each with values of its own, until killed.
            for (unsigned save = 1;; ++save) {
                // A tag such as "3-17" is never used twice, so values mixed from two saves cannot
                // match each other.
                const std::string tag = std::to_string(round) + "-" + std::to_string(save);
                Link().SetUserPath("/user/" + tag);
                Link().SetSysPath("/sys/" + tag);
                Link().SetTouchPath("/touch/" + tag);
                View()->SaveSettings();
            }
        }
        // Since 7 and 40 share no factor, the 30 rounds get 30 different delays from 5 to 44 ms:
        // 5, 12, 19 and so on, with round 6 wrapping to 7.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (round * 7) % 40));
        ::kill(child, SIGKILL);
        // Waiting for the child's end makes sure that nothing writes the file while it is read
        // below.
        int status = 0;
        ::waitpid(child, &status, 0);

        const platform::ini::IniFile ini(path);
        const std::string user = ini.ReadString("Settings", "UserProgPath", "?");
        // This has to stop the test: on the fallback "?" the substr(6) below would throw.
        ASSERT_EQ(user.rfind("/user/", 0), 0u) << "no whole save: " << user;
        const std::string tag = user.substr(6);
        EXPECT_EQ(ini.ReadString("Settings", "SysProgPath", "?"), "/sys/" + tag);
        EXPECT_EQ(ini.ReadString("Settings", "TouchProgPath", "?"), "/touch/" + tag);
        // The child doesn't vary these keys, so only their presence is checked; a file cut short
        // would lack some.
        for (const char* key : {"CommDCB", "RemoteHost", "MAXLINE", "ChangePGMBaud", "PortPath"}) {
            EXPECT_NE(ini.ReadString("Settings", key, "?"), "?") << key;
        }
    }
    // A save that finishes leaves only the settings file in its folder.
    View()->SaveSettings();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Seldrun.ini"});
}

TEST_F(SeldrunFixture, TextTheControllerSendsAfterANetworkDownloadIsShownAndTheNextCommandGoesStraightOut)
{
    // The last rule matches the end of the frame for the file 01 02 04: the length 4 (three bytes
    // plus the trailer 88), the data, 88, and the XOR 01^02^04^88 = 8F. After confirming, the peer
    // sends "DONE" and a line end unasked.
    testsupport::TcpPeer peer(testsupport::PeerScript::Parse(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"
        "on 04 00 00 00 01 02 04 88 8F reply C3 3C 4F 4B 4F 4B 3C C3 then reply 44 4F 4E 45 0D 0A\n"));
    AimNetwork(peer.Port());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    const std::string file = m_folder.WriteFile("user.pgu", std::string("\x01\x02\x04", 3));
    View()->filePicker = [&](FileKind, const std::string&) { return file; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);
    View()->OnCommand(kIdUserDownload);
    ASSERT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 10000));
    EXPECT_TRUE(SpinUntil([&] { return View()->toPlainText().contains("DONE"); }, 5000))
        << "the controller's text never reached the view";

    // C3: one probe, answered at once, then the command; no complaint about a silent controller.
    const std::size_t before = peer.Received().size();
    View()->OnCommand(kIdCommand3);
    // The one call is the download question answered above; a complaint would be a second.
    EXPECT_EQ(boxes.Calls().size(), 1u) << boxes.Calls().back().text;
    // Five bytes of probe and six of command; the comparison from the old size on then shows a
    // repeated probe as extra bytes.
    ASSERT_TRUE(peer.WaitForReceived(before + 11, 5000));
    const testsupport::Bytes received = peer.Received();
    EXPECT_EQ(testsupport::HexText(
                  testsupport::Bytes(received.begin() + static_cast<std::ptrdiff_t>(before), received.end())),
              "1B 43 F0 0D 0A 1B 43 D8 B7 0D 0A");
}

TEST_F(SeldrunFixture, TheWindowKeepsWorkingWhileACommandWaitsForASlowControllerOverTheNetwork)
{
    testsupport::TcpPeer peer(testsupport::PeerScript::Parse("on 1B 43 F0 0D 0A reply 0F delay 300\n"));
    AimNetwork(peer.Port());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    bool inCommand = false;
    bool ranInCommand = false;
    // Fires well before the delayed answer, but only if events are handled inside OnCommand. If
    // the command blocked, the timer would run after the flag is cleared, or not at all, and
    // ranInCommand would stay false.
    QTimer::singleShot(50, View(), [&] { ranInCommand = inCommand; });
    inCommand = true;
    View()->OnCommand(kIdCommand3);
    inCommand = false;
    EXPECT_TRUE(ranInCommand) << "the window stood still while the probe's answer was awaited";
    ASSERT_TRUE(peer.WaitForReceived(11, 5000));
    EXPECT_EQ(testsupport::HexText(peer.Received()), "1B 43 F0 0D 0A 1B 43 D8 B7 0D 0A");
}
