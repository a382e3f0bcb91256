// The primitives the record emitters share.

#include "platform/text/NumberConversion.h"
#include "tests/support/BytesEqual.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/compiler/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Checks the conversions that turn a symbol's texts into record values, each with a table or a row
// of literal inputs, including malformed and oversized ones. Byte results are compared as strings,
// so this helper copies a byte vector into one and keeps its NULs. Where the width of a value
// matters, it is also written to a memory stream and the stored bytes are compared.
std::string AsBytes(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

struct UnescapeCase {
    std::string_view text;
    // An expected value that contains a NUL needs the sv suffix, since a view made from a plain
    // literal ends at the first NUL.
    std::string_view bytes;
};

TEST(UnescapeCommandStringTest, TurnsEscapesIntoBytes)
{
    // An unknown escape gives its letter twice, as "\q" shows, but "\o" and "\O" give it once. A
    // backslash at the end of the text becomes one byte 0.
    const UnescapeCase cases[] = {
        {"A\\x41B", "\x41\x41\x42"},
        {"\\xZZ", "\x00"sv},
        {"AT\\n", "\x41\x54\x0D\x0A"},
        {"a\\\\b", "\x61\x5C\x62"},
        {"\\q", "\x71\x71"},
        {"ab\\", "\x61\x62\x00"sv},
        {"\\N\\t\\T", "\x0D\x0A\x09\x09"},
        {"\\XfF", "\xFF"},
        {"\\x4", "\x00"sv},  // one character left after the "x": one byte 0, and the text ends
        {"\\x", "\x00"sv},   // none left
        {"\\o\\O", "oO"},
        {"\\x4G", "\x00"sv},  // a character that is no hexadecimal digit
        {"", ""},
        {"ab\0cd"sv, "ab"},  // the text ends at its first NUL
    };
    for (const UnescapeCase& c : cases) {
        EXPECT_TRUE(testsupport::BytesEqual(c.bytes, AsBytes(UnescapeCommandString(c.text)))) << "text: " << c.text;
    }
}

TEST(ParseHexOrDecimalTest, ReadsUpToTenDigits)
{
    EXPECT_EQ(ParseHexOrDecimal("fF", false), 255u);
    EXPECT_EQ(ParseHexOrDecimal("1G", false), 0u);
    EXPECT_EQ(ParseHexOrDecimal("12345678901", false), 0u);  // eleven characters
    // Ten digits are still accepted although they spell a value beyond 32 bits.
    EXPECT_EQ(ParseHexOrDecimal("ffffffffff", false), 0xFFFFFFFFu);
    EXPECT_EQ(ParseHexOrDecimal("", false), 0u);
    // The "x" is no digit, so a prefix spoils the whole text. The result 0 cannot be told from
    // that of a real "0".
    EXPECT_EQ(ParseHexOrDecimal("0x1", false), 0u);
    EXPECT_EQ(ParseHexOrDecimal("1234", true), 1234u);
    // Letters are not refused in decimal mode: 1 * 10 + 10 = 20.
    EXPECT_EQ(ParseHexOrDecimal("1a", true), 20u);  // the letter weighs 10
}

TEST(ChannelMaskTest, OneBitPerChannel)
{
    // Channel n sets bit n - 1, so channel 4 gives 8; numbers outside 1 to 8 give an empty mask.
    EXPECT_EQ(ChannelMask(1), 1);
    EXPECT_EQ(ChannelMask(4), 8);
    EXPECT_EQ(ChannelMask(8), 128);
    EXPECT_EQ(ChannelMask(0), 0);
    EXPECT_EQ(ChannelMask(9), 0);
    EXPECT_EQ(ChannelMask(-1), 0);
}

struct WordCase {
    std::string_view text;
    std::uint32_t word;
};

TEST(TimeWordTest, RoundsToSinglePrecisionTwiceThenTruncates)
{
    // The factor is 20 and the fraction is cut towards zero: 0.049 gives 0.98 and so 0, -0.07
    // gives -1.4 and so -1, stored as FFFFFFFF. For 214748364.8 the nearest single is 214748368,
    // and its product is rounded again to 4294967296.
    const WordCase cases[] = {
        {"1.5", 30},
        {"1.15", 23},  // 1.15f * 20 rounds up to 23 in single precision before the truncation
        {"0.049", 0},
        {"-0.07", 0xFFFFFFFFu},
        {"0", 0},
        {"  2", 40},
        {"214748364.8", 0x00000000u},  // 4294967296 keeps its low 32 bits
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(TimeWord(c.text), c.word) << "text: " << c.text;
    }
    TMemoryStream stream;
    stream.WriteU32(TimeWord("1.15"));
    stream.WriteU32(TimeWord("-0.07"));
    EXPECT_TRUE(testsupport::BytesEqual("\x17\x00\x00\x00\xFF\xFF\xFF\xFF"sv, stream.Bytes()));
}

TEST(TimeWordTest, TextThatIsNoNumberOrTooLargeFails)
{
    EXPECT_THROW(TimeWord("abc"), platform::text::EConvertError);
    EXPECT_THROW(TimeWord(""), platform::text::EConvertError);
    // Beyond the 64-bit range once multiplied, and beyond single precision altogether.
    EXPECT_THROW(TimeWord("1e18"), EDamagedProject);
    EXPECT_THROW(TimeWord("-1e18"), EDamagedProject);
    // This value still fits single precision, but twenty times it does not; 1e300 does not fit
    // even before the multiplication.
    EXPECT_THROW(TimeWord("3e38"), EDamagedProject);
    EXPECT_THROW(TimeWord("1e300"), EDamagedProject);
}

TEST(LevelWordTest, ScalesPercentToSixteenBits)
{
    // The result is value * 65535 / 100 without its fraction, so 50 gives 32767 and not 32768.
    // Values outside 0 to 100 give 0, not the nearest limit. "$" and "0x" introduce hexadecimal:
    // $64 is 100. 65537 becomes 1 and therefore 655.
    const WordCase cases[] = {
        {"0", 0},  {"1", 655},     {"50", 32767},    {"100", 65535}, {"101", 0},
        {"-1", 0}, {"$64", 65535}, {" 0x32", 32767}, {"65537", 655},  // reduced to 16 bits first
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(LevelWord(c.text), c.word) << "text: " << c.text;
    }
    TMemoryStream stream;
    for (const char* text : {"1", "50", "100", "101", "-1"}) {
        stream.WriteU16(LevelWord(text));
    }
    EXPECT_TRUE(testsupport::BytesEqual("\x8F\x02\xFF\x7F\xFF\xFF\x00\x00\x00\x00"sv, stream.Bytes()));
}

TEST(LevelWordTest, TextThatIsNoNumberFails)
{
    // A blank is allowed in front of the number, as " 0x32" shows above, but not behind it.
    for (const char* text : {"", "abc", "5 ", "1.5"}) {
        EXPECT_THROW(LevelWord(text), platform::text::EConvertError) << "text: " << text;
    }
}

TEST(MemoryStreamTest, WritesLowBytesFirstAndKeepsLowBits)
{
    TMemoryStream stream;
    stream.WriteU8(0x1FF);
    stream.WriteU16(0x12345);
    stream.WriteU16(-2);
    stream.WriteU32(0x1122334455LL);
    EXPECT_TRUE(testsupport::BytesEqual("\xFF\x45\x23\xFE\xFF\x55\x44\x33\x22"sv, stream.Bytes()));
}

TEST(ChangeFileExtTest, ReplacesOrAppendsTheExtension)
{
    // The extension starts at the last dot of the file name itself: a dot in a folder name does
    // not count, and "a.b" keeps its first one.
    EXPECT_EQ(ChangeFileExt("/p/Hall.QVZ", ".dat"), "/p/Hall.dat");
    EXPECT_EQ(ChangeFileExt("/p/Hall", ".pgu"), "/p/Hall.pgu");
    EXPECT_EQ(ChangeFileExt("/p.d/Hall", ".pcs"), "/p.d/Hall.pcs");
    EXPECT_EQ(ChangeFileExt("/p/a.b.QVZ", ".pcs"), "/p/a.b.pcs");
}

}  // namespace
