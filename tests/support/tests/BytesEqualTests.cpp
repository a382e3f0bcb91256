/*
 * Checks the byte comparison used by tests, from its verdict to the text of its failure.
 * BytesEqual returns an AssertionResult whose message gives the first differing offset, both sizes
 * and a dump of the lines around it; HexDump lays out lines of that form, and ExpectBytesEqual
 * turns a mismatch into a non-fatal test failure. The expected strings pin the layout down to its
 * spaces.
 */
#include "tests/support/BytesEqual.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace testsupport {
namespace {

TEST(BytesEqualTest, EqualBytesPassWhateverTheyAreHeldIn)
{
    // The s and sv suffixes keep the zero byte and what follows it; a plain char pointer would end
    // the text after A.
    const std::string text = "A\0B\r\n"s;
    EXPECT_TRUE(BytesEqual(text, "A\0B\r\n"sv));
    EXPECT_TRUE(BytesEqual(std::vector<std::uint8_t>{'A', 0, 'B', '\r', '\n'}, QByteArray(text.data(), 5)));
    EXPECT_TRUE(BytesEqual("", std::string()));
    ExpectBytesEqual(text, std::vector<char>(text.begin(), text.end()));
}

TEST(BytesEqualTest, MismatchNamesTheFirstDifferingOffsetAndDumpsBoth)
{
    std::string expected(40, 'a');
    std::string actual = expected;
    actual[20] = 'Z';

    const testing::AssertionResult result = BytesEqual(expected, actual);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("bytes differ at offset 20 (0x14): expected 0x61, actual 0x5a"), std::string::npos)
        << message;
    EXPECT_NE(message.find("expected size 40, actual size 40"), std::string::npos) << message;
    // The differing line is marked in both dumps; the line before it is not.
    EXPECT_NE(message.find("> 00000010  61 61 61 61 61 61 61 61  61 61 61 61 61 61 61 61  |aaaaaaaaaaaaaaaa|"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("> 00000010  61 61 61 61 5a 61 61 61  61 61 61 61 61 61 61 61  |aaaaZaaaaaaaaaaa|"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("  00000000  61"), std::string::npos) << message;
}

TEST(BytesEqualTest, DifferentLengthsReportWhereOneEnds)
{
    const testing::AssertionResult shorter = BytesEqual("abcdef", "abc");
    ASSERT_FALSE(shorter);
    EXPECT_NE(std::string(shorter.message()).find("offset 3 (0x3): actual ends early"), std::string::npos)
        << shorter.message();

    // A literal counts without its closing zero: the sizes are 3 and 5, and the first difference
    // is at offset 3, where the shorter one ends.
    const testing::AssertionResult longer = BytesEqual("abc", "abc\r\n");
    ASSERT_FALSE(longer);
    EXPECT_NE(std::string(longer.message()).find("offset 3 (0x3): actual has more bytes"), std::string::npos)
        << longer.message();
    EXPECT_NE(std::string(longer.message()).find("expected size 3, actual size 5"), std::string::npos);
}

TEST(BytesEqualTest, DumpShowsOnlyTheLinesAroundTheDifference)
{
    std::string expected(200, '.');
    std::string actual = expected;
    actual[100] = '!';  // line 0x60

    const std::string message = BytesEqual(expected, actual).message();
    EXPECT_EQ(message.find("00000030"), std::string::npos) << message;
    EXPECT_NE(message.find("  00000040"), std::string::npos) << message;
    EXPECT_NE(message.find("> 00000060"), std::string::npos) << message;
    EXPECT_NE(message.find("  00000080"), std::string::npos) << message;
    EXPECT_EQ(message.find("00000090"), std::string::npos) << message;
}

TEST(BytesEqualTest, HexDumpLineLayout)
{
    // Missing bytes of a short line are left blank so the ASCII column stays in place.
    const std::string blankSlot = "   ";
    // A line has 16 slots of three characters, with one more space after the eighth: five bytes
    // leave three blank slots in the first half and eight in the second. 01, 7f and ff show as
    // dots.
    EXPECT_EQ(HexDump("AB\x01\x7f\xff"sv, 0, 5), "  00000000  41 42 01 7f ff" + blankSlot + blankSlot + blankSlot +
                                                     " " + std::string(8 * 3, ' ') + "  |AB...|\n");
    EXPECT_EQ(HexDump(std::string(18, 'x'), 16, 2),
              "  00000010  78 78" + std::string(6 * 3, ' ') + " " + std::string(8 * 3, ' ') + "  |xx|\n");
    EXPECT_EQ(HexDump("abc", 0, 0), "");
}

TEST(BytesEqualTest, ExpectBytesEqualFailsWithTheMessage)
{
    // Both texts share the seven characters up to the closing bracket, so they first differ at
    // offset 7, CR against LF.
    EXPECT_NONFATAL_FAILURE(ExpectBytesEqual("<?xml?>\r\n", "<?xml?>\n"), "offset 7 (0x7)");
}

}  // namespace
}  // namespace testsupport
