/*
 * Exercises SerialPort against a pseudo-terminal: each test creates its own PtyPeer, opens the
 * peer's slave path and compares what both ends see. Tests that transfer data call Configure after
 * Open and before the first byte moves. Read and Write return a byte count, and their optional
 * WaitEnd result tells a timeout, a cancel and a hang-up apart when that count is 0.
 */
#include "platform/serial/SerialPort.h"

#include "tests/support/peers/PtyPeer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

using platform::serial::Event;
using platform::serial::MonotonicMs;
using platform::serial::SerialPort;
using testsupport::Bytes;
using testsupport::PtyPeer;

namespace {

constexpr unsigned kRates[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

Bytes AllByteValues()
{
    Bytes bytes;
    for (int value = 0; value < 256; ++value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Reads until count bytes came or the deadline passed.
Bytes ReadUpTo(SerialPort& port, std::size_t count, int timeoutMs)
{
    Bytes got;
    // One deadline spans the whole loop, and each Read gets just the time that remains, so many
    // short reads cannot add up to more than timeoutMs.
    const platform::serial::Deadline deadline(timeoutMs);
    std::uint8_t buffer[512];
    while (got.size() < count && !deadline.Passed()) {
        // Asking for no more than the missing bytes leaves any surplus in the port for the
        // caller's next read.
        const int n = port.Read(buffer, static_cast<int>(std::min<std::size_t>(sizeof buffer, count - got.size())),
                                deadline.RemainingMs(), nullptr);
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

}  // namespace

TEST(SerialPort, EveryTableRateIsTheRateThePeerSees)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_EQ(port.Open(peer.SlavePath()), 0);
    for (unsigned rate : kRates) {
        SCOPED_TRACE(rate);
        ASSERT_EQ(port.Configure(rate, 8), 0);
        // The rate is read back through the peer, so this proves that the setting reached the
        // terminal and was not merely stored in SerialPort.
        EXPECT_EQ(peer.CurrentRate(), rate);
    }
}

TEST(SerialPort, AllByteValuesPassBothWaysUnchanged)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_EQ(port.Open(peer.SlavePath()), 0);
    ASSERT_EQ(port.Configure(115200, 8), 0);
    const Bytes all = AllByteValues();

    // Towards the peer: no CR/LF translation, no XON/XOFF, no signal characters.
    ASSERT_EQ(port.Write(all.data(), static_cast<int>(all.size()), 5000, nullptr), 256);
    // Write's count does not show that the peer has already collected the bytes, so wait for them
    // before comparing.
    ASSERT_TRUE(peer.WaitForReceived(256, 5000));
    EXPECT_EQ(peer.Received(), all);

    // From the peer: no echo, nothing translated.
    peer.Send(all);
    EXPECT_EQ(ReadUpTo(port, 256, 5000), all);
    // Received() still holds the 256 bytes of the first half; an echo of what the peer sent would
    // raise the count.
    EXPECT_EQ(peer.Received().size(), 256u) << "the line echoed bytes back";
}

TEST(SerialPort, ReadEndsAtItsDeadlineAndAtOnceOnCancel)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_EQ(port.Open(peer.SlavePath()), 0);
    ASSERT_EQ(port.Configure(9600, 8), 0);
    std::uint8_t byte = 0;
    SerialPort::WaitEnd end = SerialPort::WaitEnd::Done;

    long long started = MonotonicMs();
    EXPECT_EQ(port.Read(&byte, 1, 300, nullptr, &end), 0);
    EXPECT_EQ(end, SerialPort::WaitEnd::Timeout);
    // The bound lies 10 ms under the timeout to allow for clock rounding.
    EXPECT_GE(MonotonicMs() - started, 290);

    // Cancelled from another thread long before the deadline.
    Event cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel.Set();
    });
    started = MonotonicMs();
    EXPECT_EQ(port.Read(&byte, 1, 60000, &cancel, &end), 0);
    // Join before the test ends: the thread uses cancel by reference, and destroying a thread that
    // is still joinable terminates the process.
    canceller.join();
    EXPECT_EQ(end, SerialPort::WaitEnd::Cancelled);
    // Half the read's timeout is a wide margin for a slow machine, yet still proves that the
    // deadline did not end the wait.
    EXPECT_LT(MonotonicMs() - started, 30000);

