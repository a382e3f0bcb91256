/*
 * Pins the 92-byte font record: its byte layout, its trip through Base64 text, the limit on the
 * face name and its translation into a canvas font. A LogFont is packed to bytes and unpacked
 * again, and the tests compare both the raw bytes and the record that comes back. Unpack yields an
 * empty optional when it is given no usable record, so the result is checked before it is read.
 */
#include "pages/model/Base64.h"
#include "pages/model/LogFont.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace pages::model {
namespace {

TEST(LogFontTest, PacksFieldByFieldLittleEndian)
{
    LogFont font;
    font.height = -24;
    font.width = 0x01020304;
    font.escapement = 5;
    font.orientation = -1;
    font.weight = 700;
    font.italic = 1;
    font.underline = 2;
    font.strikeOut = 3;
    font.charSet = 134;
    font.outPrecision = 4;
    font.clipPrecision = 5;
    font.quality = 6;
    font.pitchAndFamily = 7;
    font.SetFaceName(u"\u5B8B\u4F53");

    const std::array<std::uint8_t, 92> bytes = font.Pack();
    // The layout is five 4-byte integers, eight single bytes and 32 UTF-16 units: 20 + 8 + 64 =
    // 92. Height -24 is 0xFFFFFFE8, so E8 comes first; weight 700 is 0x02BC, stored as BC 02. The
    // name starts at byte 28, low byte first.
    const std::array<std::uint8_t, 32> head = {0xE8, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 5,    0,   0,
                                               0,    0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0x02, 0,    0,    1,   2,
                                               3,    134,  4,    5,    6,    7,    0x8B, 0x5B, 0x53, 0x4F};
    for (size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(bytes[i], head[i]) << "byte " << i;
    }
    for (size_t i = head.size(); i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }

    const auto back = LogFont::Unpack(bytes.data(), bytes.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, font);
    EXPECT_EQ(back->FaceName(), u"\u5B8B\u4F53");
}

TEST(LogFontTest, RoundTripsThroughItsBase64Text)
{
    LogFont font;
    font.height = -16;
    font.weight = 400;
    font.SetFaceName(u"\u5FAE\u8F6F\u96C5\u9ED1 UI");
    const auto packed = font.Pack();
    int length = 0;
    const std::string text = base64(length, packed.data(), packed.size());
    // 92 bytes make 30 full groups of three with two bytes left over, so the text has 31 groups of
    // four characters, 124 in total, and ends in a single '='.
    ASSERT_EQ(text.size(), 124u);
    EXPECT_EQ(text.back(), '=');
    int decodedLength = 0;
    const auto decoded = unbase64(text, decodedLength);
    ASSERT_TRUE(decoded.has_value());
    const auto back = LogFont::Unpack(decoded->data(), decoded->size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, font);
}

TEST(LogFontTest, FaceNameIsCutTo31UnitsAndAlwaysEnds)
{
    LogFont font;
    font.SetFaceName(std::u16string(40, u'\u6587'));
    EXPECT_EQ(font.FaceName(), std::u16string(31, u'\u6587'));
    EXPECT_EQ(font.faceName[31], u'\0');

    // A record whose face name fills all 32 units still ends inside the field when read.
    std::array<std::uint8_t, 92> bytes = font.Pack();
    // Byte 90 is the low half of the last name unit (28 + 2 * 31), the place where Pack left the
    // terminating zero.
    bytes[90] = 'X';
    const auto back = LogFont::Unpack(bytes.data(), bytes.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->FaceName().size(), 31u);

    // Fewer than 92 bytes are no record.
    EXPECT_FALSE(LogFont::Unpack(bytes.data(), 91).has_value());
    EXPECT_FALSE(LogFont::Unpack(nullptr, 92).has_value());
}

TEST(LogFontTest, CanvasFontTakesHeightWeightAndStyles)
{
    LogFont font;
    font.height = -24;
    font.weight = 700;
    font.italic = 1;
    font.underline = 1;
    font.strikeOut = 1;
    font.SetFaceName(u"Sans");
    // The sign of the height picks its meaning: -24 is passed on as a character height, while the
    // positive 20 below is marked as a cell height. Weight 700 counts as bold and 400 does not.
    const platform::ui::CanvasFont canvasFont = ToCanvasFont(font, platform::ui::clRed);
    EXPECT_EQ(canvasFont.name, "Sans");
    EXPECT_EQ(canvasFont.size, -24);
    EXPECT_FALSE(canvasFont.sizeIsCellHeight);
    EXPECT_EQ(canvasFont.weight, 700);
    EXPECT_TRUE(canvasFont.bold);
    EXPECT_TRUE(canvasFont.italic);
    EXPECT_TRUE(canvasFont.underline);
    EXPECT_TRUE(canvasFont.strikeOut);
    EXPECT_EQ(canvasFont.color, platform::ui::clRed);

    font.height = 20;
    font.weight = 400;
    const platform::ui::CanvasFont cell = ToCanvasFont(font, 0);
    EXPECT_EQ(cell.size, 20);
    EXPECT_TRUE(cell.sizeIsCellHeight);
    EXPECT_FALSE(cell.bold);
}

}  // namespace
}  // namespace pages::model
