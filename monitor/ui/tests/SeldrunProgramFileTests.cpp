// The program file a download sends, as the user picks it in Seldrun's window, when it stands in
// a team's project folder that other members may write: the controllers are fakes on a
// pseudo-terminal or on 127.0.0.1.
#include "SeldrunTestSupport.h"

#include "monitor/link/ProgramFrame.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/file/FolderWalk.h"
#include "platform/instance/SingleInstance.h"
#include "tests/support/AsNobody.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/PopupMenuPick.h"
#include "tests/support/StandingIn.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
        ASSERT_TRUE(testsupport::MakeTeamFolder(m_team, 0775));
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
        AimAtController(network, controller);
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
    }

    // The same controller, and the settings aimed at it, for a window opened later; it takes a
    // download of the file `sent` (relative to the test's folder).
    void AimAtController(bool network, Controller& controller, const std::string& sent = "private/thesis.txt")
    {
        const std::string bytes = m_folder.ReadFile(sent);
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

    // A folder of another member's own in the team folder ("Proj", 0755) with his link "Demo.pgu"
    // to the thesis, and his home, a folder only he may write, where he may move "Proj" to.
    void PutMembersFolder()
    {
        ASSERT_EQ(::chmod(m_folder.Root().c_str(), 0755), 0);
        ASSERT_EQ(::chown(m_team.c_str(), 0, testsupport::NobodyGid()), 0);
        m_his = m_folder.MakeFolder("team/Proj");
        m_moved = m_folder.MakeFolder("his-home") + "/Proj";
        for (const std::string& his : {m_his, m_folder.PathOf("his-home")}) {
            ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
            ASSERT_EQ(::chmod(his.c_str(), 0755), 0);
        }
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(m_thesis, m_his + "/Demo.pgu", testsupport::NobodyUid()));
    }

    // Where the user's shell stands in his folder: it was left in the team folder, or he moved it
    // home since, and PWD names the team path she entered, nothing, or where it stands now.
    enum class Pwd { Entered, Unset, WhereItIsNow };
    struct Stance {
        const char* name;
        bool movedHome;
        Pwd pwd;
    };
    static constexpr Stance kStances[] = {
        {"his folder left in the team folder", false, Pwd::Entered},
        {"his folder moved home, PWD names the team path", true, Pwd::Entered},
        {"his folder moved home, no PWD", true, Pwd::Unset},
        {"his folder moved home, PWD names where it is now", true, Pwd::WhereItIsNow},
    };

    // The PWD of a shell that went to his folder by the team path, as the stance has it.
    std::optional<std::string> PwdOf(const Stance& stance) const
    {
        if (stance.pwd == Pwd::Unset) {
            return std::nullopt;
        }
        return stance.pwd == Pwd::Entered ? m_his : m_moved;
    }

    std::string m_team;
    std::string m_thesis;
    std::string m_his;    // his folder in the team folder
    std::string m_moved;  // where he moves it
};

// The reader's refusal of his link in his folder, as the box of a start gives it.
const std::string kHisLink =
    "It is a link that another user made in a folder of another user's inside a shared folder; it is not followed, "
    "and the file was not read";

