/*
 * Checks the path from a button edge to a UDP datagram. MakeButtonEvent fills a record with code,
 * join and a freshly drawn mask, and SendButtonEvent sends it as the nine-byte packet that
 * BuildPacket lays out, to the host and port in the settings. A local listener collects what
 * arrives. Settings, mask generator and failure latch are shared by the whole program, so
 * PacketTest sets them before each test and puts the settings and the generator back afterwards.
 */
#include "pages/player/CommandPacket.h"
#include "pages/player/PlayerSettings.h"
#include "pages/player/tests/PlayerFixture.h"
#include "pages/player/tests/UdpListener.h"

#include <deque>

namespace pages::player::testing {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

std::vector<std::uint8_t> Bytes(const CommandPacket& packet)
{
    return {packet.begin(), packet.end()};
}

TEST(BuildPacketTest, WritesTheNineBytes)
{
    struct Case {
        std::uint8_t panel;
        std::int32_t join;
        std::uint8_t code;
        std::uint8_t mask;
        std::vector<std::uint8_t> expected;
    };
    // The mask is XORed into the panel and both join bytes. Join 300 is 0x012C, so mask 0x29 gives
    // 0x20^0x29 = 0x09, 0x01^0x29 = 0x28 and 0x2C^0x29 = 0x05. The eighth byte is the low byte of
    // the sum of bytes two to seven: 09 + 01 + 29 + 09 + 28 + 05 = 0x69.
    const Case cases[] = {
        {0x20, 300, 1, 0x29, Bytes({0xAA, 0x09, 0x01, 0x29, 0x09, 0x28, 0x05, 0x69, 0x55})},
        {0x20, 300, 2, 0x23, Bytes({0xAA, 0x09, 0x02, 0x23, 0x03, 0x22, 0x0F, 0x62, 0x55})},
        // 09 + 06 + 00 + FF + FF + FF = 0x30C: the sum wraps to 0x0C.
        {0xFF, 0xFFFF, 6, 0x00, Bytes({0xAA, 0x09, 0x06, 0x00, 0xFF, 0xFF, 0xFF, 0x0C, 0x55})},
        {0x00, 0, 3, 0xFF, Bytes({0xAA, 0x09, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x55})},
    };
    for (const Case& c : cases) {
        CommandPacket packet{};
        EXPECT_TRUE(BuildPacket(packet, c.code, c.join, c.mask, c.panel));
        EXPECT_EQ(Bytes(packet), c.expected) << "join " << c.join << " code " << int(c.code);
    }
}

TEST(BuildPacketTest, JoinAbove65535GivesNineZeroBytes)
{
    for (const std::int32_t join : {65536, 70000, -1}) {
        CommandPacket packet;
        // Filled with a nonzero pattern first, so the zeros checked below must have been written
        // by BuildPacket.
        packet.fill(0x77);
        EXPECT_FALSE(BuildPacket(packet, 1, join, 0x29, 0x20)) << join;
        EXPECT_EQ(Bytes(packet), std::vector<std::uint8_t>(9, 0)) << join;
    }
}

class PacketTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        saved = GetSettings();
        GetSettings() = PlayerSettings{};
        GetSettings().host = "127.0.0.1";
        GetSettings().port = listener.Port();
        // Values queued in masks are handed out in order; once the queue is empty the generator
        // gives 0x11.
        SetMaskGenerator([this] {
            const int value = masks.empty() ? 0x11 : masks.front();
            if (!masks.empty()) {
                masks.pop_front();
            }
            return value;
        });
        SendFailureLatch::Instance().Reset();
    }
    void TearDown() override
    {
        // The generator holds a pointer to this fixture, so it must be removed before the fixture
        // is destroyed.
        SetMaskGenerator({});
        GetSettings() = saved;
        PlayerTest::TearDown();
    }

    std::shared_ptr<CDFCButton> Button(const std::string& event)
    {
        return Read<CDFCButton>(
            "<Control Name=\"B\" Type=\"DFCButton\" X=\"10\" Y=\"10\" Width=\"100\" "
            "Height=\"40\"><Event " +
            event + "/></Control>");
    }

    UdpListener listener;
    std::deque<int> masks;
    PlayerSettings saved;
};

TEST_F(PacketTest, RecordCodesFollowTheButtonKindAndEdge)
{
    struct Case {
        const char* event;
        std::uint8_t on;
        std::uint8_t code;
    };
    // The button's kind picks a pair of codes, starting at 1, 3 or 5 for the on edge, and the off
    // edge takes the next number.
    const Case cases[] = {
        {"JoinNumber=\"5\"", 1, 1},
        {"JoinNumber=\"5\"", 0, 2},
        {"JoinNumber=\"5\" Autolock=\"True\"", 1, 3},
        {"JoinNumber=\"5\" Autolock=\"True\"", 0, 4},
        {"JoinNumber=\"5\" MutualLockGroup=\"g\"", 1, 5},
        {"JoinNumber=\"5\" MutualLockGroup=\"g\"", 0, 6},
    };
    for (const Case& c : cases) {
        masks = {0x1234};
        ButtonEvent record;
        EXPECT_TRUE(MakeButtonEvent(*Button(c.event), record, c.on));
        EXPECT_EQ(record.valid, 1);
        EXPECT_EQ(record.code, c.code) << c.event << " on " << int(c.on);
        EXPECT_EQ(record.join, 5);
        EXPECT_EQ(record.mask, 0x34);  // the low eight bits of the generator's value
    }
}

