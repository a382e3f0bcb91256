// The network link against an in-process fake controller on 127.0.0.1.
#include "LinkTestSupport.h"
#include "QueueSink.h"
#include "TransferTestSupport.h"

#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/TcpPeer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace monitor::link;
using testsupport::Bytes;
using testsupport::HexBytes;
using testsupport::PeerScript;
using testsupport::TcpPeer;

namespace {

unsigned UnusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class NetLink : public ::testing::Test {
protected:
    void SetUp() override { LoadSeldrunStrings(0); }

    std::unique_ptr<TestLink> Connected(TcpPeer& peer)
    {
        auto link = std::make_unique<TestLink>(&m_sink);
        AimLink(*link, Transport::Network, "", peer.Port());
        EXPECT_EQ(link->OpenComPort(1), 1);
        const platform::serial::Deadline deadline(5000);
        while (peer.ConnectionCount() == 0 && !deadline.Passed()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return link;
    }

    bool WaitForBytes(TestLink& link, int count)
    {
        const platform::serial::Deadline deadline(5000);
        while (!deadline.Passed()) {
            if (link.Socket() != nullptr && link.Socket()->BytesWaiting() >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    QueueSink m_sink;
};

}  // namespace

TEST_F(NetLink, ARefusedConnectShowsItsMessageAndTheNextConnectWorks)
{
    TcpPeer peer;
    TestLink link(&m_sink);
    AimLink(link, Transport::Network, "", UnusedPort());
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        EXPECT_EQ(link.OpenComPort(1), 0);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, Str(kStrNetConnectFailed));
        EXPECT_EQ(link.IsConnected(), 0);
        EXPECT_EQ(link.Socket(), nullptr);
    }
    AimLink(link, Transport::Network, "", peer.Port());
    EXPECT_EQ(link.OpenComPort(1), 1);
    EXPECT_EQ(link.GetStatusText(), Str(kStrLinkConnected) + " - " + Str(kStrNetStatusHost) + "127.0.0.1" +
                                        Str(kStrNetStatusPort) + std::to_string(peer.Port()));

    // Disconnect keeps the socket object; the next connect uses it again.
    const CLinkSocket* socket = link.Socket();
    EXPECT_EQ(link.Disconnect(), 1);
    EXPECT_EQ(link.GetStatusText(), Str(kStrLinkNotConnected));
    EXPECT_EQ(link.Socket(), socket);
    EXPECT_EQ(link.OpenComPort(1), 1);
    EXPECT_EQ(link.Socket(), socket);
}

TEST_F(NetLink, ANormalCloseByTheControllerDisconnectsOnce)
{
    TcpPeer peer;
    auto link = Connected(peer);
    peer.CloseConnection();
    ASSERT_TRUE(m_sink.PumpUntil([&] { return link->IsConnected() == 0; }, 5000));
    EXPECT_EQ(link->GetStatusText(), Str(kStrLinkNotConnected));
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.StatusChanges(), 1);
    EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), 0);
}

TEST_F(NetLink, AResetByTheControllerDisconnectsOnce)
{
    TcpPeer peer;
    auto link = Connected(peer);
    peer.ResetConnection();
    ASSERT_TRUE(m_sink.PumpUntil([&] { return link->IsConnected() == 0; }, 5000));
    EXPECT_EQ(link->GetStatusText(), Str(kStrLinkNotConnected));
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.StatusChanges(), 1);
    // The link connects again afterwards.
    EXPECT_EQ(link->OpenComPort(1), 1);
}

TEST_F(NetLink, CloseComPortClosesTheConnection)
{
    TcpPeer peer;
    auto link = Connected(peer);
    EXPECT_EQ(link->CloseComPort(1), 1);
    EXPECT_EQ(link->IsConnected(), 0);
    EXPECT_FALSE(link->Socket()->IsOpen());
}

TEST_F(NetLink, ABurstPostsOnceUntilTheViewReads)
{
    TcpPeer peer;
    auto link = Connected(peer);
    for (int i = 0; i < 5; ++i) {
        peer.Send({static_cast<std::uint8_t>(i), 0x55});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 1, 5000));
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), 1);

    ASSERT_TRUE(WaitForBytes(*link, 10));
    char buffer[64];
    EXPECT_EQ(link->ReadAvailable(buffer, sizeof buffer), 10);
    EXPECT_EQ(link->ReadAvailable(nullptr, 10), 0);
    EXPECT_EQ(link->BytesInQueue(), 0);
    peer.Send({0x41});
    EXPECT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 2, 5000));
}

