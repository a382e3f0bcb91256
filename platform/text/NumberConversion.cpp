/*
 * Parses numbers by hand so that the process locale has no influence. The Try functions hold the
 * strict parsing and report failure by returning false, leaving the output value untouched;
 * StrToInt, StrToIntDef and StrToFloat wrap them and turn that into an exception or a default.
 * LenientToInt stands apart: it never fails, but stops at the first foreign character and clamps.
 */
#include "platform/text/NumberConversion.h"

#include <locale.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform::text {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Spelled out because std::isspace follows the current locale. The strict conversions use
// SkipBlanks instead, which accepts spaces alone.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Position of the first character after the leading spaces.
std::size_t SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return i;
}

// The C locale, made once; used so that the decimal separator is always ".".
locale_t CLocale()
{
    // A function-local static is initialised once even with several threads calling. The locale is
    // kept for the life of the process, so it must not be freed by a caller.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

}  // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int LenientToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude; stop growing once it is past every 32-bit value.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Growth ends with the first value past the limit, at most ten times the limit plus 9, so
        // 64 bits cannot overflow however long the text is. The remaining digits are still walked
        // over.
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    if (magnitude > limit) {
        return negative ? INT_MIN : INT_MAX;
    }
    // "-2147483648" reaches a magnitude of 2147483648, equal to the negative limit, and is negated
    // in 64 bits before the cast because an int could not hold it.
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool TryStrToInt(std::string_view text, int& value)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    // The sign comes before the prefix, so "-$1" is accepted and "$-1" fails at the digit loop.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    // Also catches a lone sign or prefix such as "-", "$" or "0x", which would otherwise pass as
    // 0.
    if (i == text.size()) {
        return false;  // no digit at all
    }

    std::uint64_t magnitude = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0) {
                return false;
            }
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
            // Checked after each digit, so magnitude stays within 36 bits. The value counts rather
            // than the length: "$000000001" passes although it has nine digits.
            if (magnitude > UINT32_MAX) {
                return false;
            }
        }
        // The 32-bit pattern is the value; a sign negates it (wrapping like the hardware).
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        // Unsigned subtraction wraps by definition: for "-$1", 0 - 1 gives 0xFFFFFFFF, which the
        // cast turns into -1.
        if (negative) {
            bits = 0u - bits;
        }
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    // The negative range reaches one further than the positive one, so the limit depends on the
    // sign.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
        if (magnitude > limit) {
            return false;
        }
    }
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value)) {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

int StrToIntDef(std::string_view text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToFloat(std::string_view text, double& value)
{
    // Check the whole form first, so that strtod's extras (hex, inf, nan) and anything
    // after the number are refused.
    const std::size_t start = SkipBlanks(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together: ".5" and "5." each have one, while
    // "." and "+" have none and fail.
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            ++exponentDigits;
        }
        // An "e" must be followed by a digit, so "1e" and "1e+" fail here.
        if (exponentDigits == 0) {
            return false;
        }
    }
    if (i != text.size()) {
        return false;
    }

    // strtod_l needs a terminating null, which a string_view does not promise, so the text is
    // copied without its leading blanks.
    const std::string number(text.substr(start));
    // strtod_l sets errno on a range error but does not clear it, so a stale ERANGE must be
    // removed first.
    errno = 0;
    char* end = nullptr;
    const double parsed = strtod_l(number.c_str(), &end, CLocale());
    if (end != number.c_str() + number.size()) {
        return false;
    }
    // ERANGE can also mean underflow; the infinite result singles out overflow, so "1e999" fails
    // and "1e-999" is kept.
    if (errno == ERANGE && std::isinf(parsed)) {
        return false;  // overflow; underflow is kept
    }
    value = parsed;
    return true;
}

double StrToFloat(std::string_view text)
{
    double value = 0;
    if (!TryStrToFloat(text, value)) {
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    }
    return value;
}

}  // namespace platform::text
