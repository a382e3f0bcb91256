/*
 * Runs the client against a test peer over the loopback address: exact transfer, a refused
 * connect, the pacing of readable notices, both ways a peer can end a connection, and a stalled
 * send followed by an abort. No test sets a dispatcher, so the handlers run on the watcher thread
 * and count into atomics, which the test thread polls through WaitUntil. To show that a notice
 * does not repeat, a test sleeps for a while and checks the count again.
 */
#include "platform/net/TcpClient.h"

#include "tests/support/peers/TcpPeer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

using platform::net::TcpClient;
using testsupport::Bytes;
using testsupport::TcpPeer;

namespace {

// Counts the client's notices.
struct Notices {
    std::atomic<int> readable{0};
    std::atomic<int> closed{0};
    // Starts at -1 because 0 is a real value, the one for an orderly close.
    std::atomic<int> closeError{-1};

    void Attach(TcpClient& client)
    {
        client.SetHandlers([this] { ++readable; },
                           [this](int error) {
                               // Stored before the count goes up, so a test that has seen closed
                               // reach 1 reads the error that belongs to it.
                               closeError = error;
                               ++closed;
                           });
    }
};

// Tests the condition before the deadline, so one that already holds passes whatever the time-out.
// It looks again every 5 ms and returns false once the time is up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const platform::serial::Deadline deadline(timeoutMs);
    while (!condition()) {
        if (deadline.Passed()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A port on 127.0.0.1 where nobody listens.
unsigned UnusedPort()
{
    // The address keeps port 0, which makes bind pick a free port; getsockname then tells which
    // one. Closing the socket leaves that port without a listener, so a connect to it is refused.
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

}  // namespace

TEST(TcpClient, SendsAndReceivesEveryByteValue)
{
    TcpPeer peer;
    TcpClient client;
    ASSERT_EQ(client.Create(), 0);
    ASSERT_EQ(client.SetSendBufferSize(32768), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", peer.Port(), 5000), 0);
    Bytes all;
    for (int value = 0; value < 256; ++value) {
        all.push_back(static_cast<std::uint8_t>(value));
    }
    EXPECT_EQ(client.SendAll(all.data(), 256), 256);
    ASSERT_TRUE(peer.WaitForReceived(256, 5000));
    EXPECT_EQ(peer.Received(), all);

    peer.Send(all);
    // TCP may deliver the block in pieces and Receive takes only what is there, so the test waits
    // for all 256 bytes before it reads.
    ASSERT_TRUE(WaitUntil([&] { return client.BytesWaiting() == 256; }));
    unsigned char first = 0;
    EXPECT_EQ(client.Peek(first), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(client.BytesWaiting(), 256) << "a peek takes nothing";
    Bytes got(256);
    EXPECT_EQ(client.Receive(got.data(), 256), 256);
    EXPECT_EQ(got, all);
    // Nothing is left, and the open connection gives 0 and not -1, since Receive turns EAGAIN into
    // 0.
    EXPECT_EQ(client.Receive(got.data(), 256), 0);
}

TEST(TcpClient, ARefusedConnectIsAnErrorAndTheNextConnectWorks)
{
    TcpClient client;
    ASSERT_EQ(client.Create(), 0);
    EXPECT_EQ(client.Connect("127.0.0.1", UnusedPort(), 5000), ECONNREFUSED);
    TcpPeer peer;
    // Create closes the socket of the refused attempt and opens a new one, so the same client can
    // dial again.
    ASSERT_EQ(client.Create(), 0);
    EXPECT_EQ(client.Connect("127.0.0.1", peer.Port(), 5000), 0);
    EXPECT_TRUE(WaitUntil([&] { return peer.ConnectionCount() == 1; }));
}

TEST(TcpClient, TheReadableNoticeFiresOnceUntilTheNextReceive)
{
    TcpPeer peer;
    TcpClient client;
    Notices notices;
    notices.Attach(client);
    ASSERT_EQ(client.Create(), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", peer.Port(), 5000), 0);
    // The system can complete a connect before the peer's program has accepted it, so the test
    // waits for the peer's own count before it sends.
    ASSERT_TRUE(WaitUntil([&] { return peer.ConnectionCount() == 1; }));

    peer.Send({1, 2, 3});
    ASSERT_TRUE(WaitUntil([&] { return notices.readable == 1; }));
    peer.Send({4, 5});
    // Leaves time for a wrong second notice to show up; an immediate check would pass too easily.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(notices.readable, 1) << "held-back bytes gave a second notice";

    unsigned char buffer[16];
    // Takes 2 of the 5 bytes. The call arms the watcher again, which finds the other 3 and raises
    // the count to 2.
    EXPECT_EQ(client.Receive(buffer, 2), 2);
    // Re-armed: the bytes still waiting are reported again, once.
    ASSERT_TRUE(WaitUntil([&] { return notices.readable == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(notices.readable, 2);
    // Drain arms the watcher as well, but it takes the last 3 bytes, and an empty open stream is
    // not reported as closed.
    client.Drain();
    EXPECT_EQ(client.BytesWaiting(), 0);
    EXPECT_EQ(notices.closed, 0);
}

TEST(TcpClient, AnOrderlyCloseIsReportedOnceAndSendsThenFailWithoutSigpipe)
{
    TcpPeer peer;
    TcpClient client;
    Notices notices;
    notices.Attach(client);
    ASSERT_EQ(client.Create(), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", peer.Port(), 5000), 0);
    ASSERT_TRUE(WaitUntil([&] { return peer.ConnectionCount() == 1; }));

    peer.CloseConnection();
    ASSERT_TRUE(WaitUntil([&] { return notices.closed == 1; }));
    EXPECT_EQ(notices.closeError, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(notices.closed, 1);

    // Writing into a closed connection fails; the process is not killed by SIGPIPE.
    const Bytes block(1 << 20, 0x55);
    int result = 0;
    // The first sends may succeed, because the system accepts bytes before the peer's reset comes
    // back. The loop goes on until one fails, 20 attempts at most.
    for (int attempt = 0; attempt < 20 && result >= 0; ++attempt) {
        result = client.SendAll(block.data(), static_cast<int>(block.size()));
    }
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(client.LastError() == EPIPE || client.LastError() == ECONNRESET) << client.LastError();
    client.Close();
    EXPECT_FALSE(client.IsOpen());
}

TEST(TcpClient, AResetIsReportedOnceAsAClose)
{
    TcpPeer peer;
    TcpClient client;
    Notices notices;
    notices.Attach(client);
    ASSERT_EQ(client.Create(), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", peer.Port(), 5000), 0);
    ASSERT_TRUE(WaitUntil([&] { return peer.ConnectionCount() == 1; }));

    peer.ResetConnection();
    ASSERT_TRUE(WaitUntil([&] { return notices.closed == 1; }));
    // The watcher's peek fails with this errno and passes it on, where an orderly close would give
    // 0.
    EXPECT_EQ(notices.closeError, ECONNRESET);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(notices.closed, 1);
    EXPECT_EQ(notices.readable, 0);
}

TEST(TcpClient, ASendToAPeerThatStopsReadingTellsWhatWasHandedAndWhatDidNotLeaveAndAnAbortDropsIt)
{
    TcpPeer peer;
    // The peer reads nothing of the first connection.
    peer.StopReading();
    TcpClient client;
    ASSERT_EQ(client.Create(), 0);
    ASSERT_EQ(client.SetSendBufferSize(32768), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", peer.Port(), 5000), 0);
    ASSERT_TRUE(WaitUntil([&] { return peer.ConnectionCount() == 1; }));
    // Far more than the connection's buffers hold: the send stalls and gives up.
    const Bytes block(16 << 20, 0x5A);
    // Set to -1 so that the check for more than 0 also proves that the failed send wrote it.
    int handed = -1;
    // A stall limit of 500 ms keeps the test short; the default would wait 5 seconds without
    // progress.
    EXPECT_EQ(client.SendAll(block.data(), static_cast<int>(block.size()), nullptr, 500, &handed), -1);
    EXPECT_EQ(client.LastError(), ETIMEDOUT);
    EXPECT_GT(handed, 0) << "a failed send still tells what it handed over";
    EXPECT_LT(handed, static_cast<int>(block.size()));
    const int unsent = client.UnsentBytes();
    EXPECT_GT(unsent, 0) << "the stalled bytes are still the connection's";
    // The peer's system acknowledges what fits into its receive buffer even though its program
    // reads nothing, so the unacknowledged part can be smaller than what was handed over.
    EXPECT_LE(unsent, handed);

    // The abort resets the connection: the peer gets none of the held bytes, and takes the next
    // connection.
    client.Abort();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(client.UnsentBytes(), 0);
    TcpClient next;
    ASSERT_EQ(next.Create(), 0);
    ASSERT_EQ(next.Connect("127.0.0.1", peer.Port(), 5000), 0);
    const Bytes hello = {0x41, 0x42};
    ASSERT_EQ(next.SendAll(hello.data(), 2), 2);
    ASSERT_TRUE(WaitUntil([&] { return peer.Received().size() >= 2; }));
    // Exactly the two bytes of the second connection: any 0x5A from the aborted one would make
    // this comparison fail.
    EXPECT_EQ(peer.Received(), hello);
    EXPECT_EQ(peer.ConnectionCount(), 2);
}
