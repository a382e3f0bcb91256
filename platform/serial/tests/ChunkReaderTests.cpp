#include "platform/serial/ChunkReader.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/peers/PtyPeer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <thread>
#include <vector>

using platform::serial::ChunkReader;
using platform::serial::Deadline;
using testsupport::Bytes;
using testsupport::PtyPeer;

namespace {

// Collects the chunks a reader hands to this thread.
struct ChunkSink {
    std::vector<Bytes> chunks;

    void Attach(ChunkReader& reader)
    {
        reader.SetChunkHandler([this](const QByteArray& chunk) { chunks.emplace_back(chunk.begin(), chunk.end()); });
    }
    // Runs the event loop until `count` chunks came or the time is up.
    bool WaitFor(std::size_t count, int timeoutMs)
    {
        const Deadline deadline(timeoutMs);
        while (chunks.size() < count && !deadline.Passed()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return chunks.size() >= count;
    }
    // Runs the event loop until the chunks hold `total` bytes or the time is up.
    bool WaitForBytes(std::size_t total, int timeoutMs)
    {
        const Deadline deadline(timeoutMs);
        auto count = [this] {
            std::size_t bytes = 0;
            for (const Bytes& chunk : chunks) {
                bytes += chunk.size();
            }
            return bytes;
        };
        while (count() < total && !deadline.Passed()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return count() >= total;
    }
    // Runs the event loop for a while, so that a chunk that should not come has time to come.
    void Settle(int ms) { WaitFor(static_cast<std::size_t>(-1), ms); }
};

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    return bytes;
}

class ChunkReaderTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::EnsureGuiApplication(); }
};

TEST_F(ChunkReaderTest, OneBurstIsOneChunkWithEveryByteValue)
{
    PtyPeer peer;
    ChunkReader reader;
    ChunkSink sink;
    sink.Attach(reader);
    ASSERT_EQ(reader.Open(peer.SlavePath(), 115200), 0);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(peer.CurrentRate(), 115200u);
    Bytes all;
    for (int v = 0; v < 256; ++v) {
        all.push_back(static_cast<uint8_t>(v));
    }
    peer.Send(all);
    ASSERT_TRUE(sink.WaitFor(1, 3000));
    sink.Settle(150);
    ASSERT_EQ(sink.chunks.size(), 1u);
    EXPECT_EQ(sink.chunks[0], all);
}

struct GapCase {
    int gapMs;
    std::size_t chunks;
};

TEST_F(ChunkReaderTest, AGapOfMoreThanTheSilenceSplitsAShortOneDoesNot)
{
    // The long gap is well past the silence, so that a reader woken late on a busy machine still
    // sees it. The short gap is only a short gap when the sender did not oversleep: a try whose
    // gap came out at the silence or longer proves nothing and is made again.
    const GapCase cases[] = {{20, 1}, {400, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gapMs);
        bool tried = false;
        for (int attempt = 0; attempt < 20 && !tried; ++attempt) {
            PtyPeer peer;
            ChunkReader reader;
            ChunkSink sink;
            sink.Attach(reader);
            ASSERT_EQ(reader.Open(peer.SlavePath(), 115200), 0);
            const Bytes first = {0x1B, 0x43, 0x02, 0x00, 0x03, 0x00};
            const Bytes second = {0x01, 0x00, 0x02, 0x00};
            peer.Send(first);
            const auto sentFirst = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
            const auto gap = std::chrono::steady_clock::now() - sentFirst;
            peer.Send(second);
            if (c.chunks == 1 && gap >= std::chrono::milliseconds(ChunkReader::kSilenceMs - 10)) {
                continue;
            }
            tried = true;
            ASSERT_TRUE(sink.WaitFor(c.chunks, 3000));
            sink.Settle(200);
            ASSERT_EQ(sink.chunks.size(), c.chunks);
            if (c.chunks == 1) {
                Bytes joined = first;
                joined.insert(joined.end(), second.begin(), second.end());
                EXPECT_EQ(sink.chunks[0], joined);
            } else {
                EXPECT_EQ(sink.chunks[0], first);
                EXPECT_EQ(sink.chunks[1], second);
            }
        }
        EXPECT_TRUE(tried) << "the sender never kept the short gap";
    }
}