TEST_F(PacketTest, JoinAbove65536MakesNoEventAndNeverResendsTheOldRecord)
{
    ButtonEvent record;
    // The record is reused on purpose: join 300 leaves it valid, and the refused 70000 must clear
    // that, or sending would repeat join 300.
    ASSERT_TRUE(MakeButtonEvent(*Button("JoinNumber=\"300\""), record, 1));
    EXPECT_FALSE(MakeButtonEvent(*Button("JoinNumber=\"70000\""), record, 1));
    EXPECT_EQ(record.valid, 0);
    EXPECT_EQ(SendButtonEvent(record).status, SendStatus::NotSent);
    EXPECT_FALSE(listener.WaitFor(1, 200));
}

TEST_F(PacketTest, SendsOneDatagramInModeOneOnly)
{
    const auto button = Button("JoinNumber=\"300\"");
    struct Case {
        int mode;
        SendStatus status;
    };
    // The listener counts over all three rounds, so one datagram in total shows that modes 0 and 2
    // sent nothing. The mask is queued again each round because making a record draws one.
    for (const Case c : {Case{0, SendStatus::NotSent}, Case{2, SendStatus::NotSent}, Case{1, SendStatus::Sent}}) {
        GetSettings().mode = c.mode;
        masks = {0x29};
        ButtonEvent& record = GetButtonEventRecord();
        ASSERT_TRUE(MakeButtonEvent(*button, record, 1));
        EXPECT_EQ(SendButtonEvent(record).status, c.status) << "mode " << c.mode;
    }
    ASSERT_TRUE(listener.WaitFor(1));
    EXPECT_FALSE(listener.WaitFor(2, 200));
    EXPECT_EQ(listener.Datagrams()[0].bytes, Bytes({0xAA, 0x09, 0x01, 0x29, 0x09, 0x28, 0x05, 0x69, 0x55}));
}

TEST_F(PacketTest, Join65535IsSentAnd65536IsRefusedWithoutSending)
{
    ButtonEvent record;
    // Each record takes one mask, and mask 0 leaves the bytes unchanged. 65536 still makes a
    // record but does not fit two bytes, so the send refuses it; 65535 goes out as FF FF with the
    // sum 0x228 cut to 0x28.
    masks = {0, 0};
    ASSERT_TRUE(MakeButtonEvent(*Button("JoinNumber=\"65536\""), record, 1));
    EXPECT_EQ(SendButtonEvent(record).status, SendStatus::JoinTooLarge);
    ASSERT_TRUE(MakeButtonEvent(*Button("JoinNumber=\"65535\""), record, 1));
    EXPECT_EQ(SendButtonEvent(record).status, SendStatus::Sent);
    ASSERT_TRUE(listener.WaitFor(1));
    EXPECT_FALSE(listener.WaitFor(2, 200));
    EXPECT_EQ(listener.Datagrams()[0].bytes, Bytes({0xAA, 0x09, 0x01, 0x00, 0x20, 0xFF, 0xFF, 0x28, 0x55}));
}

TEST_F(PacketTest, AnUnresolvedHostIsReportedNotThrownAndShownOnceUntilASendSucceeds)
{
    ButtonEvent record;
    ASSERT_TRUE(MakeButtonEvent(*Button("JoinNumber=\"300\""), record, 1));
    GetSettings().host = "no-such-host.invalid";
    const SendOutcome failed = SendButtonEvent(record);
    EXPECT_EQ(failed.status, SendStatus::Failed);
    EXPECT_FALSE(failed.reason.empty());
    // The latch answers true for the first failure and false for the second; a successful send
    // rearms it, so the failure after that is shown again.
    EXPECT_TRUE(SendFailureLatch::Instance().ShouldShow());
    EXPECT_EQ(SendButtonEvent(record).status, SendStatus::Failed);
    EXPECT_FALSE(SendFailureLatch::Instance().ShouldShow());
    GetSettings().host = "127.0.0.1";
    EXPECT_EQ(SendButtonEvent(record).status, SendStatus::Sent);
    GetSettings().host = "no-such-host.invalid";
    EXPECT_EQ(SendButtonEvent(record).status, SendStatus::Failed);
    EXPECT_TRUE(SendFailureLatch::Instance().ShouldShow());
    EXPECT_EQ(SendFailureMessage("h", 7, "why"), "Cannot send to the controller h:7:\r\nwhy");
}

TEST(MaskTest, WithoutAReplacementMasksAreTheLowBitsOfRand)
{
    SetMaskGenerator({});
    std::srand(1);  // the sequence of a generator that was never seeded
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back(std::rand() & 0xFF);
    }
    // Seeding with 1 again replays the same sequence, so each mask is compared with its own rand
    // value. An extra rand call inside DrawMask would shift the results.
    std::srand(1);
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        drawn.push_back(DrawMask());
    }
    EXPECT_EQ(drawn, expected);
    SetMaskGenerator([] { return 0x1FF; });
    EXPECT_EQ(DrawMask(), 0xFF);
    SetMaskGenerator({});
}

}  // namespace
}  // namespace pages::player::testing