    // A cancel event that is already set ends the wait before it starts.
    started = MonotonicMs();
    EXPECT_EQ(port.Read(&byte, 1, 60000, &cancel, &end), 0);
    EXPECT_EQ(end, SerialPort::WaitEnd::Cancelled);
    EXPECT_LT(MonotonicMs() - started, 30000);
}

TEST(SerialPort, APortHeldByAnotherProcessIsBusyAndAMissingPathDoesNotExist)
{
    PtyPeer peer;
    // The child reports over held that it has tried to open the port; the parent closes its end of
    // release to let the child go.
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(release[1]);
        // The child's own copy of the write end is closed first, as otherwise its read from
        // release would never see end of file.
        SerialPort other;
        const char ok = other.Open(peer.SlavePath()) == 0 ? 'y' : 'n';
        (void)!::write(held[1], &ok, 1);
        char ignored = 0;
        (void)!::read(release[0], &ignored, 1);
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has answered, so that the parent's Open cannot run before the port is
    // taken.
    ASSERT_EQ(::read(held[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    SerialPort port;
    EXPECT_EQ(port.Open(peer.SlavePath()), EBUSY);
    EXPECT_FALSE(port.IsOpen());

    ::close(release[1]);
    // Waiting for the child's exit guarantees that its descriptors are closed before the port is
    // opened again.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(held[0]);
    ::close(held[1]);
    ::close(release[0]);
    // Free again once the holder is gone.
    EXPECT_EQ(port.Open(peer.SlavePath()), 0);

    SerialPort missing;
    EXPECT_EQ(missing.Open("/dev/ttyUSB_not_there_4711"), ENOENT);
}

TEST(SerialPort, ModemLinesOfAPseudoTerminalAreAbsentAndSettingThemCountsAsDone)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_EQ(port.Open(peer.SlavePath()), 0);
    // A pseudo-terminal has no modem lines, so the setters report success while ModemLines reports
    // that there is nothing to read.
    EXPECT_TRUE(port.SetDtr(false));
    EXPECT_TRUE(port.SetRts(false));
    int bits = 0;
    EXPECT_FALSE(port.ModemLines(bits));
}

TEST(SerialPort, QueuesArePurgedAndCounted)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_EQ(port.Open(peer.SlavePath()), 0);
    ASSERT_EQ(port.Configure(9600, 8), 0);
    peer.Send({1, 2, 3, 4});
    const platform::serial::Deadline deadline(5000);
    // The bytes may arrive some time after Send returns, so poll for them with an upper bound
    // instead of checking once.
    while (port.BytesWaiting() < 4 && !deadline.Passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(port.BytesWaiting(), 4);
    EXPECT_TRUE(port.Purge(true, true));
    EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST(SerialPort, AHungUpLineIsReportedAsSuchAtOnceByReadsAndWrites)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_EQ(port.Open(peer.SlavePath()), 0);
    ASSERT_EQ(port.Configure(9600, 8), 0);
    EXPECT_FALSE(port.HungUp());
    peer.HangUp();

    std::uint8_t byte = 0x55;
    // Starts as Done so that a Read which left it untouched would fail the check below.
    SerialPort::WaitEnd end = SerialPort::WaitEnd::Done;
    const long long started = MonotonicMs();
    EXPECT_EQ(port.Read(&byte, 1, 60000, nullptr, &end), 0);
    EXPECT_EQ(end, SerialPort::WaitEnd::HungUp);
    EXPECT_LT(MonotonicMs() - started, 30000) << "the read waited for its deadline";
    // The hang-up is lasting: a later Write meets it too and returns 0 without waiting.
    EXPECT_EQ(port.Write(&byte, 1, 60000, nullptr, &end), 0);
    EXPECT_EQ(end, SerialPort::WaitEnd::HungUp);
    EXPECT_TRUE(port.HungUp());
}