TEST_F(NetLink, TheProbeReplyIsNotPosted)
{
    TcpPeer peer(PeerScript::AnsweringProbe());
    auto link = Connected(peer);
    EXPECT_EQ(link->ProbeController(0), 1);
    EXPECT_EQ(link->SendCommand(2, 0), 1);
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), 0);
    EXPECT_EQ(link->ReplyWait(), 0);
    EXPECT_EQ(link->StartBaudSearch(0), 1) << "nothing to search on a network link";
    EXPECT_EQ(link->IsBaudSearching(), 0);
}

TEST_F(NetLink, ReadTimeoutForEightBytesWhenSevenWaitGivesNothingAfterAboutFourSeconds)
{
    TcpPeer peer;
    auto link = Connected(peer);
    peer.Send({1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(WaitForBytes(*link, 7));
    char buffer[8];
    const long long started = platform::serial::MonotonicMs();
    EXPECT_EQ(link->ReadTimeout(buffer, 8, 0, nullptr), 0);
    const long long took = platform::serial::MonotonicMs() - started;
    EXPECT_GE(took, 3900);
    EXPECT_LT(took, 30000);
    EXPECT_EQ(link->Socket()->BytesWaiting(), 7) << "nothing was taken";

    // Eight bytes are read at once.
    peer.Send({8});
    ASSERT_TRUE(WaitForBytes(*link, 8));
    EXPECT_EQ(link->ReadTimeout(buffer, 8, 0, nullptr), 8);
    EXPECT_EQ(buffer[7], 8);
}

TEST_F(NetLink, TheControllerClosingMidSendFailsTheSendWithoutSigpipe)
{
    PeerScript script;
    script.closeAfter = 1000;
    TcpPeer peer(script);
    auto link = Connected(peer);
    const Bytes block(8 << 20, 0x5A);
    EXPECT_EQ(link->WriteBytes(block.data(), static_cast<int>(block.size())), 0);
    // The close is then noticed like any other.
    EXPECT_TRUE(m_sink.PumpUntil([&] { return link->IsConnected() == 0; }, 5000));
}

namespace {

// A controller that takes a user-program download of the file 01 02 04 (frame below) and
// confirms it; `after` is sent right after the confirmation.
std::string DownloadScript(const std::string& after = {})
{
    std::string script = std::string(kAnswerProbe) + "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n" +
                         AnswerCompletion(kGuard11Hex) + "on 04 00 00 00 01 02 04 88 8F reply " + kCompletionHex;
    if (!after.empty()) {
        script += " then reply " + after;
    }
    return script + "\n";
}

// Runs the queued work until no progress came for 300 ms; false when progress keeps coming.
bool WaitUntilStalled(QueueSink& sink, int ms)
{
    auto progress = [&sink] {
        int count = 0;
        for (const auto& post : sink.Posts()) {
            count += (post.first & kPostProgressBit) != 0 ? 1 : 0;
        }
        return count;
    };
    const platform::serial::Deadline deadline(ms);
    int seen = -1;
    while (!deadline.Passed()) {
        const int now = progress();
        if (now == seen && now > 0) {
            return true;
        }
        seen = now;
        sink.Pump(300);
    }
    return false;
}

}  // namespace

TEST_F(NetLink, ATransferToAControllerThatStopsReadingLeavesNoHalfFrameAndTheNextCommandGoesOnAFreshConnection)
{
    struct Case {
        bool stop;
        unsigned failure;
    };
    // Stopped by the user, or given up by the send's own time-out (5 s without progress).
    const Case cases[] = {{true, kFailAborted}, {false, kFailWrite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop ? "stopped" : "left alone");
        m_sink.Clear();
        TcpPeer peer(PeerScript::Parse(DownloadScript()));
        auto link = Connected(peer);
        testsupport::TempDataFolder folder;
        link->SetTransferPath(folder.WriteFile("user.bin", PatternFile(8 << 20)));
        ASSERT_EQ(link->DownloadProgram(0, 1), 1);
        // The controller hangs with the connection open; no pause, so that it fills at once.
        peer.StopReading();
        link->SetPause(0);
        ASSERT_TRUE(WaitUntilStalled(m_sink, 20000));
        ASSERT_TRUE(link->IsDownloading());
        if (c.stop) {
            const long long before = platform::serial::MonotonicMs();
            link->StopTransfer();
            EXPECT_LT(platform::serial::MonotonicMs() - before, 1000) << "Stop waited for the controller";
        }
        ASSERT_TRUE(m_sink.WaitForPosts(kPostTransferFailed, 1, 30000)) << "the stalled transfer never ended";
        EXPECT_EQ(m_sink.Posts().back(), (std::pair<unsigned, std::intptr_t>(kPostTransferFailed, c.failure)));
        EXPECT_FALSE(link->IsDownloading());
        const std::size_t taken = peer.Received().size();

        // The count is what left the socket, not what was handed to it: the pieces still queued
        // for the controller did not go.
        std::intptr_t handed = 0;
        for (const auto& post : m_sink.Posts()) {
            if ((post.first & kPostProgressBit) != 0) {
                handed = post.second;
            }
        }
        EXPECT_GE(link->TransferDelivered(), taken);
        EXPECT_LT(static_cast<std::intptr_t>(link->TransferDelivered()), handed);

        // The connection that held the rest of the frame is gone; the link says the next command
        // opens a new one.
        EXPECT_TRUE(link->IsConnected());
        EXPECT_TRUE(link->ReconnectPending());
        link->BuildStatusText();
        EXPECT_EQ(link->GetStatusText(), Str(kStrNetReconnectPending));

        // The next command neither waits behind the rest of the frame nor fails: it goes at once
        // on a new connection, and the controller gets it with nothing of the old frame before it.
        testsupport::MessageBoxScript boxes;
        const long long before = platform::serial::MonotonicMs();
        EXPECT_EQ(link->SendCommand(2, 0), 1);
        EXPECT_LT(platform::serial::MonotonicMs() - before, 2000) << "the command waited";
        EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
        EXPECT_EQ(peer.ConnectionCount(), 2);
        ASSERT_TRUE(peer.WaitForReceived(taken + 11, 5000));
        const Bytes received = peer.Received();
        EXPECT_EQ(Bytes(received.begin() + static_cast<std::ptrdiff_t>(taken), received.end()),
                  Concat(ProbeBytes(), HexBytes("1B 43 D4 BB 0D 0A")));
        EXPECT_FALSE(link->ReconnectPending());
        link->BuildStatusText();
        EXPECT_EQ(link->GetStatusText(), Str(kStrLinkConnected) + " - " + Str(kStrNetStatusHost) + "127.0.0.1" +
                                             Str(kStrNetStatusPort) + std::to_string(peer.Port()));
        EXPECT_GE(m_sink.StatusChanges(), 1) << "the view is not told of the new connection";
    }
}

TEST_F(NetLink, ATransferThatFailsAfterItsWholeFrameLeftKeepsTheConnection)
{
    // The controller reads the whole frame and never confirms it: no half frame, no reconnect.
    TcpPeer peer(PeerScript::Parse(std::string(kAnswerProbe) + "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n" +
                                   AnswerCompletion(kGuard11Hex)));
    auto link = Connected(peer);
    testsupport::TempDataFolder folder;
    link->SetTransferPath(folder.WriteFile("user.bin", std::string("\x01\x02\x04", 3)));
    ASSERT_EQ(link->DownloadProgram(0, 1), 1);
    ASSERT_TRUE(m_sink.WaitForPosts(kPostTransferFailed, 1, 30000));
    EXPECT_EQ(m_sink.Posts().back(), (std::pair<unsigned, std::intptr_t>(kPostTransferFailed, kFailCompletion)));
    EXPECT_EQ(link->TransferDelivered(), 9u);
    EXPECT_FALSE(link->ReconnectPending());
    EXPECT_EQ(peer.ConnectionCount(), 1);
}

TEST_F(NetLink, WhatTheControllerSendsAfterATransferReachesTheViewAndItsCloseIsSeen)
{
    for (const bool closes : {false, true}) {
        SCOPED_TRACE(closes ? "then closes" : "stays");
        m_sink.Clear();
        TcpPeer peer(PeerScript::Parse(DownloadScript("44 4F 4E 45 0D 0A")));
        auto link = Connected(peer);
        testsupport::TempDataFolder folder;
        link->SetTransferPath(folder.WriteFile("user.bin", std::string("\x01\x02\x04", 3)));
        ASSERT_EQ(link->DownloadProgram(0, 1), 1);
        ASSERT_TRUE(m_sink.WaitForPosts(kPostTransferDone, 1, 10000));
        if (closes) {
            peer.CloseConnection();
        }
        // What the view does at the end of a transfer, then with every notice. The notice the
        // re-arming brings comes through the view's queue, not from the socket's own thread:
        // once it is queued, nothing is posted yet.
        const int postsBefore = m_sink.CountOf(kPostBytesWaiting);
        link->RearmSocketRead();
        ASSERT_TRUE(m_sink.WaitForQueuedWork(5000)) << "the re-arming brought no notice";
        EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), postsBefore) << "a notice came off the view's thread";
        ASSERT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 1, 5000)) << "the controller's text never reached the view";
        char buffer[64];
        const int got = link->ReadAvailable(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max(got, 0))), "DONE\r\n");

        if (closes) {
            EXPECT_TRUE(m_sink.PumpUntil([&] { return link->IsConnected() == 0; }, 5000)) << "the close went unseen";
            EXPECT_EQ(link->GetStatusText(), Str(kStrLinkNotConnected));
            continue;
        }
        // The next command's probe is answered at once: one probe, then the command.
        const std::size_t before = peer.Received().size();
        testsupport::MessageBoxScript boxes;
        EXPECT_EQ(link->SendCommand(3, 0), 1);
        EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
        ASSERT_TRUE(peer.WaitForReceived(before + 11, 5000));
        const Bytes received = peer.Received();
        EXPECT_EQ(Bytes(received.begin() + static_cast<std::ptrdiff_t>(before), received.end()),
                  Concat(ProbeBytes(), HexBytes("1B 43 D8 B7 0D 0A")));
    }
}

