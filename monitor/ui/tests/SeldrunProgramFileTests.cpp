// The program file a download sends, as the user picks it in Seldrun's window, when it stands in
// a team's project folder that other members may write: the controllers are fakes on a
// pseudo-terminal or on 127.0.0.1.
#include "SeldrunTestSupport.h"

#include "monitor/link/ProgramFrame.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/LinkState.h"
#include "tests/support/AsNobody.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PipeWatchdog.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>

using namespace monitor::ui;
using testsupport::HexText;
using testsupport::PipeWatchdog;
using testsupport::SpinUntil;

namespace {

constexpr char kCompletion[] = "C3 3C 4F 4B 4F 4B 3C C3";
constexpr char kUserGuard[] = "1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A";

class TeamFolderDownload : public SeldrunFixture {
protected:
    void SetUp() override
    {
        SeldrunFixture::SetUp();
        // The team's project folder: the group may write it, as members do.
        m_team = m_folder.MakeFolder("team");
        ASSERT_EQ(::chmod(m_team.c_str(), 0775), 0);
        // A file only the user may read, in a folder only the user may enter.
        m_thesis = m_folder.WriteFile("private/thesis.txt", "chapter one: the private draft");
        ASSERT_EQ(::chmod(m_thesis.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(m_folder.PathOf("private").c_str(), 0700), 0);
    }

    struct Controller {
        std::unique_ptr<testsupport::PtyPeer> pty;
        std::unique_ptr<testsupport::TcpPeer> tcp;
        testsupport::Bytes Received() const { return pty ? pty->Received() : tcp->Received(); }
        bool WaitForReceived(std::size_t count) const
        {
            return pty ? pty->WaitForReceived(count, 5000) : tcp->WaitForReceived(count, 5000);
        }
    };

    // A controller that takes a download of the thesis answered Yes, on the serial line or the
    // network; the window is opened on it.
    void OpenOnController(bool network, Controller& controller)
    {
        const std::string bytes = m_folder.ReadFile("private/thesis.txt");
        const std::string frame = HexText(monitor::link::BuildFrame(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()), monitor::link::kTrailerYes));
        std::string script = "on 1B 43 F0 0D 0A reply 0F\n";
        if (network) {
            script += "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n";
        }
        script += std::string("on ") + kUserGuard + " reply " + kCompletion + "\n";
        script += "on " + frame + " reply " + kCompletion + "\n";
        if (network) {
            controller.tcp = std::make_unique<testsupport::TcpPeer>(testsupport::PeerScript::Parse(script));
            AimNetwork(controller.tcp->Port());
        } else {
            controller.pty = std::make_unique<testsupport::PtyPeer>(testsupport::PeerScript::Parse(script));
            AimSerial(controller.pty->SlavePath());
        }
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
    }

    // Picks `program` in the user download's file dialog, by the button, and answers Yes to the
    // question; a box that follows is answered OK. The boxes shown are given.
    std::vector<platform::ui::MessageBoxCall> DownloadByTheButton(const std::string& program, int boxesAfter)
    {
        View()->filePicker = [program](FileKind, const std::string&) { return program; };
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdYes);
        for (int i = 0; i < boxesAfter; ++i) {
            boxes.Answer(platform::ui::IdOk);
        }
        QTest::mouseClick(Button(kIdUserDownload), Qt::LeftButton, Qt::NoModifier,
                          Button(kIdUserDownload)->rect().center());
        if (boxesAfter == 0) {
            EXPECT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 20000))
                << Pane().toStdString();
        }
        boxes.ExpectAllAnswersUsed();
        return boxes.Calls();
    }

    // Nothing went to the controller before a key typed now: the key's byte is the first it gets.
    void ExpectNothingSentBeforeAKey(const Controller& controller)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        QApplication::sendEvent(View(), &press);
        ASSERT_TRUE(controller.WaitForReceived(1));
        EXPECT_EQ(HexText(controller.Received()), "7A");
    }

    std::string m_team;
    std::string m_thesis;
};

// Another member replaces the team's program by his link to a file only the user may read: the
// download reads nothing through it and sends nothing to the controller, and the box says why.
// The user's own link there is followed, and its file goes as before.
TEST_F(TeamFolderDownload, AProgramAnotherMemberReplacedByHisLinkToAPrivateFileSendsNothingAndSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    struct Case {
        const char* name;
        bool network;
        uid_t linkOwner;
        bool sent;
    };
    const Case cases[] = {
        {"serial line, another member's link", false, testsupport::NobodyUid(), false},
        {"network, another member's link", true, testsupport::NobodyUid(), false},
        {"serial line, the user's own link", false, ::geteuid(), true},
        {"network, the user's own link", true, ::geteuid(), true},
    };
    const std::string program = m_team + "/Demo.pgu";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(program.c_str());
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(m_thesis, program, c.linkOwner));
        Controller controller;
        OpenOnController(c.network, controller);
        const auto boxes = DownloadByTheButton(program, c.sent ? 0 : 1);
        if (c.sent) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(Link().GetUserPath(), program);
            const std::string bytes = m_folder.ReadFile("private/thesis.txt");
            const std::string frame = HexText(monitor::link::BuildFrame(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()), monitor::link::kTrailerYes));
            ASSERT_TRUE(SpinUntil([&] { return HexText(controller.Received()).ends_with(frame); }, 5000))
                << HexText(controller.Received());
        } else {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text,
                      "It is a link that another user made in a shared folder; it is not followed, and the file was "
                      "not read");
            EXPECT_EQ(boxes[1].caption, Str(kStrInfoCaption));
            EXPECT_FALSE(Link().IsDownloading());
            EXPECT_FALSE(Pane().startsWith("Download complete"));
            ExpectNothingSentBeforeAKey(controller);
        }
        CloseFrame();
    }
}

// A named pipe stands where the program was: the download does not wait for a writer, it ends at
// once, sends nothing and says why.
TEST_F(TeamFolderDownload, APipeInThePlaceOfTheProgramEndsTheDownloadWithItsReason)
{
    const std::string program = m_team + "/Fifo.pgu";
    ASSERT_EQ(::mkfifo(program.c_str(), 0666), 0);
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network" : "serial line");
        Controller controller;
        OpenOnController(network, controller);
        PipeWatchdog watchdog(program, std::chrono::seconds(10));
        const auto boxes = DownloadByTheButton(program, 1);
        EXPECT_FALSE(watchdog.Release()) << "the download waited for a writer of the pipe";
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, "Not a regular file");
        EXPECT_FALSE(Link().IsDownloading());
        ExpectNothingSentBeforeAKey(controller);
        CloseFrame();
    }
}

}  // namespace
