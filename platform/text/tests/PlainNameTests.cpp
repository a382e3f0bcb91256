/*
 * Checks the identifier test on both sides of its length limit, 200 characters against 201, and
 * with separators, dots and bytes outside ASCII.
 */
#include "platform/text/PlainName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlainNameCase {
    std::string irid;
    bool plain;
};

TEST(PlainNameTests, AcceptsLettersDigitsUnderscoreAndHyphenOnly)
{
    // Without its explicit length the zero-byte text would shrink to "a" and count as plain.
    const PlainNameCase cases[] = {
        {"202703051407095", true},
        {"abc_XYZ-09", true},
        {std::string(200, '7'), true},
        {"", false},
        {std::string(201, '7'), false},
        {"../x", false},
        {"a/b", false},
        {"a b", false},
        {"a.b", false},
        {std::string("a\0b", 3), false},
        {"\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::text::IsPlainIRUID(c.irid), c.plain) << c.irid;
    }
}

}  // namespace
