// Transfers over a serial link (a pseudo-terminal) against the program fake_controller.
#include "TransferTestSupport.h"

#include "tests/support/MessageBoxScript.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace monitor::link;
using testsupport::Bytes;
using testsupport::HexBytes;
using testsupport::HexText;

namespace {

class SerialDownload : public TransferFixture {
protected:
    void Start(const std::string& script, unsigned rate = 9600)
    {
        TransferFixture::Start(script, Transport::Serial, rate);
    }
};

const PostList kRaw1300Posts = {
    {kPostTransferBegins, 0}, {kPostTransferStage, static_cast<std::intptr_t>(kStageData)},
    {0x80000189u, 512},       {0x80000313u, 1024},
    {0x800003E8u, 1300},      {kPostTransferDone, 1300},
};

}  // namespace

TEST_F(SerialDownload, RawFileGoesInPiecesWithProgressAndCompletion)
{
    const std::string file = PatternFile(1300);
    Start(std::string(kAnswerProbe) + AnswerCompletion("CC BB"), 2400);
    const std::string path = m_folder.WriteFile("raw.bin", file);
    ASSERT_EQ(m_link->SendRawFile(path.c_str()), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(TransferPosts(), kRaw1300Posts);
    ASSERT_TRUE(m_fake->WaitForReceived(1300, 5000));
    EXPECT_EQ(m_fake->Received(), Bytes(file.begin(), file.end()));
    // The pieces are at least 96 ms apart at 2400 (2 x 48 ms): each piece's progress comes that
    // long after the one before (a busy machine only makes the gap longer).
    const auto times = m_sink.PostTimes();
    ASSERT_EQ(times.size(), kRaw1300Posts.size());
    EXPECT_GE(times[3] - times[2], 90);
    EXPECT_GE(times[4] - times[3], 90);
    EXPECT_FALSE(m_link->IsDownloading());
    EXPECT_EQ(m_link->GetTargetFlag(), 0);
}

TEST_F(SerialDownload, RawFileFailures)
{
    struct Case {
        const char* name;
        std::string script;
        std::size_t size;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"wrong completion reply", "on CC BB reply C3 3C 4F 4B 4F 4B 3C C4\n", 1300, kFailCompletion},
        {"no completion reply", "", 1300, kFailCompletion},
        // The first piece is answered with the event character; the file has a hundred pieces, so
        // the transfer is still running when the reply arrives, even on a busy machine.
        {"event character during a piece", "on 00 01 02 03 04 05 reply 9F\n", 51200, kFailAborted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.Clear();
        // At 115200 a missing reply is given up after 512 x 1 + 5000 ms.
        Start(std::string(kAnswerProbe) + c.script, 115200);
        const std::string path = m_folder.WriteFile("raw.bin", PatternFile(c.size));
        ASSERT_EQ(m_link->SendRawFile(path.c_str()), 1);
        ASSERT_TRUE(WaitForEnd());
        const PostList posts = TransferPosts();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(EndPost(), Post(kPostTransferFailed, static_cast<std::intptr_t>(c.code)));
        EXPECT_EQ(m_sink.CountOf(kPostTransferDone), 0);
        EXPECT_FALSE(m_link->IsDownloading());
        m_link.reset();
        m_fake.reset();
    }
}

TEST_F(SerialDownload, UserProgramIsAnnouncedFramedAndConfirmed)
{
    Start(std::string(kAnswerProbe) + AnswerCompletion(kGuard11Hex) + AnswerCompletion("04 00 00 00 01 02 04 88 8F"));
    m_link->SetUserPath(m_folder.WriteFile("user.bin", std::string("\x01\x02\x04", 3)));
    m_link->DownloadUserFile(1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(TransferPosts(), (PostList{{kPostTransferBegins, 0},
                                         {kPostTransferStage, static_cast<std::intptr_t>(kStageData)},
                                         {0x800003E8u, 9},
                                         {kPostTransferDone, 9}}));
    // The fake logs what it read on its own thread: wait for the probe, the announcement and the frame.
    ASSERT_TRUE(m_fake->WaitForReceived(5 + 12 + 9, 5000));
    EXPECT_EQ(HexText(m_fake->Received()),
              std::string("1B 43 F0 0D 0A ") + kGuard11Hex + " 04 00 00 00 01 02 04 88 8F");
    EXPECT_EQ(m_link->GetTransferPath(), m_link->GetUserPath());
}

TEST_F(SerialDownload, SystemFileUsesCommand12AndTheZeroTrailer)
{
    Start(std::string(kAnswerProbe) + AnswerCompletion(kGuard12Hex) + AnswerCompletion("04 00 00 00 01 02 03 00 00"));
    m_link->SetSysPath(m_folder.WriteFile("base.pgs", std::string("\x01\x02\x03", 3)));
    m_link->DownloadSystemFile();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(EndPost(), Post(kPostTransferDone, 9));
    // The fake logs what it read on its own thread: wait for the probe, the announcement and the frame.
    ASSERT_TRUE(m_fake->WaitForReceived(5 + 12 + 9, 5000));
    EXPECT_EQ(HexText(m_fake->Received()),
              std::string("1B 43 F0 0D 0A ") + kGuard12Hex + " 04 00 00 00 01 02 03 00 00");
}

TEST_F(SerialDownload, AnAnnouncementWithoutCompletionReplyStartsNothing)
{
    Start(kAnswerProbe);
    m_link->SetTransferPath(m_folder.WriteFile("user.bin", "abc"));
    EXPECT_EQ(m_link->DownloadProgram(0, 1), 0);
    EXPECT_FALSE(m_link->IsDownloading());
    EXPECT_TRUE(m_sink.Posts().empty());
    // A probe after it comes right after the announcement: nothing of the program came between.
    ASSERT_EQ(m_link->ProbeController(0), 1);
    ASSERT_TRUE(m_fake->WaitForReceived(5 + 12 + 5, 5000));
    EXPECT_EQ(HexText(m_fake->Received()), std::string("1B 43 F0 0D 0A ") + kGuard11Hex + " 1B 43 F0 0D 0A");
    m_fake.reset();
}

TEST_F(SerialDownload, FileErrorsAndHugeFilesAreRefusedBeforeAnythingIsSent)
{
    Start(kAnswerProbe);
    const std::string huge = m_folder.WriteFile("huge.bin", "");
    ASSERT_EQ(::truncate(huge.c_str(), 0x100000000ll), 0);
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {{huge, EFBIG}, {m_folder.PathOf("missing.bin"), ENOENT}};
    // The link shows no box: it keeps the reason for the view, which names the file.
    testsupport::MessageBoxScript boxes;
    for (const Case& c : cases) {
        m_link->SetTransferPath(c.path);
        EXPECT_EQ(m_link->DownloadProgram(0, 1), 0);
        EXPECT_EQ(m_link->FileRefusedAtStart(), platform::serial::SystemErrorText(c.error));
    }
    EXPECT_EQ(m_link->SendRawFile(huge.c_str()), 0);
    EXPECT_EQ(m_link->FileRefusedAtStart(), platform::serial::SystemErrorText(EFBIG));
    EXPECT_EQ(m_link->DownloadTouchFile(m_folder.PathOf("missing.bin").c_str()), 0);
    EXPECT_EQ(m_link->FileRefusedAtStart(), platform::serial::SystemErrorText(ENOENT));
    // The first bytes the controller gets are those of a probe sent now.
    ASSERT_EQ(m_link->ProbeController(0), 1);
    ASSERT_TRUE(m_fake->WaitForReceived(5, 5000));
    EXPECT_EQ(HexText(m_fake->Received()), "1B 43 F0 0D 0A");
    EXPECT_TRUE(m_sink.Posts().empty());
}

TEST_F(SerialDownload, TouchFileHandshakeThenData)
{
    Start(std::string(kAnswerProbe) + "on 02 46 42 4C 54 reply 42 4C 54 2D 52 45 41 44 59\n" +
          "on 09 00 00 00 03 reply 00\n" + AnswerCompletion("AA BB CC"));
    const std::string path = m_folder.WriteFile("panel.tps", "\xAA\xBB\xCC");
    m_link->SetTouchPath(path);
    ASSERT_EQ(m_link->DownloadTouchFile(nullptr), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(TransferPosts(), (PostList{{kPostTransferBegins, 0},
                                         {kPostTransferStage, static_cast<std::intptr_t>(kStageStart)},
                                         {kPostTransferStage, static_cast<std::intptr_t>(kStageCheckVersion)},
                                         {kPostTransferStage, static_cast<std::intptr_t>(kStageData)},
                                         {0x800003E8u, 3},
                                         {kPostTransferDone, 3}}));
    // The fake logs what it read on its own thread: wait for the handshake and the data.
    ASSERT_TRUE(m_fake->WaitForReceived(13, 5000)) << HexText(m_fake->Received());
    EXPECT_EQ(HexText(m_fake->Received()), "02 46 42 4C 54 09 00 00 00 03 AA BB CC");
}

TEST_F(SerialDownload, TouchFileHandshakeFailures)
{
    struct Case {
        const char* name;
        std::string script;
        const char* sent;
        std::uint32_t code;
        std::string text;
    };
    const Case cases[] = {
        // The last 9 of the bytes are compared: "xxBLT-READZ" does not match.
        {"wrong acknowledgement", "on 02 46 42 4C 54 reply 78 78 42 4C 54 2D 52 45 41 44 5A\n", "02 46 42 4C 54 2F",
         kFailAcknowledge, ""},
        {"short acknowledgement", "on 02 46 42 4C 54 reply 42 4C 54\n", "02 46 42 4C 54", kFailHandshake,
         kTextNoAnswer},
        {"length not answered", "on 02 46 42 4C 54 reply 42 4C 54 2D 52 45 41 44 59\n", "02 46 42 4C 54 09 00 00 00 03",
         kFailAcknowledge, kTextNoLengthAnswer},
        // Up to 30 bytes are read, the last 9 count.
        {"acknowledgement after noise",
         "on 02 46 42 4C 54 reply 01 02 03 04 05 42 4C 54 2D 52 45 41 44 59\non 09 00 00 00 03 reply 00\n" +
             AnswerCompletion("AA BB CC"),
         "02 46 42 4C 54 09 00 00 00 03 AA BB CC", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.Clear();
        Start(std::string(kAnswerProbe) + c.script);
        const std::string path = m_folder.WriteFile("panel.tps", "\xAA\xBB\xCC");
        // No message box: the text travels with the failure.
        testsupport::MessageBoxScript boxes;
        ASSERT_EQ(m_link->DownloadTouchFile(path.c_str()), 1);
        ASSERT_TRUE(WaitForEnd());
        // A probe after the transfer's end follows the transfer's last byte.
        ASSERT_EQ(m_link->ProbeController(0), 1);
        const std::string sent = std::string(c.sent) + " 1B 43 F0 0D 0A";
        ASSERT_TRUE(m_fake->WaitForReceived(HexBytes(sent).size(), 5000)) << HexText(m_fake->Received());
        EXPECT_EQ(HexText(m_fake->Received()), sent);
        if (c.code == 0) {
            EXPECT_EQ(EndPost(), Post(kPostTransferDone, 3));
        } else {
            EXPECT_EQ(EndPost(), Post(kPostTransferFailed, static_cast<std::intptr_t>(c.code)));
            EXPECT_EQ(m_link->TransferFailureText(), c.text);
            EXPECT_EQ(m_sink.CountOf(kPostTransferStage), 2) << "no data stage";
        }
        EXPECT_TRUE(boxes.Calls().empty());
        m_link.reset();
        m_fake.reset();
    }
}

TEST_F(SerialDownload, FastTransferRunsAt115200AndEndsAt9600)
{
    const std::string file = PatternFile(1300);
    Start(std::string(kAnswerProbe) + AnswerCompletion("CC BB"), 19200);
    m_link->SetTargetFlag(1);
    ASSERT_EQ(m_link->SendRawFile(m_folder.WriteFile("raw.bin", file).c_str()), 1);
    // A change of the flag during the transfer does not move its end.
    m_link->SetTargetFlag(0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(EndPost(), Post(kPostTransferDone, 1300));
    ASSERT_EQ(m_link->ProbeController(0), 1);
    ASSERT_TRUE(m_fake->WaitForReceived(1305, 5000));
    // The file at 115200, then the probe at 9600.
    const auto bytes = BytesWithRates(m_fake->Log());
    ASSERT_EQ(bytes.size(), 1305u);
    std::size_t dataBytes = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i].second, i < 1300 ? 115200u : 9600u) << i;
        dataBytes += i < 1300 ? 1 : 0;
    }
    EXPECT_EQ(dataBytes, 1300u);
    EXPECT_EQ(m_link->Settings().BaudRate, 9600u);
    EXPECT_EQ(m_link->GetTargetFlag(), 0);
    EXPECT_TRUE(m_link->IsConnected());
    // The unit stays that of 19200 (6 ms), so the pause was 12 ms, not 2 ms.
}

TEST_F(SerialDownload, AFailedFastTransferPutsTheConfiguredRateBack)
{
    Start(std::string(kAnswerProbe) + "on 00 01 02 reply 01 02 03 04 05 06 07 08\n", 19200);
    m_link->SetTargetFlag(1);
    ASSERT_EQ(m_link->SendRawFile(m_folder.WriteFile("raw.bin", PatternFile(600)).c_str()), 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(EndPost(), Post(kPostTransferFailed, static_cast<std::intptr_t>(kFailCompletion)));
    EXPECT_EQ(m_link->Settings().BaudRate, 19200u);
    EXPECT_EQ(m_link->TimePerByte(), 6);
    m_fake->ClearReceived();
    ASSERT_EQ(m_link->ProbeController(0), 1);
    ASSERT_TRUE(m_fake->WaitForReceived(5, 3000));
    EXPECT_EQ(RatesOf(m_fake->Log(), HexBytes("1B 43 F0 0D 0A")), std::vector<unsigned>{19200u});
}

TEST_F(SerialDownload, StopEndsARunningTransferAsAborted)
{
    Start(kAnswerProbe, 300);  // 2 x 384 ms between pieces
    ASSERT_EQ(m_link->SendRawFile(m_folder.WriteFile("raw.bin", PatternFile(4096)).c_str()), 1);
    ASSERT_TRUE(m_sink.WaitForPosts(kPostTransferStage, 1, 10000));
    const long long before = platform::serial::MonotonicMs();
    m_link->StopTransfer();
    EXPECT_LT(platform::serial::MonotonicMs() - before, 4000);
    EXPECT_EQ(EndPost(), Post(kPostTransferFailed, static_cast<std::intptr_t>(kFailAborted)));
    EXPECT_FALSE(m_link->IsDownloading());
}

TEST_F(SerialDownload, ASecondStartWhileATransferRunsIsRefused)
{
    Start(kAnswerProbe, 300);
    ASSERT_EQ(m_link->SendRawFile(m_folder.WriteFile("raw.bin", PatternFile(4096)).c_str()), 1);
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer({platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk});
        EXPECT_EQ(m_link->SendRawFile(m_folder.PathOf("raw.bin").c_str()), 0);
        EXPECT_EQ(m_link->DownloadTouchFile(m_folder.PathOf("raw.bin").c_str()), 0);
        EXPECT_EQ(m_link->DownloadProgram(0, 1), 0);
        ASSERT_EQ(boxes.Calls().size(), 3u);
        for (const auto& call : boxes.Calls()) {
            EXPECT_EQ(call.text, Str(kStrTransferRunning));
        }
    }
    m_link->StopTransfer();
}

TEST_F(SerialDownload, CablePulledDuringTheDataEndsTheTransferAndClosesTheLink)
{
    // Probe 5 and announcement 12 bytes, then two pieces: the master closes.
    Start(std::string(kAnswerProbe) + AnswerCompletion(kGuard11Hex) + "after 1041 hangup\n");
    m_link->SetTargetFlag(1);
    m_link->SetTransferPath(m_folder.WriteFile("user.bin", PatternFile(10240)));
    ASSERT_EQ(m_link->DownloadProgram(0, 1), 1);
    // Within the piece deadline (unit x 512 + 5000 ms) and the reopen.
    ASSERT_TRUE(WaitForEnd(20000));
    const Post last = EndPost();
    EXPECT_EQ(last.first, kPostTransferFailed);
    EXPECT_TRUE(last.second == static_cast<std::intptr_t>(kFailWrite) ||
                last.second == static_cast<std::intptr_t>(kFailTimeout))
        << std::hex << last.second;
    EXPECT_EQ(m_sink.CountOf(kPostTransferDone), 0);
    EXPECT_FALSE(m_link->IsDownloading());
    // The receive thread reports the hang-up, which may come after the transfer's own end; the
    // link closes on the owner's thread when that report is handled.
    EXPECT_TRUE(m_sink.PumpUntil([this] { return !m_link->IsConnected(); }, 5000));
    EXPECT_GE(m_sink.StatusChanges(), 1);
    // The transfer's thread reads no text: the status is composed on the owner's thread, as the
    // view does when told of the change.
    m_link->BuildStatusText();
    EXPECT_EQ(m_link->GetStatusText(), Str(kStrLinkNotConnected));

    // A new line works.
    testsupport::FakeControllerProcess other(kAnswerProbe, false);
    ASSERT_FALSE(other.Endpoint().empty());
    m_link->SetPortPath(other.Endpoint());
    ASSERT_EQ(m_link->OpenComPort(1), 1);
    EXPECT_EQ(m_link->ProbeController(0), 1);
    m_link.reset();
}

TEST_F(SerialDownload, ALineThatHangsUpDuringTheDataStaysClosedWhenAnotherDeviceTakesItsName)
{
    // The port is opened by a name of the test's own, as a device node that another device may
    // take over once the first is gone.
    testsupport::TempDataFolder names;
    const std::string portPath = names.PathOf("port");
    // Probe 5 and announcement 12 bytes, then four pieces of the data: the line goes.
    testsupport::FakeControllerProcess first(
        std::string(kAnswerProbe) + AnswerCompletion(kGuard11Hex) + "after 2065 hangup\n", false);
    testsupport::FakeControllerProcess other(kAnswerProbe, false);
    ASSERT_FALSE(first.Endpoint().empty());
    ASSERT_FALSE(other.Endpoint().empty());
    ASSERT_EQ(::symlink(first.Endpoint().c_str(), portPath.c_str()), 0);
    m_link = std::make_unique<TestLink>(&m_sink);
    AimLink(*m_link, Transport::Serial, portPath, 0);
    ASSERT_EQ(m_link->OpenComPort(1), 1);
    m_link->SetTransferPath(m_folder.WriteFile("user.bin", PatternFile(10240)));
    ASSERT_EQ(m_link->DownloadProgram(0, 1), 1);
    // The name now leads to the other device; the open line is still the first one.
    ASSERT_EQ(::unlink(portPath.c_str()), 0);
    ASSERT_EQ(::symlink(other.Endpoint().c_str(), portPath.c_str()), 0);

    ASSERT_TRUE(WaitForEnd(20000));
    EXPECT_EQ(EndPost().first, kPostTransferFailed);
    // The link closes and stays closed: it does not open whatever answers to the name now.
    EXPECT_TRUE(m_sink.PumpUntil([this] { return !m_link->IsConnected(); }, 5000)) << "the line was opened again";
    EXPECT_FALSE(m_link->IsConnected());
    EXPECT_GE(m_sink.StatusChanges(), 1);
    // Only the user opens it again; then it is the device the name leads to.
    ASSERT_EQ(m_link->OpenComPort(1), 1);
    EXPECT_EQ(m_link->ProbeController(0), 1);
    ASSERT_TRUE(other.WaitForReceived(5, 5000));
    EXPECT_EQ(HexText(other.Received()), "1B 43 F0 0D 0A") << "the other device got bytes before the user opened it";
    m_link.reset();
}
