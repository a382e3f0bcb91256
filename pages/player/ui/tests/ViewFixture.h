#pragma once

// The player's windows under test: a project of our own written to a temporary folder, the
// real frame and view on the offscreen platform, a UDP listener on 127.0.0.1 as the
// controller, and mask bytes chosen by the test.

#include "pages/player/CommandPacket.h"
#include "pages/player/PlayerProject.h"
#include "pages/player/PlayerSettings.h"
#include "pages/player/PlayerState.h"
#include "pages/player/tests/UdpListener.h"
#include "pages/player/ui/CMainFrame.h"
#include "pages/player/ui/CTobrelView.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <QTest>

#include <deque>
#include <memory>
#include <string>

namespace pages::player::ui::testing {

using pages::player::testing::UdpListener;

inline std::string ButtonXml(const std::string& name, int x, int y, const std::string& event)
{
    return "<Control Name=\"" + name + "\" Type=\"DFCButton\" ID=\"0\" X=\"" + std::to_string(x) + "\" Y=\"" +
           std::to_string(y) + "\" Width=\"100\" Height=\"40\"><Style Text=\"" + name + "\"/><Event " + event +
           "/></Control>";
}

// "Main" 800 x 480: button B at (10, 10) join 300; J at (10, 100) jumps to "Sub1" after
// 150 ms, join 303; Under at (500, 300) join 301; Big at (10, 200) join 65536; Lost at (10, 300)
// jumps to a page the project lacks; Toggle at (200, 10) latches, join 305. A leftward swipe
// shows "Right", a rightward one "Left". "Sub1" (400, 250) 300 x 200 covers Under and holds S.
inline std::string ViewProjectXml()
{
    const std::string style = "<Style Visible=\"True\" Enable=\"True\" BackColor=\"#ffffff\" BkImage=\"\"/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project Name=\"T\" StartForm=\"Main\">\r\n"
           "<Object Name=\"Main\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\" "
           "RightTouch=\"Right\" LeftTouch=\"Left\">" +
           style + ButtonXml("B", 10, 10, "JoinNumber=\"300\"") +
           ButtonXml("J", 10, 100, "JumpPage=\"Sub1\" JoinNumber=\"303\" DelayTime=\"150\"") +
           ButtonXml("Under", 500, 300, "JoinNumber=\"301\"") + ButtonXml("Big", 10, 200, "JoinNumber=\"65536\"") +
           ButtonXml("Lost", 10, 300, "JumpPage=\"Nowhere\" JoinNumber=\"304\"") +
           ButtonXml("Toggle", 200, 10, "JoinNumber=\"305\" Autolock=\"True\"") +
           "</Object>\r\n"
           "<Object Name=\"Right\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">" +
           style +
           "</Object>\r\n"
           "<Object Name=\"Left\" Type=\"DFCForm\" X=\"0\" Y=\"0\" Width=\"800\" Height=\"480\">" +
           style +
           "</Object>\r\n"
           "<SubObject Name=\"Sub1\" Type=\"DFCSubpage\" X=\"400\" Y=\"250\" Width=\"300\" Height=\"200\">" +
           style + ButtonXml("S", 150, 150, "JoinNumber=\"302\"") + "</SubObject>\r\n</Project>\r\n";
}

// The join number a packet carries.
inline int JoinOf(const std::vector<std::uint8_t>& packet)
{
    return ((packet.at(5) ^ packet.at(3)) << 8) | (packet.at(6) ^ packet.at(3));
}

class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        savedSettings = GetSettings();
        GetSettings() = PlayerSettings{};
        GetSettings().mode = 1;
        GetSettings().panelId = 0x20;
        GetSettings().host = "127.0.0.1";
        GetSettings().port = listener.Port();
        CurrentProjectPath().clear();
        SetScreenScale(1.0);
        ClearProject(GetProject());
        SendFailureLatch::Instance().Reset();
        SetMaskGenerator([this] {
            const int value = masks.empty() ? 0x5A : masks.front();
            if (!masks.empty()) {
                masks.pop_front();
            }
            return value;
        });
        projectPath = folder.WriteFile("project/Project.xml", ViewProjectXml());
        folder.MakeFolder("project/Widget_img");
    }

    void TearDown() override
    {
        frame.reset();
        SetMaskGenerator({});
        ClearProject(GetProject());
        SetScreenScale(1.0);
        CurrentProjectPath().clear();
        GetSettings() = savedSettings;
    }

    // The frame with the project loaded and "Main" shown at 800 x 480.
    void ShowMain()
    {
        frame = std::make_unique<CMainFrame>();
        view = frame->GetView();
        view->runSettingsDialog = [] {
            ADD_FAILURE() << "the settings dialog was not expected";
            return false;
        };
        CurrentProjectPath() = projectPath;
        view->LoadProjectReporting(projectPath);
        view->ShowPage(u"Main");
        frame->FitToPage(800, 480);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        ASSERT_EQ(view->width(), 800);
    }

    void Click(QPoint at)
    {
        Press(at);
        Release(at);
    }
    void Press(QPoint at) { QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at); }
    void Release(QPoint at) { QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at); }
    void Move(QPoint at) { QTest::mouseMove(view, at); }

    // Spins the event loop (the view's timers run) until the listener holds `count` datagrams.
    bool Await(std::size_t count, int milliseconds = 10000)
    {
        return testsupport::SpinUntil([&] { return listener.Count() >= count; }, milliseconds);
    }

    // Spins the event loop for the time (the view's timers run meanwhile).
    static void Wait(int milliseconds) { QTest::qWait(milliseconds); }

    std::vector<std::u16string> ShownNames() const
    {
        std::vector<std::u16string> names;
        for (const auto& control : view->GetShownControls()) {
            if (control->GetType() == u"DFCForm" || control->GetType() == u"DFCSubpage") {
                names.push_back(control->GetName());
            }
        }
        return names;
    }

    testsupport::TempDataFolder folder;
    UdpListener listener;
    std::deque<int> masks;
    PlayerSettings savedSettings;
    std::string projectPath;
    std::unique_ptr<CMainFrame> frame;
    CTobrelView* view = nullptr;
};

}  // namespace pages::player::ui::testing
