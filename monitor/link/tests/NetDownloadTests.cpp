// Transfers over a network link (127.0.0.1) against the program fake_controller.
#include "TransferTestSupport.h"

#include "tests/support/MessageBoxScript.h"

using namespace monitor::link;
using testsupport::Bytes;
using testsupport::HexBytes;
using testsupport::HexText;

namespace {

// Runs whole downloads over a network link and checks the notices posted to the sink, the bytes
// the fake controller received and the pauses between them. A program download probes, asks for
// the controller's rate, probes again, announces itself and then sends the frame; a raw file goes
// out bare. The rate reply decides the pause between pieces. Transfers run on after the starting
// call returns, so the tests wait for the end before they read the final post.
class NetDownload : public TransferFixture {
protected:
    void Start(const std::string& script) { TransferFixture::Start(script, Transport::Network); }

    // The reply holds the rate with its lowest byte first: 00 C2 01 00 is 0x0001C200, or 115200.
    // The last answer matches the frame of the file 01 02 04: length 4 for three bytes and a
    // trailer, then 88, then 8F, the XOR of 01, 02, 04 and 88.
    static std::string Script(const std::string& rateReply)
    {
        return std::string(kAnswerProbe) + "on 1B 43 E3 AD 0D 0A reply " + rateReply + "\n" +
               AnswerCompletion(kGuard11Hex) + AnswerCompletion("04 00 00 00 01 02 04 88 8F");
    }
};

}  // namespace

TEST_F(NetDownload, UserProgramAfterTheRateQuery)
{
    Start(Script("00 C2 01 00"));
    m_link->SetTransferPath(m_folder.WriteFile("user.bin", std::string("\x01\x02\x04", 3)));
    ASSERT_EQ(m_link->DownloadProgram(0, 1), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(TransferPosts(), (PostList{{kPostTransferStage, static_cast<std::intptr_t>(kStageData)},
                                         {0x800003E8u, 9},
                                         {kPostTransferDone, 9}}));
    ASSERT_TRUE(m_fake->WaitForReceived(37, 5000));
    EXPECT_EQ(HexText(m_fake->Received()), std::string("1B 43 F0 0D 0A 1B 43 E3 AD 0D 0A 1B 43 F0 0D 0A ") +
                                               kGuard11Hex + " 04 00 00 00 01 02 04 88 8F");
    // The frame comes at least the pause (256 ms at 115200) after the announcement.
    long long announced = -1;
    long long framed = -1;
    // Running total of received bytes. Probe 5, rate query 6, probe 5 and announcement 12 make 28;
    // the 9-byte frame ends at 37. A time is taken only when a logged chunk ends exactly there.
    std::size_t at = 0;
    for (const auto& entry : m_fake->Log()) {
        at += entry.bytes.size();
        if (at == 28) {
            announced = entry.timeMs;
        }
        if (at == 37) {
            framed = entry.timeMs;
        }
    }
    ASSERT_GE(announced, 0) << "the announcement came in a chunk of its own";
    ASSERT_GE(framed, 0);
    // The limit is 6 ms under the 256 ms pause, to allow for jitter in the arrival times.
    EXPECT_GE(framed - announced, 250);
    EXPECT_FALSE(m_link->IsDownloading());
}

TEST_F(NetDownload, RateReplySetsThePauseBetweenPieces)
{
    struct Case {
        const char* reply;
        int pause;
        bool waits;  // about 2 s more for a missing answer
    };
    // 00 E1 00 00 is 57600, which gives 512 ms. A short reply, or a number near no known rate such
    // as 0 or FF FF FF FF, gives 512 as well, but only the short one costs the extra wait.
    const Case cases[] = {
        {"00 C2 01 00", 256, false}, {"00 E1 00 00", 512, false}, {"01 02 03", 512, true},
        {"FF FF FF FF", 512, false}, {"00 00 00 00", 512, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Posts of the previous case would otherwise be counted with this one's.
        m_sink.Clear();
        Start(Script(c.reply));
        m_link->SetTransferPath(m_folder.WriteFile("user.bin", std::string("\x01\x02\x04", 3)));
        const long long before = platform::serial::MonotonicMs();
        ASSERT_EQ(m_link->DownloadProgram(0, 1), 1);
        // The rate query happens inside DownloadProgram, so its wait shows in the time this call
        // takes.
        const long long took = platform::serial::MonotonicMs() - before;
        EXPECT_EQ(m_link->PauseBetweenPieces(), c.pause);
        if (c.waits) {
            EXPECT_GE(took, 3500) << "2 s of polls and 2 s of waiting";
        } else {
            EXPECT_LT(took, 3500);
        }
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(EndPost(), Post(kPostTransferDone, 9));
        m_link.reset();
        m_fake.reset();
    }
}

TEST_F(NetDownload, RawFileAndTouchFile)
{
    const std::string file = PatternFile(1300);
    Start(std::string(kAnswerProbe) + AnswerCompletion("CC BB"));
    EXPECT_EQ(m_link->DownloadTouchFile(m_folder.WriteFile("panel.tps", "abc").c_str()), 0);
    // A raw file has no probe, rate query or frame around it. It goes in pieces of 512, 512 and
    // 276 bytes, so progress reads 393, 787 and 1000 thousandths.
    ASSERT_EQ(m_link->SendRawFile(m_folder.WriteFile("raw.bin", file).c_str()), 1);
    EXPECT_EQ(m_link->PauseBetweenPieces(), 256);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(TransferPosts(), (PostList{{kPostTransferStage, static_cast<std::intptr_t>(kStageData)},
                                         {0x80000189u, 512},
                                         {0x80000313u, 1024},
                                         {0x800003E8u, 1300},
                                         {kPostTransferDone, 1300}}));
    ASSERT_TRUE(m_fake->WaitForReceived(1300, 5000));
    // Equality with the file also shows that the refused touch file sent nothing.
    EXPECT_EQ(m_fake->Received(), Bytes(file.begin(), file.end()));
}

TEST_F(NetDownload, AResetDuringTheDataFailsTheWriteAndDisconnects)
{
    // Probe, rate query, probe and announcement: 28 bytes; then two pieces and the reset.
    Start(Script("00 C2 01 00") + "after 1052 close\n");
    // The frame is 10246 bytes, so a close after 1052, which is 28 plus two pieces of 512, falls
    // well inside it.
    m_link->SetTransferPath(m_folder.WriteFile("user.bin", PatternFile(10240)));
    ASSERT_EQ(m_link->DownloadProgram(0, 1), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(EndPost(), Post(kPostTransferFailed, static_cast<std::intptr_t>(kFailWrite)));
    EXPECT_EQ(m_sink.CountOf(kPostTransferDone), 0);
    // The disconnect is handled by work queued on the sink, so the queue must be pumped before the
    // link reports it.
    EXPECT_TRUE(m_sink.PumpUntil([this] { return !m_link->IsConnected(); }, 5000));
    EXPECT_EQ(m_link->GetStatusText(), Str(kStrLinkNotConnected));
}

TEST_F(NetDownload, FastTransferReconnectsAndKeeps115200)
{
    Start(Script("00 C2 01 00"));
    m_link->SetTargetFlag(1);
    m_link->SetTransferPath(m_folder.WriteFile("user.bin", std::string("\x01\x02\x04", 3)));
    ASSERT_EQ(m_link->DownloadProgram(0, 1), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(EndPost(), Post(kPostTransferDone, 9));
    // The faster transfer must leave neither a changed rate in the settings nor a closed link.
    EXPECT_EQ(m_link->Settings().BaudRate, 115200u);
    EXPECT_TRUE(m_link->IsConnected());
}