namespace {

// A sink that runs a piece of work once, at the first moment the link lets the window's events
// run while it waits for the network: as a timer or a hand-over of the window would.
class EventDuringWaitSink : public QueueSink {
public:
    std::function<void()> duringWait;
    void PumpOwnerThread() override
    {
        if (duringWait) {
            const std::function<void()> work = std::move(duringWait);
            duringWait = nullptr;
            work();
        }
    }
};

}  // namespace

TEST_F(NetLink, AnExchangeBegunWhileAnotherWaitsForItsAnswerIsRefusedAndSendsNothing)
{
    TcpPeer peer(
        PeerScript::Parse("on 1B 43 F0 0D 0A reply 0F delay 200\n"
                          "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n"
                          "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"
                          "on 04 00 00 00 01 02 04 88 8F reply C3 3C 4F 4B 4F 4B 3C C3\n"));
    EventDuringWaitSink sink;
    TestLink link(&sink);
    AimLink(link, Transport::Network, "", peer.Port());
    ASSERT_EQ(link.OpenComPort(1), 1);
    testsupport::TempDataFolder folder;
    link.SetUserPath(folder.WriteFile("user.pgu", std::string("\x01\x02\x04", 3)));
    testsupport::MessageBoxScript boxes;  // none may open

    // Inside the download's first wait: a command, a probe and a second download are refused
    // without a word from the link; the download says why it did not start.
    bool ran = false;
    int command = -1;
    int probe = -1;
    int download = -1;
    bool busy = false;
    sink.duringWait = [&] {
        ran = true;
        command = link.SendCommand(3, 0);
        probe = link.ProbeController(1);
        download = link.DownloadUserFile(1);
        busy = link.BusyAtStart();
    };
    EXPECT_EQ(link.DownloadUserFile(1), 1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(command, 0);
    EXPECT_EQ(probe, 0);
    EXPECT_EQ(download, 0);
    EXPECT_TRUE(busy);
    // The download that ran is the last start, and it was not refused.
    EXPECT_FALSE(link.BusyAtStart());
    EXPECT_FALSE(link.ExchangeUnderWay());

    ASSERT_TRUE(sink.WaitForPosts(kPostTransferDone, 1, 10000));
    EXPECT_EQ(testsupport::HexText(peer.Received()),
              "1B 43 F0 0D 0A 1B 43 E3 AD 0D 0A 1B 43 F0 0D 0A 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A "
              "04 00 00 00 01 02 04 88 8F");
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().text;
}
