// The link's commands against the program fake_controller, a separate process, on a
// pseudo-terminal and on 127.0.0.1.
#include "LinkTestSupport.h"
#include "QueueSink.h"

#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/FakeControllerProcess.h"

#include <gtest/gtest.h>

using namespace monitor::link;
using testsupport::Bytes;
using testsupport::FakeControllerProcess;
using testsupport::HexBytes;

namespace {

// Sends the link's menu commands to a fake controller in another process and checks the bytes that
// arrive, once over a serial line and once over the network. Start launches the fake with a script
// of replies, then opens a link that takes its time from a fixed clock. A command is preceded by a
// probe, so the tests cover an answered probe, a silent controller, and a link whose busy flags
// refuse to send anything.
class FixedClock : public Clock {
public:
    LocalDateTime Now() const override { return m_now; }
    // The clock command carries these numbers as decimal digit pairs, the year by its last two: 27
    // 03 05 05 14 07 09, so 14 travels as 0x14.
    LocalDateTime m_now{2027, 3, 5, 5, 14, 7, 9};  // a Friday
};

class LinkCommands : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override { LoadSeldrunStrings(0); }

    // Starts the fake with the script and connects the link to it.
    void Start(const std::string& script)
    {
        m_fake = std::make_unique<FakeControllerProcess>(script, GetParam() == Transport::Network);
        // ASSERT_ macros return without a value, so Start has to stay void.
        ASSERT_FALSE(m_fake->Endpoint().empty()) << "fake_controller did not start";
        m_link = std::make_unique<TestLink>(&m_sink, &m_clock);
        AimLink(*m_link, GetParam(), m_fake->Endpoint(), m_fake->Port());
        ASSERT_EQ(m_link->OpenComPort(1), 1);
    }

    void TearDown() override
    {
        // The link goes first, while its controller is still running, so closing it never meets a
        // vanished peer.
        m_link.reset();
        m_fake.reset();
    }

    // The link is given the addresses of the sink and the clock. Declared before it, they are
    // destroyed after it.
    QueueSink m_sink;
    FixedClock m_clock;
    std::unique_ptr<FakeControllerProcess> m_fake;
    std::unique_ptr<TestLink> m_link;
};

}  // namespace

TEST_P(LinkCommands, AfterTheProbeIsAnsweredEachMenuCommandSendsItsBytes)
{
    Start("on 1B 43 F0 0D 0A reply 0F\n");
    struct Case {
        int menuCommand;
        int index;
        const char* bytes;
    };
    const Case cases[] = {
        {32789, 0, "1B 43 D2 BD 0D 0A 01"},
        {32790, 1, "1B 43 D2 BD 0D 0A 00"},
        {32785, 2, "1B 43 D4 BB 0D 0A"},
        {32779, 13, "1B 43 DC B3 0D 0A"},
        {32782, 6, "1B 43 D5 BA 0D 0A 27 03 05 05 14 07 09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuCommand);
        // Without this, the second case would also see the probe and command of the first.
        m_fake->ClearReceived();
        ASSERT_EQ(m_link->SendCommand(c.index, 0), 1);
        const Bytes expected = Concat(ProbeBytes(), HexBytes(c.bytes));
        ASSERT_TRUE(m_fake->WaitForReceived(expected.size(), 10000));
        // Waiting for the expected count alone would miss surplus bytes; the quiet spell lets them
        // arrive before the comparison.
        m_fake->WaitForQuiet(100, 2000);
        EXPECT_EQ(m_fake->Received(), expected);
        // Only the serial link records the index of the last command; over the network it stays
        // -1.
        EXPECT_EQ(m_link->LastCommand(), GetParam() == Transport::Serial ? c.index : -1);
    }
}

TEST_P(LinkCommands, ASilentControllerGetsNoCommand)
{
    Start("");
    testsupport::MessageBoxScript boxes;
    if (GetParam() == Transport::Serial) {
        boxes.Answer(platform::ui::IdCancel);  // no search
    } else {
        boxes.Answer(platform::ui::IdOk);
    }
    EXPECT_EQ(m_link->SendCommand(2, 0), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const auto box = boxes.Calls()[0];
    EXPECT_EQ(box.caption, Str(kStrInfoCaption));
    EXPECT_EQ(box.flags & platform::ui::MbIconMask, platform::ui::MbIconInformation);
    if (GetParam() == Transport::Serial) {
        EXPECT_EQ(box.text, Str(kStrNoAnswerSearch));
        EXPECT_EQ(box.flags & platform::ui::MbTypeMask, platform::ui::MbOkCancel);
    } else {
        EXPECT_EQ(box.text, Str(kStrNetNoAnswer));
    }
    ASSERT_TRUE(m_fake->WaitForReceived(5, 10000));
    m_fake->WaitForQuiet(300, 3000);
    EXPECT_EQ(m_fake->Received(), ProbeBytes()) << "more than the probe was sent";
    EXPECT_EQ(m_link->LastCommand(), -1);
}

TEST_P(LinkCommands, NothingIsSentWhileATransferOrASearchRuns)
{
    // The probe would be answered here, so a refusal can come only from the flags set below, not
    // from silence.
    Start("on 1B 43 F0 0D 0A reply 0F\n");
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
        m_link->SetDownloading(1);
        EXPECT_EQ(m_link->SendCommand(2, 0), 0);
        EXPECT_EQ(m_link->SendEscapedString(R"(\x41)"), 0);
        m_link->SetDownloading(0);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        for (const auto& box : boxes.Calls()) {
            EXPECT_EQ(box.text, Str(kStrTransferRunning));
            EXPECT_EQ(box.caption, Str(kStrInfoCaption));
        }
    }
    if (GetParam() == Transport::Serial) {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        m_link->SetSearching(1);
        EXPECT_EQ(m_link->SendCommand(2, 0), 0);
        // Both calls are refused, yet just one box appears in all, as the count below checks.
        EXPECT_EQ(m_link->ProbeController(0), 0);
        m_link->SetSearching(0);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "正在侦测波特率，请稍后重试");
        EXPECT_EQ(boxes.Calls()[0].caption, "错误!");
    }
    m_fake->WaitForQuiet(300, 3000);
    // Not even a probe may go out: the flags are checked before anything is sent.
    EXPECT_TRUE(m_fake->Received().empty());
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkCommands, ::testing::Values(Transport::Serial, Transport::Network),
                         [](const auto& info) { return std::string(TransportName(info.param)); });