TEST_F(ChunkReaderTest, AChunkEndsAtTheBufferSize)
{
    // No chunk is ever longer than the buffer, and nothing is lost. A burst without a gap gives
    // a first chunk of exactly the buffer's size; a busy machine may deliver the burst with a gap
    // longer than the silence, which ends a chunk early as it should: such a try is made again.
    bool whole = false;
    for (int attempt = 0; attempt < 10 && !whole; ++attempt) {
        PtyPeer peer;
        ChunkReader reader;
        ChunkSink sink;
        sink.Attach(reader);
        ASSERT_EQ(reader.Open(peer.SlavePath(), 115200), 0);
        const Bytes bytes = Pattern(5000);
        peer.Send(bytes);
        ASSERT_TRUE(sink.WaitForBytes(bytes.size(), 5000));
        for (const Bytes& chunk : sink.chunks) {
            EXPECT_LE(chunk.size(), static_cast<std::size_t>(ChunkReader::kChunkSize));
        }
        Bytes joined;
        for (const Bytes& chunk : sink.chunks) {
            joined.insert(joined.end(), chunk.begin(), chunk.end());
        }
        EXPECT_EQ(joined, bytes);
        whole = sink.chunks[0].size() == static_cast<std::size_t>(ChunkReader::kChunkSize);
    }
    EXPECT_TRUE(whole) << "no burst gave a chunk of the buffer's size";
}

TEST_F(ChunkReaderTest, SendsArriveInOrderAndNothingIsSentWhileClosed)
{
    PtyPeer peer;
    ChunkReader reader;
    const Bytes before = {0x01, 0x02};
    reader.Send(before.data(), before.size());
    ASSERT_EQ(reader.Open(peer.SlavePath(), 9600), 0);
    EXPECT_EQ(peer.CurrentRate(), 9600u);
    Bytes first = {0x1B, 0x43, 0x49, 0x52};
    reader.Send(first.data(), first.size());
    first.assign(first.size(), 0xEE);  // the send took a copy
    const Bytes second = Pattern(3000);
    reader.Send(second.data(), second.size());
    ASSERT_TRUE(peer.WaitForReceived(4 + 3000, 5000));
    Bytes expected = {0x1B, 0x43, 0x49, 0x52};
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(peer.Received(), expected);

    ASSERT_EQ(reader.SetRate(38400), 0);
    EXPECT_EQ(peer.CurrentRate(), 38400u);
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    reader.Send(before.data(), before.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(peer.Received().size(), expected.size());
}

TEST_F(ChunkReaderTest, ChunksReadBeforeCloseAreNotDeliveredAfterIt)
{
    PtyPeer peer;
    ChunkReader reader;
    ChunkSink sink;
    sink.Attach(reader);
    ASSERT_EQ(reader.Open(peer.SlavePath(), 115200), 0);
    peer.Send({0x0F});
    // The chunk is read and queued, but the event loop has not run yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    reader.Close();
    sink.Settle(100);
    EXPECT_TRUE(sink.chunks.empty());
}

TEST_F(ChunkReaderTest, AMissingPortIsAnErrorAndLeavesTheLineClosed)
{
    ChunkReader reader;
    EXPECT_NE(reader.Open("/dev/no-such-serial-port", 115200), 0);
    EXPECT_FALSE(reader.IsOpen());
}

}  // namespace

TEST_F(ChunkReaderTest, AHangUpStopsTheReaderClosesTheLineAndTellsTheOwnerOnce)
{
    auto peer = std::make_unique<PtyPeer>();
    ChunkReader reader;
    ChunkSink sink;
    sink.Attach(reader);
    int lost = 0;
    reader.SetLostHandler([&] { ++lost; });
    ASSERT_EQ(reader.Open(peer->SlavePath(), 115200), 0);
    peer->Send({0x0F});
    ASSERT_TRUE(sink.WaitFor(1, 3000));

    peer->HangUp();
    const Deadline deadline(5000);
    while (lost == 0 && !deadline.Passed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(lost, 1) << "the hang-up went unnoticed";
    EXPECT_FALSE(reader.IsOpen());
    // Neither thread keeps looking at the dead line.
    timespec before{};
    timespec after{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    sink.Settle(2000);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const long long cpuMs = (after.tv_sec - before.tv_sec) * 1000LL + (after.tv_nsec - before.tv_nsec) / 1000000;
    EXPECT_LT(cpuMs, 200);
    EXPECT_EQ(lost, 1);
    const Bytes one{0x01};
    reader.Send(QByteArray(reinterpret_cast<const char*>(one.data()), 1));  // nothing on a closed line

    // Opened again once the device is back.
    PtyPeer back;
    ASSERT_EQ(reader.Open(back.SlavePath(), 115200), 0);
    back.Send({0x0F, 0x0F});
    ASSERT_TRUE(sink.WaitFor(2, 3000));
    EXPECT_EQ(sink.chunks[1], (Bytes{0x0F, 0x0F}));
}
