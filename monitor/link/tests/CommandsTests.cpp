/*
 * Checks the escaped text in which commands are kept and the bytes it stands for. CommandText and
 * DateTimeEscapeText produce such text, and EscapedBytes turns it into bytes; the tests compare
 * the decoded bytes, so the spelling of an escape may change as long as its bytes stay.
 */
#include "monitor/link/Commands.h"
#include "monitor/link/ControllerConstants.h"

#include <gtest/gtest.h>

using namespace monitor::link;
using ByteList = std::vector<std::uint8_t>;

TEST(EscapeText, EscapesGiveTheirBytes)
{
    // An unknown escape such as \q gives its letter twice, while \O and \o give it once. A lone
    // backslash at the end, a bad hex digit or a cut-off \x gives a single 00.
    const std::pair<std::string, ByteList> cases[] = {
        {R"(\\)", {0x5C}},
        {"\\", {0x00}},
        {R"(\q)", {0x71, 0x71}},
        {R"(\O)", {0x4F}},
        {R"(\o)", {0x6F}},
        {R"(\X1b)", {0x1B}},
        {R"(\x1B)", {0x1B}},
        {R"(\xff\x00)", {0xFF, 0x00}},
        {R"(\x4g)", {0x00}},
        {R"(\xg4)", {0x00}},
        {R"(A\x41)", {0x41, 0x41}},
        {"ab\\", {0x61, 0x62, 0x00}},
        {R"(\x4)", {0x00}},  // the text ends inside the escape
        {"", {}},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(EscapedBytes(text), bytes) << text;
    }
}

TEST(EscapeText, TheWalkStopsAtTheFirstByteThatIsNotWritten)
{
    int calls = 0;
    // The third call, for \x43, returns false: it counts as a call but not as written, and D is
    // not offered.
    const int written = WalkEscapedString(R"(AB\x43D)", [&](std::uint8_t) { return ++calls < 3; });
    EXPECT_EQ(written, 2);
    EXPECT_EQ(calls, 3);
}

TEST(EscapeText, HexDigits)
{
    // Exactly two digits are needed. Bad input gives 0, which the result alone cannot tell from a
    // valid "00".
    EXPECT_EQ(ParseHexDigits("7f"), 0x7F);
    EXPECT_EQ(ParseHexDigits("A0"), 0xA0);
    EXPECT_EQ(ParseHexDigits("0z"), 0);
    EXPECT_EQ(ParseHexDigits("f"), 0);
    EXPECT_EQ(ParseHexDigits(""), 0);
}

TEST(CommandTable, EveryCommandPutsItsBytesOnTheLine)
{
    auto guarded = [](const std::uint8_t(&guard)[8]) {
        ByteList bytes = {0x1B, 0x43};
        for (std::uint8_t byte : guard) {
            bytes.push_back(byte);
        }
        bytes.push_back(0x0D);
        bytes.push_back(0x0A);
        return bytes;
    };
    // The position is the command number, so the order matters. Commands 0 and 1 differ only in
    // the byte after the line end.
    const ByteList expected[kCommandCount] = {
        {0x1B, 0x43, 0xD2, 0xBD, 0x0D, 0x0A, 0x01},
        {0x1B, 0x43, 0xD2, 0xBD, 0x0D, 0x0A, 0x00},
        {0x1B, 0x43, 0xD4, 0xBB, 0x0D, 0x0A},
        {0x1B, 0x43, 0xD8, 0xB7, 0x0D, 0x0A},
        {0x1B, 0x43, 'I', 'R', 'L', 'e', 'a', 'r', 'n', 0x0D, 0x0A},
        {0x1B, 0x43, 0xD9, 0xB6, 0x0D, 0x0A},
        {0x1B, 0x43, 0xD5, 0xBA, 0x0D, 0x0A},
        {0x1B, 0x43, 0xD7, 0xB8, 0x0D, 0x0A},
        {0x1B, 0x43, 0xD1, 0xBE, 0x0D, 0x0A},
        {0x1B, 0x43, 0xD0, 0xBF, 0x0D, 0x0A},
        {0x1B, 0x43, 0xF0, 0x0D, 0x0A},
        guarded(kGuard11),
        guarded(kGuard12),
        {0x1B, 0x43, 0xDC, 0xB3, 0x0D, 0x0A},
        {0x1B, 0x43, 0xE2, 0xAE, 0x0D, 0x0A},
        {0x1B, 0x43, 0xE3, 0xAD, 0x0D, 0x0A},
    };
    for (int index = 0; index < kCommandCount; ++index) {
        EXPECT_EQ(EscapedBytes(CommandText(index)), expected[index]) << index;
    }
    EXPECT_EQ(EscapedBytes(CommandText(11)).size(), 12u);
    // 16 and -1 lie just outside the valid range of 0 to 15 and give an empty text.
    EXPECT_EQ(CommandText(16), "");
    EXPECT_EQ(CommandText(-1), "");
}

TEST(CommandTable, DateAndTimeArePackedBcd)
{
    // Each decimal digit takes half a byte, so hour 14 becomes 0x14, and the year keeps its last
    // two digits. The weekday comes after the day: 31 then 4 in the second case.
    const LocalDateTime friday{2027, 3, 5, 5, 14, 7, 9};
    EXPECT_EQ(EscapedBytes(DateTimeEscapeText(friday)), (ByteList{0x27, 0x03, 0x05, 0x05, 0x14, 0x07, 0x09}));
    const LocalDateTime newYear{2099, 12, 31, 4, 23, 59, 59};
    EXPECT_EQ(EscapedBytes(DateTimeEscapeText(newYear)), (ByteList{0x99, 0x12, 0x31, 0x04, 0x23, 0x59, 0x59}));
}
