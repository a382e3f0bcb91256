/*
 * Checks the link's settings record as its fixed 28 bytes, as a record read back from them, and as
 * the port control block made from its flag bits. The byte layout is pinned by literal values, so
 * a moved field or a changed byte order shows up here. A last test covers the rate table that goes
 * with the record.
 */
#include "monitor/link/CommDCB.h"
#include "monitor/link/RateTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace monitor::link;

TEST(CommDCB, TheDefaultRecordHasItsFixedBytes)
{
    // Numbers are little-endian: 1C is the record's own size of 28, 80 25 is 0x2580 or 9600 baud,
    // and 39 30 is 0x3039, the default TCP port 12345.
    const std::array<std::uint8_t, 28> expected = {0x1C, 0x00, 0x00, 0x00, 0x80, 0x25, 0x00, 0x00, 0x00, 0x00,
                                                   0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0x39, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(CommDCB{}.Encode(), expected);
}

TEST(CommDCB, EveryFieldSurvivesEncodeAndDecode)
{
    CommDCB record;
    record.BaudRate = 115200;
    record.Flags = 0x00000D9Bu;
    record.EvtChar = 0x9F;
    record.Port = 3;
    record.ByteSize = 7;
    record.Parity = 2;
    record.StopBits = 1;
    record.LinkType = kLinkNetwork;
    record.Reserved1[1] = 0xEE;
    record.TcpPort = 0x01020304;
    record.Reserved2[3] = 0x77;
    const auto bytes = record.Encode();
    // 115200 is 0x0001C200, so bytes 4 to 6 are 00 C2 01. The TCP port has four different bytes,
    // which makes a swapped order visible at bytes 20 and 23.
    EXPECT_EQ(bytes[4], 0x00);
    EXPECT_EQ(bytes[5], 0xC2);
    EXPECT_EQ(bytes[6], 0x01);
    EXPECT_EQ(bytes[20], 0x04);
    EXPECT_EQ(bytes[23], 0x01);

    CommDCB back;
    ASSERT_TRUE(back.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(back.Encode(), bytes);

    // Only a whole record is taken.
    CommDCB untouched;
    // One byte short, or null with the right length, is refused, and the record keeps its
    // defaults.
    EXPECT_FALSE(untouched.Decode(bytes.data(), 27));
    EXPECT_FALSE(untouched.Decode(nullptr, 28));
    EXPECT_EQ(untouched.Encode(), CommDCB{}.Encode());
}

TEST(CommDCB, RecordFlagBitsMapToThePortControlBlock)
{
    struct Case {
        std::uint32_t flags;
        PortControlBlock expected;
    };
    // Builds the expected block from the common 9600 baud and 8 bits, so a case states only what
    // its flags change.
    auto block = [](auto change) {
        PortControlBlock b;
        b.BaudRate = 9600;
        b.ByteSize = 8;
        change(b);
        return b;
    };
    // DTR and RTS control are two-bit values, at bits 3 and 7: 0x10 >> 3 is 2 and 0x18 >> 3 is 3,
    // likewise 0x100 >> 7 and 0x180 >> 7. The last case sets bits 5, 9 and 12 to 31, none of which
    // may reach the block.
    const std::vector<Case> cases = {
        {0x0, block([](PortControlBlock&) {})},
        {0x1, block([](PortControlBlock& b) { b.fParity = true; })},
        {0x2, block([](PortControlBlock& b) { b.fOutxCtsFlow = true; })},
        {0x4, block([](PortControlBlock& b) { b.fOutxDsrFlow = true; })},
        {0x10, block([](PortControlBlock& b) { b.fDtrControl = 2; })},
        {0x18, block([](PortControlBlock& b) { b.fDtrControl = 3; })},
        {0x40, block([](PortControlBlock& b) { b.fDsrSensitivity = true; })},
        {0x100, block([](PortControlBlock& b) { b.fRtsControl = 2; })},
        {0x180, block([](PortControlBlock& b) { b.fRtsControl = 3; })},
        {0x400, block([](PortControlBlock& b) { b.fInX = true; })},
        {0x800, block([](PortControlBlock& b) { b.fOutX = true; })},
        {0xFFFFF220u, block([](PortControlBlock&) {})},  // bits without a meaning stay 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CommDCB record;
        record.Flags = c.flags;
        const PortControlBlock got = RecordToDcb(record);
        EXPECT_EQ(got.DCBlength, 28u);
        EXPECT_EQ(got.BaudRate, c.expected.BaudRate);
        EXPECT_EQ(got.fParity, c.expected.fParity);
        EXPECT_EQ(got.fOutxCtsFlow, c.expected.fOutxCtsFlow);
        EXPECT_EQ(got.fOutxDsrFlow, c.expected.fOutxDsrFlow);
        EXPECT_EQ(got.fDtrControl, c.expected.fDtrControl);
        EXPECT_EQ(got.fDsrSensitivity, c.expected.fDsrSensitivity);
        EXPECT_EQ(got.fRtsControl, c.expected.fRtsControl);
        EXPECT_EQ(got.fInX, c.expected.fInX);
        EXPECT_EQ(got.fOutX, c.expected.fOutX);
        EXPECT_EQ(got.ByteSize, 8);
    }
}

TEST(RateTable, TimePerByteOfEveryRateAndOfAStrangeOne)
{
    // 115200 / 300 gives 384. The last three rates are not in the table and take the fallback of
    // 12, which also keeps rate 0 from being a divisor.
    const std::pair<std::uint32_t, int> cases[] = {
        {300, 384}, {600, 192}, {1200, 96}, {2400, 48},  {4800, 24},  {9600, 12}, {14400, 8},
        {19200, 6}, {38400, 3}, {57600, 2}, {115200, 1}, {12345, 12}, {0, 12},    {230400, 12},
    };
    for (const auto& [rate, ms] : cases) {
        EXPECT_EQ(TimePerByteForRate(rate), ms) << rate;
    }
    EXPECT_EQ(RateIndex(9600), 5);
    EXPECT_EQ(RateIndex(12345), -1);
}
