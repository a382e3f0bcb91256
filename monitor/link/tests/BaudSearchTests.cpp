// The rate search and the rate change on a pseudo-terminal against the program
// fake_controller.
#include "TransferTestSupport.h"

#include "tests/support/MessageBoxScript.h"

using namespace monitor::link;
using testsupport::Bytes;
using testsupport::HexBytes;
using testsupport::HexText;

namespace {

// Runs the transfer fixture over the serial transport only, since a rate search needs a line whose
// rate can change.
class BaudSearch : public TransferFixture {
protected:
    void Start(const std::string& script, unsigned rate = 9600)
    {
        TransferFixture::Start(script, Transport::Serial, rate);
    }

    // Waits for either outcome, so a search that ends the wrong way fails at the test's own checks
    // rather than by running out of time.
    bool WaitForSearchEnd(int ms = 30000)
    {
        return m_sink.PumpUntil(
            [this] { return m_sink.CountOf(kPostSearchFound) + m_sink.CountOf(kPostSearchFailed) > 0; }, ms);
    }

    // The rates at which the fake received the probe.
    std::vector<unsigned> ProbeRates() const { return RatesOf(m_fake->Log(), HexBytes("1B 43 F0 0D 0A")); }
};

}  // namespace

TEST_F(BaudSearch, FindsTheRateTheControllerAnswersAt)
{
    // The fake answers the probe only at 115200, so the five rates tried before it have to pass in
    // silence.
    Start("on 1B 43 F0 0D 0A reply 0F rate 115200\n");
    ASSERT_EQ(m_link->StartBaudSearch(0), 1);
    EXPECT_EQ(m_link->StartBaudSearch(0), 0) << "one search at a time";
    ASSERT_TRUE(WaitForSearchEnd());
    // Each rate is posted when it is tried, beginning with the link's own 9600 and going up the
    // table; the found post comes last.
    const PostList expected = {{kPostSearchRate, 9600},   {kPostSearchRate, 14400}, {kPostSearchRate, 19200},
                               {kPostSearchRate, 38400},  {kPostSearchRate, 57600}, {kPostSearchRate, 115200},
                               {kPostSearchFound, 115200}};
    EXPECT_EQ(m_sink.Posts(), expected);
    m_fake->WaitForQuiet(100, 2000);
    EXPECT_EQ(ProbeRates(), (std::vector<unsigned>{9600, 14400, 19200, 38400, 57600, 115200}));
    EXPECT_FALSE(m_link->IsBaudSearching());
    EXPECT_TRUE(m_link->IsConnected());
    EXPECT_EQ(m_link->Settings().BaudRate, 115200u);
    EXPECT_EQ(m_link->ProbeController(0), 1) << "the link works at the found rate";
}

TEST_F(BaudSearch, TwoBytesAreNoAnswerAndTwelveTriesEndOnTheStartRate)
{
    // A single 0F counts as the answer. Two of them do not, so this fake answers yet is not found
    // at any rate.
    Start("on 1B 43 F0 0D 0A reply 0F 0F\n");
    ASSERT_EQ(m_link->StartBaudSearch(0), 1);
    ASSERT_TRUE(WaitForSearchEnd(60000));
    const PostList posts = m_sink.Posts();
    ASSERT_EQ(posts.size(), 13u);
    // The tries start at index 5, wrap from 115200 to 300 and end on 9600 again: twelve tries for
    // eleven rates. With the failed post that makes thirteen posts.
    const unsigned tried[12] = {9600, 14400, 19200, 38400, 57600, 115200, 300, 600, 1200, 2400, 4800, 9600};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(posts[i], Post(kPostSearchRate, tried[i])) << i;
    }
    EXPECT_EQ(posts.back(), Post(kPostSearchFailed, 9600));
    EXPECT_EQ(m_link->Settings().BaudRate, 9600u);
    EXPECT_TRUE(m_link->IsConnected());
    m_fake->ClearReceived();
    // The settings show only the remembered rate. A fresh probe, whose result does not matter
    // here, shows the rate at which the bytes really leave the port.
    m_link->ProbeController(0);
    ASSERT_TRUE(m_fake->WaitForReceived(5, 3000));
    EXPECT_EQ(BytesWithRates(m_fake->Log()).back().second, 9600u) << "the port is at the remembered rate";
}

TEST_F(BaudSearch, NotFoundReopensAtTheRememberedRate)
{
    // With an empty script the fake stays silent, so the search cannot succeed before it is
    // stopped.
    Start("", 19200);
    ASSERT_EQ(m_link->StartBaudSearch(0), 1);
    // Stopped after the first tries: port and record agree on the remembered rate.
    ASSERT_TRUE(m_sink.WaitForPosts(kPostSearchRate, 3, 10000));
    // By the third post the search has gone from 19200 through 38400 to 57600, so the port has to
    // be brought back to the remembered rate.
    m_link->StopBaudSearch();
    ASSERT_TRUE(WaitForSearchEnd(5000));
    EXPECT_EQ(m_link->Settings().BaudRate, 19200u);
    m_fake->ClearReceived();
    m_link->ProbeController(0);
    ASSERT_TRUE(m_fake->WaitForReceived(5, 3000));
    EXPECT_EQ(BytesWithRates(m_fake->Log()).back().second, 19200u);
}

