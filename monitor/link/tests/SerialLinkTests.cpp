// The serial link on a pseudo-terminal with an in-process fake controller.
#include "LinkTestSupport.h"
#include "QueueSink.h"

#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/PtyPeer.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace monitor::link;
using testsupport::Bytes;
using testsupport::HexBytes;
using testsupport::PeerScript;
using testsupport::PtyPeer;

namespace {

// Gives each test a fresh sink. Links report into m_sink by pointer, so a link has to be destroyed
// before the fixture; the tests keep theirs in locals for that reason.
class SerialLink : public ::testing::Test {
protected:
    void SetUp() override { LoadSeldrunStrings(0); }

    // Returns a link that is aimed at the path but still closed, so a test can change its settings
    // before OpenComPort.
    std::unique_ptr<TestLink> MakeLink(const std::string& path)
    {
        auto link = std::make_unique<TestLink>(&m_sink);
        AimLink(*link, Transport::Serial, path, 0);
        return link;
    }

    QueueSink m_sink;
};

}  // namespace

TEST_F(SerialLink, OpeningSetsTheLineAndTheRecord)
{
    PtyPeer peer;
    TestLink link(&m_sink);
    EXPECT_EQ(link.TimePerByte(), 1000) << "before the first lookup";
    CommDCB record;
    // 12345 is no standard rate; the unit comes out as 12 ms per byte, the same as at 9600.
    record.BaudRate = 12345;
    link.ApplySettings(&record);
    EXPECT_EQ(link.TimePerByte(), 12);

    record.BaudRate = 19200;
    // All bits start set, so the ones that opening the port clears can be seen afterwards.
    record.Flags = 0xFFFFFFFFu;
    record.Parity = 2;
    record.StopBits = 2;
    link.ApplySettings(&record);
    link.SetPortPath(peer.SlavePath());
    ASSERT_EQ(link.OpenComPort(1), 1);
    EXPECT_EQ(link.OpenComPort(1), 1) << "already open";
    EXPECT_EQ(peer.CurrentRate(), 19200u);
    EXPECT_EQ(link.TimePerByte(), 6);

    CommDCB after;
    link.CopySettings(&after);
    const auto bytes = after.Encode();
    EXPECT_EQ(bytes[12], 0x9F);
    // Bits 1, 7, 8, 10 and 11 (together 0xD82) are cleared and the rest kept, which leaves
    // 0xFFFFF27D.
    EXPECT_EQ(after.Flags, 0xFFFFFFFFu & ~((1u << 1) | (1u << 7) | (1u << 8) | (1u << 10) | (1u << 11)));
    // Parity and stop bits are shown as the record holds them.
    EXPECT_EQ(link.GetStatusText(), Str(kStrLinkConnected) + ": " + peer.SlavePath() + ": 19200, E ,8 ,2");
    EXPECT_EQ(link.IsConnected(), 1);

    EXPECT_EQ(link.CloseComPort(1), 1);
    EXPECT_EQ(link.IsConnected(), 0);
    EXPECT_EQ(link.GetStatusText(), Str(kStrLinkNotConnected));

    // Opened with 0 this time: the event character set by the first open must not linger in the
    // record.
    ASSERT_EQ(link.OpenComPort(0), 1);
    link.CopySettings(&after);
    EXPECT_EQ(after.EvtChar, 0) << "no receive thread";
}

