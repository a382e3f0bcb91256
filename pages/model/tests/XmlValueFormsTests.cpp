// The value forms of the page project file as tables: flags, colours, decimals, texts,
// chosen-picture references and the Font attribute.
#include "pages/model/Base64.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/XmlValueForms.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pages::model {
namespace {

using platform::ui::RgbColor;
using platform::ui::WinColor;

// A null pointer stands for a missing attribute. The pointer leads into the optional itself, so it
// is valid only while that lives.
const std::string* Opt(const std::optional<std::string>& value)
{
    return value ? &*value : nullptr;
}

TEST(XmlValueForms, FlagsTable)
{
    EXPECT_EQ(FlagText(true), "True");
    EXPECT_EQ(FlagText(false), "False");
    // Only the exact text "True" counts: case and a leading space matter, and a missing value
    // reads as false.
    const struct {
        std::optional<std::string> value;
        bool expected;
    } cases[] = {
        {"True", true}, {"true", false},  {"TRUE", false},       {"1", false},
        {"", false},    {" True", false}, {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadFlag(Opt(c.value)), c.expected) << c.value.value_or("<missing>");
    }
}

TEST(XmlValueForms, ColorsReadTable)
{
    // The digits form one hexadecimal number whose lowest byte is red, so "#0000ff" is 255 red.
    // Each "#" is skipped wherever it stands ("#12#34" gives 0x1234), reading stops at the first
    // other character ("#12g4" gives 0x12), and only the low 24 bits stay, so "#ABCDEF01" loses
    // its AB.
    const struct {
        std::optional<std::string> value;
        WinColor expected;
    } cases[] = {
        {"#0000ff", RgbColor(255, 0, 0)},
        {"#FF0000", RgbColor(0, 0, 255)},
        {"#d1a282", RgbColor(0x82, 0xA2, 0xD1)},
        {"#12#34", 0x1234},
        {"#12g4", 0x12},
        {"#", 0},
        {"", 0},
        {"zz", 0},
        {"#1FFFFFFFF", 0xFFFFFF},
        {"#ABCDEF01", 0xCDEF01},
        {std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadColor(Opt(c.value)), c.expected) << c.value.value_or("<missing>");
    }
}

TEST(XmlValueForms, ColorsWriteDigitsBlueGreenRed)
{
    EXPECT_EQ(ColorText(RgbColor(0x82, 0xA2, 0xD1), true), "#d1a282");
    EXPECT_EQ(ColorText(RgbColor(0x82, 0xA2, 0xD1), false), "#D1A282");
    EXPECT_EQ(ColorText(RgbColor(255, 0, 0), false), "#0000FF");
    EXPECT_EQ(ColorText(0, true), "#000000");
    // Bits above the 24-bit colour are not written.
    EXPECT_EQ(ColorText(0xFF123456u, false), "#123456");
}

TEST(XmlValueForms, DecimalsAndTexts)
{
    // Leading spaces and a sign are accepted, trailing text is ignored, and numbers too large for
    // an int stop at its limits. The lowest int is written as a subtraction because 2147483648
    // does not fit an int.
    const struct {
        std::optional<std::string> value;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+5x", 5},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadDecimal(Opt(c.value)), c.expected) << c.value.value_or("<missing>");
    }
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";
    EXPECT_EQ(ReadText(&chinese), chinese);
    EXPECT_EQ(ReadText(nullptr), "");
}

TEST(XmlValueForms, PictureReferenceWritten)
{
    // An empty path stays empty and does not become a bare ".\".
    EXPECT_EQ(PictureReferenceText(""), "");
    EXPECT_EQ(PictureReferenceText("/p/Resouce_img/a.png"), ".\\a.png");
    EXPECT_EQ(PictureReferenceText("C:\\x\\b.png"), ".\\b.png");
    EXPECT_EQ(PictureReferenceText("c.png"), ".\\c.png");
}

TEST(XmlValueForms, PictureReferenceResolvesInsideFolderOnly)
{
    testsupport::TempDataFolder temp;
    const std::string folder = temp.MakeFolder("Resouce_img") + "/";
    temp.WriteFile("Resouce_img/Face.PNG", "x");
    temp.WriteFile("Resouce_img/exact.png", "y");
    // Only the part after the last slash, backslash or drive colon is used, so no reference leads
    // out of the folder. A name differing only in case finds the real file, a missing file still
    // gives a path, and an empty, "." or ".." name gives nothing.
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {"", ""},
        {".\\exact.png", folder + "exact.png"},
        {"D:\\old\\project\\exact.png", folder + "exact.png"},
        {"/etc/exact.png", folder + "exact.png"},
        {"C:exact.png", folder + "exact.png"},
        {".\\face.png", folder + "Face.PNG"},
        {".\\missing.png", folder + "missing.png"},
        {"..\\..", ""},
        {".\\..", ""},
        {"a/.", ""},
        {"folder\\", ""},
        {"../../etc/passwd", folder + "passwd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePictureReference(c.value, folder), c.expected) << c.value;
    }
}

TEST(XmlValueForms, DefaultButtonFontRecord)
{
    const LogFont font = DefaultButtonFont();
    EXPECT_EQ(font.height, -24);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(font.charSet, 134);
    EXPECT_EQ(font.FaceName(), u"\u5B8B\u4F53");
    // Fields not set here keep their defaults, so the comparison also notices any further field
    // the default font changes.
    LogFont expected;
    expected.height = -24;
    expected.weight = 400;
    expected.charSet = 134;
    expected.SetFaceName(u"\u5B8B\u4F53");
    EXPECT_EQ(font, expected);
}

TEST(XmlValueForms, FontRoundTripsThroughBase64)
{
    LogFont font = DefaultButtonFont();
    font.italic = 1;
    const std::string text = FontText(font);
    // The record has 92 bytes: 30 groups of three and two bytes over, which makes 31 groups of
    // four characters, the last with a single "=".
    ASSERT_EQ(text.size(), 124u);
    EXPECT_EQ(text.back(), '=');
    EXPECT_NE(text[text.size() - 2], '=');
    LogFont read;
    ASSERT_TRUE(ReadFontText(text, read));
    EXPECT_EQ(read, font);
}

TEST(XmlValueForms, FontFaceAndHeightForm)
{
    // Starting from a filled font shows that this form resets the weight and character set too.
    LogFont font = DefaultButtonFont();
    ASSERT_TRUE(ReadFontText("Arial(12)", font));
    LogFont expected;
    expected.height = 12;
    expected.SetFaceName(u"Arial");
    EXPECT_EQ(font, expected);
    // The text starts with "DAAA", the bytes 0C 00 00: height 12, lowest byte first.
    EXPECT_EQ(FontText(font),
              "DAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEEAcgBpAGEAbAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
              "AAAAAAAAAAAAAAAAAAA=");

    // The face is cut to 31 units, the height read leniently with every ")" removed.
    const std::string longFace(40, 'F');
    ASSERT_TRUE(ReadFontText(longFace + "(1)2)", font));
    EXPECT_EQ(font.FaceName(), std::u16string(31, u'F'));
    EXPECT_EQ(font.height, 12);
    // The closing parenthesis may be missing, and the three UTF-8 bytes become one UTF-16 unit.
    ASSERT_TRUE(ReadFontText("\xE5\xAE\x8B(-9", font));
    EXPECT_EQ(font.FaceName(), u"\u5B8B");
    EXPECT_EQ(font.height, -9);
}

TEST(XmlValueForms, FontNotFilledFromShortOrBrokenValues)
{
    LogFont font = DefaultButtonFont();
    LogFont longer = font;
    // A weight unlike that of the font under test would show up if this record were wrongly
    // accepted.
    longer.weight = 700;
    std::string tooLong = FontText(longer);
    // Without its "=" the text has 123 characters, and 127 after the addition, so its first 31
    // groups alone decode to 93 bytes, one too many.
    tooLong.pop_back();
    tooLong += "AAAA";  // 93 bytes and more, no longer a record
    for (const std::string value : {"AAAA", "A==", "", "====", "not base64!", tooLong.c_str()}) {
        EXPECT_FALSE(ReadFontText(value, font)) << value;
        // A refused value must leave the font as it was, which the next round also relies on.
        EXPECT_EQ(font, DefaultButtonFont()) << value;
    }
}

TEST(XmlValueForms, FontLastFaceUnitForcedToZero)
{
    LogFont font;
    auto bytes = font.Pack();
    // The face starts at byte 28 and has 32 units of two bytes. Setting each low byte and leaving
    // the high one zero fills them all with "Z", with no room for an end mark.
    for (size_t i = 28; i < bytes.size(); i += 2) {
        bytes[i] = 'Z';
    }
    int length = 0;
    const std::string text = base64(length, bytes.data(), bytes.size());
    ASSERT_TRUE(ReadFontText(text, font));
    // Reading clears the 32nd unit, so the name ends after 31 units.
    EXPECT_EQ(font.faceName[31], u'\0');
    EXPECT_EQ(font.FaceName(), std::u16string(31, u'Z'));
}

}  // namespace
}  // namespace pages::model