TEST_F(BaudSearch, StopEndsTheSearchPromptly)
{
    Start("");
    ASSERT_EQ(m_link->StartBaudSearch(0), 1);
    ASSERT_TRUE(m_sink.WaitForPosts(kPostSearchRate, 1, 10000));
    const long long before = platform::serial::MonotonicMs();
    m_link->StopBaudSearch();
    EXPECT_LT(platform::serial::MonotonicMs() - before, 2000);
    // Checked without pumping again: the failed post has to be delivered by the time
    // StopBaudSearch returns.
    EXPECT_EQ(m_sink.CountOf(kPostSearchFailed), 1);
    EXPECT_EQ(m_sink.CountOf(kPostSearchFound), 0);
    EXPECT_FALSE(m_link->IsBaudSearching());
}

TEST_F(BaudSearch, ASearchDuringATransferAbortsIt)
{
    Start(kAnswerProbe, 300);
    // The file must still be going out when the search starts, or there would be no transfer to
    // abort and no failed post to count.
    ASSERT_EQ(m_link->SendRawFile(m_folder.WriteFile("raw.bin", PatternFile(4096)).c_str()), 1);
    ASSERT_EQ(m_link->StartBaudSearch(0), 1);
    EXPECT_FALSE(m_link->IsDownloading());
    EXPECT_EQ(m_sink.CountOf(kPostTransferFailed), 1);
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(m_sink.Posts().back(), Post(kPostSearchFound, 300));
}

TEST_F(BaudSearch, TheCommandHeldBackByTheProbeIsSentAfterTheSearch)
{
    // The link starts at 9600 but the fake answers only at 19200, so the probe before the command
    // fails and the search question appears.
    Start("on 1B 43 F0 0D 0A reply 0F rate 19200\n");
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);  // search?
        EXPECT_EQ(m_link->SendCommand(2, 0), 1);
    }
    ASSERT_TRUE(WaitForSearchEnd());
    EXPECT_EQ(m_sink.Posts().back(), Post(kPostSearchFound, 19200));
    m_fake->ClearReceived();
    m_link->ResendLastCommand();
    // Eleven bytes are the five of a new probe and the six of command 2, now sent at the found
    // rate.
    ASSERT_TRUE(m_fake->WaitForReceived(11, 3000));
    EXPECT_EQ(HexText(m_fake->Received()), "1B 43 F0 0D 0A 1B 43 D4 BB 0D 0A");
    // -1 means that no command is remembered, so the second resend below sends nothing.
    EXPECT_EQ(m_link->LastCommand(), -1);
    m_fake->ClearReceived();
    m_link->ResendLastCommand();
    m_fake->WaitForQuiet(200, 1000);
    EXPECT_TRUE(m_fake->Received().empty()) << "sent once";
}

TEST_F(BaudSearch, ChangeBaudTellsTheControllerAndFollowsIt)
{
    struct Case {
        std::uint32_t rate;
        const char* bytes;
    };
    // The rate goes out as four little-endian bytes followed by their complement: 19200 is 0x4B00,
    // giving 00 4B 00 00 and then FF B4 FF FF.
    const Case cases[] = {{19200, "00 4B 00 00 FF B4 FF FF"}, {38400, "00 96 00 00 FF 69 FF FF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Start(kAnswerProbe);
        EXPECT_EQ(m_link->ChangeBaud(c.rate), 1);
        // 24 bytes: a probe (5), the command that announces the change (6), the rate with its
        // complement (8) and a second probe (5).
        ASSERT_TRUE(m_fake->WaitForReceived(24, 3000));
        EXPECT_EQ(HexText(m_fake->Received()),
                  std::string("1B 43 F0 0D 0A 1B 43 E2 AE 0D 0A ") + c.bytes + " 1B 43 F0 0D 0A");
        // The first probe goes out at the old rate and the second at the new one, so the link
        // switches between them.
        EXPECT_EQ(ProbeRates(), (std::vector<unsigned>{9600, c.rate}));
        EXPECT_EQ(m_link->Settings().BaudRate, c.rate);
        // The link goes before the fake it talks to; the next round starts both afresh at 9600.
        m_link.reset();
        m_fake.reset();
    }
}

TEST_F(BaudSearch, ChangeBaudRefusesRatesOutsideTheTableAndStaysWhenTheProbeFails)
{
    // The fake answers only at 9600: the probe before the change succeeds and the one at 57600
    // gets no answer.
    Start("on 1B 43 F0 0D 0A reply 0F rate 9600\n");
    // A rate outside the table is refused before any byte is sent, even the probe.
    EXPECT_EQ(m_link->ChangeBaud(12345), 0);
    m_fake->WaitForQuiet(100, 1000);
    EXPECT_TRUE(m_fake->Received().empty());
    EXPECT_EQ(m_link->ChangeBaud(57600), 0);
    EXPECT_EQ(m_link->Settings().BaudRate, 57600u) << "the link stays at the new rate";
    EXPECT_TRUE(m_link->IsConnected());
}
