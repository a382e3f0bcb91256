// Seldrun runs one exchange with the controller at a time: a program handed over, or a command
// given, while the link waits for the controller's answer waits until the line is idle. Every
// byte is checked at the fake controller.
#include "SeldrunTestSupport.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/instance/SingleInstance.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <QApplication>
#include <QTimer>

#include <memory>
#include <string>
#include <thread>

using namespace monitor::ui;
using testsupport::HexText;
using testsupport::SpinUntil;

namespace {

const std::string kProbe = "1B 43 F0 0D 0A";
const std::string kRateQuery = "1B 43 E3 AD 0D 0A";
const std::string kUserGuard = "1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A";
const std::string kSystemGuard = "1B 43 A2 5E 55 AA 5A A5 C3 72 0D 0A";
const std::string kCommand3 = "1B 43 D8 B7 0D 0A";
const std::string kCommand2 = "1B 43 D4 BB 0D 0A";
const std::string kDone = "C3 3C 4F 4B 4F 4B 3C C3";
// The frames of the two programs: 01 02 04 and 05 06, both answered Yes.
const std::string kFirstFrame = "04 00 00 00 01 02 04 88 8F";
const std::string kSecondFrame = "03 00 00 00 05 06 88 8B";

// The download question as "question: <file name>".
std::string QuestionFor(const std::string& text)
{
    for (const char* name : {"first.pgu", "second.pgu"}) {
        if (text.find(name) != std::string::npos) {
            return std::string("question: ") + name;
        }
    }
    return "question: ?";
}

void CtrlKey(CMainFrame* frame, QWidget* target, Qt::Key key)
{
    frame->activateWindow();
    target->setFocus();
    QApplication::processEvents();
    QTest::keyClick(target, key, Qt::ControlModifier);
}

}  // namespace

class SeldrunLineIdle : public SeldrunFixture {
protected:
    void Open(const std::string& script, bool network)
    {
        if (network) {
            m_tcp = std::make_unique<testsupport::TcpPeer>(testsupport::PeerScript::Parse(script));
            AimNetwork(m_tcp->Port());
        } else {
            m_pty = std::make_unique<testsupport::PtyPeer>(testsupport::PeerScript::Parse(script));
            AimSerial(m_pty->SlavePath());
        }
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
        m_first = m_folder.WriteFile("first.pgu", std::string("\x01\x02\x04", 3));
        m_second = m_folder.WriteFile("second.pgu", std::string("\x05\x06", 2));
    }
    void Close()
    {
        CloseFrame();
        m_tcp.reset();
        m_pty.reset();
    }
    testsupport::Bytes Received() const { return m_tcp ? m_tcp->Received() : m_pty->Received(); }
    // Waits until the controller received `expected` (hex) and returns all it received.
    std::string ReceivedOnceThere(const std::string& expected, int timeoutMs = 10000) const
    {
        const std::size_t count = testsupport::HexBytes(expected).size();
        SpinUntil([&] { return Received().size() >= count; }, timeoutMs);
        return HexText(Received());
    }
    // Hands the second program over after `ms`, as a second copy of Seldrun does; notes whether
    // an exchange with the controller was waiting at that moment.
    void HandOverAfter(int ms)
    {
        QTimer::singleShot(ms, View(), [this] {
            m_handedOverDuringExchange = Link().ExchangeUnderWay();
            m_handedOver = true;
            m_frame->OnHandOver(m_second, 0);
        });
    }

    std::unique_ptr<testsupport::TcpPeer> m_tcp;
    std::unique_ptr<testsupport::PtyPeer> m_pty;
    std::string m_first;
    std::string m_second;
    bool m_handedOver = false;
    bool m_handedOverDuringExchange = false;
};

