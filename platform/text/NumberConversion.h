#pragma once

// Text-to-number conversions with the rules the programs' files and dialogs were written
// against. None of them depends on the process locale.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::text {

// Raised by the strict conversions when a text is not a number. what() is the message the
// user sees, e.g. "'12 ' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);

// Lenient conversion used for every numeric attribute of the XML files (like atoi): skips
// leading white space (" \t\n\v\f\r"), takes an optional "+" or "-", then decimal digits up
// to the first other character. No digit gives 0 ("", "abc", "-"). A value outside the
// 32-bit range is clamped to INT_MIN / INT_MAX.
int LenientToInt(std::string_view text);

// Strict conversion. Accepted: leading blanks (spaces), an optional sign, then either
// decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may
// follow (a trailing blank fails). Decimal values must fit a signed 32-bit integer
// ("-2147483648" passes, "2147483648" fails). Hexadecimal values may use all 32 bits and
// are taken as the two's-complement pattern: "$FFFFFFFF" is -1, "$80000000" is INT_MIN;
// more than 32 significant bits fail. A sign before a hexadecimal number negates the
// pattern ("-$1" is -1).
bool TryStrToInt(std::string_view text, int& value);
// Throws EConvertError "'<text>' is not a valid integer value" on failure.
int StrToInt(std::string_view text);
int StrToIntDef(std::string_view text, int defaultValue);

// Strict floating-point conversion with "." as the decimal separator: leading blanks
// (spaces), an optional sign, digits with an optional fraction (".5" and "5." pass), an
// optional exponent ("e" or "E", optional sign, digits); nothing may follow. Infinity, NaN
// and hexadecimal forms fail, as does a value beyond the range of double. A value too small
// for double becomes 0 or the nearest subnormal.
bool TryStrToFloat(std::string_view text, double& value);
// Throws EConvertError "'<text>' is not a valid floating point value" on failure.
double StrToFloat(std::string_view text);

}  // namespace platform::text
