// The program file a download sends, as the user picks it in Seldrun's window, when it stands in
// a team's project folder that other members may write: the controllers are fakes on a
// pseudo-terminal or on 127.0.0.1.
#include "SeldrunTestSupport.h"

#include "monitor/link/ProgramFrame.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/LinkState.h"
#include "tests/support/AsNobody.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/PopupMenuPick.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace monitor::ui;
using testsupport::HexText;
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

    // What the boxes of a start said, and what the status line said while each was up.
    struct Shown {
        std::vector<platform::ui::MessageBoxCall> boxes;
        std::vector<std::string> panes;
    };

    // Picks `program` in the user download's file dialog, by the button, and answers Yes to the
    // question; a box that follows is answered OK.
    Shown DownloadByTheButton(const std::string& program, int boxesAfter)
    {
        return StartWith(
            program, [this] { ClickButton(kIdUserDownload); }, true, boxesAfter);
    }

    // Picks `program` in the file dialog that `start` opens, answers Yes to the question when
    // `question`, and OK to each of `boxesAfter` boxes that follow.
    Shown StartWith(const std::string& program, const std::function<void()>& start, bool question, int boxesAfter)
    {
        View()->filePicker = [program](FileKind, const std::string&) { return program; };
        Shown shown;
        testsupport::MessageBoxScript boxes;
        boxes.WhileShown([&](const std::string&) { shown.panes.push_back(Pane().toStdString()); });
        if (question) {
            boxes.Answer(platform::ui::IdYes);
        }
        for (int i = 0; i < boxesAfter; ++i) {
            boxes.Answer(platform::ui::IdOk);
        }
        start();
        if (boxesAfter == 0) {
            EXPECT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 20000))
                << Pane().toStdString();
        }
        boxes.ExpectAllAnswersUsed();
        shown.boxes = boxes.Calls();
        return shown;
    }

    void ClickButton(int id)
    {
        QTest::mouseClick(Button(id), Qt::LeftButton, Qt::NoModifier, Button(id)->rect().center());
    }

    // The box of a start that could not read its file: the file, the reader's reason, and that
    // nothing was sent.
    static std::string NothingSentText(const std::string& file, const std::string& reason)
    {
        return "Cannot open the file " + file + ": " + reason + ". Nothing was sent.";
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
        const auto [boxes, panes] = DownloadByTheButton(program, c.sent ? 0 : 1);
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
            EXPECT_EQ(boxes[1].text, NothingSentText(program,
                                                     "It is a link that another user made in a shared "
                                                     "folder; it is not followed, and the file was not read"));
            EXPECT_EQ(boxes[1].caption, Str(kStrInfoCaption));
            // The status line says what happened, not that the download is starting.
            EXPECT_EQ(panes.at(1), boxes[1].text);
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
        testsupport::PipeWatch watch(program);
        const auto [boxes, panes] = DownloadByTheButton(program, 1);
        EXPECT_FALSE(watch.Stop()) << "the download waited for a writer of the pipe";
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, NothingSentText(program, "Not a regular file"));
        EXPECT_EQ(panes.at(1), boxes[1].text);
        EXPECT_FALSE(Link().IsDownloading());
        ExpectNothingSentBeforeAKey(controller);
        CloseFrame();
    }
}

// A file that cannot be read, whatever sends it: the box names the file, gives the reason and
// says that nothing was sent, and so does the status line while the box is up (not that a download
// is starting). The controller gets nothing.
TEST_F(TeamFolderDownload, AFileThatCannotBeReadIsNamedWithItsReasonAndNothingIsSent)
{
    const std::string missing = m_team + "/missing.pgu";
    const std::string folder = m_folder.MakeFolder("team/folder.pgu");
    struct Case {
        const char* what;
        bool network;
        std::string file;
        std::function<void()> start;
        bool question;
        const char* reason;
    };
    const Case cases[] = {
        {"a user program, serial line", false, missing, [this] { ClickButton(kIdUserDownload); }, true,
         "No such file or directory"},
        {"a user program, network", true, folder, [this] { ClickButton(kIdUserDownloadFast); }, true, "Is a directory"},
        {"a system base file, serial line", false, missing, [this] { ClickButton(kIdSysDownload); }, false,
         "No such file or directory"},
        {"a system base file, network", true, missing, [this] { ClickButton(kIdSysDownloadFast); }, false,
         "No such file or directory"},
        {"a touch-panel base file, serial line", false, missing, [this] { ClickButton(kIdTouchDownload); }, false,
         "No such file or directory"},
        {"a raw file, serial line", false, missing,
         [this] { testsupport::ChooseFromMenuBar(m_frame->menuBar(), "File", "Send a raw file..."); }, false,
         "No such file or directory"},
        {"a raw file, network", true, folder,
         [this] { testsupport::ChooseFromMenuBar(m_frame->menuBar(), "File", "Send a raw file..."); }, false,
         "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller controller;
        OpenOnController(c.network, controller);
        const auto [boxes, panes] = StartWith(c.file, c.start, c.question, 1);
        const std::size_t box = c.question ? 1 : 0;
        ASSERT_EQ(boxes.size(), box + 1);
        EXPECT_EQ(boxes[box].text, NothingSentText(c.file, c.reason));
        EXPECT_EQ(boxes[box].caption, Str(kStrInfoCaption));
        EXPECT_EQ(panes.at(box), boxes[box].text);
        EXPECT_EQ(Pane().toStdString(), boxes[box].text);
        EXPECT_FALSE(Link().IsDownloading());
        ExpectNothingSentBeforeAKey(controller);
        CloseFrame();
    }
}

}  // namespace