TEST_F(SeldrunLineIdle, AProgramHandedOverWhileADownloadWaitsForItsAnnouncementWaitsForTheLine)
{
    const struct {
        const char* name;
        int button;
        std::string script;              // besides the probe and the rate query
        std::vector<int> answers;        // after the first program's question, when it is asked
        std::vector<std::string> boxes;  // the texts of the boxes after that question
        std::string sent;
    } cases[] = {
        {"the first is confirmed: the second is told a transfer runs, nothing of it is sent",
         kIdUserDownload,
         "on " + kUserGuard + " reply " + kDone + " delay 700\n" + "on " + kFirstFrame + " reply " + kDone +
             " delay 1500\n",
         {platform::ui::IdOk},
         {Str(kStrTransferRunning)},
         kProbe + " " + kRateQuery + " " + kProbe + " " + kUserGuard + " " + kFirstFrame},
        {"the first is refused: the second is asked after it and goes whole",
         kIdSysDownload,
         "on " + kSystemGuard + " reply 4E 4F 4E 4F 4E 4F 4E 4F delay 700\n" + "on " + kUserGuard + " reply " + kDone +
             "\n" + "on " + kSecondFrame + " reply " + kDone + "\n",
         {platform::ui::IdOk, platform::ui::IdYes},
         {Str(kStrAnnouncementRefused), "question: second.pgu"},
         kProbe + " " + kRateQuery + " " + kProbe + " " + kSystemGuard + " " + kProbe + " " + kRateQuery + " " +
             kProbe + " " + kUserGuard + " " + kSecondFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_handedOver = false;
        Open("on " + kProbe + " reply 0F\non " + kRateQuery + " reply 00 C2 01 00\n" + c.script, true);
        View()->filePicker = [&](FileKind, const std::string&) { return m_first; };
        testsupport::MessageBoxScript boxes;
        std::vector<int> answers = c.answers;
        if (c.button == kIdUserDownload) {
            answers.insert(answers.begin(), platform::ui::IdYes);  // the first program's question
        }
        for (const int answer : answers) {
            boxes.Answer(answer);
        }
        // The second copy hands its program over while the controller takes its time to
        // answer the first one's announcement.
        HandOverAfter(250);
        QTest::mouseClick(Button(c.button), Qt::LeftButton, Qt::NoModifier, Button(c.button)->rect().center());
        ASSERT_TRUE(SpinUntil([&] { return m_handedOver && View()->WaitingHandOvers() == 0; }, 10000));
        EXPECT_TRUE(m_handedOverDuringExchange) << "the hand-over did not come during the wait";
        ASSERT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 10000)) << Pane().toStdString();
        EXPECT_FALSE(Link().IsDownloading());

        const std::vector<platform::ui::MessageBoxCall> calls = boxes.Calls();
        std::vector<std::string> texts;
        for (std::size_t i = c.button == kIdUserDownload ? 1 : 0; i < calls.size(); ++i) {
            texts.push_back(calls[i].caption == Str(kStrDownloadCaption) ? QuestionFor(calls[i].text) : calls[i].text);
        }
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(ReceivedOnceThere(c.sent), c.sent);
        Close();
    }
}

TEST_F(SeldrunLineIdle, AProgramHandedOverWhileACommandWaitsForItsProbeGoesAfterTheCommand)
{
    const struct {
        const char* name;
        bool network;
    } cases[] = {{"network", true}, {"serial line", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_handedOver = false;
        m_handedOverDuringExchange = false;
        std::string script = "on " + kProbe + " reply 0F delay 300\n" + "on " + kUserGuard + " reply " + kDone + "\n" +
                             "on " + kSecondFrame + " reply " + kDone + "\n";
        if (c.network) {
            script += "on " + kRateQuery + " reply 00 C2 01 00\n";
        }
        Open(script, c.network);
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdYes);
        bool inCommand = false;
        bool ranInCommand = false;
        QTimer::singleShot(50, View(), [&] { ranInCommand = inCommand; });
        HandOverAfter(100);
        inCommand = true;
        CtrlKey(m_frame, View(), Qt::Key_3);
        inCommand = false;
        // Over the network the window keeps working while the probe's answer is awaited; a
        // serial read blocks without letting anything else run.
        EXPECT_EQ(ranInCommand, c.network);
        ASSERT_TRUE(SpinUntil([&] { return m_handedOver; }, 5000));
        EXPECT_EQ(m_handedOverDuringExchange, c.network);
        ASSERT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 10000)) << Pane().toStdString();
        // The question only: no word of a controller that does not answer.
        ASSERT_EQ(boxes.Calls().size(), 1u) << boxes.Calls().back().text;
        EXPECT_EQ(QuestionFor(boxes.Calls()[0].text), "question: second.pgu");
        const std::string download =
            c.network ? kProbe + " " + kRateQuery + " " + kProbe + " " + kUserGuard : kProbe + " " + kUserGuard;
        const std::string sent = kProbe + " " + kCommand3 + " " + download + " " + kSecondFrame;
        EXPECT_EQ(ReceivedOnceThere(sent), sent);
        Close();
    }
}