// A running copy's side of the hand-over, by hand: the lock of its folder held and its socket
// listening, so that a test sees whether a second start connected, and what it handed over.
class HandOverListener {
public:
    explicit HandOverListener(std::string folder) : m_folder(std::move(folder))
    {
        std::string reason;
        EXPECT_TRUE(platform::instance::PrepareInstanceFolder(m_folder, reason)) << reason;
        m_lock = ::open((m_folder + "/instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::flock(m_lock, LOCK_EX | LOCK_NB), 0);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, (m_folder + "/instance.socket").c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listener, 4), 0);
    }
    ~HandOverListener()
    {
        ::close(m_listener);
        ::close(m_lock);
    }
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;

    const std::string& Folder() const { return m_folder; }

    // The record of the next second start, acknowledged; waits up to 20 s for it (an empty record
    // when none came).
    platform::instance::HandOverRecord Receive() const
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1) {
            return {};
        }
        const int peer = ::accept(m_listener, nullptr, nullptr);
        std::array<std::uint8_t, platform::instance::HandOverRecord::kSize> bytes{};
        std::size_t got = 0;
        while (peer >= 0 && got < bytes.size()) {
            const ssize_t n = ::read(peer, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        const char ack = 1;
        (void)::write(peer, &ack, 1);
        ::close(peer);
        return platform::instance::HandOverRecord::Decode(bytes);
    }

    // Whether a second start connected since the last look (a connection made waits to be taken).
    bool Connected() const
    {
        const int peer = ::accept(m_listener, nullptr, nullptr);
        if (peer < 0) {
            return false;
        }
        ::close(peer);
        return true;
    }

private:
    std::string m_folder;
    int m_lock = -1;
    int m_listener = -1;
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

// While the question about the team's program stands, another member renames a file only the user
// may read to the program's name, or the program is written anew in its place: after her Yes, the
// controller gets no byte of either, and the box names the program and says why nothing was sent.
// So for Download User File, for the program given at the start (as Quendral's Transfer Program
// starts Seldrun) and for one handed over to the running copy.
TEST_F(TeamFolderDownload, AProgramThatIsNoLongerTheFileConfirmedIsNotSent)
{
    ASSERT_EQ(::chmod(m_folder.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chown(m_team.c_str(), 0, testsupport::NobodyGid()), 0);
    ASSERT_EQ(::chmod(m_team.c_str(), 0775), 0);
    enum class Start { Button, AtStart, HandedOver };
    enum class Change { RenamedOver, WrittenInPlace };
    const struct {
        const char* name;
        Start start;
        bool network;
        Change change;
    } cases[] = {
        {"Download User File, serial line, her notes renamed over it", Start::Button, false, Change::RenamedOver},
        {"Download User File, network, her notes renamed over it", Start::Button, true, Change::RenamedOver},
        {"Download User File, serial line, written in place", Start::Button, false, Change::WrittenInPlace},
        {"given at the start, serial line, her notes renamed over it", Start::AtStart, false, Change::RenamedOver},
        {"given at the start, network, written in place", Start::AtStart, true, Change::WrittenInPlace},
        {"handed over, serial line, her notes renamed over it", Start::HandedOver, false, Change::RenamedOver},
    };
    const std::string program = m_team + "/Demo.pgu";
    const std::string notes = m_team + "/notes.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(program.c_str());
        ASSERT_EQ(::chmod(m_folder.WriteFile("team/Demo.pgu", "the compiled program").c_str(), 0664), 0);
        ASSERT_EQ(::chmod(m_folder.WriteFile("team/notes.txt", "her private notes: the salaries").c_str(), 0600), 0);
        // The controller takes what would come: her notes, or the program as it was written anew.
        const std::string written = "the program written anew";
        const std::string what = c.change == Change::RenamedOver ? "team/notes.txt" : "team/written.bin";
        m_folder.WriteFile("team/written.bin", written);
        Controller controller;
        AimAtController(c.network, controller, what);

        testsupport::MessageBoxScript boxes;
        std::string changed = "the question was not asked";
        int shown = 0;
        // The first box is the question: the change is made while it stands.
        boxes.WhileShown([&](const std::string&) {
            if (shown++ != 0) {
                return;
            }
            if (c.change == Change::RenamedOver) {
                changed = testsupport::RenameAsNobody(notes, program);
            } else {
                std::FILE* file = std::fopen(program.c_str(), "r+");
                changed = file != nullptr && std::fputs(written.c_str(), file) >= 0 ? "" : "cannot write";
                if (file != nullptr) {
                    std::fclose(file);
                }
            }
        });
        boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
        switch (c.start) {
            case Start::Button:
                OpenFrame();
                View()->filePicker = [program](FileKind, const std::string&) { return program; };
                ClickButton(kIdUserDownload);
                break;
            case Start::AtStart:
                OpenFrame(program);
                break;
            case Start::HandedOver:
                OpenFrame();
                m_frame->OnHandOver(program, 0);
                break;
        }
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(SpinUntil([&] { return boxes.Calls().size() == 2; }, 20000)) << boxes.Calls().size();
        EXPECT_EQ(changed, "");
        EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
        const std::string why = c.change == Change::RenamedOver ? monitor::link::kTextNoLongerConfirmedFile
                                                                : monitor::link::kTextChangedSinceConfirmed;
        EXPECT_EQ(boxes.Calls()[1].text, NothingSentText(program, why));
        EXPECT_EQ(boxes.Calls()[1].caption, Str(kStrInfoCaption));
        EXPECT_FALSE(Link().IsDownloading());
        ExpectNothingSentBeforeAKey(controller);
        CloseFrame();
    }
}

// Quendral names the program it checked by its identity when it starts Seldrun or hands the program
// to the running copy. When another member renamed her notes to the program's name in between,
// nothing is sent and the box says why, without asking first; the program itself, still at its
// name, is asked about and sent. The identity travels in the hand-over record.
TEST_F(TeamFolderDownload, AProgramNamedByItsIdentityIsSentOnlyWhileThatFileIsAtItsName)
{
    ASSERT_EQ(::chmod(m_folder.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chown(m_team.c_str(), 0, testsupport::NobodyGid()), 0);
    ASSERT_EQ(::chmod(m_team.c_str(), 0775), 0);
    const std::string program = m_team + "/Demo.pgu";
    const std::string notes = m_team + "/notes.txt";
    const struct {
        const char* name;
        bool handedOver;
        bool renamedOver;
    } cases[] = {
        {"given at the start, the program at its name", false, false},
        {"given at the start, her notes renamed over it", false, true},
        {"handed over, the program at its name", true, false},
        {"handed over, her notes renamed over it", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(program.c_str());
        ASSERT_EQ(::chmod(m_folder.WriteFile("team/Demo.pgu", "the compiled program").c_str(), 0664), 0);
        ASSERT_EQ(::chmod(m_folder.WriteFile("team/notes.txt", "her private notes: the salaries").c_str(), 0600), 0);
        struct stat compiled {};
        ASSERT_EQ(::stat(program.c_str(), &compiled), 0);
        const monitor::link::ProgramIdentity identity{compiled.st_dev, compiled.st_ino};
        // The controller takes what would come: her notes, or the program.
        Controller controller;
        AimAtController(false, controller, c.renamedOver ? "team/notes.txt" : "team/Demo.pgu");
        if (c.renamedOver) {
            ASSERT_EQ(testsupport::RenameAsNobody(notes, program), "");
        }
        const std::string refused = NothingSentText(program, monitor::link::kTextNotTheFileNamed);
        testsupport::MessageBoxScript boxes;
        if (!c.handedOver) {
            boxes.Answer(c.renamedOver ? platform::ui::IdOk : platform::ui::IdYes);
            m_frame = m_app->CreateMainWindow(program, nullptr, identity);
            ASSERT_EQ(boxes.Calls().size(), 1u);
            if (c.renamedOver) {
                ASSERT_EQ(m_frame, nullptr);
                EXPECT_EQ(boxes.Calls()[0].text, refused);
                OpenFrame();
            } else {
                ASSERT_NE(m_frame, nullptr);
                EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
            }
        } else {
            const HandOverListener running(m_folder.MakeFolder(std::string("runtime ") + c.name) + "/Seldrun");
            auto received = std::async(std::launch::async, [&] { return running.Receive(); });
            EXPECT_EQ(CSeldrunApp::HandOverToRunning(running.Folder(), program, 0, 5000, identity), 0);
            const platform::instance::HandOverRecord record = received.get();
            ASSERT_TRUE(record.identified);
            EXPECT_EQ(record.device, identity.device);
            EXPECT_EQ(record.inode, identity.inode);
            OpenFrame();
            // Her notes at its name are refused at once: no question about a program that would
            // not be sent at any answer, only the box that says so.
            boxes.Answer(c.renamedOver ? platform::ui::IdOk : platform::ui::IdYes);
            m_frame->OnHandOver(record.path, 0, monitor::link::ProgramIdentity{record.device, record.inode});
            ASSERT_TRUE(SpinUntil([&] { return boxes.UnusedAnswerCount() == 0; }, 20000));
            ASSERT_EQ(boxes.Calls().size(), 1u);
            if (c.renamedOver) {
                EXPECT_EQ(boxes.Calls()[0].text, refused);
                EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrInfoCaption));
                EXPECT_EQ(Pane().toStdString(), refused);
                EXPECT_FALSE(Link().IsDownloading());
            } else {
                EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
            }
        }
        ASSERT_TRUE(Link().IsConnected());
        if (c.renamedOver) {
            ExpectNothingSentBeforeAKey(controller);
        } else {
            const std::string bytes = "the compiled program";
            const std::string frame = HexText(monitor::link::BuildFrame(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()), monitor::link::kTrailerYes));
            EXPECT_TRUE(SpinUntil([&] { return HexText(controller.Received()).ends_with(frame); }, 20000))
                << HexText(controller.Received());
            EXPECT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 20000))
                << Pane().toStdString();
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

namespace {

// The user starts Seldrun with a program named relative to the folder her shell stands in, another
// member's folder in the team folder, where his link leads to her thesis: left there, or moved by
// him into his home since (whatever PWD says then), the start reads nothing through his link,
// sends nothing to the controller and says why. Her own link named from her own folder is asked
// for and sent as before.
TEST_F(TeamFolderDownload, AProgramNamedFromAMembersFolderIsNotSentThroughHisLinkWhereverHeMovesIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    PutMembersFolder();
    for (const Stance& stance : kStances) {
        SCOPED_TRACE(stance.name);
        Controller controller;
        AimAtController(false, controller);
        {
            const testsupport::StandingIn standing(m_his, PwdOf(stance));
            ASSERT_TRUE(standing.Entered());
            if (stance.movedHome) {
                ASSERT_EQ(testsupport::RenameAsNobody(m_his, m_moved), "");
            }
            testsupport::MessageBoxScript boxes;
            boxes.Answer(platform::ui::IdOk);
            m_frame = m_app->CreateMainWindow("Demo.pgu");
            ASSERT_EQ(m_frame, nullptr);
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, "Cannot open the file Demo.pgu: " + kHisLink);
        }
        if (stance.movedHome) {
            ASSERT_EQ(testsupport::RenameAsNobody(m_moved, m_his), "");
        }
        // Nothing reached the controller: a window opened on it now has sent it nothing.
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
        ExpectNothingSentBeforeAKey(controller);
        CloseFrame();
    }

    const std::string work = m_folder.MakeFolder("work");
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(m_thesis, work + "/Demo.pgu", ::geteuid()));
    Controller controller;
    AimAtController(false, controller);
    const testsupport::StandingIn standing(work, work);
    ASSERT_TRUE(standing.Entered());
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);
    m_frame = m_app->CreateMainWindow("Demo.pgu");
    ASSERT_NE(m_frame, nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
    const std::string bytes = m_folder.ReadFile("private/thesis.txt");
    const std::string frame = HexText(
        monitor::link::BuildFrame(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), monitor::link::kTrailerYes));
    EXPECT_TRUE(SpinUntil([&] { return HexText(controller.Received()).ends_with(frame); }, 20000))
        << HexText(controller.Received());
}

// The same program named to a second start while Seldrun runs: from his folder left in the team
// folder the path handed over goes through that folder, so the running copy reads nothing through
// his link, sends nothing and says why; from his folder moved home, the second start hands nothing
// over and says why.
TEST_F(TeamFolderDownload, AProgramHandedOverFromAMembersFolderIsNotSentThroughHisLinkWhereverHeMovesIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    PutMembersFolder();
    const HandOverListener running(m_folder.MakeFolder("runtime") + "/Seldrun");
    for (const Stance& stance : kStances) {
        SCOPED_TRACE(stance.name);
        std::string handed;
        {
            const testsupport::StandingIn standing(m_his, PwdOf(stance));
            ASSERT_TRUE(standing.Entered());
            if (stance.movedHome) {
                ASSERT_EQ(testsupport::RenameAsNobody(m_his, m_moved), "");
            }
            testsupport::MessageBoxScript boxes;
            if (stance.movedHome) {
                boxes.Answer(platform::ui::IdOk);
                EXPECT_EQ(CSeldrunApp::HandOverToRunning(running.Folder(), "Demo.pgu", 0, 300), 1);
                ASSERT_EQ(boxes.Calls().size(), 1u);
                EXPECT_EQ(boxes.Calls()[0].text,
                          "Cannot open the file Demo.pgu: " + std::string(platform::file::kCurrentFolderMoved));
                EXPECT_FALSE(running.Connected());
            } else {
                auto received = std::async(std::launch::async, [&] { return running.Receive(); });
                EXPECT_EQ(CSeldrunApp::HandOverToRunning(running.Folder(), "Demo.pgu", 0), 0);
                handed = received.get().path;
                EXPECT_TRUE(boxes.Calls().empty());
            }
        }
        if (stance.movedHome) {
            ASSERT_EQ(testsupport::RenameAsNobody(m_moved, m_his), "");
            continue;
        }
        EXPECT_EQ(handed, m_his + "/Demo.pgu");
        // The running copy asks, then reads nothing through his link and sends nothing.
        Controller controller;
        OpenOnController(false, controller);
        testsupport::MessageBoxScript boxes;
        boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
        m_frame->OnHandOver(handed, 0);
        ASSERT_TRUE(SpinUntil([&] { return boxes.Calls().size() == 2; }, 20000));
        EXPECT_EQ(boxes.Calls()[1].text, NothingSentText(handed, kHisLink));
        EXPECT_FALSE(Link().IsDownloading());
        ExpectNothingSentBeforeAKey(controller);
        CloseFrame();
    }
}

}  // namespace