TEST_F(SerialLink, APortHeldByAnotherProcessIsReportedOnceAndAMissingOneAsMissing)
{
    PtyPeer peer;
    // Two pipes keep the processes in step: the child reports on `held` once it has tried the
    // port, then blocks on `release` until the parent has made its own attempt.
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child first closes its copy of the write end; otherwise its read would never see end of
    // file when the parent closes the other copy. It leaves through _exit, so the test program's
    // exit handlers do not run a second time.
    if (child == 0) {
        ::close(release[1]);
        platform::serial::SerialPort other;
        const char ok = other.Open(peer.SlavePath()) == 0 ? 'y' : 'n';
        (void)!::write(held[1], &ok, 1);
        char ignored = 0;
        (void)!::read(release[0], &ignored, 1);
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has the port. Without this wait the parent could open it first and
    // see no conflict.
    ASSERT_EQ(::read(held[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        auto link = MakeLink(peer.SlavePath());
        EXPECT_EQ(link->OpenComPort(1), 0);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, Str(kStrPortBusy));
        EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrInfoCaption));
        EXPECT_EQ(link->IsConnected(), 0);
    }
    ::close(release[1]);
    // Closing the write end above ended the child's read, so the child exits and this wait
    // returns.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(held[0]);
    ::close(held[1]);
    ::close(release[0]);

    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    auto missing = MakeLink("/dev/ttyUSB_not_there_4711");
    EXPECT_EQ(missing->OpenComPort(1), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, Str(kStrPortMissing));

    // COM9 of a machine with one port is missing too.
    boxes.Answer(platform::ui::IdOk);
    // No path is set on this link, so the port number is looked up in the list given below: number
    // 9 with a single entry resolves to an empty path, and opening reports that as missing.
    TestLink byNumber(&m_sink);
    CommDCB record;
    record.Port = 9;
    byNumber.ApplySettings(&record);
    byNumber.SetPortList([] { return std::vector<std::string>{"/dev/ttyUSB0"}; });
    EXPECT_EQ(byNumber.ResolvePortPath(), "");
    EXPECT_EQ(byNumber.OpenComPort(1), 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, Str(kStrPortMissing));
}

TEST_F(SerialLink, ABurstPostsOnceUntilTheViewIsReady)
{
    PtyPeer peer;
    auto link = MakeLink(peer.SlavePath());
    ASSERT_EQ(link->OpenComPort(1), 1);
    // Ten bytes in five bursts, spread over about 100 ms, so the receiver has several occasions to
    // post again if it did not wait for SignalReady.
    for (int i = 0; i < 5; ++i) {
        peer.Send({static_cast<std::uint8_t>(i), 0x55});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 1, 5000));
    // Keeps pumping after the first notice, since a surplus one could come late.
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), 1);
    EXPECT_EQ(m_sink.Posts()[0], (std::pair<unsigned, std::intptr_t>(kPostBytesWaiting, 0)));

    // Ready again while bytes still wait: one more notice.
    link->SignalReady();
    ASSERT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 2, 5000));

    char buffer[64];
    int got = 0;
    const platform::serial::Deadline deadline(5000);
    // One read may return only part of the ten bytes, so the counts are added up until all are in
    // or the time is over.
    while (got < 10 && !deadline.Passed()) {
        got += link->ReadAvailable(buffer + got, static_cast<int>(sizeof buffer) - got);
    }
    EXPECT_EQ(got, 10);
    // The queue is empty now, so this signal must not post by itself. It stays in force, though:
    // the byte sent further down brings the third notice without another SignalReady.
    link->SignalReady();
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), 2) << "a notice without bytes";

    peer.Send({0x41});
    EXPECT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 3, 5000));
}