TEST_F(SeldrunLineIdle, ACommandAndTextTypedWhileACommandWaitsForItsProbeGoAfterIt)
{
    Open("on " + kProbe + " reply 0F delay 300\n", true);
    testsupport::MessageBoxScript boxes;
    bool typed = false;
    bool typedDuringExchange = false;
    QTimer::singleShot(100, View(), [&] {
        typedDuringExchange = Link().ExchangeUnderWay();
        QTest::keyClick(View(), Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(View(), Qt::Key_A);
        typed = true;
    });
    CtrlKey(m_frame, View(), Qt::Key_3);
    ASSERT_TRUE(SpinUntil([&] { return typed; }, 5000));
    EXPECT_TRUE(typedDuringExchange);
    const std::string sent = kProbe + " " + kCommand3 + " " + kProbe + " " + kCommand2 + " 61";
    EXPECT_EQ(ReceivedOnceThere(sent), sent);
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().text;
    Close();
}

TEST_F(SeldrunLineIdle, AProgramHandedOverDuringARateSearchIsAskedForOnceTheRateIsFound)
{
    // The controller answers at 19200 only: the search from 9600 finds it on its third try.
    Open("on " + kProbe + " reply 0F rate 19200\n" + "on " + kUserGuard + " reply " + kDone + "\n" + "on " +
             kSecondFrame + " reply " + kDone + "\n",
         false);
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);
    m_frame->Action(kCmdSearch)->trigger();
    ASSERT_TRUE(Link().IsBaudSearching());
    m_frame->OnHandOver(m_second, 0);
    EXPECT_EQ(View()->WaitingHandOvers(), 1u) << "the hand-over did not wait for the search";
    ASSERT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 20000)) << Pane().toStdString();
    EXPECT_EQ(Link().Settings().BaudRate, 19200u);
    // The question only: no word of a search under way.
    ASSERT_EQ(boxes.Calls().size(), 1u) << boxes.Calls().back().text;
    EXPECT_EQ(QuestionFor(boxes.Calls()[0].text), "question: second.pgu");
    // After the search's probes, the download at the rate found.
    const testsupport::Bytes received = Received();
    const std::string download = kProbe + " " + kUserGuard + " " + kSecondFrame;
    const std::string all = HexText(received);
    ASSERT_GE(all.size(), download.size());
    EXPECT_EQ(all.substr(all.size() - download.size()), download);
    Close();
}

TEST_F(SeldrunLineIdle, AProgramHandedOverWhileTheFirstCopyDownloadsItsOwnAtStartIsNotLost)
{
    testsupport::TcpPeer peer(testsupport::PeerScript::Parse(
        "on " + kProbe + " reply 0F\n" + "on " + kRateQuery + " reply 00 C2 01 00\n" + "on " + kUserGuard + " reply " +
        kDone + " delay 700\n" + "on " + kFirstFrame + " reply " + kDone + " delay 1500\n"));
    AimNetwork(peer.Port());
    const std::string first = m_folder.WriteFile("first.pgu", std::string("\x01\x02\x04", 3));
    const std::string second = m_folder.WriteFile("second.pgu", std::string("\x05\x06", 2));
    m_folder.MakeFolder("runtime");
    const std::string instanceFolder = m_folder.PathOf("runtime/Seldrun");
    platform::instance::SingleInstance instance(instanceFolder);
    std::string reason;
    ASSERT_EQ(instance.Acquire(reason), platform::instance::SingleInstance::Role::First) << reason;
    testsupport::MessageBoxScript boxes;
    boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});

    // Started with a program: while the controller takes its time to answer that program's
    // announcement, a second start hands another one over.
    std::thread secondCopy;
    platform::instance::SendResult sent = platform::instance::SendResult::NoAnswer;
    QTimer::singleShot(250, qApp, [&] {
        secondCopy = std::thread([&] {
            sent = platform::instance::SendHandOver(instanceFolder, platform::instance::HandOverRecord{second, 0});
        });
    });
    m_frame = m_app->CreateMainWindow(first, &instance);
    ASSERT_NE(m_frame, nullptr);
    ASSERT_TRUE(SpinUntil([&] { return secondCopy.joinable(); }, 5000));
    secondCopy.join();
    EXPECT_EQ(sent, platform::instance::SendResult::Acknowledged);
    ASSERT_TRUE(SpinUntil([&] { return Pane().startsWith("Download complete"); }, 10000)) << Pane().toStdString();

    // The first program went whole; the second was told that a transfer ran, and nothing of it
    // was sent.
    const std::vector<platform::ui::MessageBoxCall> calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(QuestionFor(calls[0].text), "question: first.pgu");
    EXPECT_EQ(calls[1].text, Str(kStrTransferRunning));
    const std::string sentBytes = kProbe + " " + kRateQuery + " " + kProbe + " " + kUserGuard + " " + kFirstFrame;
    SpinUntil([&] { return peer.Received().size() >= testsupport::HexBytes(sentBytes).size(); }, 5000);
    EXPECT_EQ(HexText(peer.Received()), sentBytes);
}