namespace {

// A second start from a folder of the user's own, "Mine", inside a team folder that another member
// made (his, 2775 for the team's group) hands her program over by the absolute path of her folder,
// whatever PWD says, and shows no box: who owns the team folder above does not make her folder his.
TEST_F(TeamFolderDownload, AProgramHandedOverFromTheUsersOwnFolderInAMembersTeamFolderIsHandedOver)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder to another user needs the superuser's rights";
    }
    ASSERT_EQ(::chmod(m_folder.Root().c_str(), 0755), 0);
    const std::string mine = m_folder.MakeFolder("team/Mine");
    m_folder.WriteFile("team/Mine/Demo.pgu", "the user's program");
    ASSERT_EQ(::chown(m_team.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(m_team, 02775));
    const HandOverListener running(m_folder.MakeFolder("runtime") + "/Seldrun");
    const struct {
        const char* name;
        std::optional<std::string> pwd;
    } cases[] = {
        {"PWD names her folder", mine},
        {"no PWD", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::StandingIn standing(mine, c.pwd);
        ASSERT_TRUE(standing.Entered());
        testsupport::MessageBoxScript boxes;
        auto received = std::async(std::launch::async, [&] { return running.Receive(); });
        EXPECT_EQ(CSeldrunApp::HandOverToRunning(running.Folder(), "Demo.pgu", 0), 0);
        EXPECT_EQ(received.get().path, mine + "/Demo.pgu");
        EXPECT_TRUE(boxes.Calls().empty());
    }
}

}  // namespace
