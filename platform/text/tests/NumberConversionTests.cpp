/*
 * Pins the text-to-number conversions with tables of inputs. LenientToInt reads the digits it can
 * and clamps, while StrToInt and StrToFloat accept the whole text or throw EConvertError with the
 * text quoted in the message. The Try forms report failure by their result and StrToIntDef by the
 * caller's default. Running the variants over the same tables makes them agree on which texts are
 * valid.
 */
#include "platform/text/NumberConversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace platform::text;

namespace {

struct IntCase {
    std::string text;
    int expected;
};

TEST(LenientToInt, ReadsLeadingDigitsLikeAtoi)
{
    // Reading stops at the first character that does not fit: "0x1F" ends at the "x" and gives 0,
    // and in "- 5" the space after the sign leaves no digits.
    const IntCase cases[] = {
        {" 12x", 12},
        {"12ab", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"+7", 7},
        {"-42", -42},
        {"\t\r\n 5", 5},
        {"1 2", 1},
        {"0x1F", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LenientToInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LenientToInt, ClampsOnOverflow)
{
    // One step past each limit, and numbers too long even for 64 bits, so accumulating in a wider
    // type is not enough without a clamp.
    const IntCase cases[] = {
        {"2147483648", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LenientToInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms)
{
    // Leading spaces and a sign before the prefix are accepted. "$000000001F" has ten digits and
    // is still 31, so the 32-bit limit applies to the value and not to the digit count.
    const IntCase cases[] = {
        {"$1F", 31},
        {"0x1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"0X1F", 31},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"+5", 5},
        {"   42", 42},
        {" -17", -17},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$000000001F", 31},
        // Hexadecimal takes the 32-bit pattern; a sign negates it.
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"-$1", -1},
        {"-0x10", -16},
    };
    for (const auto& c : cases) {
        // Neither this value nor the default 99 below is an expected result, so a missing store or
        // a fallback to the default cannot pass.
        int value = 12345;
        EXPECT_TRUE(TryStrToInt(c.text, value)) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(StrToInt(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(StrToIntDef(c.text, 99), c.expected) << '"' << c.text << '"';
    }
}

TEST(StrToInt, RejectsEverythingElseWithThePlatformMessage)
{
    // "$100000000" needs 33 bits. The last text is "1" and a zero byte with its length given: the
    // conversion must judge the whole string, not stop where a C string would.
    const std::string cases[] = {
        "12 ",         "",
        " ",           "2147483648",
        "-2147483649", "$100000000",
        "$",           "0x",
        "x",           "-",
        "+",           "12x",
        "1.5",         "1e3",
        "\t5",         "$G",
        "0x-1",        "$-1",
        "--1",         "- 1",
        "0b1",         std::string("1\0", 2),
    };
    for (const auto& text : cases) {
        int value = 12345;
        EXPECT_FALSE(TryStrToInt(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 12345) << "a failed conversion leaves the value alone";
        EXPECT_EQ(StrToIntDef(text, -7), -7) << '"' << text << '"';
        // Written out instead of EXPECT_THROW because the message is checked too. If StrToInt
        // returns, a failure is recorded and the loop goes on with the next text.
        try {
            StrToInt(text);
            ADD_FAILURE() << "no exception for \"" << text << '"';
        } catch (const EConvertError& error) {
            // what() is a C string: text holding a zero byte ends there.
            EXPECT_STREQ(error.what(), ("'" + text + "' is not a valid integer value").c_str());
        }
    }
}

TEST(StrToInt, ErrorIsARuntimeError)
{
    EXPECT_THROW(StrToInt("2147483648"), std::runtime_error);
}

struct FloatCase {
    std::string text;
    double expected;
};

TEST(StrToFloat, AcceptsDecimalNumbers)
{
    const FloatCase cases[] = {
        {"1.5", 1.5},   {"  -0.25", -0.25},  {"+2", 2.0},    {".5", 0.5},     {"5.", 5.0}, {"1e3", 1000.0},
        {"1E-2", 0.01}, {"-1.5e+2", -150.0}, {"1.15", 1.15}, {"1e-400", 0.0},  // below the range of double: taken as 0
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_TRUE(TryStrToFloat(c.text, value)) << '"' << c.text << '"';
        // Compares within four units in the last place, as values such as 1.15 have no exact
        // double.
        EXPECT_DOUBLE_EQ(value, c.expected) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(StrToFloat, RejectsEverythingElseWithThePlatformMessage)
{
    // "inf", "nan", "0x1p3" and a leading tab are forms strtod would take, yet they are refused
    // here. Overflow such as "1e400" is an error, unlike the underflow above, which gives 0.
    const std::string cases[] = {
        "", " ", "1,5", "1.5 ", "inf", "nan", "0x1p3", "1e", "1e+", "e5", ".", "-", "1.2.3", "1e400", "\t1", "1 e3",
    };
    for (const auto& text : cases) {
        double value = -99;
        EXPECT_FALSE(TryStrToFloat(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, -99) << "a failed conversion leaves the value alone";
        try {
            StrToFloat(text);
            ADD_FAILURE() << "no exception for \"" << text << '"';
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), ("'" + text + "' is not a valid floating point value").c_str());
        }
    }
}

}  // namespace
