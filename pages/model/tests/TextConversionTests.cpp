#include "pages/model/Base64.h"
#include "pages/model/TextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pages::model {
namespace {

TEST(TextConversionTest, KeepsNoTextApartFromEmptyText)
{
    EXPECT_FALSE(unicode_to_ansi(nullptr).has_value());
    EXPECT_FALSE(utf8_to_unicode(nullptr).has_value());
    EXPECT_FALSE(unicode_to_utf8(nullptr, -1).has_value());
    EXPECT_FALSE(unicode_to_utf8(nullptr).has_value());

    // An empty zero-terminated text is a text.
    EXPECT_EQ(utf8_to_unicode(""), std::u16string());
    EXPECT_EQ(unicode_to_utf8(u"", -1), std::string());
    EXPECT_EQ(unicode_to_utf8(u""), std::string());
    EXPECT_EQ(unicode_to_ansi(u""), std::string());

    // A length of 0 converts nothing at all, even on a non-empty text; so does a length below -1.
    EXPECT_FALSE(unicode_to_utf8(u"abc", 0).has_value());
    EXPECT_FALSE(unicode_to_utf8(u"abc", -2).has_value());
}

TEST(TextConversionTest, ConvertsWholeTextsAndCountedParts)
{
    EXPECT_EQ(utf8_to_unicode("Halle \xE5\xAE\x8B"), std::u16string(u"Halle \u5B8B"));
    EXPECT_EQ(unicode_to_utf8(u"\u5B8B\u4F53"), std::string("\xE5\xAE\x8B\xE4\xBD\x93"));
    EXPECT_EQ(unicode_to_utf8(u"abcdef", 3), std::string("abc"));
    // A counted text takes its zero units along as they stand.
    const char16_t withZero[] = {u'a', u'\0', u'b', u'\0'};
    EXPECT_EQ(unicode_to_utf8(withZero, 3), std::string("a\0b", 3));
    // A zero-terminated one ends at its first zero.
    EXPECT_EQ(unicode_to_utf8(withZero, -1), std::string("a"));
    // Surrogate pairs come out as one character.
    EXPECT_EQ(unicode_to_utf8(u"\U0001F600"), std::string("\xF0\x9F\x98\x80"));
}

TEST(Base64Test, EncodesAFontRecord)
{
    const std::vector<std::uint8_t> zeros(92, 0);
    int length = -1;
    const std::string text = base64(length, zeros.data(), zeros.size());
    EXPECT_EQ(length, 124);
    EXPECT_EQ(text, std::string(123, 'A') + "=");

    std::vector<std::uint8_t> bytes(92);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 5);
    }
    const std::string encoded = base64(length, bytes.data(), bytes.size());
    int decodedLength = -1;
    const auto decoded = unbase64(encoded, decodedLength);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decodedLength, 92);
    EXPECT_EQ(*decoded, bytes);
}

TEST(Base64Test, KnownTexts)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\xFE\xFD", "//79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int length = 0;
        EXPECT_EQ(base64(length, reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), c.text);
        int decodedLength = 0;
        const auto decoded = unbase64(c.text, decodedLength);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
        EXPECT_EQ(decodedLength, static_cast<int>(c.bytes.size()));
    }
}

TEST(Base64Test, DecodesTheFontTextOfZeros)
{
    int length = -1;
    const auto decoded = unbase64(std::string(123, 'A') + "=", length);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(length, 92);
    EXPECT_EQ(*decoded, std::vector<std::uint8_t>(92, 0));
}

TEST(Base64Test, RefusesMalformedTextsWithoutWritingPastTheResult)
{
    const std::vector<std::string> malformed = {
        "",        // too short
        "A",       // too short
        "==",      // not a whole group
        "A==",     // not a whole group
        "AAAAA=",  // not a whole group
        "AA*A",    // outside the alphabet
        "A===",    // padding inside the group
        "====",    // nothing but padding
        "AB=C",    // padding before the end
        "AAAA\nAAAA", std::string(120, 'A') + "=AAA",
    };
    for (const std::string& text : malformed) {
        SCOPED_TRACE(text);
        int length = 99;
        EXPECT_FALSE(unbase64(text, length).has_value());
        EXPECT_EQ(length, 0);
    }
}

}  // namespace
}  // namespace pages::model
