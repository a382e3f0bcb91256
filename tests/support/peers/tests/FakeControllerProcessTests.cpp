#include "tests/support/peers/FakeControllerProcess.h"

#include "platform/net/TcpClient.h"
#include "platform/serial/SerialPort.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(FakeControllerProcess, AnswersOnAPseudoTerminalAndLogsWhatItReceived)
{
    FakeControllerProcess fake("on 1B 43 F0 0D 0A reply 0F\n", false);
    ASSERT_EQ(fake.Endpoint().rfind("/dev/", 0), 0u) << fake.Endpoint();
    platform::serial::SerialPort port;
    ASSERT_EQ(port.Open(fake.Endpoint()), 0);
    ASSERT_EQ(port.Configure(9600, 8), 0);
    const Bytes probe = HexBytes("1B 43 F0 0D 0A");
    ASSERT_EQ(port.Write(probe.data(), 5, 5000, nullptr), 5);
    std::uint8_t reply = 0;
    EXPECT_EQ(port.Read(&reply, 1, 10000, nullptr), 1);
    EXPECT_EQ(reply, 0x0F);
    ASSERT_TRUE(fake.WaitForReceived(5, 10000));
    EXPECT_EQ(fake.Received(), probe);
    fake.ClearReceived();
    EXPECT_TRUE(fake.Received().empty());
}

TEST(FakeControllerProcess, AnswersOn127001)
{
    FakeControllerProcess fake("greet 47\non 01 reply 02 03\n", true);
    ASSERT_GT(fake.Port(), 0u) << fake.Endpoint();
    platform::net::TcpClient client;
    ASSERT_EQ(client.Create(), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", fake.Port(), 5000), 0);
    const std::uint8_t one = 1;
    ASSERT_EQ(client.SendAll(&one, 1), 1);
    const platform::serial::Deadline deadline(10000);
    while (client.BytesWaiting() < 3 && !deadline.Passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::uint8_t got[3] = {};
    ASSERT_EQ(client.Receive(got, 3), 3);
    EXPECT_EQ(Bytes(got, got + 3), HexBytes("47 02 03"));
    EXPECT_TRUE(fake.WaitForReceived(1, 10000));
}

// A chunk is in the log by the time its reply reaches the other side: a test that waits for what
// the program shows on the reply and then looks at what was sent finds it, on every round.
TEST(FakeControllerProcess, AChunkIsLoggedBeforeItsReplyGoesOut)
{
    FakeControllerProcess fake("on 1B 43 F0 0D 0A reply 0F\n", false);
    platform::serial::SerialPort port;
    ASSERT_EQ(port.Open(fake.Endpoint()), 0);
    ASSERT_EQ(port.Configure(9600, 8), 0);
    const Bytes probe = HexBytes("1B 43 F0 0D 0A");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fake.ClearReceived();
        ASSERT_EQ(port.Write(probe.data(), 5, 5000, nullptr), 5);
        std::uint8_t reply = 0;
        ASSERT_EQ(port.Read(&reply, 1, 10000, nullptr), 1);
        EXPECT_EQ(fake.Received(), probe);
    }
}

// The log is read while fake_controller appends to it: a last line cut anywhere before its line
// feed (a long chunk reaches the file in pieces) is not taken, neither as an error nor as fewer
// bytes, and is taken whole once its line feed is there.
TEST(FakeControllerProcess, ALogLineIsTakenOnlyOnceItsLineFeedIsWritten)
{
    const std::string first = "1200 9600 1B 43\n";
    const std::string second = "1207 115200 F0 0D 0A 7E\n";
    for (std::size_t cut = 0; cut < second.size(); ++cut) {
        SCOPED_TRACE("last line cut after " + std::to_string(cut) + " bytes");
        std::vector<PeerLogEntry> entries;
        ASSERT_NO_THROW(entries = ParseReceivedLog(first + second.substr(0, cut)));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].timeMs, 1200);
        EXPECT_EQ(entries[0].rate, 9600u);
        EXPECT_EQ(entries[0].bytes, HexBytes("1B 43"));
    }
    const std::vector<PeerLogEntry> entries = ParseReceivedLog(first + second);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].timeMs, 1207);
    EXPECT_EQ(entries[1].rate, 115200u);
    EXPECT_EQ(entries[1].bytes, HexBytes("F0 0D 0A 7E"));
}