TEST_F(SerialLink, RepliesReadByTheLinkItselfAreNotPosted)
{
    PtyPeer peer(PeerScript::Parse("on 1B 43 F0 0D 0A reply 0F\non 1B 43 D4 BB 0D 0A reply 41 42 delay 50\n"));
    auto link = MakeLink(peer.SlavePath());
    ASSERT_EQ(link->OpenComPort(1), 1);

    // The probe's 0F is consumed inside the link, so it too must leave no notice behind; the count
    // of 0 below covers both replies.
    EXPECT_EQ(link->ProbeController(0), 1);
    // The command's reply is held back while the receiver stays suspended...
    ASSERT_EQ(link->SendCommand(2, 1), 1);
    const platform::serial::Deadline deadline(5000);
    // Waits until both bytes have arrived. Only then does a count of 0 show that the notice is
    // held back, and not merely that the delayed reply is still on its way.
    while (link->BytesInQueue() < 2 && !deadline.Passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(link->BytesInQueue(), 2);
    m_sink.Pump(300);
    EXPECT_EQ(m_sink.CountOf(kPostBytesWaiting), 0);
    // ... and reported once the caller resumes it.
    link->ResumeReceiver();
    ASSERT_TRUE(m_sink.WaitForPosts(kPostBytesWaiting, 1, 5000));
    char reply[4] = {};
    EXPECT_EQ(link->ReadAvailable(reply, 4), 2);
    EXPECT_EQ(std::string(reply, 2), "AB");
}

TEST_F(SerialLink, ReadBytesStopsAtItsTimeOutAndOnAbort)
{
    PtyPeer peer;
    auto link = MakeLink(peer.SlavePath());
    CommDCB record;
    link->CopySettings(&record);
    record.BaudRate = 115200;  // 1 ms per byte
    link->ApplySettings(&record);
    // Opened without the receive thread, so ReadBytes is the only reader of the line.
    ASSERT_EQ(link->OpenComPort(0), 1);

    peer.Send({1, 2, 3});
    char buffer[8] = {};
    long long started = platform::serial::MonotonicMs();
    // Eight bytes are asked for and three come: the call waits out its limit of 8 x 1 + 500 ms,
    // then returns the three it has.
    EXPECT_EQ(link->ReadBytes(buffer, 8, nullptr), 3);
    EXPECT_GE(platform::serial::MonotonicMs() - started, 500);
    EXPECT_EQ(buffer[2], 3);

    platform::serial::Event abort(true);
    EXPECT_EQ(link->ReadBytes(buffer, 8, &abort), 0);
}

TEST_F(SerialLink, ASecondReadBytesWhileOneRunsReadsNothing)
{
    PtyPeer peer;
    auto link = MakeLink(peer.SlavePath());
    ASSERT_EQ(link->OpenComPort(0), 1);
    // The first reader waits for 4 bytes (12 ms each at 9600, plus 500 ms).
    std::atomic<int> first{-1};
    char firstBuffer[4] = {};
    std::thread reader([&] { first = link->ReadBytes(firstBuffer, 4, nullptr); });
    // Lets the reader get into its wait. Its limit is 4 x 12 + 500 = 548 ms, so the second call
    // has some 450 ms left in which to meet it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    peer.Send({0x31});
    char second = 0;
    // Returns 0 even though a byte was sent: that byte belongs to the first reader, which ends at
    // its time-out with 1 of 4.
    EXPECT_EQ(link->ReadBytes(&second, 1, nullptr), 0);
    reader.join();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(firstBuffer[0], 0x31);
}

TEST_F(SerialLink, WritesOfAnyLengthReachTheController)
{
    PtyPeer peer;
    auto link = MakeLink(peer.SlavePath());
    CommDCB record;
    link->CopySettings(&record);
    record.BaudRate = 115200;
    link->ApplySettings(&record);
    ASSERT_EQ(link->OpenComPort(1), 1);
    Bytes data(1500);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The cast wraps at 256 (i = 37 gives 259, stored as 3). As 7 is odd, every byte value
        // occurs, control characters included, so a line that translated or swallowed one of them
        // would show up in the comparison.
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    EXPECT_EQ(link->WriteBytes(data.data(), static_cast<int>(data.size())), 1500);
    ASSERT_TRUE(peer.WaitForReceived(1500, 5000));
    EXPECT_EQ(peer.Received(), data);

    link->CloseComPort(1);
    EXPECT_EQ(link->WriteBytes(data.data(), 1), 0) << "a closed port writes nothing";
}

TEST_F(SerialLink, AStuckWriteResetsThePortOnlyOffTheTransferThread)
{
    // A controller that never reads: the line fills up and writes stop.
    int master = -1;
    // The pair is opened directly here, because the test needs a master end that nobody reads.
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    auto link = MakeLink(name);
    CommDCB record;
    link->CopySettings(&record);
    record.BaudRate = 115200;
    link->ApplySettings(&record);
    // Opening with 0 leaves the event character at 0. A later 0x9F is therefore the sign that the
    // port was opened again with a receiver.
    ASSERT_EQ(link->OpenComPort(0), 1);
    // 1 MiB is far more than a pseudo-terminal buffers, so the write cannot complete while nobody
    // reads.
    const Bytes block(1 << 20, 0x33);

    // On the transfer thread the short count comes back and the port is left as it is.
    const int onTransfer = link->WriteOnTransferThread(block.data(), static_cast<int>(block.size()));
    EXPECT_GE(onTransfer, 0);
    EXPECT_LT(onTransfer, static_cast<int>(block.size()));
    EXPECT_EQ(link->Settings().EvtChar, 0) << "the port was reopened on the transfer thread";
    EXPECT_EQ(link->IsConnected(), 1);

    // On the view's thread the port is reset: purged, closed and opened again with a receiver.
    const int onView = link->WriteBytes(block.data(), static_cast<int>(block.size()));
    EXPECT_LT(onView, static_cast<int>(block.size()));
    EXPECT_EQ(link->Settings().EvtChar, 0x9F);
    EXPECT_EQ(link->IsConnected(), 1);
    // The link goes first, while the master is still open, so it does not meet a hang-up while
    // closing.
    link.reset();
    ::close(master);
}

TEST_F(SerialLink, AnIdleLineThatHangsUpClosesTheLinkWithoutSpinningAndOpensAgainOnceBack)
{
    // The port is opened by a name that stays, as a device node that comes back when the cable
    // is plugged in again.
    testsupport::TempDataFolder folder;
    const std::string portPath = folder.PathOf("port");
    auto peer = std::make_unique<PtyPeer>(PeerScript::AnsweringProbe());
    ASSERT_EQ(::symlink(peer->SlavePath().c_str(), portPath.c_str()), 0);
    auto link = MakeLink(portPath);
    ASSERT_EQ(link->OpenComPort(1), 1);
    // Proves that the line worked, so the change seen next comes from the hang-up.
    ASSERT_EQ(link->ProbeController(0), 1);

    peer->HangUp();
    // The link closes in work queued for the owner's thread, so the test has to pump the sink;
    // sleeping alone would never let it close.
    ASSERT_TRUE(m_sink.PumpUntil([&] { return link->IsConnected() == 0; }, 5000)) << "the hang-up went unnoticed";
    EXPECT_EQ(link->GetStatusText(), Str(kStrLinkNotConnected));
    EXPECT_GE(m_sink.StatusChanges(), 1) << "the view is not told";
    // Nothing keeps looking at the dead line.
    const long long cpuBefore = ProcessCpuMs();
    // A thread polling the dead line in a tight loop would use close to 2000 ms of processor time
    // in these two seconds; the limit is 200.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(ProcessCpuMs() - cpuBefore, 200);

    // The device is back under the same name: the link opens and works again.
    auto back = std::make_unique<PtyPeer>(PeerScript::AnsweringProbe());
    // The name is moved only once the new terminal exists. The link keeps its path, so the next
    // open follows the name to the new device.
    ASSERT_EQ(::unlink(portPath.c_str()), 0);
    ASSERT_EQ(::symlink(back->SlavePath().c_str(), portPath.c_str()), 0);
    EXPECT_EQ(link->OpenComPort(1), 1);
    EXPECT_EQ(link->ProbeController(0), 1);
    link->CloseComPort(1);
}

TEST_F(SerialLink, ACommandOnAHungUpLineClosesTheLinkInsteadOfReopeningIt)
{
    auto peer = std::make_unique<PtyPeer>(PeerScript::AnsweringProbe());
    auto link = MakeLink(peer->SlavePath());
    ASSERT_EQ(link->OpenComPort(1), 1);
    // Returns once the master's last user has let go: the line has hung up.
    peer->HangUp();
    // The view's thread has not heard of it yet when the user sends a command.
    testsupport::MessageBoxScript boxes;
    // The sink has not been pumped since the hang-up, so work queued by the receive thread has not
    // run and the command meets a link that has not closed yet.
    EXPECT_EQ(link->SendCommand(2, 0), 0);
    // The message is evaluated only when the check fails, so Calls()[0] is not read from an empty
    // list.
    EXPECT_TRUE(boxes.Calls().empty()) << "a lost line is no missing or busy port: " << boxes.Calls()[0].text;
    // The command itself only fails; the closed state is awaited while the queued work runs.
    ASSERT_TRUE(m_sink.PumpUntil([&] { return link->IsConnected() == 0; }, 5000));
    EXPECT_EQ(link->GetStatusText(), Str(kStrLinkNotConnected));
}
