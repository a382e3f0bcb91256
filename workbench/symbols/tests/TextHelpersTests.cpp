#include "workbench/symbols/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(IncrementTrailingNumber, Cases)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Light9", "Light10"},
        {"Light09", "Light010"},
        {"K1a", "K2a"},
        {"Zone", "Zone"},
        {"Z00", "Z01"},
        {"x9y9", "x9y10"},
        {"", ""},
        {"7", "8"},
        {"99", "100"},
        {"a0", "a1"},
        {"007", "008"},
        {"Out-1", "Out-2"},  // a minus sign is not part of the number
        // 19 digits: only the last 18 count.
        {"N1999999999999999999", "N11000000000000000000"},
        {"N1234567890123456789", "N1234567890123456790"},
        // 18 digits are taken whole.
        {"999999999999999999", "1000000000000000000"},
        // Leading zeros are stripped before the 18-digit cut.
        {"0000123456789012345678", "0000123456789012345679"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IncrementTrailingNumber(c.name), c.expected) << c.name;
    }
}

TEST(ReplaceAll, Cases)
{
    const struct {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"abcabc", "b", "X", "aXcaXc"}, {"aaa", "aa", "b", "ba"},
        {"abc", "abc", "", "abc"},  // an empty result gives the text back
        {"abc", "", "X", "abc"},        {"abc", "d", "X", "abc"},
        {"aXa", "a", "aa", "aaXaa"},  // replaced text is not searched again
        {"Abc", "a", "x", "Abc"},     // case matters
        {"abcb", "b", "", "ac"},        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text << " / " << c.search;
    }
}

}  // namespace
