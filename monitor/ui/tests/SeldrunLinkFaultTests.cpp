// Seldrun's window when its line or its settings file meet faults: a serial line that hangs up
// while idle, a kill in the middle of a save.
#include "SeldrunTestSupport.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/ini/IniFile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/PtyPeer.h"

#include <QApplication>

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

long long ProcessCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

TEST_F(SeldrunFixture, AnIdleLineThatHangsUpShowsNotConnectedWithoutSpinning)
{
    auto peer = std::make_unique<testsupport::PtyPeer>(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer->SlavePath());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    ASSERT_NE(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));

    peer->HangUp();
    ASSERT_TRUE(SpinUntil([&] { return !Link().IsConnected(); }, 5000)) << "the hang-up went unnoticed";
    QApplication::processEvents();
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
    for (const int id : {kIdUserDownload, kIdSysDownload, kIdCommand3}) {
        EXPECT_TRUE(Button(id)->IsButtonDisabled()) << id;
    }
    // The window's thread keeps handling events meanwhile, without spinning itself.
    const long long cpuBefore = ProcessCpuMs();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 200) << "something keeps looking at the dead line";
}

TEST_F(SeldrunFixture, ASaveKilledAtAnyMomentLeavesTheSettingsOfOneWholeSave)
{
    m_app->portList = [] { return std::vector<std::string>{}; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);  // COM1 does not exist
    OpenFrame();
    const std::string path = SettingsPath();
    Link().SetUserPath("/user/first");
    Link().SetSysPath("/sys/first");
    Link().SetTouchPath("/touch/first");
    View()->SaveSettings();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves again and again, each with values of its own, until killed.
            for (unsigned save = 1;; ++save) {
                const std::string tag = std::to_string(round) + "-" + std::to_string(save);
                Link().SetUserPath("/user/" + tag);
                Link().SetSysPath("/sys/" + tag);
                Link().SetTouchPath("/touch/" + tag);
                View()->SaveSettings();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (round * 7) % 40));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const platform::ini::IniFile ini(path);
        const std::string user = ini.ReadString("Settings", "UserProgPath", "?");
        ASSERT_EQ(user.rfind("/user/", 0), 0u) << "no whole save: " << user;
        const std::string tag = user.substr(6);
        EXPECT_EQ(ini.ReadString("Settings", "SysProgPath", "?"), "/sys/" + tag);
        EXPECT_EQ(ini.ReadString("Settings", "TouchProgPath", "?"), "/touch/" + tag);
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
